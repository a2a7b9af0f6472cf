// Built as a file of the widget framework: the table is a view above it.
#include "box/Box.h"
#include "table/Table.h"
