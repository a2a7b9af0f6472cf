// What keeping the evening costs the program: a click through the client
// with the evening and the view kept on disk against the same click with
// nothing kept, after 1, 100 and 500 deals, and the time until its step is
// on disk; the kept program at rest; start-up resuming a 500-deal evening
// against a start with no evening file; the glyph pages' order kept after a
// frame. The files go to a folder of the benchmark's own
// (XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME).

#include "shell/Client.h"

#include "files/Storage.h"
#include "support/Events.h"
#include "support/GameCommands.h"
#include "support/GameDriver.h"
#include "support/KeptFolders.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const sf::Vector2u fullHd(1920, 1080);

// A client at 1920 x 1080 with the mixed evening of `deals` deals, kept on
// disk or not, saved and drawn once. Its recorded deals are not analysed:
// the solver would take a core of the two for the whole run, and the clicks
// during an analysis have a benchmark of their own (BM_ClickDuringAnalysis).
std::unique_ptr<Client> MakeClient(unsigned deals, const KeptFolders* folders)
{
    KeptFiles files;
    if (folders != nullptr) {
        files = folders->Files();
        files.isAnalysed = false;
    }
    auto client = folders != nullptr ? std::make_unique<Client>(files)
                                     : std::make_unique<Client>();
    client->table.ReplaceGame(commands::MixedEvening(deals));
    client->SaveEvening();
    TableDriver(*client).ResizeWindow(fullHd.x, fullHd.y);
    client->DrawFrame();
    return client;
}

// The CPU time this thread has used.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// One click at `at`, timed: its wall time goes to `state`, its thread's
// CPU time is added to `cpu`. With `isFrameToo` the frame it asks for is
// drawn inside the time.
void TimedClick(benchmark::State& state, Client& client, sf::Vector2i at, bool isFrameToo, double& cpu)
{
    const double cpuStart = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    client.HandleEvent(ev::MousePress(sf::Mouse::Left, at.x, at.y));
    client.HandleEvent(ev::MouseRelease(sf::Mouse::Left, at.x, at.y));
    if (isFrameToo)
        client.DrawFrame();
    const auto stop = std::chrono::steady_clock::now();
    cpu += ThreadCpuSeconds() - cpuStart;
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
}

// The mean of `cpu` over the iterations, in milliseconds.
benchmark::Counter MillisecondsEach(const benchmark::State& state, double cpu)
{
    return benchmark::Counter(1e3 * cpu /
                              static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())));
}

