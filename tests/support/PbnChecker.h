#pragma once
// A reader of PBN written for the tests, as another bridge program would
// read the evening file: it knows nothing of the program's code and checks
// each game against the rules on its own: the fifteen standard tags present
// and in order, 52 distinct cards 13 a hand, a legal auction, a legal play
// following suit, Declarer and Contract as the auction gives them, and
// Result equal to the tricks counted from the play, or "?" (not known) for a
// play that stops short of its 52 cards.

#include <string>
#include <vector>

struct CheckedGame {
    unsigned board = 0;
    std::string contract; // as the auction gives it: "Pass", "4S", "3NTX", "?" while bidding
    std::string declarer;
    int declarerTricks = -1; // counted from the play; -1 without one
    std::string result;      // the Result tag as written, with a play
    std::size_t calls = 0;
    std::size_t cards = 0;
};

// The games of `text`; the first fault found goes to `fault`, and the games
// checked before it are returned.
std::vector<CheckedGame> CheckPbn(const std::string& text, std::string* fault);
