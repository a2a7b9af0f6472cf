#include "robots/Sampler.h"

#include "core/Assert.h"
#include "model/Visibility.h"

#include <algorithm>

namespace {

// Tries at one relaxation before the ranges are relaxed further. A try costs
// about a microsecond; ranges a real auction gives admit far more than one
// deal in a thousand.
constexpr unsigned triesBeforeRelaxing = 20000;

// How much the first relaxation widens each range.
constexpr int widerPoints = 3;
constexpr int widerLength = 1;

HandRange Widened(HandRange range)
{
    range.minPoints = std::max(0, range.minPoints - widerPoints);
    range.maxPoints = std::min(mostPoints, range.maxPoints + widerPoints);
    for (unsigned suit = 0; suit < 4; ++suit) {
        range.minLength[suit] = std::max(0, range.minLength[suit] - widerLength);
        range.maxLength[suit] =
            std::min(static_cast<int>(cardsPerHand), range.maxLength[suit] + widerLength);
    }
    return range;
}

} // namespace

SeatKnowledge KnowledgeOf(const DealRecord& deal, int seat)
{
    VB_ASSERT(0 <= seat && seat < 4);
    SeatKnowledge knowledge;
    knowledge.playedBy.fill(noSeat);
    knowledge.isKnown[static_cast<unsigned>(seat)] = true;
    if (!AuctionIsDone(deal.calls) || AuctionIsPassedOut(deal.calls))
        return knowledge;
    const int declarer = AuctionDeclarer(deal.calls, deal.dealer);
    if (!deal.played.empty())
        knowledge.isKnown[static_cast<unsigned>((declarer + 2) % 4)] = true; // dummy, faced
    // The tricks replayed from the calls and the cards alone: the leader of
    // each trick is known, so each card's player is too.
    const int trump = LastBid(deal.calls).strain;
    int leader = (declarer + 1) % 4;
    std::array<int, 4> values{}, suits{};
    for (std::size_t k = 0; k < deal.played.size(); ++k) {
        const CardId card = deal.played[k];
        const unsigned place = static_cast<unsigned>(k % cardsPerTrick);
        const int player = (leader + static_cast<int>(place)) % 4;
        knowledge.playedBy[card] = player;
        ++knowledge.played[static_cast<unsigned>(player)];
        values[static_cast<unsigned>(player)] = CardValue(card);
        suits[static_cast<unsigned>(player)] = CardSuit(card);
        const int led = suits[static_cast<unsigned>(leader)];
        if (CardSuit(card) != led)
            knowledge.voids[static_cast<unsigned>(player)] |= 1u << led;
        if (place + 1 == cardsPerTrick)
            leader = TrickWinner(values, suits, leader, trump);
    }
    return knowledge;
}

Sampler::Sampler(const DealRecord& deal, int seat, const std::array<HandRange, 4>& ranges,
                 std::uint64_t seed)
    : given(ranges), random(seed)
{
    const SeatKnowledge knowledge = KnowledgeOf(deal, seat);
    isKnown = knowledge.isKnown;
    voids = knowledge.voids;
    std::array<bool, cardsPerDeck> seen{};
    std::array<unsigned, 4> placed{};
    for (unsigned s = 0; s < 4; ++s) {
        widened[s] = Widened(ranges[s]);
        if (!isKnown[s])
            continue;
        known[s] = deal.hands[s];
        placed[s] = cardsPerHand;
        for (CardId card : deal.hands[s])
            seen[card] = true;
    }
    for (unsigned card = 0; card < cardsPerDeck; ++card) {
        const int player = knowledge.playedBy[card];
        if (player == noSeat || isKnown[static_cast<unsigned>(player)])
            continue;
        const unsigned s = static_cast<unsigned>(player);
        known[s][placed[s]++] = static_cast<CardId>(card);
        seen[card] = true;
    }
    for (unsigned s = 0; s < 4; ++s)
        toDeal[s] = cardsPerHand - placed[s];
    for (unsigned card = 0; card < cardsPerDeck; ++card)
        if (!seen[card])
            unseen.push_back(static_cast<CardId>(card));
}

bool Sampler::TryDeal(DealtHands& hands)
{
    std::shuffle(unseen.begin(), unseen.end(), random);
    // Cards that fewer hands may hold go first, so that a suit a hand has
    // shown out of never leaves a card with no room.
    std::array<unsigned, 4> eligible{}; // by suit, the unknown hands that may hold it
    for (unsigned suit = 0; suit < 4; ++suit)
        for (unsigned s = 0; s < 4; ++s)
            if (!isKnown[s] && toDeal[s] > 0 && !(voids[s] & (1u << suit)))
                ++eligible[suit];
    std::stable_sort(unseen.begin(), unseen.end(), [&eligible](CardId a, CardId b) {
        return eligible[static_cast<unsigned>(CardSuit(a))] <
               eligible[static_cast<unsigned>(CardSuit(b))];
    });
    hands = known;
    std::array<unsigned, 4> room = toDeal;
    for (CardId card : unseen) {
        const unsigned suit = static_cast<unsigned>(CardSuit(card));
        // A hand with room, chosen in proportion to its room: each way of
        // filling the hands comes equally often when nothing is void.
        unsigned total = 0;
        for (unsigned s = 0; s < 4; ++s)
            if (!(voids[s] & (1u << suit)))
                total += room[s];
        if (total == 0)
            return false;
        unsigned pick = static_cast<unsigned>(random() % total);
        for (unsigned s = 0; s < 4; ++s) {
            if (voids[s] & (1u << suit))
                continue;
            if (pick < room[s]) {
                hands[s][cardsPerHand - room[s]] = card;
                --room[s];
                break;
            }
            pick -= room[s];
        }
    }
    return true;
}

bool Sampler::FitsRanges(const DealtHands& hands) const
{
    if (relaxation >= 2)
        return true;
    const std::array<HandRange, 4>& ranges = relaxation == 0 ? given : widened;
    for (unsigned s = 0; s < 4; ++s)
        if (!isKnown[s] && !ranges[s].Admits(FeaturesOf(hands[s])))
            return false;
    return true;
}

DealtHands Sampler::Next()
{
    DealtHands hands{};
    for (;;) {
        if (TryDeal(hands) && FitsRanges(hands)) {
            failures = 0;
            return hands;
        }
        if (++failures >= triesBeforeRelaxing && relaxation < 2) {
            ++relaxation;
            failures = 0;
        }
        // With the ranges dropped only a record no play could give fails.
        VB_ASSERT(relaxation < 2 || failures < triesBeforeRelaxing);
    }
}
