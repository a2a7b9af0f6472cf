/*
 * Hands the whole run to RunProgram and returns its result as the exit status.
 */
#include "shell/Client.h"

int main()
{
    return RunProgram();
}
