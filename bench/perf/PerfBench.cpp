// The frame budget at 1920 x 1080: the CPU work of a click, one frame beside
// the same shapes and texts drawn by SFML alone (the floor), the first click
// against a later one, start-up to the first frame, and memory per deal.
// docs/performance.md has the figures and the commands.

#include "shell/Client.h"

#include "box/DrawList.h"
#include "box/FramePainter.h"

#include "support/EveningRun.h"
#include "support/Events.h"
#include "support/GameDriver.h"
#include "support/KeptFolders.h"
#include "support/PlayDriver.h"
#include "support/Resident.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

const sf::Vector2u fullHd(1920, 1080);

// A client at 1920 x 1080 with `deals` deals made (1: the deal after start-up).
std::unique_ptr<Client> MakeClient(unsigned deals)
{
    std::srand(1);
    auto client = std::make_unique<Client>();
    TableDriver(*client).ResizeWindow(fullHd.x, fullHd.y);
    while (client->table.game.GetEvening().deals.size() < deals)
        client->NextHand();
    client->DrawFrame();
    return client;
}

// What a click is measured on: the cheapest bid of the bidding box, one
// club, the opening call of the deal. The click makes the call: the call
// joins the auction, the box offers the higher bids only, and the table is
// laid out again.
const Box& OneClub(Table& table)
{
    for (const Call& c : table.CurrentDeal().auction.choices)
        if (c.level == 1 && c.strain == 0)
            return c;
    throw std::runtime_error("the bidding box offers no one club");
}

// The rank tile of the deal's sorter: a click turns the rank direction, which
// shows that tile a caption it has not shown before, and sorts the hands again.
const Box& RankTile(Table& table)
{
    HandSorter& sorter = table.CurrentDeal().handSorter;
    for (std::size_t k = 0; k < sorter.order.size(); ++k)
        if (sorter.order[k] == rankKey)
            return sorter.tiles.at(k);
    throw std::runtime_error("no rank tile");
}

// The card of a click in the play: the opening lead of one no-trump passed
// out by the others, the lowest card the leader may play. The click takes the
// card from the hand into the first trick.
const Box& OpeningLead(Table& table)
{
    Card* card = LegalCard(table);
    if (card == nullptr)
        throw std::runtime_error("no card to lead");
    return *card;
}

using TargetOf = const Box& (*)(Table&);

unsigned clicks = 0;
// The table's layout passes (Table::LayoutPasses) in the clicks counted.
unsigned long clickLayoutPasses = 0;

// A press and a release through the client's event handling, with the layout
// the release makes; nothing is drawn. Named for callgrind.
__attribute__((noinline)) void ClickOnce(Client& client, sf::Vector2i at)
{
    ++clicks;
    const unsigned long passes = client.table.LayoutPasses();
    client.HandleEvent(ev::MousePress(sf::Mouse::Left, at.x, at.y));
    client.HandleEvent(ev::MouseRelease(sf::Mouse::Left, at.x, at.y));
    clickLayoutPasses += client.table.LayoutPasses() - passes;
}

// Clicks a target and takes the click back: the game's steps undone, the
// rank direction turned back, the table laid out again, so every click
// finds the same table.
class RepeatedClick {
public:
    RepeatedClick(Client& client_, TargetOf target)
        : client(client_), before(client_.table.game.GetEvening()),
          descending(client_.table.CurrentDeal().handSorter.descending),
          at(GameDriver(client_).VisiblePoint(target(client_.table)))
    {
    }
    void Click() { ClickOnce(client, at); }
    void TakeBack()
    {
        Table& table = client.table;
        while (table.game.GetEvening() != before)
            if (!table.Undo())
                throw std::runtime_error("the click cannot be taken back");
        HandSorter& sorter = table.CurrentDeal().handSorter;
        if (sorter.descending != descending) {
            sorter.descending = descending;
            sorter.SortHands();
        }
        client.RelayoutToWindow();
    }

private:
    Client& client;
    const Evening before;
    const bool descending;
    const sf::Vector2i at;
};

