#pragma once
// One trick of the card play: the card each seat played (deck indexes), the
// leader and the winner.
//
// What it does now: it holds its entries and keeps the played cards' trick
// links true when copied; it adds no cards and draws nothing.

#include "box/Box.h"
#include "deal/Rules.h"

#include <vector>

class Play;

class Trick : public Box {
public:
    explicit Trick(Play& play);
    Trick(const Trick& other);
    Trick& operator=(const Trick& other);
    ~Trick() override = default;

    Play& getPlay() const { return *myPlay; }
    // The trick has a winner.
    bool IsDone() const { return winner < 4; }
    // How many seats have played to it.
    unsigned GetCardCount() const;

    // Every card played to it names this trick.
    void Check() const;

    Play* myPlay;                      // not owned; the play re-points it when it is copied
    std::vector<unsigned> cardIndexes; // by seat; noCard while the seat has not played
    int leader = 4;                    // 4: none yet
    int winner = 4;                    // 4: not complete

private:
    void Relink();
};
