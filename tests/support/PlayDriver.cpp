#include "support/PlayDriver.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

void ArrangeHands(Table& table, const std::array<std::vector<ValueSuit>, 4>& hands)
{
    Deal& deal = table.CurrentDeal();
    std::vector<Card>& cards = table.decks.at(deal.deckIndex).cards;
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
            while (std::count(wanted.begin() + cardsPerHand * seat,
                              wanted.begin() + cardsPerHand * (seat + 1), ValueSuit(-1, -1)) == 0)
                seat = (seat + 1) % 4;
            *std::find(wanted.begin() + cardsPerHand * seat, wanted.end(),
                       ValueSuit(-1, -1)) = {value, suit};
            seat = (seat + 1) % 4;
        }
    }
    for (unsigned p = 0; p < cardsPerDeck; ++p) {
        unsigned q = p;
        while (!cards.at(q).IsEqual(wanted[p].first, wanted[p].second))
            ++q;
        std::swap(cards[p], cards[q]);
    }
    for (unsigned s = 0; s < 4; ++s) {
        Hand& hand = deal.hands[s];
        hand.cardIndexes.clear();
        for (unsigned k = 0; k < cardsPerHand; ++k) {
            hand.cardIndexes.push_back(cardsPerHand * s + k);
            cards[cardsPerHand * s + k].myHand = &hand;
        }
        hand.Sort();
    }
    for (Card& card : cards) {
        card.Unhighlight();
        card.ResetRegion();
    }
    deal.Check();
    table.ResetRegion();
}

void BidContract(Table& table, int declarer, int level, int strain, int multiplier)
{
    const Deal& deal = table.CurrentDeal();
    while (static_cast<int>((deal.dealer + deal.auction.calls.size()) % 4) != declarer)
        AddCallDirectly(table, 0, 0);
    AddCallDirectly(table, level, strain);
    if (multiplier >= 2)
        AddCallDirectly(table, 0, 1);
    if (multiplier == 4)
        AddCallDirectly(table, 0, 2);
    for (int k = 0; k < 3; ++k)
        AddCallDirectly(table, 0, 0);
    table.EndAuction();
}

Card& CardAt(Table& table, const ValueSuit& id)
{
    std::vector<Card>& cards = table.decks.at(table.CurrentDeal().deckIndex).cards;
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
    const Hand& hand = deal.hands.at(static_cast<unsigned>(deal.play.GetTurn()));
    for (unsigned index : hand.cardIndexes)
        if (hand.GetCard(index).IsSelectable())
            return &hand.GetCard(index);
    return nullptr;
}

void PlayLegalCards(Table& table, unsigned count)
{
    for (unsigned k = 0; k < count; ++k) {
        Card* card = LegalCard(table);
        if (!card)
            throw std::runtime_error("no legal card");
        table.CurrentDeal().PlayCard(*card);
    }
}

void WriteTricks(Table& table, unsigned declarerTricks, unsigned count)
{
    Play& play = table.CurrentDeal().play;
    const int declarer = table.CurrentDeal().auction.declarer;
    for (unsigned k = 0; k < count; ++k) {
        const int winner = k < declarerTricks ? declarer : (declarer + 1) % 4;
        play.tricks.emplace_back(play);
        play.tricks.back().leader = winner;
        play.tricks.back().winner = winner;
        ++play.tricksWon.at(k < declarerTricks ? 0 : 1);
    }
}

bool FindGridPoint(const TableDriver& driver, const Box& box, sf::Vector2i& point)
{
    const sf::FloatRect r = driver.ScreenRect(box);
    for (int fy = 1; fy < 8; ++fy) {
        for (int fx = 1; fx < 8; ++fx) {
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
