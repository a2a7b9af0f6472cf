// The robots' card play: the time a card takes, and how a robot declarer
// does against defenders who see every card (docs/performance.md, "Robots'
// card play"). Run on one core: taskset -c 1 build/bench/vellimor-bench
// --benchmark_filter=Robot
#include "analysis/Analysis.h"
#include "model/Visibility.h"
#include "robots/CardPlay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::array<HandRange, 4> noRanges{};

DealRecord RandomDeal(std::mt19937& random, unsigned board)
{
    std::vector<CardId> pack(cardsPerDeck);
    std::iota(pack.begin(), pack.end(), CardId{0});
    std::shuffle(pack.begin(), pack.end(), random);
    DealRecord deal;
    deal.board = board;
    deal.dealer = static_cast<int>(random() % 4);
    for (unsigned c = 0; c < cardsPerDeck; ++c)
        deal.hands[c / cardsPerHand][c % cardsPerHand] = pack[c];
    return deal;
}

// The calls that make `declarer` declare `level` in `strain`: passes round
// to the declarer, the bid, three passes.
std::vector<CallCode> AuctionFor(int dealer, int declarer, int level, int strain)
{
    std::vector<CallCode> calls((static_cast<unsigned>(declarer - dealer + 4)) % 4, passCall);
    calls.push_back({level, strain});
    calls.insert(calls.end(), 3, passCall);
    return calls;
}

// A contract as the double-dummy table makes it: a random declarer and
// strain whose side takes seven tricks or more, at the level of the tricks
// it takes. Returns that count.
int PutContract(DealRecord& deal, std::mt19937& random)
{
    const DealAnalysis analysis = AnalyseDealAtOnce(deal);
    for (;;) {
        const int declarer = static_cast<int>(random() % 4);
        const int strain = static_cast<int>(random() % NUM_STRAINS);
        const int tricks =
            analysis.table.tricks[static_cast<unsigned>(declarer)][static_cast<unsigned>(strain)];
        if (tricks < 7)
            continue;
        deal.calls = AuctionFor(deal.dealer, declarer, tricks - 6, strain);
        return tricks;
    }
}

PlayPosition ActualPosition(const DealRecord& deal)
{
    return PositionOf(deal, deal.hands);
}

// A card that does best double dummy on the real deal (the lowest of them),
// with its count for the side to play.
std::pair<CardId, int> BestDoubleDummy(const DealRecord& deal)
{
    const CardScores scores = ScoreCards({ActualPosition(deal)}).front();
    std::pair<CardId, int> best{noCardId, -1};
    for (const auto& scored : scores.cards)
        if (scored.second > best.second ||
            (scored.second == best.second && CardValue(scored.first) < CardValue(best.first)))
            best = scored;
    return best;
}

// The tricks the declaring side takes double dummy after `card` is played now.
int DeclarerTricksAfter(const DealRecord& deal, CardId card)
{
    const CardScores scores = ScoreCards({ActualPosition(deal)}).front();
    const bool isDeclaring = SeatToAct(deal) % 2 == ContractOf(deal).declarer % 2;
    for (const auto& scored : scores.cards)
        if (scored.first == card)
            return isDeclaring ? scored.second
                               : static_cast<int>(TricksRemaining(deal)) - scored.second;
    return -1;
}

// The process's processor time: the solver's threads included.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The time of one robot card over random positions: random deals and
// contracts, a random number of cards played at random (none in a quarter
// of them: the opening lead). Arg: samples per card.
void BM_RobotCardTime(benchmark::State& state)
{
    PlayOptions options;
    options.samples = static_cast<unsigned>(state.range(0));
    std::vector<double> seconds, leads, cpu, leadsCpu;
    for (auto _ : state) {
        std::mt19937 random(77);
        for (unsigned k = 0; k < 80; ++k) {
            DealRecord deal = RandomDeal(random, k + 1);
            deal.calls = AuctionFor(deal.dealer, static_cast<int>(random() % 4),
                                    static_cast<int>(random() % 7) + 1,
                                    static_cast<int>(random() % NUM_STRAINS));
            const std::size_t played = k % 4 == 0 ? 0 : random() % 48;
            while (deal.played.size() < played) {
                std::vector<CardId> legal;
                for (CardId card : HeldCards(deal, SeatToAct(deal)))
                    if (CanPlay(deal, card))
                        legal.push_back(card);
                deal.played.push_back(legal[random() % legal.size()]);
            }
            const int toAct = SeatToAct(deal);
            const int seat = toAct == DummyOf(deal) ? (toAct + 2) % 4 : toAct;
            options.seed = k;
            const Clock::time_point start = Clock::now();
            const double startCpu = CpuSeconds();
            benchmark::DoNotOptimize(ChooseCard(deal, seat, noRanges, options));
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            const double tookCpu = CpuSeconds() - startCpu;
            seconds.push_back(took);
            cpu.push_back(tookCpu);
            if (played == 0) {
                leads.push_back(took);
                leadsCpu.push_back(tookCpu);
            }
        }
    }
    state.counters["median_ms"] = Percentile(seconds, 0.5) * 1000;
    state.counters["p90_ms"] = Percentile(seconds, 0.9) * 1000;
    state.counters["slowest_ms"] = Percentile(seconds, 1.0) * 1000;
    state.counters["lead_median_ms"] = Percentile(leads, 0.5) * 1000;
    state.counters["lead_slowest_ms"] = Percentile(leads, 1.0) * 1000;
    state.counters["cpu_median_ms"] = Percentile(cpu, 0.5) * 1000;
    state.counters["cpu_slowest_ms"] = Percentile(cpu, 1.0) * 1000;
    state.counters["cpu_lead_median_ms"] = Percentile(leadsCpu, 0.5) * 1000;
    state.counters["cpu_lead_slowest_ms"] = Percentile(leadsCpu, 1.0) * 1000;
}
BENCHMARK(BM_RobotCardTime)
    ->Arg(16)
    ->Arg(24)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A robot declarer (and dummy) against defenders who see every card and
