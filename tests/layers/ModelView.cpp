// Built as a file of the model: the views are a layer above.
#include "model/Game.h"
#include "deal/Deal.h"