// A click on the pass through the client's event handling, which hands the
// evening to the writer thread when kept (the view is saved after the frame
// the click asks for, which BM_KeptClickFrame has; the evening's text is
// made, and handed to the writer after that frame, here by FinishSaving);
// taken back (and that saved), and the writer waited for, untimed: each
// click finds the disk idle, as a player's does. click_cpu_ms is the window thread's CPU time of
// the click alone (the writer's own is not in it).
void BM_KeptClick(benchmark::State& state)
{
    QuietErrors quiet;
    const unsigned deals = static_cast<unsigned>(state.range(0));
    const bool isKept = state.range(1) != 0;
    std::unique_ptr<KeptFolders> folders;
    if (isKept)
        folders = std::make_unique<KeptFolders>("vb-kept-bench");
    auto client = MakeClient(deals, folders.get());
    const sf::Vector2i at = GameDriver(*client).CallPoint(0, 0); // the pass
    const std::size_t calls = client->table.game.GetEvening().deals.back().calls.size();
    client->FinishSaving();
    double cpu = 0.0;
    for (auto _ : state) {
        TimedClick(state, *client, at, false, cpu);
        if (client->table.game.GetEvening().deals.back().calls.size() != calls + 1) {
            state.SkipWithError("the click made no call");
            break;
        }
        client->table.Undo();
        client->SaveEvening();
        client->RelayoutToWindow();
        client->FinishSaving();
    }
    state.counters["click_cpu_ms"] = MillisecondsEach(state, cpu);
    if (isKept)
        state.counters["file_bytes"] = static_cast<double>(fs::file_size(EveningPath()));
}
BENCHMARK(BM_KeptClick)
    ->ArgsProduct({{1, 100, 500}, {0, 1}})
    ->ArgNames({"deals", "kept"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same click and the frame it asks for, drawn as the loop draws it, with
// what follows that frame when kept (the evening's text handed to the
// writer; the view saved: the window's place asked of the window server,
// the text made and compared): all the window thread does for a click.
// cpu_ms is that thread's CPU time of it.
void BM_KeptClickFrame(benchmark::State& state)
{
    QuietErrors quiet;
    const bool isKept = state.range(0) != 0;
    std::unique_ptr<KeptFolders> folders;
    if (isKept)
        folders = std::make_unique<KeptFolders>("vb-kept-bench");
    auto client = MakeClient(100, folders.get());
    const sf::Vector2i at = GameDriver(*client).CallPoint(0, 0); // the pass
    client->FinishSaving();
    double cpu = 0.0;
    for (auto _ : state) {
        TimedClick(state, *client, at, true, cpu);
        client->table.Undo();
        client->SaveEvening();
        client->RelayoutToWindow();
        client->DrawFrame();
        client->FinishSaving();
    }
    state.counters["cpu_ms"] = MillisecondsEach(state, cpu);
}
BENCHMARK(BM_KeptClickFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"kept"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the press of the same click to its step on disk: the frame the click
// asks for drawn (the step is handed to the writer thread after it), then
// the file written, flushed and renamed by the writer (FinishSaving returns
// then), on an idle disk.
void BM_KeptClickOnDisk(benchmark::State& state)
{
    QuietErrors quiet;
    KeptFolders folders("vb-kept-bench");
    auto client = MakeClient(static_cast<unsigned>(state.range(0)), &folders);
    const sf::Vector2i at = GameDriver(*client).CallPoint(0, 0); // the pass
    client->FinishSaving();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        client->HandleEvent(ev::MousePress(sf::Mouse::Left, at.x, at.y));
        client->HandleEvent(ev::MouseRelease(sf::Mouse::Left, at.x, at.y));
        client->DrawFrame();
        client->FinishSaving();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        client->table.Undo();
        client->SaveEvening();
        client->RelayoutToWindow();
        client->DrawFrame();
        client->FinishSaving();
    }
}
BENCHMARK(BM_KeptClickOnDisk)
    ->Arg(100)
    ->ArgNames({"deals"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The kept program at rest, as BM_Idle measures the unkept one: a kept
// client with a 100-deal evening on disk left alone for 10 s after a click
// and its frames (the writer thread then waits without a timer). Run it in
// a process of its own, like BM_Idle.
void BM_KeptIdle(benchmark::State& state)
{
    QuietErrors quiet;
    KeptFolders folders("vb-kept-bench");
    auto client = MakeClient(100, &folders);
    const sf::Vector2i at = GameDriver(*client).CallPoint(0, 0); // the pass
    client->HandleEvent(ev::MousePress(sf::Mouse::Left, at.x, at.y));
    client->HandleEvent(ev::MouseRelease(sf::Mouse::Left, at.x, at.y));
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto settled = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < settled)
            client->RunOnce(std::chrono::milliseconds(100));
        const unsigned long framesBefore = client->framesDrawn;
        timespec cpuStart{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(10);
        while (Clock::now() < end && client->window.isOpen())
            client->RunOnce(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()));
        const std::chrono::duration<double> wall = Clock::now() - start;
        timespec cpuEnd{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
        const double cpu = static_cast<double>(cpuEnd.tv_sec - cpuStart.tv_sec) +
                           1e-9 * static_cast<double>(cpuEnd.tv_nsec - cpuStart.tv_nsec);
        state.SetIterationTime(wall.count());
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall.count();
        state.counters["frames"] = static_cast<double>(client->framesDrawn - framesBefore);
    }
}
BENCHMARK(BM_KeptIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// What every release, key and resize adds when the view has not changed:
// the window's place asked of the window system, the view's text made and
// compared with the text last written.
void BM_KeptViewCheck(benchmark::State& state)
{
    QuietErrors quiet;
    KeptFolders folders("vb-kept-bench");
    auto client = MakeClient(1, &folders);
    client->SaveView();
    for (auto _ : state)
        client->SaveView();
}
BENCHMARK(BM_KeptViewCheck)->Unit(benchmark::kMicrosecond);

// What a frame that gave new glyphs to a page adds: the pages' order made
// into text and written (not flushed to disk) as the client does, with the
// pages of a 1920 x 1080 table after `deals` deals.
void BM_KeptGlyphPages(benchmark::State& state)
{
    QuietErrors quiet;
    KeptFolders folders("vb-kept-bench");
    auto client = MakeClient(static_cast<unsigned>(state.range(0)), &folders);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = client->font.PageOrder();
        std::string why;
        if (!WriteFileAtomically(GlyphPagesPath(), text, &why, false)) {
            state.SkipWithError(why.c_str());
            break;
        }
        bytes = text.size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["sizes"] = static_cast<double>(client->font.DrawnSizeCount());
}
BENCHMARK(BM_KeptGlyphPages)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The kept client made and its first frame drawn: with an evening file of
// `deals` deals to resume, or (0) with none, when a fresh evening is dealt
// and saved. One client is made and drawn before the timing, so the pictures
// every start reads are cached in both cases alike.
void BM_KeptStartUp(benchmark::State& state)
{
    QuietErrors quiet;
    const unsigned deals = static_cast<unsigned>(state.range(0));
    KeptFolders folders("vb-kept-bench");
    MakeClient(deals == 0 ? 1 : deals, &folders).reset();
    for (auto _ : state) {
        if (deals == 0)
            fs::remove(EveningPath());
        const auto start = std::chrono::steady_clock::now();
        {
            Client client(folders.Files());
            client.DrawFrame();
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(spent.count());
            if (client.table.game.GetEvening().deals.size() != (deals == 0 ? 1 : deals)) {
                state.SkipWithError("the evening was not resumed");
                break;
            }
        }
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(EveningPath()));
}
BENCHMARK(BM_KeptStartUp)
    ->Arg(0)
    ->Arg(500)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

} // namespace
