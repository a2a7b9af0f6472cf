// Built as a file of the model: the graphics library is not found.
#include "model/Rules.h"
#include <SFML/System/Vector2.hpp>