// Times `click` alone, taking it back between the timed clicks, and counts
// the table's layout passes per click.
void TimeRepeatedClick(benchmark::State& state, RepeatedClick& click)
{
    const unsigned clicksBefore = clicks;
    const unsigned long passesBefore = clickLayoutPasses;
    for (auto _ : state) {
        click.Click();
        state.PauseTiming();
        click.TakeBack();
        state.ResumeTiming();
    }
    state.counters["layout_passes_per_click"] =
        static_cast<double>(clickLayoutPasses - passesBefore) / (clicks - clicksBefore);
}

void BM_Click(benchmark::State& state)
{
    QuietErrors quiet;
    auto client = MakeClient(static_cast<unsigned>(state.range(0)));
    RepeatedClick call(*client, OneClub);
    TimeRepeatedClick(state, call);
    state.counters["clicks_in_process"] = clicks;
}
BENCHMARK(BM_Click)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// A click on a card: the opening lead after one no-trump and three passes.
void BM_ClickCard(benchmark::State& state)
{
    QuietErrors quiet;
    auto client = MakeClient(static_cast<unsigned>(state.range(0)));
    GameDriver(*client).ClickCalls({{1, 4}, {0, 0}, {0, 0}, {0, 0}});
    client->RelayoutToWindow();
    RepeatedClick lead(*client, OpeningLead);
    TimeRepeatedClick(state, lead);
}
BENCHMARK(BM_ClickCard)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickCard)
    ->Name("BM_ClickCardCallgrind")
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
// Fixed iterations for the instruction count under callgrind.
BENCHMARK(BM_Click)
    ->Name("BM_ClickCallgrind")
    ->Arg(1)
    ->Arg(100)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Waits until the driver has drawn everything on `target`, as a window's
// display() does; false where the driver's glFinish cannot be had.
bool FinishDrawing(sf::RenderTarget& target)
{
    using GlFinish = void (*)();
    static const auto glFinish = reinterpret_cast<GlFinish>(dlsym(RTLD_DEFAULT, "glFinish"));
    if (!glFinish || !target.setActive(true))
        return false;
    glFinish();
    return true;
}

// The same for a texture, which reading back finishes where nothing else can.
void Finish(sf::RenderTexture& target)
{
    if (!FinishDrawing(target))
        benchmark::DoNotOptimize(target.getTexture().copyToImage().getPixelsPtr());
}

} // namespace

// Every glDrawArrays of the process comes here first (the program's own
// definition is found before the library's for SFML's calls), is counted and
// goes on to the driver's.
unsigned long glDrawCalls = 0;
extern "C" void glDrawArrays(unsigned mode, int first, int count)
{
    ++glDrawCalls;
    using Real = void (*)(unsigned, int, int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "glDrawArrays"));
    real(mode, first, count);
}

