#pragma once
// One trick of the card play: the card each seat played (deck indexes), the
// leader and the winner. Drawn as a compass figure of its cards while it is
// played, as a half-size figure in the lower left quarter while the play shows
// it completed, and as one stacked pile card once it is turned over.

#include "box/Box.h"
#include "model/DealRecord.h"
#include "model/Rules.h"

#include <vector>

class Card;
class Play;

// Where the card of screen position r (0 top, 1 right, 2 bottom, 3 left) lies
// in a trick of `size`: in the whole box while the trick is played, in its
// lower left quarter when `isShown`.
sf::FloatRect TrickCardBorder(int screenPos, const sf::Vector2f& size, bool isShown);

class Trick : public Box {
public:
    explicit Trick(Play& play);

    Play& getPlay() const { return *myPlay; }
    // The trick has a winner.
    bool IsDone() const { return winner != noSeat; }
    // How many seats have played to it.
    unsigned GetCardCount() const;
    // The suit of the lead while the trick is played; noSuit before the lead and
    // once the trick is complete, when any card may be led.
    int GetLedSuit() const;

    // Shows the card of `seat`, which `trick`, the record's trick this one
    // shows, holds; the leader is the record's, and so is the winner once
    // the fourth card is shown. Adding to a complete trick stops the program.
    void AddCard(unsigned seat, unsigned cardIndex, const TrickRecord& trick);

    // Every card played to it has left its hand.
    void Check() const;

    // The cards in the order played.
    unsigned GetChildCount() const override { return GetCardCount(); }
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Play* myPlay;                      // not owned
    std::vector<unsigned> cardIndexes; // by seat; noCard while the seat has not played
    int leader = noSeat;               // none yet
    int winner = noSeat;               // not complete

private:
    Card& CardOf(unsigned seat) const;
};
