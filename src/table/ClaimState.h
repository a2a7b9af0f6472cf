#pragma once
// The course of a claim, apart from what shows it: none; made and being
// checked by the solver; found doubtful and waiting for the players to
// accept it or play on. A claim that holds, or one the players accept,
// becomes the game's claim command, which the owner applies.

#include "analysis/Analyser.h"
#include "model/Game.h"
#include "table/ClaimPanel.h"

#include <cstddef>

class ClaimState {
public:
    // Where claims are checked (nullptr: none, and no claim can be made);
    // any claim pending is forgotten.
    void SetChecker(Analyser* checker);

    // A claim can be made in `game` now: a checker, a deal in play, no
    // claim pending.
    bool CanClaim(const Game& game) const;

    // What Make and Checked ask of the owner.
    enum Outcome {
        UNCHANGED,     // nothing changed (a refusal is logged)
        CHANGED,       // the claim changed: show it
        APPLY_COMMAND, // apply ClaimCommand() to the game
    };
    // Key C and the claim's controls: claims the tricks left for the
    // declaring side, sending the claim to the checker; accepts a doubtful
    // claim.
    Outcome Make(const Game& game);
    // The checker's answer to the claim with the same key; answers to a
    // claim withdrawn since change nothing.
    Outcome Checked(const AnalyserResult& result);
    // Withdraws a pending claim once the deal of `game` is no longer as
    // claimed (logged).
    void WithdrawIfStale(const Game& game);
    // Withdraws the pending claim (logged): the defenders play on. False
    // when none is pending.
    bool Withdraw();

    const PendingClaim& Get() const { return claim; }

private:
    Analyser* checker = nullptr;
    PendingClaim claim;
    std::size_t keys = 0; // keys given to claims so far
};

// The game's command for the declaring side's claim.
Command ClaimCommand();
