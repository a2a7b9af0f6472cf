#pragma once
// The robots at the table: which step a robot must take now, and a worker
// thread that decides it while the window goes on. A robot's decision is a
// Command, applied like a person's gesture by whoever owns the game.
//
// The pack steps follow from the procedure alone; calls, cards and claims
// come from a RobotMind, which the program's wiring gives (ProgramMind). A
// decision is known by the serial of the state it was made for (the table's
// GameChanges): one for a state changed since is dropped.
//
// Stopping: a decision under way cannot be interrupted (a card may take the
// solver most of a second). StopWithin waits at most a given time; when the
// decision outlasts it, the worker is left to finish on its own and the
// program must end without static destructors (std::_Exit), as with the
// Analyser.

#include "model/Game.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// What a robot decides, given the deal as the seat may know it.
struct RobotMind {
    std::function<CallCode(const DealRecord& deal, int seat)> chooseCall;
    // `seat` is the seat deciding: declarer decides dummy's cards too.
    std::function<CardId(const DealRecord& deal, int seat)> chooseCard;
    // A robot declarer claims the rest now (may be empty: never claims).
    std::function<bool(const DealRecord& deal, int seat)> claimIsSure;
};

// The step a robot must take in an evening, by who sits where.
struct RobotTurn {
    enum Kind {
        NONE,      // a person's turn, or nobody's
        PACK_STEP, // the click on a pack (`isNext`)
        CALL,      // `seat` calls
        CARD,      // `seat` plays (declarer for dummy too) or claims
    };
    Kind kind = NONE;
    int seat = noSeat;
    bool isNext = false;
};

// The robot's step in `evening`, if a robot is to act: the current pack's
// step, the deal in progress's call or card (not after a claim), then the
// waiting pack's step once the deal is finished. NONE while the step is a
// person's.
RobotTurn NextRobotTurn(const Evening& evening);

class RobotDriver {
public:
    using Clock = std::chrono::steady_clock;

    // `wake`, when given, is called on the worker thread after each decision
    // (to wake the frame loop); it must not call this driver.
    explicit RobotDriver(RobotMind mind, std::function<void()> wake = {});
    ~RobotDriver(); // waits for a decision under way
    RobotDriver(const RobotDriver&) = delete;
    RobotDriver& operator=(const RobotDriver&) = delete;

    // Starts deciding `turn` in `evening`, the state known by `serial`,
    // unless a decision for that serial is ready or under way. A pack step is
    // decided at once. `mayClaim`: a robot declarer may claim now.
    void Think(const Evening& evening, unsigned long serial, const RobotTurn& turn, bool mayClaim);
    // Whether a decision for `serial` is being made or waits to be taken.
    bool IsThinkingAbout(unsigned long serial) const;
    // Whether the decision for `serial` is made and waits to be taken.
    bool HasDecision(unsigned long serial) const;
    // The decision for `serial` once it is made; a decision for any other
    // serial is dropped. False while there is none.
    bool Take(unsigned long serial, Command* command);
    // Drops whatever was decided or is being decided.
    void Forget();

    // The pause before a robot acts, counted from when the state it acts on
    // was shown: 0.8 s by default, 0 for none.
    void SetPace(std::chrono::milliseconds pace_) { pace = pace_; }
    std::chrono::milliseconds Pace() const { return pace; }
    // When a decision for a state shown at `shownAt` may be applied.
    Clock::time_point DueAt(Clock::time_point shownAt) const { return shownAt + pace; }

    // Stops the worker, waiting at most `limit`: false when a decision is
    // left running (the program must then end by std::_Exit).
    bool StopWithin(std::chrono::milliseconds limit);
    // Asks the worker to end once the decision under way is made; no wait.
    void RequestStop();

    // Decisions the worker has made since the driver was made.
    unsigned long Decisions() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
    std::thread worker;
    std::chrono::milliseconds pace{800};
};
