// Built as a file of the hand records' layer: it draws with Cairo, never with
// the graphics library of the table.
#include "records/HandRecords.h"
#include <SFML/Graphics/Color.hpp>
