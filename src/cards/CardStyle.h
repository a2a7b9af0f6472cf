#pragma once
// The look of a deck's card backs, and the colours of the cards.

#include <SFML/Graphics/Color.hpp>

// How the backs of one deck look; copied into every card of the deck.
struct CardStyle {
    int patternColor = 0; // colour code of the pattern characters
    int backColor = 3;    // colour code of the back
    int columns = 1;      // pattern grid, at least 1 by 1
    int rows = 1;
};

bool operator==(const CardStyle& a, const CardStyle& b);
bool operator!=(const CardStyle& a, const CardStyle& b);

// A colour code's lowest three bits: 0 black, 1 white, 2 red, 3 blue,
// 4 green, 6 magenta, 7 cyan. Code 5 (and so 13, 21, ...) stops the program.
sf::Color StyleColor(int code);

// The colour of a joker variant: 1 red, 2 blue, anything else black. The red
// and the blue are also the flag's.
sf::Color JokerColor(int variant);
