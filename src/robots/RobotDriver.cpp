/*
 * Finds the robot seat that must act next in an evening and works out its command on one worker
 * thread, so that the caller need not wait while a call or card is chosen. A turn from
 * NextRobotTurn goes to Think, which leaves it in a single job slot; the worker decides on it,
 * stores the result and calls wake, and Take collects the command. Job and result carry the
 * caller's serial, which ties them to one state of the evening. The slots and flags are shared
 * under one mutex.
 */
#include "robots/RobotDriver.h"

#include "model/Visibility.h"

#include <condition_variable>
#include <mutex>
#include <utility>

// Checks in order of precedence: the current pack's step, then the auction or play, then the
// waiting pack. When one of the first two is due from a human, the turn comes back as NONE and
// nothing later is looked at.
RobotTurn NextRobotTurn(const Evening& evening)
{
    const auto isRobot = [&evening](int seat) {
        // The noSeat test comes first so that noSeat never serves as an index.
        return seat != noSeat && evening.robots[static_cast<unsigned>(seat)];
    };
    RobotTurn turn;
    const Pack& current = evening.packs[0];
    const int packSeat = PackStepSeat(current);
    if (packSeat != noSeat) {
        if (isRobot(packSeat)) {
            turn.kind = RobotTurn::PACK_STEP;
            turn.seat = packSeat;
        }
        return turn;
    }
    const DealRecord* deal = DealInProgress(evening);
    if (deal != nullptr && !deal->claimed && !IsDealFinished(*deal)) {
        const int seat = SeatToAct(*deal);
        if (!IsAuctionDone(*deal)) {
            if (isRobot(seat)) {
                turn.kind = RobotTurn::CALL;
                turn.seat = seat;
            }
            return turn;
        }
        const int dummy = DummyOf(*deal);
        // Dummy's cards are decided by the partner: with dummy at seat 3, (3 + 2) % 4 gives
        // declarer 1, whose robot flag counts.
        const int actor = seat == dummy ? (dummy + 2) % 4 : seat;
        if (isRobot(actor)) {
            turn.kind = RobotTurn::CARD;
            turn.seat = actor;
        }
        return turn;
    }
    // The waiting pack: shuffled when new; once the deal is over its dealer
    // ends the deal with it and deals it.
    const Pack& next = evening.packs[1];
    // A claimed deal may get here unfinished: a new waiting pack can then be shuffled, but a
    // shuffled one waits until the deal is finished.
    const bool isFinished = deal == nullptr || IsDealFinished(*deal);
    const int nextSeat = next.state == STATE_CREATED                  ? PackStepSeat(next)
                         : next.state == STATE_SHUFFLED && isFinished ? next.dealer
                                                                      : noSeat;
    if (isRobot(nextSeat)) {
        turn.kind = RobotTurn::PACK_STEP;
        turn.seat = nextSeat;
        turn.isNext = true;
    }
    return turn;
}

struct RobotDriver::Shared {
    RobotMind mind;
    std::function<void()> wake;
    std::mutex mutex;
    std::condition_variable changed;
    // The job waiting for the worker, the one under way, and the decision.
    bool hasJob = false;
    DealRecord deal;
    RobotTurn turn;
    bool mayClaim = false;
    unsigned long jobSerial = 0;
    bool isBusy = false;
    unsigned long busySerial = 0;
    bool hasResult = false;
    unsigned long resultSerial = 0;
    Command result;
    bool stopping = false;
    bool ended = false;
    unsigned long decisions = 0;

    // Runs without the mutex, on the worker's own copies. claimIsSure may be unset, so it is
    // tested before the call; chooseCall and chooseCard must be set.
    Command Decide(const DealRecord& record, const RobotTurn& what, bool claim) const
    {
        Command command;
        if (what.kind == RobotTurn::CALL) {
            command.kind = CMD_CALL;
            command.call = mind.chooseCall(record, what.seat);
        } else if (claim && mind.claimIsSure && mind.claimIsSure(record, what.seat)) {
            command.kind = CMD_CLAIM;
        } else {
            command.kind = CMD_CARD;
            command.card = mind.chooseCard(record, what.seat);
        }
        return command;
    }

    void Run()
    {
        std::unique_lock<std::mutex> hold(mutex);
        for (;;) {
            changed.wait(hold, [this] { return stopping || hasJob; });
            if (stopping)
                break;
            // Everything the decision needs is taken out before the lock is released, since Think
            // may fill the slot again meanwhile.
            const DealRecord record = std::move(deal);
            const RobotTurn what = turn;
            const bool claim = mayClaim;
            busySerial = jobSerial;
            hasJob = false;
            isBusy = true;
            hold.unlock();
            const Command command = Decide(record, what, claim);
            hold.lock();
            isBusy = false;
            ++decisions;
            if (!stopping) {
                hasResult = true;
                resultSerial = busySerial;
                result = command;
            }
            if (wake) {
                // The mutex is not recursive: wake could not call Take or HasDecision if it were
                // still held.
                hold.unlock();
                wake();
                hold.lock();
            }
        }
        ended = true;
        changed.notify_all();
    }
};

