// Built as a file of the model: what the model may include.
#include "core/Assert.h"
#include "game/Game.h"

int ModelCleanProbe() { return static_cast<int>(sizeof(Game)); }
