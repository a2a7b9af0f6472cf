#include "platform/Platform.h"
#include "analysis/Analyser.h"
#include "analysis/Analysis.h"

#include "support/Resident.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The same twenty shuffled deals for every benchmark, dealer and vulnerability varied.
const std::vector<DealRecord>& Deals()
{
    static const std::vector<DealRecord> deals = [] {
        std::vector<DealRecord> made;
        std::mt19937 random(2024);
        for (unsigned k = 0; k < 20; ++k) {
            std::vector<CardId> pack(cardsPerDeck);
            std::iota(pack.begin(), pack.end(), CardId{0});
            std::shuffle(pack.begin(), pack.end(), random);
            DealRecord deal;
            deal.board = k + 1;
            deal.dealer = static_cast<int>(k % 4);
            deal.vulnerable = {k % 3 == 1, k % 2 == 1};
            for (unsigned c = 0; c < cardsPerDeck; ++c)
                deal.hands[c / cardsPerHand][c % cardsPerHand] = pack[c];
            made.push_back(deal);
        }
        return made;
    }();
    return deals;
}

// The deal with 1NT by North and `cards` cards played, each seat playing its
// lowest card that follows suit (or its lowest card).
DealRecord PlayedInto(DealRecord deal, unsigned cards)
{
    deal.calls = {{1, noTrump}, passCall, passCall, passCall};
    deal.dealer = 0;
    std::array<bool, cardsPerDeck> gone{};
    int leader = 1;
    std::vector<CardId> trick;
    for (unsigned k = 0; k < cards; ++k) {
        const int seat = (leader + static_cast<int>(trick.size())) % 4;
        const int led = trick.empty() ? -1 : CardSuit(trick.front());
        CardId best = noCardId;
        for (CardId card : deal.hands[static_cast<unsigned>(seat)]) {
            if (gone[card])
                continue;
            const bool follows = CardSuit(card) == led;
            const bool bestFollows = best != noCardId && CardSuit(best) == led;
            if (best == noCardId || (follows && !bestFollows) ||
                (follows == bestFollows && CardValue(card) < CardValue(best)))
                best = card;
        }
        gone[best] = true;
        deal.played.push_back(best);
        trick.push_back(best);
        if (trick.size() == cardsPerTrick) {
            std::array<int, 4> values{}, suits{};
            for (unsigned i = 0; i < cardsPerTrick; ++i) {
                const unsigned bySeat = static_cast<unsigned>(leader + static_cast<int>(i)) % 4;
                values[bySeat] = CardValue(trick[i]);
                suits[bySeat] = CardSuit(trick[i]);
            }
            leader = TrickWinner(values, suits, leader, noTrump);
            trick.clear();
        }
    }
    return deal;
}

} // namespace

// One deal's table and par as the worker computes it: 20 solver steps, one
// strain and opening leader each, on one thread. The longest step bounds how
// long stopping waits. The machine is shared: the processor time of a step
// (the process's, the solver running on this thread alone) shows what it
// takes on an idle core, the wall time what it took here.
static void BM_AnalyseDealByStep(benchmark::State& state)
{
    std::size_t next = 0;
    double longestStep = 0, longestStepCpu = 0, slowestDealCpu = 0;
    unsigned slowSteps = 0, slowStepsCpu = 0;
    for (auto _ : state) {
        Clock::time_point stepStart = Clock::now();
        std::clock_t stepStartCpu = std::clock();
        bool first = true;
        const auto between = [&] {
            const Clock::time_point now = Clock::now();
            const std::clock_t nowCpu = std::clock();
            if (!first) {
                const double step = Seconds(now - stepStart);
                const double stepCpu = double(nowCpu - stepStartCpu) / CLOCKS_PER_SEC;
                longestStep = std::max(longestStep, step);
                longestStepCpu = std::max(longestStepCpu, stepCpu);
                slowSteps += step > 0.2 ? 1 : 0;
                slowStepsCpu += stepCpu > 0.2 ? 1 : 0;
            }
            first = false;
            stepStart = now;
            stepStartCpu = nowCpu;
            return true;
        };
        const std::clock_t dealStartCpu = std::clock();
        const DealAnalysis analysis = AnalyseDeal(Deals()[next++ % Deals().size()], between);
        slowestDealCpu =
            std::max(slowestDealCpu, double(std::clock() - dealStartCpu) / CLOCKS_PER_SEC);
        benchmark::DoNotOptimize(analysis.table);
        if (!analysis.Ok())
            state.SkipWithError(analysis.error.c_str());
    }
    state.counters["slowest_deal_cpu_ms"] = slowestDealCpu * 1000;
    state.counters["longest_step_ms"] = longestStep * 1000;
    state.counters["longest_step_cpu_ms"] = longestStepCpu * 1000;
    state.counters["steps_over_200ms"] = slowSteps;
    state.counters["steps_over_200ms_cpu"] = slowStepsCpu;
}
BENCHMARK(BM_AnalyseDealByStep)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The solver's own whole-table call over its threads, for comparison (processor
// time of all threads).
static void BM_AnalyseDealAtOnce(benchmark::State& state)
{
    std::size_t next = 0;
    for (auto _ : state) {
        const DealAnalysis analysis = AnalyseDealAtOnce(Deals()[next++ % Deals().size()]);
        benchmark::DoNotOptimize(analysis.table);
        if (!analysis.Ok())
            state.SkipWithError(analysis.error.c_str());
    }
}
BENCHMARK(BM_AnalyseDealAtOnce)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A claim with `range(0)` cards played: 0 is the whole deal before the lead,
// 25 the middle of the seventh trick.
static void BM_ClaimCheck(benchmark::State& state)
{
    std::vector<DealRecord> positions;
    for (const DealRecord& deal : Deals())
        positions.push_back(PlayedInto(deal, static_cast<unsigned>(state.range(0))));
    std::size_t next = 0;
    for (auto _ : state) {
        const ClaimCheck check = CheckClaim(positions[next++ % positions.size()], 0);
        benchmark::DoNotOptimize(check.sure);
        if (!check.Ok())
            state.SkipWithError(check.error.c_str());
    }
}
BENCHMARK(BM_ClaimCheck)
    ->Arg(0)
    ->Arg(25)
    ->Arg(40)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A claim as the program settles it: sent to the analyser's worker, which
