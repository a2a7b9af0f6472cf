// Built as a file of the files layer: no graphics library.
#include "files/Pbn.h"
#include <SFML/Graphics/Color.hpp>