namespace {

// What the boxes draw, in drawing order, with the transform each is drawn with.
struct Primitive {
    const sf::Drawable* drawable;
    sf::Transform transform;
};

struct PrimitiveList {
    std::vector<Primitive> items;
    unsigned shapes = 0;
    unsigned texts = 0;
    unsigned sprites = 0;
    unsigned cubes = 0;
};

void Collect(Box& box, const sf::Transform& parent, PrimitiveList& list)
{
    const sf::Transform own = parent * box.getTransform();
    if (const auto* shape = dynamic_cast<const ShapeBox*>(&box)) {
        list.items.push_back({&shape->GetShape(), own});
        ++list.shapes;
    } else if (const auto* cube = dynamic_cast<const RelativeCubeBox*>(&box)) {
        list.items.push_back({&cube->GetCube(), own});
        ++list.cubes;
    } else if (const auto* text = dynamic_cast<const TextBox*>(&box)) {
        list.items.push_back({&text->text, own});
        ++list.texts;
    } else if (const auto* sprite = dynamic_cast<const SpriteBox*>(&box)) {
        list.items.push_back({&sprite->GetSprite(), own});
        ++list.sprites;
        return; // a sprite box draws no parts
    }
    // Parts are drawn with the parent's states times this box's transform.
    for (unsigned k = 0; k < box.GetChildCount(); ++k)
        Collect(box.GetChild(k), own, list);
}

// The floor's frame: the collected primitives straight into the texture.
void DrawFloor(const PrimitiveList& list, sf::RenderTexture& target)
{
    target.clear(sf::Color::White);
    for (const Primitive& p : list.items)
        target.draw(*p.drawable, p.transform);
    target.display();
    Finish(target);
}

// One frame as the frame loop draws it: Check, clear, the table, finish.
// Named for callgrind.
__attribute__((noinline)) void FrameOnce(Client& client, sf::RenderTexture& target)
{
    client.table.Check();
    target.clear(sf::Color::White);
    target.draw(client.table);
    target.display();
    Finish(target);
}

void BM_Frame(benchmark::State& state)
{
    QuietErrors quiet;
    auto client = MakeClient(static_cast<unsigned>(state.range(0)));
    sf::RenderTexture target;
    if (!target.create(fullHd.x, fullHd.y)) {
        state.SkipWithError("no render texture");
        return;
    }
    for (auto _ : state)
        FrameOnce(*client, target);
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// The same frame with every piece of the draw list drawn alone, as the list
// drew before it joined pieces (DrawList::SetJoining).
void BM_FrameUnjoined(benchmark::State& state)
{
    DrawList::SetJoining(false);
    BM_Frame(state);
    DrawList::SetJoining(true);
}
BENCHMARK(BM_FrameUnjoined)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// The OpenGL draw calls of a whole frame (FrameOnce), with the list's pieces
// joined and drawn alone: every glDrawArrays of the process is counted on
// its way to the driver (glDrawArrays below). SFML draws everything with
// that one call, one per draw of vertices, so the count is what the driver
// is asked to draw, whatever the list believes it does.
void BM_FrameDrawCalls(benchmark::State& state)
{
    QuietErrors quiet;
    auto client = MakeClient(static_cast<unsigned>(state.range(0)));
    sf::RenderTexture target;
    if (!target.create(fullHd.x, fullHd.y)) {
        state.SkipWithError("no render texture");
        return;
    }
    const auto count = [&](bool isJoining) {
        DrawList::SetJoining(isJoining);
        FrameOnce(*client, target);
        const unsigned long before = glDrawCalls;
        FrameOnce(*client, target);
        DrawList::SetJoining(true);
        return static_cast<double>(glDrawCalls - before);
    };
    const double alone = count(false);
    const double joined = count(true);
    for (auto _ : state)
        FrameOnce(*client, target);
    DrawList list;
    client->table.Collect(list, sf::Transform::Identity);
    state.counters["items"] = static_cast<double>(list.Items().size());
    state.counters["gl_draws_alone"] = alone;
    state.counters["gl_draws_joined"] = joined;
    state.counters["joined_per_alone"] = joined / alone;
}
BENCHMARK(BM_FrameDrawCalls)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
// Fixed iterations for the instruction count under callgrind (with the
// renderer on the calling thread, LP_NUM_THREADS=0, its work is counted too).
BENCHMARK(BM_Frame)
    ->Name("BM_FrameCallgrind")
    ->Arg(1)
    ->Arg(500)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUnjoined)
    ->Name("BM_FrameUnjoinedCallgrind")
    ->Arg(1)
    ->Arg(500)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);


// A frame as the frame loop paints and shows it: Check, the areas that
// changed since the last frame painted into the kept picture, the picture
// shown on the client's window, finish. Named for callgrind.
__attribute__((noinline)) void PaintedFrameOnce(Client& client, FramePainter& painter)
{
    client.table.Check();
    painter.Show(client.window, client.table);
    FinishDrawing(client.window);
}

// The frames that bring the picture back, outside the count (without the
// check, so that the compiler cannot fold it into the one counted).
__attribute__((noinline)) void UncountedFrame(Client& client, FramePainter& painter)
{
    painter.Show(client.window, client.table);
    FinishDrawing(client.window);
}

double PaintedShare(const FramePainter& painter)
{
    double area = 0.0;
    for (const sf::IntRect& a : painter.Painted())
        area += static_cast<double>(a.width) * a.height;
    return area / (static_cast<double>(fullHd.x) * fullHd.y);
}