// play a double-dummy best card, the opening lead included. Args: samples
// per card, deals. Reports the mean tricks below the double-dummy count of
// the contract and how many deals lost 0, 1, 2 and 3 or more.
void BM_RobotDeclarer(benchmark::State& state)
{
    PlayOptions options;
    options.samples = static_cast<unsigned>(state.range(0));
    const unsigned deals = static_cast<unsigned>(state.range(1));
    std::array<unsigned, 4> lost{};
    unsigned total = 0, made = 0, makeable = 0;
    std::vector<double> seconds, cpu;
    for (auto _ : state) {
        std::mt19937 random(2026);
        for (unsigned k = 0; k < deals; ++k) {
            DealRecord deal = RandomDeal(random, k + 1);
            const int doubleDummy = PutContract(deal, random);
            const Contract contract = ContractOf(deal);
            const int dummy = DummyOf(deal);
            while (!IsPlayOver(deal)) {
                const int toAct = SeatToAct(deal);
                CardId card = noCardId;
                if (toAct % 2 != contract.declarer % 2) {
                    card = BestDoubleDummy(deal).first;
                } else {
                    options.seed = k;
                    const Clock::time_point start = Clock::now();
                    const double startCpu = CpuSeconds();
                    card = ChooseCard(deal, toAct == dummy ? contract.declarer : toAct, noRanges,
                                      options);
                    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
                    cpu.push_back(CpuSeconds() - startCpu);
                }
                deal.played.push_back(card);
            }
            const int taken = static_cast<int>(TricksWon(deal)[0]);
            const int below = std::max(0, doubleDummy - taken);
            ++lost[static_cast<unsigned>(std::min(below, 3))];
            total += static_cast<unsigned>(below);
            ++makeable;
            made += taken >= contract.level + 6 ? 1 : 0;
        }
    }
    state.counters["mean_below_dd"] = static_cast<double>(total) / deals;
    state.counters["lost_0"] = lost[0];
    state.counters["lost_1"] = lost[1];
    state.counters["lost_2"] = lost[2];
    state.counters["lost_3_or_more"] = lost[3];
    state.counters["made_percent"] = 100.0 * made / makeable;
    state.counters["card_median_ms"] = Percentile(seconds, 0.5) * 1000;
    state.counters["card_slowest_ms"] = Percentile(seconds, 1.0) * 1000;
    state.counters["cpu_card_median_ms"] = Percentile(cpu, 0.5) * 1000;
    state.counters["cpu_card_slowest_ms"] = Percentile(cpu, 1.0) * 1000;
}
BENCHMARK(BM_RobotDeclarer)
    ->Args({16, 200})
    ->Args({24, 200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The opening lead: the lead chosen by sampling against the standard one, each
// scored by the declaring side's double-dummy tricks after it, over the
// same deals and contracts as the declarer's benchmark. Args: samples, deals.
void BM_RobotOpeningLead(benchmark::State& state)
{
    PlayOptions options;
    options.samples = static_cast<unsigned>(state.range(0));
    const unsigned deals = static_cast<unsigned>(state.range(1));
    unsigned sampledCost = 0, standardCost = 0, sampledWorse = 0, standardWorse = 0;
    for (auto _ : state) {
        std::mt19937 random(2026);
        for (unsigned k = 0; k < deals; ++k) {
            DealRecord deal = RandomDeal(random, k + 1);
            const int doubleDummy = PutContract(deal, random);
            options.seed = k;
            options.isLeadSampled = true;
            const CardId sampled = ChooseCard(deal, SeatToAct(deal), noRanges, options);
            const int afterSampled = DeclarerTricksAfter(deal, sampled) - doubleDummy;
            const int afterStandard = DeclarerTricksAfter(deal, StandardLead(deal)) - doubleDummy;
            sampledCost += static_cast<unsigned>(afterSampled);
            standardCost += static_cast<unsigned>(afterStandard);
            sampledWorse += afterSampled > afterStandard ? 1 : 0;
            standardWorse += afterStandard > afterSampled ? 1 : 0;
        }
    }
    state.counters["sampled_tricks_given"] = static_cast<double>(sampledCost) / deals;
    state.counters["standard_tricks_given"] = static_cast<double>(standardCost) / deals;
    state.counters["sampled_worse"] = sampledWorse;
    state.counters["standard_worse"] = standardWorse;
}
BENCHMARK(BM_RobotOpeningLead)
    ->Args({16, 60})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

namespace {

// One batch as a robot's card makes it: 24 deals of the second trick,
// solved as one ScoreCards call. Arg 0: the solver as loaded (a thread per
// core); arg 1: after ReleaseSolverMemory, as the program's analyser
// leaves it (one thread). Run without taskset to see both cores used.
void BM_RobotBatch(benchmark::State& state)
{
    if (state.range(0) == 1)
        ReleaseSolverMemory();
    std::mt19937 random(5);
    std::vector<PlayPosition> positions;
    for (unsigned k = 0; k < 24; ++k) {
        DealRecord deal = RandomDeal(random, k + 1);
        deal.calls = AuctionFor(deal.dealer, static_cast<int>(k % 4), 3, static_cast<int>(k % 5));
        while (deal.played.size() < 5) {
            for (CardId card : HeldCards(deal, SeatToAct(deal)))
                if (CanPlay(deal, card)) {
                    deal.played.push_back(card);
                    break;
                }
        }
        positions.push_back(ActualPosition(deal));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ScoreCards(positions));
}
BENCHMARK(BM_RobotBatch)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
