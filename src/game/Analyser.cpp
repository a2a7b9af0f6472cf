/*
 * Runs deal analyses and claim checks on one worker thread and hands the results back through a
 * list that the caller empties. Requests go into two queues under the mutex; Run takes claims
 * first, and an analysis in progress is given RunClaims to call so that claims get in between.
 * Finished work goes through Deliver into the done list, and the wake call follows. Stop sets a
 * flag that both loops read, then joins the worker.
 */
#include "game/Analyser.h"

#include <utility>

Analyser::Analyser(std::function<void()> wakeCall) : wake(std::move(wakeCall))
{
    // Started in the body, once the queues, flags and mutex that Run uses have been constructed.
    worker = std::thread([this] { Run(); });
}

Analyser::~Analyser()
{
    Stop();
}

void Analyser::Analyse(std::size_t key, const DealRecord& deal)
{
    {
        std::lock_guard<std::mutex> hold(mutex);
        if (stopping)
            return;
        tables.push_back({key, deal, 0});
    }
    workArrived.notify_one();
}

void Analyser::CheckClaim(std::size_t key, const DealRecord& deal, int side)
{
    {
        std::lock_guard<std::mutex> hold(mutex);
        if (stopping)
            return;
        claims.push_back({key, deal, side});
    }
    workArrived.notify_one();
}

std::vector<AnalyserResult> Analyser::Collect()
{
    std::vector<AnalyserResult> results;
    std::lock_guard<std::mutex> hold(mutex);
    results.swap(done);
    return results;
}

bool Analyser::IsIdle() const
{
    std::lock_guard<std::mutex> hold(mutex);
    return !busy && claims.empty() && tables.empty();
}

void Analyser::Stop()
{
    {
        std::lock_guard<std::mutex> hold(mutex);
        stopping = true;
        claims.clear();
        tables.clear();
    }
    workArrived.notify_one();
    // A second Stop, such as the destructor's after an explicit one, finds nothing to join.
    if (worker.joinable())
        worker.join();
    std::lock_guard<std::mutex> hold(mutex);
    busy = false; // a table stopped half way leaves it set
}

void Analyser::Run()
{
    for (;;) {
        Job job;
        bool claimsFirst = false;
        {
            std::unique_lock<std::mutex> hold(mutex);
            // Cleared on the way back to waiting, after Deliver, so IsIdle cannot turn true while
            // a finished result is still on its way to the done list.
            busy = false;
            workArrived.wait(hold,
                             [this] { return stopping || !claims.empty() || !tables.empty(); });
            if (stopping)
                return;
            busy = true;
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
        result.analysis = AnalyseDeal(job.deal, [this] { return RunClaims(); });
        result.deal = std::move(job.deal);
        if (result.analysis.error == analysisStopped)
            return;
        Deliver(std::move(result));
    }
}

bool Analyser::RunClaims()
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
        result.claim = ::CheckClaim(job.deal, job.side);
        result.deal = std::move(job.deal);
        Deliver(std::move(result));
    }
}

void Analyser::Deliver(AnalyserResult result)
{
    {
        std::lock_guard<std::mutex> hold(mutex);
        done.push_back(std::move(result));
    }
    // Called with the mutex released, so a wake that itself calls Collect does not deadlock.
    if (wake)
        wake();
}
