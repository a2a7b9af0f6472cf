#pragma once
// The cards one seat holds in a deal: indexes into the deal's deck, kept in
// the order of the deal's hand sorter and fanned out along the hand's strip.

#include "box/Box.h"
#include "model/Rules.h"

#include <vector>

class Card;
class Deal;

// Where card i of n (n >= 1) lies in a hand of `size`: a row of cards as high
// as the strip when it is wider than a card, else a column as wide as the
// strip; overlapping when they do not fit side by side, centred when they do.
sf::FloatRect FanCardBorder(unsigned i, unsigned n, const sf::Vector2f& size);

class Hand : public Box {
public:
    // Takes the thirteen cards at deck positions 13 * seat to 13 * seat + 12,
    // sorts them and claims them (their myHand). The deal's hand sorter must
    // exist already.
    Hand(Deal& deal, unsigned seat);

    Deal& getDeal() const { return *myDeal; }
    // The card with deck index `index` (range-tested).
    Card& GetCard(unsigned index) const;

    // Sorts cardIndexes by the deal's hand sorter.
    void Sort();

    // Every listed card names this hand as its hand.
    void Check() const;

    unsigned GetChildCount() const override { return static_cast<unsigned>(cardIndexes.size()); }
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Deal* myDeal; // not owned
    unsigned seat;
    std::vector<unsigned> cardIndexes; // deck indexes, in display order
};
