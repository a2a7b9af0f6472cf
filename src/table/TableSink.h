#pragma once
// Where the table's own controls send the players' gestures: the game's
// commands, and the steps that are the table's (an undo or a redo, the
// analysis panel shown or hidden, a claim, the hands made private or open).
// Whoever owns the game applies
// them once the event that made them has been handled.

#include "model/Game.h"

class TableSink : public CommandSink {
public:
    virtual void SendStep(bool isRedo) = 0;
    virtual void SendAnalysisToggle() = 0;
    virtual void SendClaim() = 0;
    // Private hands or the open table, from the hands switch.
    virtual void SendHandsToggle() = 0;

protected:
    ~TableSink() = default;
};
