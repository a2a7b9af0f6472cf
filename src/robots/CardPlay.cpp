#include "robots/CardPlay.h"

#include "analysis/Analysis.h"
#include "core/Assert.h"
#include "model/Visibility.h"
#include "robots/Sampler.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t latePlay = 16; // cards played
constexpr unsigned lateSamplesScale = 3;

// The deals solved for a card with `played` cards on the table. A deal of
// the first trick, all but a card or two still to play, takes the solver
// longest: two thirds of the samples there keep the slowest card in time;
// after four tricks a deal solves in a small part of that time, and more
// deals cost little and judge better.
unsigned SampleCount(unsigned samples, std::size_t played)
{
    samples = std::max(1u, samples);
    if (played < cardsPerTrick)
        return std::max(1u, samples * 2 / 3);
    return played >= latePlay ? samples * lateSamplesScale : samples;
}

bool IsInPlay(const DealRecord& deal)
{
    return AuctionIsDone(deal.calls) && !AuctionIsPassedOut(deal.calls) && !IsPlayOver(deal);
}

// Each decision of a deal draws other deals: the seed is moved on by the
// cards played, so that the same seed gives the same play.
std::uint64_t SeedFor(const DealRecord& deal, int seat, std::uint64_t seed)
{
    return seed * 0x9E3779B97F4A7C15ull + deal.played.size() * 4 + static_cast<unsigned>(seat);
}

// The samples' positions, solved: one score list per sample.
std::vector<CardScores> SolveSamples(const DealRecord& deal, int seat,
                                     const std::array<HandRange, 4>& ranges,
                                     const PlayOptions& options)
{
    Sampler sampler(deal, seat, ranges, SeedFor(deal, seat, options.seed));
    std::vector<PlayPosition> positions;
    const unsigned count = SampleCount(options.samples, deal.played.size());
    for (unsigned k = 0; k < count; ++k)
        positions.push_back(PositionOf(deal, sampler.Next()));
    return ScoreCards(positions);
}

// Whether `a` and `b`, of one suit in the hand to play, are as good as each
// other whatever the others hold: every card of the suit between them is in
// that hand too or already played.
bool AreTouching(CardId a, CardId b, const std::array<bool, cardsPerDeck>& sameOrGone)
{
    if (CardSuit(a) != CardSuit(b))
        return false;
    const int low = std::min(CardValue(a), CardValue(b));
    const int high = std::max(CardValue(a), CardValue(b));
    for (int value = low + 1; value < high; ++value)
        if (!sameOrGone[MakeCardId(value, CardSuit(a))])
            return false;
    return true;
}

} // namespace

CardId ChooseCard(const DealRecord& deal, int seat, const std::array<HandRange, 4>& ranges,
                  const PlayOptions& options)
{
    VB_ASSERT(IsInPlay(deal));
    const int toAct = SeatToAct(deal);
    const int dummy = DummyOf(deal);
    VB_ASSERT(toAct == seat || (toAct == dummy && seat == (dummy + 2) % 4));

    std::vector<CardId> legal;
    for (CardId card : HeldCards(deal, toAct))
        if (CanPlay(deal, card))
            legal.push_back(card);
    VB_ASSERT(!legal.empty());
    std::sort(legal.begin(), legal.end(), [](CardId a, CardId b) {
        return CardValue(a) < CardValue(b) || (CardValue(a) == CardValue(b) && a < b);
    });
    // Touching cards are one choice: with one choice left there is nothing to solve.
    std::array<bool, cardsPerDeck> sameOrGone{};
    for (CardId card : deal.played)
        sameOrGone[card] = true;
    for (CardId card : HeldCards(deal, toAct))
        sameOrGone[card] = true;
    const bool isOneChoice = std::all_of(legal.begin(), legal.end(), [&](CardId card) {
        return AreTouching(card, legal.front(), sameOrGone);
    });
    if (isOneChoice)
        return legal.front();
    if (deal.played.empty() && !options.isLeadSampled)
        return StandardLead(deal);

    const Contract contract = ContractOf(deal);
    const int needed = contract.level + 6;
    const int declaringSide = contract.declarer % 2;
    const bool isDeclaring = toAct % 2 == declaringSide;
    const int wonByDeclarer = static_cast<int>(TricksWon(deal)[0]);
    const int remaining = static_cast<int>(TricksRemaining(deal));

    // By card: the samples on which it reaches the contract's goal, and its
    // tricks over all samples.
    std::array<int, cardsPerDeck> goals{}, tricks{};
    for (const CardScores& scores : SolveSamples(deal, seat, ranges, options)) {
        if (!scores.Ok())
            continue;
        for (const auto& scored : scores.cards) {
            const int declarerTotal =
                wonByDeclarer + (isDeclaring ? scored.second : remaining - scored.second);
            const bool isGoal = isDeclaring ? declarerTotal >= needed : declarerTotal < needed;
            goals[scored.first] += isGoal ? 1 : 0;
            tricks[scored.first] += scored.second;
        }
    }
    // The lowest of the best: legal is in rising order.
    CardId best = legal.front();
    for (CardId card : legal)
        if (goals[card] > goals[best] ||
            (goals[card] == goals[best] && tricks[card] > tricks[best]))
            best = card;
    return best;
}

