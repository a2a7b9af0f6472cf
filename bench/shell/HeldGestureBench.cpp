// What holding fingers costs every event: after each one the client looks up
// the box each held pointer took in the table's tree, and a refusal hands its
// cancel around the held boxes.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/GameDriver.h"

#include <benchmark/benchmark.h>

namespace {

// Two fingers down: one on a strain tile inside the deal, one on the seat
// ring, the table's last part, so the lookup walks nearly the whole tree.
class HeldFingers {
public:
    HeldFingers()
    {
        driver.ResizeWindow(1920, 1080);
        const Box& tile = client.table.CurrentDeal().handSorter.tiles.at(2);
        const sf::Vector2i a = driver.VisiblePoint(tile);
        const sf::Vector2i b = driver.VisiblePoint(client.table.seatDonut);
        client.HandleEvent(ev::TouchBegin(0, a.x, a.y));
        client.HandleEvent(ev::TouchBegin(1, b.x, b.y));
    }

    Client client;
    GameDriver driver{client};
};

void BM_DropVanishedGesturesNoneGone(benchmark::State& state)
{
    HeldFingers held;
    if (held.client.table.HeldPointers().size() != 2) {
        state.SkipWithError("the fingers hold nothing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(held.client.table.DropVanishedGestures());
}
BENCHMARK(BM_DropVanishedGesturesNoneGone)->Unit(benchmark::kMicrosecond);

// A third pointer's gesture cancelled while the two fingers hold their boxes.
void BM_CancelGestureAroundHeldBoxes(benchmark::State& state)
{
    HeldFingers held;
    if (held.client.table.HeldPointers().size() != 2) {
        state.SkipWithError("the fingers hold nothing");
        return;
    }
    for (auto _ : state)
        held.client.table.CancelGesture(0);
}
BENCHMARK(BM_CancelGestureAroundHeldBoxes)->Unit(benchmark::kMicrosecond);

// The same cancel with nothing held: the plain CancelPointer of the table.
void BM_CancelGestureNothingHeld(benchmark::State& state)
{
    Client client;
    GameDriver driver(client);
    driver.ResizeWindow(1920, 1080);
    for (auto _ : state)
        client.table.CancelGesture(0);
}
BENCHMARK(BM_CancelGestureNothingHeld)->Unit(benchmark::kMicrosecond);

} // namespace
