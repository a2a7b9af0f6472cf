#pragma once
// Where the table's parts go: plain arithmetic on the window's size, the
// handles' fractions, the viewer and the two decks' dealers and states.

#include "box/Box.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// The corner (0 top left, clockwise) where a deck of `dealer` in `state` lies,
// seen by `viewer`.
int DeckCorner(int dealer, int state, int viewer);

// What the table's layout reads from the table.
struct TableLayoutInput {
    sf::Vector2f size;
    float sideFraction = 0.2f;  // the side panel's share of the window
    float deckFraction = 0.25f; // the waiting deck's share of the window along the panel
    float seatFraction = 0.05f; // the seat strips' share of the playing area
    int viewer = 3;
    int currentDealer = 0;
    int currentState = 0;
    int nextDealer = 1;
    int nextState = 0;
};

// Where every part of the table goes.
struct TableLayout {
    int nextCorner = 0;    // P
    int currentCorner = 0; // Q
    bool isWide = true;
    bool isPanelFar = false; // right (wide) or bottom (tall)
    bool isDeckFar = false;  // bottom (wide) or right end (tall) of the panel
    float panel = 0.f;       // panel thickness p
    sf::Vector2f deckSize;   // dw, dh
    float strip = 0.f;       // seat strip thickness k
    sf::FloatRect playArea;  // X, Y, Wt, Ht
    sf::FloatRect inner;     // IX, IY, IW, IH: where a deal goes
    Region score;
    Region seats[4];    // by seat
    Region currentDeck; // while not dealt
    Region nextDeck;
    Region deckBar;
    Region sideBar;
    Region seatDonut;
    // The empty corners of the playing area beside the viewer's strip.
    Region undoButton;
    Region redoButton;
    // The empty corners of the playing area either side of the strip across it.
    Region analysisButton;
    Region claimButton;
    // The hands switch: beside the undo button, at the end of the viewer's strip.
    Region handsButton;
    // A note about the program (TableNote): the far end of the viewer's
    // strip, before the redo button, below every hand.
    Region note;
    float deckBarLimit = 1.f; // the largest deck fraction the panel allows
};

TableLayout LayOutTable(const TableLayoutInput& in);