CardId StandardLead(const DealRecord& deal)
{
    const int leader = SeatToAct(deal);
    const int trump = LastBid(deal.calls).strain;
    std::array<std::vector<int>, 4> bySuit; // values, highest first
    for (CardId card : HeldCards(deal, leader))
        bySuit[static_cast<unsigned>(CardSuit(card))].push_back(CardValue(card));
    for (auto& values : bySuit)
        std::sort(values.rbegin(), values.rend());
    const auto isSide = [trump](int suit) { return trump == noTrump || suit != trump; };
    int sequence = -1;
    for (int suit = 0; suit < 4; ++suit) {
        const auto& v = bySuit[static_cast<unsigned>(suit)];
        if (isSide(suit) && v.size() >= 2 && v[0] >= 9 && v[1] == v[0] - 1 &&
            (sequence < 0 || v.size() > bySuit[static_cast<unsigned>(sequence)].size()))
            sequence = suit;
    }
    if (sequence >= 0)
        return MakeCardId(bySuit[static_cast<unsigned>(sequence)][0], sequence);
    if (trump != noTrump)
        for (int suit = 0; suit < 4; ++suit)
            if (suit != trump && bySuit[static_cast<unsigned>(suit)].size() == 1)
                return MakeCardId(bySuit[static_cast<unsigned>(suit)][0], suit);
    int chosen = -1;
    for (int pass = 0; pass < 2 && chosen < 0; ++pass)
        for (int suit = 0; suit < 4; ++suit) {
            const auto& v = bySuit[static_cast<unsigned>(suit)];
            if (v.empty() || (pass == 0 && !isSide(suit)))
                continue;
            const bool isAceAway = trump != noTrump && v[0] == 12 && (v.size() < 2 || v[1] != 11);
            if (pass == 0 && isAceAway)
                continue;
            if (chosen < 0 || v.size() > bySuit[static_cast<unsigned>(chosen)].size())
                chosen = suit;
        }
    const auto& v = bySuit[static_cast<unsigned>(chosen)];
    int value = v.back();
    if (v.size() >= 4)
        value = v[3];
    else if (v.size() == 2 || (v.size() == 3 && v[0] < 9))
        value = v[0];
    return MakeCardId(value, chosen);
}

bool ClaimIsSure(const DealRecord& deal, int seat, const std::array<HandRange, 4>& ranges,
                 const PlayOptions& options)
{
    if (!IsInPlay(deal) || SeatToAct(deal) % 2 != ContractOf(deal).declarer % 2)
        return false;
    // One card that takes every trick left on every sample: each sample
    // solved alone would count a guess (a finesse either way) as sure.
    const int remaining = static_cast<int>(TricksRemaining(deal));
    std::array<unsigned, cardsPerDeck> allTaken{};
    unsigned samples = 0;
    for (const CardScores& scores : SolveSamples(deal, seat, ranges, options)) {
        if (!scores.Ok())
            return false;
        ++samples;
        for (const auto& scored : scores.cards)
            allTaken[scored.first] += scored.second == remaining ? 1 : 0;
    }
    return std::any_of(allTaken.begin(), allTaken.end(),
                       [samples](unsigned count) { return count == samples; });
}
