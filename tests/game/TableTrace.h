#pragma once
// The widget table driven by a script of abstract choices and read back as
// plain records, so that the game model can be held against it step by step.
// It names no widget, so the tests of the model that use it see only plain
// records.

#include "game/DealRecord.h"

#include <array>
#include <functional>
#include <random>
#include <vector>

class Table;

namespace trace {

enum StepKind {
    STEP_CALL,          // the choice-th legal call (modulo their number), while bidding
    STEP_CARD,          // the choice-th playable card in id order, while playing
    STEP_END,           // End, while a deal is in progress
    STEP_CLICK_CURRENT, // a click on the current pack, when it takes one
    STEP_CLICK_NEXT,    // a click on the waiting pack, when it takes one
};

struct ScriptStep {
    StepKind kind = STEP_CALL;
    unsigned choice = 0;
};

struct PackTrace {
    int dealer = 0;
    int state = 0;
    unsigned style = 0; // index into the table's two backs
    std::array<CardId, cardsPerDeck> order{};
};

struct TableTrace {
    std::vector<bool> taken;                     // by step: whether it was done
    std::vector<std::array<PackTrace, 2>> packs; // after construction, then after each step
    std::vector<DealRecord> deals;               // every deal, read back at the end
    std::vector<ScoreRow> rows;
    unsigned decksMade = 0;
};

// Seeds rand() with `seed`, builds a Table and takes the script's steps,
// calling `afterStep` (if given) after construction and after each step.
TableTrace RunTableScript(unsigned seed, const std::vector<ScriptStep>& script,
                          const std::function<void(const Table&)>& afterStep = {});

// A script of `length` steps drawn from its own generator (never rand(), which
// the shuffles read). Calls are passes two times in three; the weights are
// per mille for a call, a card, End and a click on the current pack; the rest
// click the waiting pack.
inline std::vector<ScriptStep> MakeScript(unsigned seed, unsigned length, unsigned callWeight,
                                          unsigned cardWeight, unsigned endWeight,
                                          unsigned currentWeight)
{
    std::mt19937 random(seed);
    std::vector<ScriptStep> script;
    for (unsigned k = 0; k < length; ++k) {
        const unsigned draw = static_cast<unsigned>(random() % 1000);
        ScriptStep step;
        step.choice = static_cast<unsigned>(random() % 1000);
        if (draw < callWeight) {
            step.kind = STEP_CALL;
            if (random() % 3 != 0)
                step.choice = 0; // a pass: the first legal call
        } else if (draw < callWeight + cardWeight) {
            step.kind = STEP_CARD;
        } else if (draw < callWeight + cardWeight + endWeight) {
            step.kind = STEP_END;
        } else if (draw < callWeight + cardWeight + endWeight + currentWeight) {
            step.kind = STEP_CLICK_CURRENT;
        } else {
            step.kind = STEP_CLICK_NEXT;
        }
        script.push_back(step);
    }
    return script;
}

} // namespace trace
