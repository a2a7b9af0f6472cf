/*
 * Runs solver jobs on one thread and gathers the answers for polling. Requests enter two queues
 * under one mutex; Run takes a table only when no claim waits, and passes RunClaims to the solver
 * as a callback, so claims are also answered in the middle of a table. Deliver appends to `done`,
 * which Collect empties. Both stops set `stopping` under the same mutex, and from then on nothing
 * more is queued, taken or delivered.
 */
#include "analysis/Analyser.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

struct Analyser::Shared {
    struct Job {
        std::size_t key = 0;
        DealRecord deal;
        int side = 0; // of a claim
    };

    std::function<void()> wake;
    AnalyserSolver solver;

    mutable std::mutex mutex; // guards everything below; never held while solving
    std::condition_variable changed;
    std::deque<Job> claims;
    std::deque<Job> tables;
    std::vector<AnalyserResult> done;
    bool busy = false;
    bool stopping = false;
    bool ended = false; // the worker has left Run

    void Run();
    // Checks the claims waiting; false once stopping.
    bool RunClaims();
    void Deliver(AnalyserResult result);
};

void Analyser::Shared::Run()
{
    bool hasWorked = false; // since the solver's memory was last handed back
    for (;;) {
        Job job;
        bool claimsFirst = false;
        {
            std::unique_lock<std::mutex> hold(mutex);
            if (hasWorked && claims.empty() && tables.empty() && !stopping) {
                // Still busy: a stop waits for this as for a solver step.
                hold.unlock();
                if (solver.release)
                    solver.release();
                hasWorked = false;
                hold.lock();
            }
            busy = false;
            // The condition is tested before sleeping, so a request queued during the unlocked
            // release, when its notify found no waiter, is still seen.
            changed.wait(hold, [this] { return stopping || !claims.empty() || !tables.empty(); });
            if (stopping)
                break;
            busy = true;
            hasWorked = true;
            // Claims are only noticed here: RunClaims pops them under its own lock, and the mutex
            // is not recursive, so it is called after this scope.
            claimsFirst = !claims.empty();
            if (!claimsFirst) {
                job = std::move(tables.front());
                tables.pop_front();
            }
        }
        if (claimsFirst) {
            RunClaims();
            continue;
        }
        AnalyserResult result;
        result.key = job.key;
        result.analysis = solver.analyse(job.deal, [this] { return RunClaims(); });
        result.deal = std::move(job.deal);
        if (result.analysis.error != analysisStopped)
            Deliver(std::move(result));
    }
    // Leaving the loop released its lock, so it can be taken again. StopWithin waits for `ended`
    // because std::thread has no join with a time limit.
    std::lock_guard<std::mutex> hold(mutex);
    busy = false;
    ended = true;
    changed.notify_all();
}

// The queue is read again after each check: with two claims waiting, two rounds deliver and the
// third finds it empty and returns true.
bool Analyser::Shared::RunClaims()
{
    for (;;) {
        Job job;
        {
            std::lock_guard<std::mutex> hold(mutex);
            if (stopping)
                return false;
            if (claims.empty())
                return true;
            job = std::move(claims.front());
            claims.pop_front();
        }
        AnalyserResult result;
        result.kind = AnalyserResult::CLAIM;
        result.key = job.key;
        result.claim = solver.checkClaim(job.deal, job.side);
        result.deal = std::move(job.deal);
        Deliver(std::move(result));
    }
}

void Analyser::Shared::Deliver(AnalyserResult result)
{
    // Under the lock, so that no wake starts once a stop has set `stopping`.
    std::lock_guard<std::mutex> hold(mutex);
    if (stopping)
        return;
    done.push_back(std::move(result));
    if (wake)
        wake();
}

Analyser::Analyser(std::function<void()> wake, AnalyserSolver solver)
    : shared(std::make_shared<Shared>())
{
    // Set before the thread starts, so the worker can read both without the lock.
    shared->wake = std::move(wake);
    shared->solver = std::move(solver);
    // The worker holds the shared state too: it outlives this object when
    // StopWithin leaves it running.
    worker = std::thread([state = shared] { state->Run(); });
}

Analyser::~Analyser()
{
    Stop();
}

void Analyser::Analyse(std::size_t key, const DealRecord& deal)
{
    std::lock_guard<std::mutex> hold(shared->mutex);
    if (shared->stopping)
        return;
    shared->tables.push_back({key, deal, 0});
    shared->changed.notify_all();
}

void Analyser::CheckClaim(std::size_t key, const DealRecord& deal, int side)
{
    std::lock_guard<std::mutex> hold(shared->mutex);
    if (shared->stopping)
        return;
    shared->claims.push_back({key, deal, side});
    shared->changed.notify_all();
}

// The swap keeps the lock short. Stops leave `done` alone, so earlier results can still be
// collected afterwards.
std::vector<AnalyserResult> Analyser::Collect()
{
    std::vector<AnalyserResult> results;
    std::lock_guard<std::mutex> hold(shared->mutex);
    results.swap(shared->done);
    return results;
}

// `busy` covers a job already popped from its queue. Results may still await Collect when this is
// true.
bool Analyser::IsIdle() const
{
    std::lock_guard<std::mutex> hold(shared->mutex);
    return !shared->busy && shared->claims.empty() && shared->tables.empty();
}

void Analyser::Stop()
{
    {
        std::lock_guard<std::mutex> hold(shared->mutex);
        shared->stopping = true;
        shared->claims.clear();
        shared->tables.clear();
        shared->changed.notify_all();
    }
    // Joined without the lock, which the worker needs to finish.
    if (worker.joinable())
        worker.join();
}

bool Analyser::StopWithin(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> hold(shared->mutex);
    shared->stopping = true;
    shared->claims.clear();
    shared->tables.clear();
    shared->changed.notify_all();
    // The wait releases the mutex, letting the worker set `ended`.
    const bool ended = shared->changed.wait_for(hold, limit, [this] { return shared->ended; });
    hold.unlock();
    if (worker.joinable()) {
        // Either branch leaves the thread unjoinable, so the destructor's Stop does not wait
        // again.
        if (ended)
            worker.join();
        else
            worker.detach();
    }
    return ended;
}
