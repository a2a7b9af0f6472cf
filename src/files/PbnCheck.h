#pragma once
// Whether an evening read from a file is one the game can have reached.

#include "model/Game.h"

#include <cstddef>
#include <string>

namespace pbn {

// Why `evening` is not one the game can have reached, looking at the deals
// and rows from `from` on (those before are known to be sound); empty if none.
std::string EveningFault(const Evening& evening, std::size_t from);

// The first deal from `from` on that the game cannot have reached after
// the deals before it, by its number, its record, its vulnerability or its
// score row (the packs are not looked at), with the reason in `why`; the
// number of deals when every one is sound.
std::size_t FirstUnsoundDeal(const Evening& evening, std::size_t from, std::string* why);

} // namespace pbn
