/*
 * Defines the constants and symbol tables that the drawing code looks up by index, and seeds the C
 * random generator before main runs. The tables are read by number, so the order of their entries
 * is part of their meaning.
 */
#include "box/Globals.h"

#include <cfloat>
#include <cstdlib>
#include <ctime>
#include <iostream>

const sf::Vector2f zero2f(0.f, 0.f);
const sf::Vector2f one2f(1.f, 1.f);
const sf::Vector2f noPos(FLT_MIN, FLT_MIN);

// The index is the card value: 0 gives "2", 8 gives "10", 12 gives "A".
const std::vector<std::string> valueNames = {"2", "3",  "4", "5", "6", "7", "8",
                                             "9", "10", "J", "Q", "K", "A"};
const std::vector<char16_t> suitSymbols = {u'\u2663', u'\u2666', u'\u2665', u'\u2660'};
const std::vector<char16_t> arrowSymbols = {u'\u2191', u'\u2192', u'\u2193',
                                            u'\u2190', u'\u2195', u'\u2194'};
const std::string windowTitle =
    "Vellimor Bridge v0.3!        Use mouse for actions; Esc key toggles full screen; "
    "Home key resets to window defaults; End key starts next hand";

namespace {

// Runs once during static initialisation, after the tables above (same unit,
// so in order of definition).
[[maybe_unused]] const bool randomSeeded = [] {
    LogLine("initializing random seed");
    // The seed counts whole seconds, so two runs started within the same second draw the same
    // sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return true;
}();

} // namespace
