/*
 * Brings a deal to a chosen state, then plays it out to a chosen split of tricks. Hands are set in
 * a copy of the evening, which replaces the game's own before the first call; calls and cards then
 * go in as commands, and a refused one throws. SplitHands and PlayTricks depend on each other: the
 * order of cards in the built hands decides what a losing side leads. For tests that click, the
 * grid search gives a pixel where the hit test returns the box itself.
 */
#include "support/PlayDriver.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

void ArrangeHands(Table& table, const std::array<std::vector<ValueSuit>, 4>& hands)
{
    // Slots 13 * seat to 13 * seat + 12 are one seat's hand, and (-1, -1) marks a free slot. The
    // cards asked for must be distinct and at most 13 a seat: then the free slots match the cards
    // left over, and the search below for a hand with room always ends.
    std::vector<ValueSuit> wanted(cardsPerDeck, ValueSuit(-1, -1));
    std::vector<ValueSuit> asked;
    for (unsigned seat = 0; seat < 4; ++seat) {
        for (unsigned k = 0; k < hands[seat].size(); ++k) {
            wanted.at(cardsPerHand * seat + k) = hands[seat][k];
            asked.push_back(hands[seat][k]);
        }
    }
    // Dealt round the table suit by suit, no hand gets more than two honours of a suit.
    unsigned seat = 0;
    for (int suit = 0; suit < 4; ++suit) {
        for (int value = 0; value <= 12; ++value) {
            if (std::find(asked.begin(), asked.end(), ValueSuit(value, suit)) != asked.end())
                continue;
            // Full hands are passed over, so the find below stops within this seat's 13 slots
            // although its range runs to the end of the pack.
            while (std::count(wanted.begin() + cardsPerHand * seat,
                              wanted.begin() + cardsPerHand * (seat + 1), ValueSuit(-1, -1)) == 0)
                seat = (seat + 1) % 4;
            *std::find(wanted.begin() + cardsPerHand * seat, wanted.end(),
                       ValueSuit(-1, -1)) = {value, suit};
            seat = (seat + 1) % 4;
        }
    }
    Evening evening = table.game.GetEvening();
    if (DealInProgress(evening) == nullptr || !evening.deals.back().calls.empty())
        throw std::runtime_error("hands are arranged before the first call");
    DealRecord& deal = evening.deals.back();
    for (unsigned p = 0; p < cardsPerDeck; ++p) {
        const CardId id = MakeCardId(wanted[p].first, wanted[p].second);
        evening.packs[0].order[p] = id;
        deal.hands[p / cardsPerHand][p % cardsPerHand] = id;
    }
    SetEvening(table, evening);
}

void BidContract(Table& table, int declarer, int level, int strain, int multiplier)
{
    const Deal& deal = table.CurrentDeal();
    // The deal is a reference, so each pass added raises the call count read here: dealer 1 and
    // declarer 0 take three passes, as (1 + 3) % 4 is 0.
    while (static_cast<int>((deal.dealer + deal.auction.calls.size()) % 4) != declarer)
        AddCallDirectly(table, 0, 0);
    AddCallDirectly(table, level, strain);
    if (multiplier >= 2)
        AddCallDirectly(table, 0, 1);
    if (multiplier == 4)
        AddCallDirectly(table, 0, 2);
    for (int k = 0; k < 3; ++k)
        AddCallDirectly(table, 0, 0);
}

Card& CardAt(Table& table, const ValueSuit& id)
{
    std::vector<Card>& cards = table.CurrentDeck().cards;
    for (Card& card : cards)
        if (card.IsEqual(id.first, id.second))
            return card;
    throw std::runtime_error("no such card");
}

Card* LegalCard(Table& table)
{
    Deal& deal = table.CurrentDeal();
    if (deal.play.IsComplete())
        return nullptr;
    const Hand& hand = deal.hands.at(static_cast<unsigned>(deal.GetSeatToAct()));
    for (unsigned index : hand.cardIndexes)
        if (hand.GetCard(index).IsSelectable())
            return &hand.GetCard(index);
    return nullptr;
}

