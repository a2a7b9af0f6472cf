// What the UI thread pays for a click while the solver works on another
// thread: a pass clicked through the client's event handling (which saves
// the evening) and the loop's collection of finished analyses, with the
// recorded deals of a 100-deal evening queued for analysis, against the same
// click of a kept evening that is not analysed. The files go to a folder of the
// benchmark's own (XDG_DATA_HOME and XDG_CONFIG_HOME).

#include "shell/Client.h"

#include "files/Storage.h"
#include "support/Events.h"
#include "support/GameCommands.h"
#include "support/GameDriver.h"
#include "support/KeptFolders.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Arg 1: the recorded deals are being analysed; 0: the evening is kept the
// same way, without analysis. The loop's collection is also timed alone.
void BM_ClickDuringAnalysis(benchmark::State& state)
{
    QuietErrors quiet;
    KeptFolders folders("vb-analysis-bench");
    KeptFiles files = folders.Files();
    files.isAnalysed = state.range(0) != 0;
    auto client = std::make_unique<Client>(files);
    client->table.ReplaceGame(commands::MixedEvening(100));
    client->SaveEvening(); // queues the 75 recorded deals
    TableDriver(*client).ResizeWindow(1920, 1080);
    client->DrawFrame();
    const sf::Vector2i at = GameDriver(*client).CallPoint(0, 0); // the pass
    const std::size_t calls = client->table.game.GetEvening().deals.back().calls.size();
    unsigned long busy = 0;
    double collecting = 0.0;
    for (auto _ : state) {
        if (client->IsAnalysing())
            ++busy;
        const auto start = std::chrono::steady_clock::now();
        client->HandleEvent(ev::MousePress(sf::Mouse::Left, at.x, at.y));
        client->HandleEvent(ev::MouseRelease(sf::Mouse::Left, at.x, at.y));
        const auto collect = std::chrono::steady_clock::now();
        client->CollectAnalyses();
        const auto stop = std::chrono::steady_clock::now();
        collecting += std::chrono::duration<double>(stop - collect).count();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        if (client->table.game.GetEvening().deals.back().calls.size() != calls + 1) {
            state.SkipWithError("the click made no call");
            break;
        }
        client->table.Undo();
        client->SaveEvening();
        client->RelayoutToWindow();
    }
    // The share of clicks made while the solver was at work.
    state.counters["collect_us"] =
        1e6 * collecting / static_cast<double>(std::max<std::size_t>(1, state.iterations()));
    state.counters["busy"] = static_cast<double>(busy) /
                             static_cast<double>(std::max<std::size_t>(1, state.iterations()));
}
BENCHMARK(BM_ClickDuringAnalysis)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("analysing")
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

} // namespace