RobotDriver::RobotDriver(RobotMind mind, std::function<void()> wake)
    : shared(std::make_shared<Shared>())
{
    // Set before the thread starts and not changed afterwards, which is why Decide can read mind
    // without the lock.
    shared->mind = std::move(mind);
    shared->wake = std::move(wake);
    // The worker holds the shared state: a worker StopWithin leaves running
    // still has it after the driver is gone.
    worker = std::thread([state = shared] { state->Run(); });
}

RobotDriver::~RobotDriver()
{
    {
        // The lock ends with this block, before the join: the worker needs the mutex to finish.
        // The join waits out a decision under way, however long, unless StopWithin has already let
        // the thread go.
        std::lock_guard<std::mutex> hold(shared->mutex);
        shared->stopping = true;
        shared->changed.notify_all();
    }
    if (worker.joinable())
        worker.join();
}

void RobotDriver::Think(const Evening& evening, unsigned long serial, const RobotTurn& turn,
                        bool mayClaim)
{
    if (turn.kind == RobotTurn::NONE)
        return;
    std::lock_guard<std::mutex> hold(shared->mutex);
    if (shared->stopping)
        return;
    // Asking again about the same serial does not restart the work. Once Take has removed the
    // result, the same serial is worked out afresh.
    if ((shared->hasResult && shared->resultSerial == serial) ||
        (shared->hasJob && shared->jobSerial == serial) ||
        (shared->isBusy && shared->busySerial == serial))
        return;
    shared->hasResult = false;
    if (turn.kind == RobotTurn::PACK_STEP) {
        // Nothing to think over: the procedure says what the step is.
        shared->hasJob = false;
        shared->hasResult = true;
        shared->resultSerial = serial;
        shared->result = Command();
        shared->result.kind = CMD_DECK_STEP;
        shared->result.isNext = turn.isNext;
        return;
    }
    const DealRecord* deal = DealInProgress(evening);
    if (deal == nullptr)
        return;
    // A job still waiting is replaced, one under way runs on. With 7 under way and 8 asked, the
    // worker files 7, which Take(8) drops, and then starts on 8.
    shared->hasJob = true;
    shared->jobSerial = serial;
    shared->deal = *deal;
    shared->turn = turn;
    shared->mayClaim = mayClaim;
    shared->changed.notify_all();
}

// Also true for a decision that is ready but not yet taken.
bool RobotDriver::IsThinkingAbout(unsigned long serial) const
{
    std::lock_guard<std::mutex> hold(shared->mutex);
    return (shared->hasResult && shared->resultSerial == serial) ||
           (shared->hasJob && shared->jobSerial == serial) ||
           (shared->isBusy && shared->busySerial == serial);
}

bool RobotDriver::HasDecision(unsigned long serial) const
{
    std::lock_guard<std::mutex> hold(shared->mutex);
    return shared->hasResult && shared->resultSerial == serial;
}

// On false, `command` is left untouched.
bool RobotDriver::Take(unsigned long serial, Command* command)
{
    std::lock_guard<std::mutex> hold(shared->mutex);
    if (!shared->hasResult)
        return false;
    if (shared->resultSerial != serial) {
        // Made for a state that has changed since: dropped.
        shared->hasResult = false;
        return false;
    }
    shared->hasResult = false;
    *command = shared->result;
    return true;
}

// The serial given up can be asked again at once. ~0ul is reserved as the mark and must not be
// used as a caller's serial.
void RobotDriver::Forget()
{
    std::lock_guard<std::mutex> hold(shared->mutex);
    shared->hasJob = false;
    shared->hasResult = false;
    // A decision under way is dropped when it comes: no serial matches it.
    shared->busySerial = ~0ul;
}

// Returns without waiting and cannot be undone: Think ignores later turns. A result already stored
// can still be taken.
void RobotDriver::RequestStop()
{
    std::lock_guard<std::mutex> hold(shared->mutex);
    shared->stopping = true;
    shared->hasJob = false;
    shared->changed.notify_all();
}

// False means the worker was still deciding at the limit and was detached; it may yet call wake,
// so whatever wake uses must outlive it.
bool RobotDriver::StopWithin(std::chrono::milliseconds limit)
{
    RequestStop();
    std::unique_lock<std::mutex> hold(shared->mutex);
    const bool ended = shared->changed.wait_for(hold, limit, [this] { return shared->ended; });
    hold.unlock();
    if (worker.joinable()) {
        if (ended)
            worker.join();
        else
            worker.detach();
    }
    return ended;
}

// Counts what the worker finished, including decisions later dropped; pack steps, answered within
// Think, are not counted.
unsigned long RobotDriver::Decisions() const
{
    std::lock_guard<std::mutex> hold(shared->mutex);
    return shared->decisions;
}
