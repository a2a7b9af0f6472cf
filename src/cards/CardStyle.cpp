/*
 * Compares card back styles and turns small colour numbers into colours. The functions keep no
 * state, so equal input always gives an equal colour.
 */
#include "cards/CardStyle.h"

#include "box/Globals.h"

bool operator==(const CardStyle& a, const CardStyle& b)
{
    return a.patternColor == b.patternColor && a.backColor == b.backColor &&
           a.columns == b.columns && a.rows == b.rows;
}

bool operator!=(const CardStyle& a, const CardStyle& b)
{
    return !(a == b);
}

sf::Color StyleColor(int code)
{
    // The mask brings any code into 0 to 7, so 11 gives 3, blue.
    switch (code & 7) {
    case 0:
        return sf::Color::Black;
    case 1:
        return sf::Color::White;
    case 2:
        return sf::Color::Red;
    case 3:
        return sf::Color::Blue;
    case 4:
        return sf::Color::Green;
    case 6:
        return sf::Color::Magenta;
    case 7:
        return sf::Color::Cyan;
    default:
        // AssertFail does not return, so no colour is needed after it.
        VB_ASSERT(0);
    }
}

sf::Color JokerColor(int variant)
{
    switch (variant) {
    case 1:
        return sf::Color(191, 13, 62, 255);
    case 2:
        return sf::Color(10, 49, 97, 255);
    default:
        return sf::Color(0, 0, 0, 255);
    }
}
