// What keeping the evening costs a click: the file rendered whole and with
// the cached writer after 1, 100 and 500 deals, the whole save with the
// atomic write to disk, reading a long evening back, and bringing in the
// deals of a lesson written by another program.

#include "files/Storage.h"
#include "files/EveningStore.h"
#include "files/Pbn.h"
#include "files/PbnImport.h"
#include "files/PbnNotation.h"

#include "support/GameCommands.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>

#include <unistd.h>

namespace {

using namespace commands;

const std::string date = "2026.12.15";

// The click the benchmarks repeat: a pass, taken back outside the timing;
// `afterUndo` runs untimed once it is.
template <typename Measured, typename AfterUndo>
void RepeatClick(benchmark::State& state, Game& game, Measured measured, AfterUndo afterUndo)
{
    for (auto _ : state) {
        game.Apply(Call(passCall));
        const auto start = std::chrono::steady_clock::now();
        measured();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        game.Undo();
        afterUndo();
    }
}

template <typename Measured>
void RepeatClick(benchmark::State& state, Game& game, Measured measured)
{
    RepeatClick(state, game, measured, [] {});
}

// The whole file rendered anew.
void BM_PbnWriteWhole(benchmark::State& state)
{
    Game game = MixedEvening(static_cast<unsigned>(state.range(0)));
    std::size_t bytes = 0;
    RepeatClick(state, game, [&] {
        const std::string text =
            WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    });
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytes_per_deal"] =
        static_cast<double>(bytes) / static_cast<double>(game.GetEvening().deals.size());
}
BENCHMARK(BM_PbnWriteWhole)
    ->Arg(1)
    ->Arg(100)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The cached writer after a click: the deal in progress and the evening's
// own tags rendered, the finished deals' text reused.
void BM_PbnWriteCached(benchmark::State& state)
{
    Game game = MixedEvening(static_cast<unsigned>(state.range(0)));
    EveningWriter writer;
    writer.Write(game, date);
    RepeatClick(state, game, [&] { benchmark::DoNotOptimize(writer.Write(game, date).data()); });
}
BENCHMARK(BM_PbnWriteCached)
    ->Arg(1)
    ->Arg(100)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The whole save of a click: the cached writer, then the new file written,
// flushed to disk and renamed over the old one, and the folder flushed (on
// the store's writer thread, waited for).
void BM_PbnSave(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vb-bench-" + std::to_string(getpid()));
    Game game = MixedEvening(static_cast<unsigned>(state.range(0)));
    {
        EveningStore store((folder / "evening.pbn").string());
        store.Load();
        store.Save(game);
        // The file taken back too, so that every timed save has a change to write.
        RepeatClick(
            state, game,
            [&] {
                benchmark::DoNotOptimize(store.Save(game));
                benchmark::DoNotOptimize(store.Finish());
            },
            [&] {
                store.Save(game);
                store.Finish();
            });
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_PbnSave)->Arg(1)->Arg(100)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Reading a long evening back, every check included.
void BM_PbnRead(benchmark::State& state)
{
    const Game game = MixedEvening(static_cast<unsigned>(state.range(0)));
    const std::string text = WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
    for (auto _ : state) {
        EveningFile file;
        std::string why;
        if (!ReadPbn(text, &file, &why))
            state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(file.evening.deals.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PbnRead)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// A lesson of `count` shuffled deals as another program writes it: a few
// tags, an auction and a comment with each deal.
std::string Lesson(unsigned count)
{
    std::mt19937 random(7);
    std::string text = "% PBN 2.1\n% written by another program\n";
    for (unsigned k = 0; k < count; ++k) {
        PackOrder order{};
        std::iota(order.begin(), order.end(), CardId{0});
        std::shuffle(order.begin(), order.end(), random);
        DealRecord deal;
        deal.hands = HandsDealtFrom(order);
        text += "[Event \"Lesson\"]\n[Board \"" + std::to_string(k + 1) +
                "\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"" + pbn::DealText(deal) +
                "\"]\n[Auction \"N\"]\n1C Pass 1H Pass\n1NT Pass Pass Pass\n"
                "{ What does West lead? }\n\n";
    }
    return text;
}

// The deals of a lesson brought in, every check included.
void BM_PbnImport(benchmark::State& state)
{
    const std::string text = Lesson(static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        const ImportedDeals imported = ImportPbnDeals(text);
        if (imported.deals.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("a deal not read");
        benchmark::DoNotOptimize(imported.deals.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PbnImport)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
