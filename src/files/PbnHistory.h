#pragma once
// The undo history in the evening file: one line a step, holding the
// command, the step's first deal and row, and one side of the step (the
// state before it for an undo step, the state after it for a redo step)
// written as its difference from the other side.

#include "files/PbnDocument.h"
#include "model/Game.h"

#include <string>
#include <vector>

namespace pbn {

inline const std::string historyTag = "VellimorHistory";

// One step's line.
std::string StepText(const HistoryStep& step, bool isUndo);

// The history tag's steps, walked from `evening`: back through the undo
// steps and forward through the redo steps, every evening on the way
// checked. Throws Fault.
void ParseHistory(const TagAt& at, const Evening& evening, std::vector<HistoryStep>* undoSteps,
                  std::vector<HistoryStep>* redoSteps);

} // namespace pbn
