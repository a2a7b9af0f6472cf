// A score row as the tests show it in a failure, for every test program that
// compares rows (the model's and the widgets').
#include "model/Rules.h"

#include <ostream>
#include <vector>

void PrintTo(const ScoreRow& row, std::ostream* os);

void PrintTo(const ScoreRow& row, std::ostream* os)
{
    const auto list = [os](const char* name, const std::vector<unsigned>& v) {
        *os << ' ' << name << " {";
        for (unsigned x : v)
            *os << ' ' << x;
        *os << " }";
    };
    *os << "side " << int(row.side) << (row.isGame ? " game" : " no game");
    list("below", row.below);
    list("above", row.above);
    list("aboveOther", row.aboveOther);
}
