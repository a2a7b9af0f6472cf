#include "model/Game.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

Command CardCommand(CardId card)
{
    Command command;
    command.kind = CMD_CARD;
    command.card = card;
    return command;
}

Command CallCommand(CallCode call)
{
    Command command;
    command.kind = CMD_CALL;
    command.call = call;
    return command;
}

Command EndDeal()
{
    Command command;
    command.kind = CMD_END_DEAL;
    return command;
}

CardId LowestPlayable(const Game& game)
{
    const DealRecord* deal = DealInProgress(game.GetEvening());
    for (CardId id = 0; deal != nullptr && id < cardsPerDeck; ++id)
        if (CanPlay(*deal, id))
            return id;
    return noCardId;
}

// One deal: a one-level contract by the dealer, `cards` cards, then End.
void PlayDeal(Game& game, unsigned cards, int strain)
{
    game.Apply(CallCommand({1, strain}));
    for (int k = 0; k < 3; ++k)
        game.Apply(CallCommand(passCall));
    for (unsigned k = 0; k < cards; ++k)
        game.Apply(CardCommand(LowestPlayable(game)));
    game.Apply(EndDeal());
}

std::size_t BytesOf(const DealRecord& deal)
{
    return sizeof(DealRecord) + deal.calls.capacity() * sizeof(CallCode) +
           deal.played.capacity() * sizeof(CardId);
}

std::size_t BytesOf(const ScoreRow& row)
{
    return sizeof(ScoreRow) +
           (row.above.capacity() + row.below.capacity() + row.aboveOther.capacity()) *
               sizeof(unsigned);
}

std::size_t BytesOf(const EveningTail& tail)
{
    std::size_t bytes = sizeof(EveningTail);
    for (const DealRecord& deal : tail.deals)
        bytes += BytesOf(deal);
    for (const ScoreRow& row : tail.rows)
        bytes += BytesOf(row);
    return bytes;
}

std::size_t HistoryBytes(const Game& game)
{
    std::size_t bytes = 0;
    for (const std::vector<HistoryStep>* steps : {&game.UndoSteps(), &game.RedoSteps()})
        for (const HistoryStep& step : *steps)
            bytes += sizeof(HistoryStep) - 2 * sizeof(EveningTail) + BytesOf(step.before) +
                     BytesOf(step.after);
    return bytes;
}

} // namespace

// A card played and taken back: the work of a click on a card and of Ctrl+Z
// in the middle of the play (two deal records copied each way).
static void BM_GameCardApplyUndo(benchmark::State& state)
{
    std::srand(1);
    Game game;
    PlayDeal(game, 20, 2);
    game.Apply(CallCommand({1, noTrump}));
    for (int k = 0; k < 3; ++k)
        game.Apply(CallCommand(passCall));
    for (unsigned k = 0; k < 25; ++k)
        game.Apply(CardCommand(LowestPlayable(game)));
    const Command card = CardCommand(LowestPlayable(game));
    for (auto _ : state) {
        game.Apply(card);
        game.Undo();
    }
}
BENCHMARK(BM_GameCardApplyUndo);

// What a pointer over a hand asks: may this card be played, for all 52.
static void BM_GameCanPlayAll(benchmark::State& state)
{
    std::srand(2);
    Game game;
    game.Apply(CallCommand({1, 3}));
    for (int k = 0; k < 3; ++k)
        game.Apply(CallCommand(passCall));
    for (unsigned k = 0; k < 26; ++k)
        game.Apply(CardCommand(LowestPlayable(game)));
    const DealRecord& deal = *DealInProgress(game.GetEvening());
    for (auto _ : state)
        for (CardId id = 0; id < cardsPerDeck; ++id)
            benchmark::DoNotOptimize(CanPlay(deal, id));
}
BENCHMARK(BM_GameCanPlayAll);

// An evening of n deals, each bid and played to a random card and ended:
// the time per deal, the bytes a played-out deal keeps (record and score
// row), and the bytes of the undo history at the end.
static void BM_GameEvening(benchmark::State& state)
{
    const auto deals = static_cast<unsigned>(state.range(0));
    std::size_t evening = 0;
    std::size_t history = 0;
    std::size_t steps = 0;
    for (auto _ : state) {
        std::srand(3);
        std::mt19937 random(3);
        Game game;
        for (unsigned k = 0; k < deals; ++k)
            PlayDeal(game, static_cast<unsigned>(random() % 53), static_cast<int>(random() % 5));
        evening = 0;
        for (const DealRecord& deal : game.GetEvening().deals)
            evening += BytesOf(deal);
        for (const ScoreRow& row : game.GetEvening().rows)
            evening += BytesOf(row);
        history = HistoryBytes(game);
        steps = game.UndoSteps().size();
        benchmark::DoNotOptimize(game.GetEvening().deals.data());
    }
    state.counters["bytes_per_deal"] = static_cast<double>(evening) / (deals + 1);
    state.counters["history_bytes"] = static_cast<double>(history);
    state.counters["history_steps"] = static_cast<double>(steps);
    state.SetItemsProcessed(static_cast<long>(state.iterations()) * deals);
}
BENCHMARK(BM_GameEvening)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
