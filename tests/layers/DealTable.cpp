// Built as a file of the deal's views: the table holds the deal, not the reverse.
#include "deal/Deal.h"
#include "table/Table.h"
