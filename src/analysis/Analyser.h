#pragma once
// Double-dummy work off the UI thread: one worker thread takes deals to
// analyse and claims to check from a queue; the UI thread polls for what is
// finished and never waits for the solver.
//
// When the queue runs empty the worker hands the solver's memory back (tens
// of megabytes after a deal), so that a program at rest holds none of it.
//
// Claims go before the tables still waiting, and a table in progress lets a
// claim in between two of its solver steps, so a claim waits at most for the
// one step under way.
//
// Stopping drops the work still waiting; a table stopped half way gives no
// result. The solver step in progress (one strain with one opening leader)
// cannot be interrupted: mostly a few milliseconds, but on a rare deal close
// to a second (bench/analysis/AnalysisBench.cpp measures both). Two ways to stop:
// - Stop (and the destructor) waits for that step, however long it takes.
// - StopWithin waits at most a given time. When the step outlasts it, the
//   worker is left to finish the step on its own and the program must then
//   end without static destructors (std::_Exit once its files are written):
//   the solver library frees its memory at a normal exit, under the step
//   still running, and the process would crash on the way out.

#include "analysis/Analysis.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

struct AnalyserResult {
    enum Kind { TABLE, CLAIM };
    Kind kind = TABLE;
    std::size_t key = 0;   // as given with the request
    DealRecord deal;       // as given with the request
    DealAnalysis analysis; // TABLE
    ClaimCheck claim;      // CLAIM
};

// What the worker calls: the solver's functions, unless a test gives others.
struct AnalyserSolver {
    std::function<DealAnalysis(const DealRecord&, const std::function<bool()>&)> analyse =
        AnalyseDeal;
    std::function<ClaimCheck(const DealRecord&, int)> checkClaim = CheckClaim;
    // Called when the worker has nothing left to do after some work.
    std::function<void()> release = ReleaseSolverMemory;
};

class Analyser {
public:
    // `wake`, when given, is called on the worker thread after each result is
    // ready (for the UI to ask for a frame). It must be quick, safe to call
    // from another thread, and must not call this Analyser (it runs under its
    // lock). It is not called once a stop has returned.
    explicit Analyser(std::function<void()> wake = {}, AnalyserSolver solver = {});
    ~Analyser(); // Stop()
    Analyser(const Analyser&) = delete;
    Analyser& operator=(const Analyser&) = delete;

    // Queues the table and par of `deal` as dealt.
    void Analyse(std::size_t key, const DealRecord& deal);
    // Queues a check whether `side` takes all the remaining tricks of `deal`.
    void CheckClaim(std::size_t key, const DealRecord& deal, int side);

    // The results finished since the last call, oldest first. Errors are in
    // the results (one line each, for the caller to report); nothing is
    // printed here. Only waits for the worker to hand over a result.
    std::vector<AnalyserResult> Collect();

    // Nothing queued and nothing being solved.
    bool IsIdle() const;

    // See above. Requests after a stop are ignored; stopping again does nothing.
    void Stop();
    // True when the worker has ended within `limit`; false when it was left
    // running its last step (the program must then end with std::_Exit).
    bool StopWithin(std::chrono::milliseconds limit);

private:
    struct Shared; // the queues and results, kept alive by a worker left running
    std::shared_ptr<Shared> shared;
    std::thread worker;
};
