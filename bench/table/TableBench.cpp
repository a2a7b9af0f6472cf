// What one click costs the table: a full layout of the window, a drawn frame,
// and dealing a deck early and late in a session.

#include "table/Table.h"

#include "support/Render.h"
#include "support/TableSetup.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <benchmark/benchmark.h>

namespace {

const Region fullHd({0.f, 0.f, 1920.f, 1080.f}, 0.f, 4);

// The client's RelayoutToWindow: an empty region, then the whole window.
void Relayout(Table& table)
{
    table.SetRegion(Region({0.f, 0.f, 0.f, 0.f}, 0.f, 4));
    table.SetRegion(fullHd);
}

void BM_TableRelayoutToWindow(benchmark::State& state)
{
    Table table(ProgramFont());
    Relayout(table);
    for (auto _ : state)
        Relayout(table);
}
BENCHMARK(BM_TableRelayoutToWindow)->Unit(benchmark::kMillisecond);

void BM_TableDrawFrame(benchmark::State& state)
{
    Table table(ProgramFont());
    table.SetRegion(fullHd);
    sf::RenderTexture target;
    if (!target.create(1920, 1080)) {
        state.SkipWithError("no render texture");
        return;
    }
    for (auto _ : state) {
        table.Check();
        target.clear(sf::Color::White);
        target.draw(table);
        target.display();
        // Wait for the driver, as the window's display() does.
        benchmark::DoNotOptimize(target.getTexture().copyToImage().getPixelsPtr());
    }
}
BENCHMARK(BM_TableDrawFrame)->Unit(benchmark::kMillisecond);

// The same frame without the table: the clear and the read-back that the
// frame above includes.
void BM_EmptyFrame(benchmark::State& state)
{
    sf::RenderTexture target;
    if (!target.create(1920, 1080)) {
        state.SkipWithError("no render texture");
        return;
    }
    for (auto _ : state) {
        target.clear(sf::Color::White);
        target.display();
        benchmark::DoNotOptimize(target.getTexture().copyToImage().getPixelsPtr());
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// The click that cuts and deals the waiting deck (after four passes) at deal
// 2 and at deal 200 of a session.
void BM_TableDealDeck(benchmark::State& state)
{
    const auto dealNumber = static_cast<unsigned>(state.range(0));
    Table table(ProgramFont());
    table.SetRegion(fullHd);
    while (table.game.GetEvening().deals.size() + 1 < dealNumber)
        EndDeal(table);
    for (auto _ : state) {
        state.PauseTiming();
        PassOut(table);
        state.ResumeTiming();
        StepDeck(table, false);
    }
    state.counters["deals"] = static_cast<double>(table.game.GetEvening().deals.size());
}
BENCHMARK(BM_TableDealDeck)->Arg(2)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableDealDeck)->Arg(200)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
