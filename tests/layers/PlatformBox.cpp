// Built as a file of the platform: the widgets are above it.
#include "platform/Platform.h"
#include "box/Box.h"