void PlayCardDirectly(Table& table, const Card& card)
{
    Command command;
    command.kind = CMD_CARD;
    command.card = MakeCardId(card.value, card.suit);
    ApplyOrThrow(table, command);
}

void PlayLegalCards(Table& table, unsigned count)
{
    for (unsigned k = 0; k < count; ++k) {
        Card* card = LegalCard(table);
        if (!card)
            throw std::runtime_error("no legal card");
        PlayCardDirectly(table, *card);
    }
}

namespace {

// Whether `a` beats `b` in a trick led in `led` with `trump` (4 none).
bool Beats(CardId a, CardId b, int led, int trump)
{
    // Ranks fall in bands: trumps 32 to 44, the led suit 16 to 28, other cards all -1. The lowest
    // trump thus beats the led ace, 32 to 28, and no discard beats another.
    const auto rank = [&](CardId c) {
        const int suit = CardSuit(c);
        const int tier = suit == trump ? 2 : suit == led ? 1 : 0;
        return tier * 16 + (tier > 0 ? CardValue(c) : -1);
    };
    return rank(a) > rank(b);
}

} // namespace

void PlayTricks(Table& table, unsigned declarerTricks, unsigned count)
{
    for (unsigned trick = 0; trick < count; ++trick) {
        for (unsigned k = 0; k < cardsPerTrick; ++k) {
            const DealRecord& deal = *DealInProgress(table.game.GetEvening());
            const Contract contract = ContractOf(deal);
            const int trump = contract.strain;
            const int seat = SeatToAct(deal);
            const std::vector<TrickRecord> tricks = TricksOf(deal);
            const std::array<unsigned, 2> won = TricksWon(deal);
            // The declaring side plays to win until it has its tricks, then the defenders do.
            // Seats of equal parity are partners: with declarer 0, seats 0 and 2 play high at
            // first, and seats 1 and 3 afterwards.
            const bool wantDeclarer = won[0] < declarerTricks;
            const bool isMine = (seat % 2 == contract.declarer % 2) == wantDeclarer;
            int led = 4;
            CardId best = noCardId;
            if (!tricks.empty() && !tricks.back().IsDone()) {
                const TrickRecord& t = tricks.back();
                led = CardSuit(t.cards[static_cast<unsigned>(t.leader)]);
                for (int s = 0; s < 4; ++s) {
                    const CardId c = t.cards[static_cast<unsigned>(s)];
                    if (c != noCardId && (best == noCardId || Beats(c, best, led, trump)))
                        best = c;
                }
            }
            std::vector<CardId> legal;
            for (CardId c : HeldCards(deal, seat))
                if (CanPlay(deal, c))
                    legal.push_back(c);
            if (legal.empty())
                throw std::runtime_error("no legal card");
            // The side that should win plays its strongest card, the other its weakest.
            const int ledNow = led == 4 ? CardSuit(legal.front()) : led;
            CardId choice = legal.front();
            if (isMine) {
                for (CardId c : legal)
                    if (Beats(c, choice, ledNow, trump))
                        choice = c;
            } else {
                for (CardId c : legal)
                    if (Beats(choice, c, ledNow, trump))
                        choice = c;
                if (best != noCardId && Beats(choice, best, led, trump))
                    for (CardId c : legal)
                        if (!Beats(c, best, led, trump)) {
                            choice = c;
                            break;
                        }
            }
            Command command;
            command.kind = CMD_CARD;
            command.card = choice;
            ApplyOrThrow(table, command);
        }
    }
    const std::array<unsigned, 2> won = TricksWon(*DealInProgress(table.game.GetEvening()));
    // With 9 tricks asked for and a count of 5, the declaring side must have won all 5.
    const unsigned wanted = std::min(declarerTricks, count);
    if (won[0] != wanted)
        throw std::runtime_error("the arranged hands gave the declarer " + std::to_string(won[0]) +
                                 " tricks, not " + std::to_string(wanted));
}

