// The costs behind a deck: making a card (which looks for its court picture),
// laying a face out, and copying 55 cards, as a deck copy does when the
// table's list of decks grows.

#include "cards/Card.h"
#include "support/Render.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const CardStyle greenBack{4, 3, 1, 2};

// A king: its missing picture is searched for on disk every time.
void BM_MakeCourtCard(benchmark::State& state)
{
    for (auto _ : state) {
        Card card(ProgramFont(), 11, 1, greenBack, false);
        benchmark::DoNotOptimize(card);
    }
}
BENCHMARK(BM_MakeCourtCard);

void BM_MakeNumberCard(benchmark::State& state)
{
    for (auto _ : state) {
        Card card(ProgramFont(), 8, 1, greenBack, false);
        benchmark::DoNotOptimize(card);
    }
}
BENCHMARK(BM_MakeNumberCard);

// A full relayout of a face-up ten: ten pips and four corner labels fitted.
void BM_LayOutTenFace(benchmark::State& state)
{
    Card card(ProgramFont(), 8, 2, greenBack, true);
    for (auto _ : state) {
        card.SetRegion(Region({0.f, 0.f, 0.f, 0.f}, 0.f, 12));
        card.SetRegion(Region({0.f, 0.f, 90.f, 140.f}, 0.f, 12));
    }
}
BENCHMARK(BM_LayOutTenFace);

void BM_CopyFiftyFiveCards(benchmark::State& state)
{
    std::vector<Card> cards;
    for (int i = 0; i < 55; ++i)
        cards.emplace_back(ProgramFont(), i < 52 ? i / 4 : jokerValue,
                           i < 52 ? i % 4 : i - 52, greenBack, false);
    for (auto _ : state) {
        std::vector<Card> copy(cards);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyFiftyFiveCards);

} // namespace