// How BM_FrameAfter paints the frame after the click.
enum class Painting {
    InParts, // the changed areas
    Whole,   // everything, as after Home or a new size: the floor
};
// Where it keeps the picture between frames.
enum class Keeping {
    BackBuffer, // the window's back buffer, the painted areas shown (where the driver can)
    Texture,    // a render texture copied to the window whole, then a swap
};

// The frame after a click (made and taken back outside the time) on the
// client's window of 1920 x 1080, painted and shown as `painting` and
// `keeping` say.
void BM_FrameAfter(benchmark::State& state, TargetOf what, bool isCard, Painting painting,
                   Keeping keeping)
{
    QuietErrors quiet;
    auto client = MakeClient(static_cast<unsigned>(state.range(0)));
    if (isCard) {
        GameDriver(*client).ClickCalls({{1, 4}, {0, 0}, {0, 0}, {0, 0}});
        client->RelayoutToWindow();
    }
    if (client->window.getSize() != fullHd) {
        state.SkipWithError("the window is not 1920 x 1080");
        return;
    }
    FramePainter painter(sf::Color::White);
    if (keeping == Keeping::Texture)
        painter.KeepInTexture();
    UncountedFrame(*client, painter);
    if (keeping == Keeping::BackBuffer && !painter.IsOnBackBuffer()) {
        state.SkipWithError("the driver cannot show parts of the back buffer");
        return;
    }
    RepeatedClick click(*client, what);
    double share = 0.0;
    double areas = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        click.Click();
        if (painting == Painting::Whole)
            painter.PaintWhole();
        state.ResumeTiming();
        PaintedFrameOnce(*client, painter);
        state.PauseTiming();
        share += PaintedShare(painter);
        areas += static_cast<double>(painter.Painted().size());
        click.TakeBack();
        UncountedFrame(*client, painter);
        state.ResumeTiming();
    }
    state.counters["painted_share"] = share / static_cast<double>(state.iterations());
    state.counters["areas"] = areas / static_cast<double>(state.iterations());
}

