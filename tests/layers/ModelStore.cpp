// Built as a file of the model: the evening's store is a layer above.
#include "model/Game.h"
#include "files/EveningStore.h"
