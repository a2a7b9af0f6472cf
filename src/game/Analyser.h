#pragma once
// Double-dummy work off the UI thread: one worker thread takes deals to
// analyse and claims to check from a queue; the UI thread polls for what is
// finished and never waits for the solver.
//
// Claims go before the tables still waiting, and a table in progress lets a
// claim in between two of its solver steps, so a claim waits at most for the
// one step under way.
//
// Stopping (Stop or the destructor) drops the work still waiting and waits
// for the solver step in progress, which cannot be interrupted; a table
// stopped half way gives no result. A step is one strain with one opening
// leader: mostly a few milliseconds, rarely a few tenths of a second on a busy
// machine (figures in docs/performance.md). Waiting is needed: the solver's
// memory is freed when the program exits, under a step still running.

#include "game/Analysis.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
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

class Analyser {
public:
    // `wake`, when given, is called on the worker thread after each result is
    // ready (for the UI to ask for a frame). It must be quick and safe to call
    // from another thread; it is not called once Stop has returned.
    explicit Analyser(std::function<void()> wake = {});
    ~Analyser();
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

    // Ends the worker (see above). Requests after it are ignored.
    void Stop();

private:
    struct Job {
        std::size_t key = 0;
        DealRecord deal;
        int side = 0; // of a claim
    };

    void Run();
    // Checks the claims waiting; false once stopping.
    bool RunClaims();
    void Deliver(AnalyserResult result);

    std::function<void()> wake;
    mutable std::mutex mutex; // guards everything below; never held while solving
    std::condition_variable workArrived;
    std::deque<Job> claims;
    std::deque<Job> tables;
    std::vector<AnalyserResult> done;
    bool busy = false;
    bool stopping = false;
    std::thread worker;
};