bool FindGridPoint(const TableDriver& driver, const Box& box, sf::Vector2i& point)
{
    const sf::FloatRect r = driver.ScreenRect(box);
    for (int fy = 1; fy < 8; ++fy) {
        for (int fx = 1; fx < 8; ++fx) {
            // Points lie at eighths of the rectangle, edges left out: left 100 and width 80 give x
            // from 110 to 170. Flooring comes before the hit test, so the pixel tested is the one
            // returned.
            const sf::Vector2i at(static_cast<int>(std::floor(r.left + r.width * fx / 8.f)),
                                  static_cast<int>(std::floor(r.top + r.height * fy / 8.f)));
            sf::Vector2f local;
            const sf::Vector2f pos(static_cast<float>(at.x), static_cast<float>(at.y));
            if (driver.client.table.FindItem(pos, local, nullptr) == &box) {
                point = at;
                return true;
            }
        }
    }
    return false;
}

sf::Vector2i VisiblePoint(const TableDriver& driver, const Box& box)
{
    sf::Vector2i point;
    if (!FindGridPoint(driver, box, point))
        throw std::runtime_error("covered at every grid point");
    return point;
}

std::array<std::vector<ValueSuit>, 4> SplitHands(int declarer, int strain, unsigned declarerTricks)
{
    constexpr int C = 0, S = 3, NT = 4;
    constexpr int ten = 8, jack = 9, ace = 12;
    const bool isNoTrump = strain == NT;
    const int trump = isNoTrump ? S : strain;
    std::vector<int> others;
    for (int suit = S; suit >= C; --suit)
        if (suit != trump)
            others.push_back(suit);
    const int x = others[0], y = others[1], z = others[2];
    const int k = static_cast<int>(declarerTricks);

    std::vector<int> trumpRanks; // D's, from the top
    for (int v = ace; v >= 0; --v)
        if (isNoTrump || (v != jack && v != ten))
            trumpRanks.push_back(v);
    // At no-trump one spade must be left for L to lead, hence 12 and not 13. Winners beyond the
    // cap are top X's: 13 tricks at a suit contract are 11 trumps and the ace and king of X.
    const int drawn = std::min(k, isNoTrump ? 12 : 11);
    std::vector<ValueSuit> d, l, p, r;
    for (int j = 0; j < drawn; ++j)
        d.push_back({trumpRanks[static_cast<unsigned>(j)], trump});
    for (int v = ace; v > ace - (k - drawn); --v)
        d.push_back({v, x});
    for (int v = 0; v < 13 - k; ++v)
        d.push_back({v, x});

    std::vector<ValueSuit> lowTrumps, lowYs;
    for (auto j = static_cast<unsigned>(drawn); j < trumpRanks.size(); ++j)
        lowTrumps.insert(lowTrumps.begin(), {trumpRanks[j], trump});
    // For 4 tricks at a suit contract L has 7 trumps and 6 Y's, which leaves R 2 trumps, 7 Y's and
    // 4 X's.
    const int ys = 13 - static_cast<int>(lowTrumps.size());
    for (int v = 0; v < ys; ++v)
        lowYs.push_back({v, y});
    // A losing leader in PlayTricks passes over the suit of its front card when it can, so the
    // suit to be led comes second.
    l = isNoTrump ? lowYs : lowTrumps;
    const std::vector<ValueSuit>& rest = isNoTrump ? lowTrumps : lowYs;
    l.insert(l.end(), rest.begin(), rest.end());

    for (int v = 0; v <= ace; ++v)
        p.push_back({v, z});

    if (!isNoTrump)
        r = {{ten, trump}, {jack, trump}};
    for (int v = ys; v <= ace; ++v)
        r.push_back({v, y});
    // The range starts just above D's low X's and stops just below its high ones, so no X is dealt
    // twice.
    for (int v = 13 - k; v <= ace - (k - drawn); ++v)
        r.push_back({v, x});

    std::array<std::vector<ValueSuit>, 4> hands;
    hands[static_cast<unsigned>(declarer)] = d;
    hands[static_cast<unsigned>((declarer + 1) % 4)] = l;
    hands[static_cast<unsigned>((declarer + 2) % 4)] = p;
    hands[static_cast<unsigned>((declarer + 3) % 4)] = r;
    return hands;
}
