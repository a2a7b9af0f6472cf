#pragma once
// Two whole deals for the tests of deals brought in from a lesson file: the
// hands of each by seat from North, and its Deal tag's value from North.

#include <array>

namespace lesson {

constexpr std::array<const char*, 4> firstHands = {"AKQJ.AKQ.AKQ.AKQ", "T987.JT9.JT9.JT9",
                                                   "6543.876.876.876", "2.5432.5432.5432"};
constexpr std::array<const char*, 4> secondHands = {"A5432.K2.T98.AK2", "KQ.AQJ.KQJ7.QJT9",
                                                    "JT9.T9876.A2.876", "876.543.6543.543"};

constexpr const char* firstDeal =
    "N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432";
constexpr const char* secondDeal =
    "N:A5432.K2.T98.AK2 KQ.AQJ.KQJ7.QJT9 JT9.T9876.A2.876 876.543.6543.543";

} // namespace lesson
