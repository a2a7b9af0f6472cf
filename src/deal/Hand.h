#pragma once
// The cards one seat holds in a deal: indexes into the deal's deck, kept in
// the order of the deal's hand sorter and fanned out along the hand's strip.
//
// A hand that lies face down to the table (private hands) takes the pointer
// itself, over its fan of cards, rather than its cards: the player whose
// turn it is holds it to see it, and plays by lifting over a card.
//
//   event          | seat may hold (Deal::MayHold)          | otherwise
//   ---------------+----------------------------------------+----------------
//   MovePointer    | nothing (a lit back would tell)        | nothing
//   PressPointer   | held: the hand shows                   | cancel_pointer
//   DragPointer    | once off the card pressed, the card    |
//                  | under it lit when it may be played;    |
//                  | to noPos: hold ends, nothing played    |
//   ReleasePointer | hold ends; the lit card played         |
//   CancelPointer  | hold ends, nothing played              |
//   cursor         | arrow                                  | not-allowed
//
// So a press to look and a lift where it landed play nothing; the player
// slides onto a card and lifts. Every pointer holds on its own: a second
// finger's press on the shown hand lights the card under it at once, and its
// lift plays it while the first still holds. The hand lies face down again
// once no pointer holds it.

#include "box/Box.h"
#include "model/Rules.h"

#include <map>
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

    // Whether a pointer holds the hand now.
    bool IsHeld() const { return !holds.empty(); }
    // The deck index of the topmost card whose region holds `localPos`, or
    // noCard.
    unsigned CardUnder(const sf::Vector2f& localPos) const;

    // While hidden, the hand answers for every point over one of its cards,
    // and for any point of its strip once it holds the pointer.
    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;
    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;
    void MovePointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void PressPointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void CancelPointer(PointerId pointer) override;

    unsigned GetChildCount() const override { return static_cast<unsigned>(cardIndexes.size()); }
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Deal* myDeal; // not owned
    unsigned seat;
    std::vector<unsigned> cardIndexes; // deck indexes, in display order
    // The hand lies face down to the table (not counting a hold): it takes
    // the pointer itself. Set by the deal (Deal::ShowFaces).
    bool isHidden = false;

private:
    // Lights the card under `localPos` for `pointer` when it may be played,
    // and puts out the one it lit before.
    void LightUnder(PointerId pointer, const sf::Vector2f& localPos);
    // Ends `pointer`'s hold; returns the card it had lit (noCard for none).
    unsigned EndHold(PointerId pointer);

    struct Hold {
        unsigned lit;   // the card it lights and would play on release; noCard for none
        unsigned first; // the card the hand was pressed on to show it, until the
                        // pointer leaves it; noCard once it has
    };
    // The pointers that hold the hand.
    std::map<PointerId, Hold> holds;
};
