/*
 * Owns the scene list that registrations fill.
 */
#include "Scene.h"

std::vector<Scene>& Scenes()
{
    // Built on first call, so static registrations can precede it.
    static std::vector<Scene> scenes;
    return scenes;
}