// Call, Card: in parts on the back buffer; …Whole: whole on the back buffer;
// …Texture: as the render texture keeps them (the way where the driver
// cannot show parts of the back buffer, and every driver's before).
#define VB_FRAME_AFTER(name, what, isCard, painting, keeping)                                    \
    BENCHMARK_CAPTURE(BM_FrameAfter, name, what, isCard, painting, keeping)                       \
        ->Arg(1)                                                                                  \
        ->Unit(benchmark::kMillisecond);                                                          \
    /* Fixed iterations for the instruction count under callgrind */                              \
    /* (--toggle-collect='*PaintedFrameOnce*'). */                                                \
    BENCHMARK_CAPTURE(BM_FrameAfter, name##Callgrind, what, isCard, painting, keeping)            \
        ->Arg(1)                                                                                  \
        ->Iterations(5)                                                                           \
        ->Unit(benchmark::kMillisecond)
VB_FRAME_AFTER(Call, OneClub, false, Painting::InParts, Keeping::BackBuffer);
VB_FRAME_AFTER(CallWhole, OneClub, false, Painting::Whole, Keeping::BackBuffer);
VB_FRAME_AFTER(CallTexture, OneClub, false, Painting::InParts, Keeping::Texture);
VB_FRAME_AFTER(CallWholeTexture, OneClub, false, Painting::Whole, Keeping::Texture);
VB_FRAME_AFTER(Card, OpeningLead, true, Painting::InParts, Keeping::BackBuffer);
VB_FRAME_AFTER(CardWhole, OpeningLead, true, Painting::Whole, Keeping::BackBuffer);
VB_FRAME_AFTER(CardTexture, OpeningLead, true, Painting::InParts, Keeping::Texture);
VB_FRAME_AFTER(CardWholeTexture, OpeningLead, true, Painting::Whole, Keeping::Texture);
#undef VB_FRAME_AFTER

// The table's consistency check alone, run before every event and frame.
void BM_Check(benchmark::State& state)
{
    QuietErrors quiet;
    auto client = MakeClient(static_cast<unsigned>(state.range(0)));
    for (auto _ : state)
        client->table.Check();
}
BENCHMARK(BM_Check)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The floor: the same shapes, texts and sprites drawn straight by SFML.
void BM_FrameFloor(benchmark::State& state)
{
    QuietErrors quiet;
    auto client = MakeClient(static_cast<unsigned>(state.range(0)));
    PrimitiveList list;
    Collect(client->table, sf::Transform::Identity, list);
    sf::RenderTexture target;
    if (!target.create(fullHd.x, fullHd.y)) {
        state.SkipWithError("no render texture");
        return;
    }
    for (auto _ : state)
        DrawFloor(list, target);
    state.counters["shapes"] = list.shapes;
    state.counters["texts"] = list.texts;
    state.counters["sprites"] = list.sprites;
    state.counters["cubes"] = list.cubes;
}
BENCHMARK(BM_FrameFloor)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// The first click after start-up (glyphs of new sizes not yet rasterised)
// and the eleventh.
// The click whose time is taken; named for callgrind.
__attribute__((noinline)) void MeasuredClick(RepeatedClick& click)
{
    click.Click();
}

// The click after `earlierClicks` clicks on the same target, each taken back,
// in a new client every iteration.
void BM_ClickAfter(benchmark::State& state, int earlierClicks, TargetOf target)
{
    QuietErrors quiet;
    for (auto _ : state) {
        auto client = MakeClient(1);
        RepeatedClick click(*client, target);
        for (int k = 0; k < earlierClicks; ++k) {
            click.Click();
            click.TakeBack();
        }
        const auto start = std::chrono::steady_clock::now();
        MeasuredClick(click);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count());
    }
}
BENCHMARK_CAPTURE(BM_ClickAfter, FirstCall, 0, OneClub)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickAfter, EleventhCall, 10, OneClub)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickAfter, FirstRankTile, 0, RankTile)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickAfter, EleventhRankTile, 10, RankTile)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// Constructing the client (font, window, loading screen, table, layout) and
// drawing its first frame. The pictures are read once per process, so the
// first iteration of a fresh process is the real start-up.
void BM_StartUp(benchmark::State& state)
{
    QuietErrors quiet;
    double first = -1.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            Client client;
            client.DrawFrame();
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(spent.count());
            if (first < 0.0)
                first = spent.count();
        }
    }
    state.counters["first_ms"] = first * 1e3;
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds();

// Wall and CPU milliseconds (of the calling thread) since the last lap.
class StepClock {
public:
    // Sets `name`_ms and `name`_cpu_ms.
    void Lap(benchmark::State& state, const std::string& name)
    {
        const auto now = std::chrono::steady_clock::now();
        const double cpu = ThreadCpuSeconds();
        const std::chrono::duration<double, std::milli> spent = now - last;
        state.counters[name + "_ms"] = spent.count();
        state.counters[name + "_cpu_ms"] = (cpu - lastCpu) * 1e3;
        last = now;
        lastCpu = cpu;
    }

private:
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    double lastCpu = ThreadCpuSeconds();
};

// The start-up of a fresh process step by step, in the order the client
// takes them: the font, the window (the system window and its cursor), the
// loading screen shown, the table built (the pictures read), the first
// layout, the first frame drawn and shown. One iteration; a process of its
// own (--benchmark_filter=BM_StartUpSteps).
void BM_StartUpSteps(benchmark::State& state)
{
    QuietErrors quiet;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        StepClock clock;
        const auto font = LoadProgramFont("Arial");
        clock.Lap(state, "font");
        MyWindow window;
        MyWindow::MeasureTitleBar();
        window.SetWindowDefaults();
        window.Recreate();
        window.ApplyCursor(sf::Cursor::Arrow);
        clock.Lap(state, "window");
        window.ShowLoadingScreen(font);
        clock.Lap(state, "loading_screen");
        Table table(font);
        clock.Lap(state, "table");
        const sf::Vector2u size = window.getSize();
        table.SetRegion(Region({0.f, 0.f, 0.f, 0.f}, 0.f, 4));
        table.SetRegion(
            Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 4));
        clock.Lap(state, "layout");
        table.Check();
        window.clear(sf::Color::White);
        window.draw(table);
        window.display();
        clock.Lap(state, "first_frame");
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count());
        state.counters["total_ms"] = spent.count() * 1e3;
        state.counters["total_cpu_ms"] = (ThreadCpuSeconds() - cpuStart) * 1e3;
    }
}
BENCHMARK(BM_StartUpSteps)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A field of /proc/self/status in megabytes ("RssAnon:", "VmHWM:").
double StatusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtod(line.c_str() + field.size(), nullptr) / 1024.0;
    return 0.0;
}

