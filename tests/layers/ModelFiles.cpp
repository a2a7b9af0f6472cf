// Built as a file of the model: the model reads and writes no files.
#include "game/Rules.h"
#include <fstream>
