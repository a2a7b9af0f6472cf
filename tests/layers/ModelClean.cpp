// Built as a file of the model: what the model may include.
#include "core/Assert.h"
#include "model/Game.h"

int ModelCleanProbe() { return static_cast<int>(sizeof(Game)); }
