// Layout and hit testing of the box framework, on a tree of plain boxes.

#include "box/Box.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A box with a row of `count` equal parts, each itself a row of leaves.
class RowBox : public Box {
public:
    explicit RowBox(unsigned count, unsigned depth)
    {
        if (depth > 0)
            parts.assign(count, RowBox(count, depth - 1));
    }
    unsigned GetChildCount() const override { return static_cast<unsigned>(parts.size()); }
    Box& GetChild(unsigned index) override { return parts[index]; }
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override
    {
        const float w = size.x / static_cast<float>(parts.size());
        return Region({w * static_cast<float>(index), 0.f, w, size.y}, 0.f, 4);
    }

private:
    std::vector<RowBox> parts;
};

// A full relayout (an empty region, then the window) of 1 + 8 + 64 + 512 boxes.
void BM_RelayoutTree(benchmark::State& state)
{
    RowBox root(8, 3);
    for (auto _ : state) {
        root.SetRegion(Region({0.f, 0.f, 0.f, 0.f}, 0.f, 4));
        root.SetRegion(Region({0.f, 0.f, 1536.f, 864.f}, 0.f, 4));
    }
}
BENCHMARK(BM_RelayoutTree);

// The same region again: one comparison at the root.
void BM_UnchangedRegion(benchmark::State& state)
{
    RowBox root(8, 3);
    const Region region({0.f, 0.f, 1536.f, 864.f}, 0.f, 4);
    root.SetRegion(region);
    for (auto _ : state)
        root.SetRegion(region);
}
BENCHMARK(BM_UnchangedRegion);

void BM_FindDeepest(benchmark::State& state)
{
    RowBox root(8, 3);
    root.SetRegion(Region({0.f, 0.f, 1536.f, 864.f}, 0.f, 4));
    sf::Vector2f local;
    for (auto _ : state)
        benchmark::DoNotOptimize(root.FindItem({1000.f, 400.f}, local, nullptr));
}
BENCHMARK(BM_FindDeepest);

} // namespace
