#pragma once
// A plain robot that needs no solver: the first seat with 14 points or more
// bids 3NT and everyone else passes; a card is the lowest playable one. It
// keeps whole rubbers going in tests, and stands in for a robot wherever its
// play does not matter.

#include "robots/RobotDriver.h"

RobotMind SimpleMind();
