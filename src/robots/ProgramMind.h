#pragma once
// The mind the program's robots play with.

#include "robots/RobotDriver.h"

RobotMind ProgramMind();
