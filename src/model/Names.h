#pragma once
// How the program names seats, suits, ranks and strains, in the evening file,
// the analysis tags and on the screen alike. Indexed as the model counts:
// seats 0 North to 3 West, suits 0 clubs to 3 spades, values 0 two to 12
// ace, strains the suits and then no-trump. Plain constants with no other
// part of the program behind them.

#include <array>
#include <string>

namespace names {

constexpr std::array<const char*, 4> seats{"North", "East", "South", "West"};
constexpr const char* seatLetters = "NESW";
constexpr const char* suitLetters = "CDHS";
constexpr const char* rankLetters = "23456789TJQKA";
constexpr std::array<const char*, 5> strains{"C", "D", "H", "S", "NT"};

// A seat's name in capitals, as the labels show it.
inline std::string SeatUpper(unsigned seat)
{
    std::string name = seats.at(seat);
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

} // namespace names
