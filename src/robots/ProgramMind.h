#pragma once
// The mind the program's robots play with: the bidding system's calls
// (model/BiddingSystem.h) and the solver's card play (robots/CardPlay.h).

#include "robots/RobotDriver.h"

// `samples`: deals solved for each card (0: the card play's own choice;
// tests and long runs ask for fewer).
RobotMind ProgramMind(unsigned samples = 0);