// Resident size at `at`, split: the anonymous part (the heap, the driver's
// textures and buffers, thread stacks), what malloc has handed out and not
// had back, and the free heap malloc keeps (resident once touched, until it
// is reused or handed back to the system; the rest of the anonymous part is
// the driver's own mappings).
void CountMemory(benchmark::State& state, const std::string& at)
{
    state.counters["rss_MB_" + at] = ResidentMegabytes();
    state.counters["anon_MB_" + at] = StatusMegabytes("RssAnon:");
    const struct mallinfo2 heap = mallinfo2();
    state.counters["malloc_MB_" + at] =
        static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    state.counters["heap_free_MB_" + at] = static_cast<double>(heap.fordblks) / (1024.0 * 1024.0);
}

// The largest resident size of the process so far, or since the last
// ResetPeakResident.
double PeakResidentMegabytes()
{
    return StatusMegabytes("VmHWM:");
}

// Starts the largest resident size anew from the present one.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The character sizes the program's fonts hold glyph pages of after a
// frame, drawn and in the measuring twins, the megabytes of all pages, and
// the glyphs whose metrics the fonts remember for measuring.
void CountFontSizes(benchmark::State& state, const std::string& at)
{
    state.counters["sizes_drawn_" + at] = static_cast<double>(HeldDrawnSizes());
    state.counters["sizes_measuring_" + at] = static_cast<double>(HeldMeasuringSizes());
    state.counters["glyphs_measured_" + at] = static_cast<double>(HeldMeasuredGlyphs());
    state.counters["page_MB_" + at] = static_cast<double>(HeldPageBytes()) / (1024.0 * 1024.0);
}

// Resident size after start-up and after deal 10, 100 and 500, each deal
// ended by the End key (through the client's event handling) during the
// bidding, each right after its frame; then after deal 500 as the frame
// loop leaves the process once a pause begins ("500_at_rest"). Meaningful
// in a process of its own (--benchmark_filter=BM_Memory).
void BM_Memory(benchmark::State& state)
{
    QuietErrors quiet;
    for (auto _ : state) {
        auto client = MakeClient(1);
        CountMemory(state, "1");
        CountFontSizes(state, "1");
        for (unsigned deals : {10u, 100u, 500u}) {
            while (client->table.game.GetEvening().deals.size() < deals + 1)
                client->HandleEvent(ev::Key(sf::Keyboard::End));
            client->DrawFrame();
            CountMemory(state, std::to_string(deals));
            CountFontSizes(state, std::to_string(deals));
        }
        // As the frame loop leaves it once the window rests a second.
        client->ReturnMemoryForPause();
        CountMemory(state, "500_at_rest");
        state.counters["rss_peak_MB"] = PeakResidentMegabytes();
        state.counters["kB_per_deal_10_500"] =
            (state.counters["rss_MB_500"] - state.counters["rss_MB_10"]) * 1024.0 / 490.0;
    }
}
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The real program's window left alone for 10 s after its first frame: the
// frame loop exactly as the program runs it (Client::RunOnce), no input. Reports the CPU time
// of the whole process (the renderer's threads included) as a share of one
// core, and the frames drawn. One iteration; a process of its own
// (--benchmark_filter=BM_Idle).
void BM_Idle(benchmark::State& state)
{
    QuietErrors quiet;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        Client client;
        // The first frame, and those of the window's own first events.
        const auto settled = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < settled)
            client.RunOnce(std::chrono::milliseconds(100));
        const unsigned long framesBefore = client.framesDrawn;
        state.counters["rss_MB_first_frames"] = ResidentMegabytes();
        const double cpuStart = ProcessCpuSeconds();
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(10);
        while (Clock::now() < end && client.window.isOpen())
            client.RunOnce(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()));
        const std::chrono::duration<double> wall = Clock::now() - start;
        const double cpu = ProcessCpuSeconds() - cpuStart;
        state.SetIterationTime(wall.count());
        state.counters["cpu_s"] = cpu;
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall.count();
        state.counters["frames"] = static_cast<double>(client.framesDrawn - framesBefore);
        state.counters["rss_MB_at_rest"] = ResidentMegabytes();
    }
}
BENCHMARK(BM_Idle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct FrameTimes {
    double wall = 0.0; // milliseconds per frame
    double cpu = 0.0;
};

// Mean times of `frames` calls of each of two draws, taken in turns so that
// whatever the machine does meanwhile falls on both alike.
template <typename DrawA, typename DrawB>
std::pair<FrameTimes, FrameTimes> TimeFramesInTurn(int frames, DrawA a, DrawB b)
{
    // The frames after the last click rebuild what the click changed.
    a();
    b();
    FrameTimes ta;
    FrameTimes tb;
    const auto timeOne = [](auto draw, FrameTimes& t) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        draw();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        t.wall += wall.count() * 1e3;
        t.cpu += (ThreadCpuSeconds() - cpuStart) * 1e3;
    };
    for (int k = 0; k < frames; ++k) {
        timeOne(a, ta);
        timeOne(b, tb);
    }
    for (FrameTimes* t : {&ta, &tb}) {
        t->wall /= frames;
        t->cpu /= frames;
    }
    return {ta, tb};
}

