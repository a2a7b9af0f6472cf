// Built as a file of the model: the solver is not found.
#include "model/Rules.h"
#include <dds/dll.h>
