#pragma once
// The card play of one deal: its tricks in the order played and the tricks
// won by each side.
//
// What it does now: it holds its tricks (none are made yet), keeps their
// links true when copied, and draws nothing.

#include "deal/Trick.h"
#include "text/TextBox.h"

#include <vector>

class Deal;

class Play : public Box {
public:
    Play(Deal& deal, const sf::Font& font);
    Play(const Play& other);
    Play(Play&& other);
    Play& operator=(const Play& other);
    Play& operator=(Play&& other);
    ~Play() override = default;

    Deal& getDeal() const { return *myDeal; }
    // Thirteen tricks, the last one complete.
    bool IsComplete() const;

    // Every trick names this play, and each trick's own check.
    void Check() const;

    Deal* myDeal;                    // not owned; the deal re-points it when it is copied
    std::vector<unsigned> tricksWon; // [0] declaring side, [1] defenders
    std::vector<Trick> tricks;
    std::vector<TextBox> trickLabels;

private:
    void Relink();
};
