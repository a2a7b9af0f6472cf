/*
 * Builds a score row in one expression; the lists come in the order above, below, aboveOther, and
 * side is narrowed to eight bits.
 */
#pragma once
// Score rows written out in tests.

#include "model/Rules.h"

#include <cstdint>
#include <utility>
#include <vector>

inline ScoreRow Row(int side, bool isGame, std::vector<unsigned> above, std::vector<unsigned> below,
                    std::vector<unsigned> aboveOther)
{
    ScoreRow row;
    row.side = static_cast<std::uint8_t>(side);
    row.isGame = isGame;
    row.above = std::move(above);
    row.below = std::move(below);
    row.aboveOther = std::move(aboveOther);
    return row;
}
