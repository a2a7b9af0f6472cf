#include "robots/ProgramMind.h"

#include "robots/SimpleMind.h"

RobotMind ProgramMind()
{
    return SimpleMind();
}
