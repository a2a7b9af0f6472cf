// Built as a file of the model: the solver is not found.
#include "game/Rules.h"
#include <dds/dll.h>
