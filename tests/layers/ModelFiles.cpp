// Built as a file of the model: the model reads and writes no files.
#include "model/Rules.h"
#include <fstream>
