// Fitting text to a box: a fresh size (the full search) and the same size
// again (the early return every relayout relies on).

#include "text/TextBox.h"

#include "support/Render.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Alternates between two sizes so that every call is a fresh fit.
template <typename BoxType>
void FitFresh(benchmark::State& state, BoxType box, sf::Vector2f a, sf::Vector2f b)
{
    bool flip = false;
    for (auto _ : state) {
        box.SetSize(flip ? a : b);
        flip = !flip;
    }
}

template <typename BoxType> void FitUnchanged(benchmark::State& state, BoxType box, sf::Vector2f a)
{
    box.SetSize(a);
    for (auto _ : state)
        box.SetSize(a);
}

TextBox Caption()
{
    return TextBox(ProgramFont(), "Vellimor Bridge", sf::Color::Black, 0.1f);
}

TextLineBox Label()
{
    return TextLineBox(ProgramFont(), "Shuffle\nand cut", sf::Color::Black, 0.f, 10, 1.f);
}

AutoTextBox Name()
{
    return AutoTextBox(ProgramFont(), "North", sf::Color::Black, 0.05f, 4, 1.f);
}

TextSheetBox Sheet()
{
    std::string text = "We\tThey";
    for (int row = 1; row < 20; ++row)
        text += "\n" + std::to_string(row * 30) + "\t" + std::to_string(row * 70 + 20);
    return TextSheetBox(ProgramFont(), text, sf::Color::Black, 0.1f, 10, 1.f);
}

void BM_TextBoxFresh(benchmark::State& s)
{
    FitFresh(s, Caption(), {300.f, 80.f}, {310.f, 84.f});
}
void BM_TextBoxUnchanged(benchmark::State& s)
{
    FitUnchanged(s, Caption(), {300.f, 80.f});
}
void BM_TextLineBoxFresh(benchmark::State& s)
{
    FitFresh(s, Label(), {200.f, 90.f}, {206.f, 94.f});
}
void BM_TextLineBoxUnchanged(benchmark::State& s)
{
    FitUnchanged(s, Label(), {200.f, 90.f});
}
// A tall strip and a wide one: the vertical and the horizontal form win in turn.
void BM_AutoTextBoxFresh(benchmark::State& s)
{
    FitFresh(s, Name(), {40.f, 300.f}, {300.f, 40.f});
}
void BM_AutoTextBoxUnchanged(benchmark::State& s)
{
    FitUnchanged(s, Name(), {40.f, 300.f});
}
void BM_TextSheet20RowsFresh(benchmark::State& s)
{
    FitFresh(s, Sheet(), {300.f, 700.f}, {310.f, 720.f});
}
void BM_TextSheet20RowsUnchanged(benchmark::State& s)
{
    FitUnchanged(s, Sheet(), {300.f, 700.f});
}

BENCHMARK(BM_TextBoxFresh);
BENCHMARK(BM_TextBoxUnchanged);
BENCHMARK(BM_TextLineBoxFresh);
BENCHMARK(BM_TextLineBoxUnchanged);
BENCHMARK(BM_AutoTextBoxFresh);
BENCHMARK(BM_AutoTextBoxUnchanged);
BENCHMARK(BM_TextSheet20RowsFresh);
BENCHMARK(BM_TextSheet20RowsUnchanged);

} // namespace