// hands the solver's memory back after every piece of work (so each claim
// finds the solver to be made ready again first), and polled for until its
// answer is there. Wall time from the claim to the answer.
static void BM_ClaimSettled(benchmark::State& state)
{
    std::vector<DealRecord> positions;
    for (const DealRecord& deal : Deals())
        positions.push_back(PlayedInto(deal, static_cast<unsigned>(state.range(0))));
    AnalyserSolver solver;
    solver.release = [] {
        ReleaseSolverMemory();
        ReturnFreeMemory();
    };
    Analyser analyser({}, solver);
    std::size_t key = 0;
    double longest = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        analyser.CheckClaim(key, positions[key % positions.size()], 0);
        ++key;
        std::vector<AnalyserResult> results;
        while ((results = analyser.Collect()).empty())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double took = Seconds(Clock::now() - start);
        longest = std::max(longest, took);
        state.SetIterationTime(took);
        if (!results[0].claim.Ok())
            state.SkipWithError(results[0].claim.error.c_str());
        // The worker releases the solver once the queue is empty.
        while (!analyser.IsIdle())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    state.counters["longest_ms"] = longest * 1000;
}
BENCHMARK(BM_ClaimSettled)
    ->Arg(0)
    ->Arg(25)
    ->Arg(40)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// What the solver holds (run alone: --benchmark_filter=BM_SolverMemory):
// resident size before the first analysis, after a deal's analysis (the
// largest over the deals) and after the release the program's worker makes
// when it runs out of work (ReleaseSolverMemory, then the heap's free pages
// handed back; the largest again). Released once first, as the program does
// at start-up.
static void BM_SolverMemory(benchmark::State& state)
{
    const double atStart = ResidentMegabytes();
    // As the program does before its first analysis: the solver is then
    // made for the program's one thread.
    ReleaseSolverMemory();
    double analysed = 0;
    double released = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const DealAnalysis analysis = AnalyseDeal(Deals()[next++ % Deals().size()]);
        benchmark::DoNotOptimize(analysis.table);
        analysed = std::max(analysed, ResidentMegabytes());
        ReleaseSolverMemory();
        ReturnFreeMemory();
        released = std::max(released, ResidentMegabytes());
    }
    state.counters["rss_MB_at_start"] = atStart;
    state.counters["rss_MB_analysed"] = analysed;
    state.counters["rss_MB_released"] = released;
}
BENCHMARK(BM_SolverMemory)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Stopping the worker 50 ms into a deal: how long the closing program waits.
static void BM_StopWhileBusy(benchmark::State& state)
{
    std::size_t next = 0;
    double longest = 0;
    for (auto _ : state) {
        Analyser analyser;
        analyser.Analyse(0, Deals()[next++ % Deals().size()]);
        analyser.Analyse(1, Deals()[next++ % Deals().size()]);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const Clock::time_point start = Clock::now();
        analyser.Stop();
        const double took = Seconds(Clock::now() - start);
        longest = std::max(longest, took);
        state.SetIterationTime(took);
    }
    state.counters["longest_ms"] = longest * 1000;
}
BENCHMARK(BM_StopWhileBusy)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();

// What the UI thread spends on the worker while it solves: queueing a deal
// and polling for results once a frame.
static void BM_QueueAndPollWhileBusy(benchmark::State& state)
{
    Analyser analyser;
    std::size_t key = 0;
    for (auto _ : state) {
        if (analyser.IsIdle()) {
            analyser.Analyse(key, Deals()[key % Deals().size()]);
            ++key;
        }
        benchmark::DoNotOptimize(analyser.Collect());
    }
}
BENCHMARK(BM_QueueAndPollWhileBusy)->Unit(benchmark::kMicrosecond);
