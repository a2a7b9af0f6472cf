#pragma once
// Whether an evening read from a file is one the game can have reached.

#include "model/Game.h"

#include <cstddef>
#include <string>

namespace pbn {

// Why `evening` is not one the game can have reached, looking at the deals
// and rows from `from` on (those before are known to be sound); empty if none.
std::string EveningFault(const Evening& evening, std::size_t from);

} // namespace pbn