// An evening as people play it (EveningRun: ended while bidding, passed out,
// ended while playing, played out), with resident memory, one frame beside
// its floor, and a click on a call measured after deal 1, 10, 100 and 500, each
// with the deal that follows in its bidding. The score sheet grows with the
// evening, as it does at a real table. One iteration; a process of its own
// (--benchmark_filter=BM_LongEvening).
void BM_LongEvening(benchmark::State& state)
{
    QuietErrors quiet;
    for (auto _ : state) {
        std::srand(1);
        Client client;
        TableDriver(client).ResizeWindow(fullHd.x, fullHd.y);
        EveningRun evening(client, 1);
        sf::RenderTexture target;
        if (!target.create(fullHd.x, fullHd.y)) {
            state.SkipWithError("no render texture");
            return;
        }
        unsigned played = 0;
        double playingPeak = 0.0;
        for (unsigned checkpoint : {1u, 10u, 100u, 500u}) {
            // The peak while the deals are played, apart from the
            // measurements below (whose floor draws the fonts' glyphs
            // without their limits).
            ResetPeakResident();
            while (played < checkpoint) {
                evening.PlayDeal();
                ++played;
            }
            playingPeak = std::max(playingPeak, PeakResidentMegabytes());
            const std::string at = std::to_string(checkpoint);
            client.DrawFrame();
            CountMemory(state, at);
            CountFontSizes(state, at);

            PrimitiveList list;
            Collect(client.table, sf::Transform::Identity, list);
            const auto times = TimeFramesInTurn(
                20, [&] { FrameOnce(client, target); }, [&] { DrawFloor(list, target); });
            state.counters["frame_ms_" + at] = times.first.wall;
            state.counters["frame_cpu_ms_" + at] = times.first.cpu;
            state.counters["floor_ms_" + at] = times.second.wall;
            state.counters["floor_cpu_ms_" + at] = times.second.cpu;
            state.counters["texts_" + at] = list.texts;

            RepeatedClick click(client, OneClub);
            double spent = 0.0;
            const int repeats = 20;
            for (int k = 0; k < repeats; ++k) {
                const double cpuStart = ThreadCpuSeconds();
                click.Click();
                spent += ThreadCpuSeconds() - cpuStart;
                click.TakeBack();
            }
            state.counters["click_cpu_ms_" + at] = spent * 1e3 / repeats;
        }
        state.counters["rss_peak_playing_MB"] = playingPeak;
    }
}
BENCHMARK(BM_LongEvening)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
