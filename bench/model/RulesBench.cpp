/*
 * Times the opening bidding box, the legal calls, the scoring and the shuffle one by one, with
 * inputs set up ahead of the timed loop and results kept from being optimised away.
 */
#include "model/Shuffle.h"
#include "model/Rules.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <numeric>
#include <vector>

// The bidding box is rebuilt after every call; the opening box is the largest.
static void BM_BiddingBoxOpening(benchmark::State& state)
{
    const std::vector<CallCode> calls;
    for (auto _ : state)
        benchmark::DoNotOptimize(BiddingBox(calls));
}
BENCHMARK(BM_BiddingBoxOpening);

static void BM_LegalCallsLongAuction(benchmark::State& state)
{
    std::vector<CallCode> calls;
    for (int level = 1; level <= 7; ++level)
        for (int strain = 0; strain < NUM_STRAINS; ++strain) {
            // One pass after each redouble, then a higher bid, so three passes in a row never
            // close the auction.
            calls.push_back({level, strain});
            calls.push_back(doubleCall);
            calls.push_back(redoubleCall);
            calls.push_back(passCall);
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(LegalCalls(calls));
}
BENCHMARK(BM_LegalCallsLongAuction);

static void BM_ScoreContract(benchmark::State& state)
{
    int tricks = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScoreContract(3, noTrump, 2, true, false, tricks, 40));
        // Steps through 0 to 13 tricks and wraps: 13 + 1 = 14, and 14 % 14 = 0.
        tricks = (tricks + 1) % 14;
    }
}
BENCHMARK(BM_ScoreContract);

static void BM_ShuffleCards(benchmark::State& state)
{
    std::vector<int> deck(55);
    std::iota(deck.begin(), deck.end(), 0);
    std::srand(1);
    for (auto _ : state) {
        // The deck is not reset, so each shuffle starts from the order the last one left.
        ShuffleCards(deck);
        benchmark::DoNotOptimize(deck.data());
    }
}
BENCHMARK(BM_ShuffleCards);
