// The time of one robot's call: random deals bid by robots to a random point,
// the next call chosen again and again.

#include "model/BiddingSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <vector>

#include <time.h>

namespace {

// 2,000 states: a shuffled deal, dealer and vulnerability at random, and
// the robots' auction stopped before a random call.
const std::vector<DealRecord>& States()
{
    static const std::vector<DealRecord> states = [] {
        std::vector<DealRecord> made;
        std::mt19937 random(50);
        while (made.size() < 2000) {
            PackOrder pack;
            std::iota(pack.begin(), pack.end(), CardId{0});
            std::shuffle(pack.begin(), pack.end(), random);
            DealRecord deal;
            deal.hands = HandsDealtFrom(pack);
            deal.dealer = static_cast<int>(random() % 4);
            deal.vulnerable = {random() % 2 == 0, random() % 2 == 0};
            std::vector<DealRecord> along;
            while (!AuctionIsDone(deal.calls)) {
                along.push_back(deal);
                deal.calls.push_back(ChooseCall(deal, AuctionTurn(deal.calls, deal.dealer)));
            }
            made.push_back(along[random() % along.size()]);
        }
        return made;
    }();
    return states;
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Each iteration chooses one call; the counters give the mean and the
// slowest, on the wall clock and in the thread's own CPU time (which a busy
// machine does not stretch).
void ChooseCallTime(benchmark::State& state)
{
    const std::vector<DealRecord>& states = States();
    std::size_t next = 0;
    double slowest = 0.0, total = 0.0, slowestCpu = 0.0, totalCpu = 0.0;
    long count = 0;
    for (auto _ : state) {
        const DealRecord& deal = states[next];
        next = (next + 1) % states.size();
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = ThreadSeconds();
        const CallCode call = ChooseCall(deal, AuctionTurn(deal.calls, deal.dealer));
        const double cpu = ThreadSeconds() - startCpu;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(call);
        slowest = std::max(slowest, seconds);
        total += seconds;
        slowestCpu = std::max(slowestCpu, cpu);
        totalCpu += cpu;
        ++count;
    }
    state.counters["mean_ms"] = 1000.0 * total / static_cast<double>(count);
    state.counters["slowest_ms"] = 1000.0 * slowest;
    state.counters["cpu_mean_ms"] = 1000.0 * totalCpu / static_cast<double>(count);
    state.counters["cpu_slowest_ms"] = 1000.0 * slowestCpu;
}
BENCHMARK(ChooseCallTime)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace
