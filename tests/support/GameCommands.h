#pragma once
// Commands for the game model, made in one line, and evenings played with
// them: what the tests of the evening file drive the model with.

#include "model/Game.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace commands {

inline Command Call(CallCode call)
{
    Command command;
    command.kind = CMD_CALL;
    command.call = call;
    return command;
}

inline Command Card(CardId card)
{
    Command command;
    command.kind = CMD_CARD;
    command.card = card;
    return command;
}

inline Command DeckStep(bool isNext)
{
    Command command;
    command.kind = CMD_DECK_STEP;
    command.isNext = isNext;
    return command;
}

inline Command End()
{
    Command command;
    command.kind = CMD_END_DEAL;
    return command;
}

// The lowest card by id that may be played now; noCardId when none.
inline CardId LowestPlayable(const Game& game)
{
    const DealRecord* deal = DealInProgress(game.GetEvening());
    for (CardId id = 0; deal != nullptr && id < cardsPerDeck; ++id)
        if (CanPlay(*deal, id))
            return id;
    return noCardId;
}

// Every command the game would take now, in a fixed order.
inline std::vector<Command> AllowedCommands(const Game& game)
{
    std::vector<Command> allowed;
    std::vector<Command> candidates{DeckStep(false), DeckStep(true), End()};
    if (const DealRecord* deal = DealInProgress(game.GetEvening())) {
        for (const CallCode& call : LegalCalls(deal->calls))
            candidates.push_back(Call(call));
        for (CardId id = 0; id < cardsPerDeck; ++id)
            candidates.push_back(Card(id));
    }
    for (const Command& command : candidates)
        if (game.Refusal(command).empty())
            allowed.push_back(command);
    return allowed;
}

// One random step as players take them: mostly passes and cards, now and
// then a bid, a double, a deck click, End, Undo or Redo.
inline void RandomStep(Game& game, std::mt19937& random)
{
    const unsigned roll = random() % 100;
    if (roll < 4 && game.Undo())
        return;
    if (roll < 7 && game.Redo())
        return;
    const std::vector<Command> allowed = AllowedCommands(game);
    if (allowed.empty())
        return;
    std::vector<Command> preferred;
    for (const Command& command : allowed) {
        const bool isPass = command.kind == CMD_CALL && command.call == passCall;
        const bool isCard = command.kind == CMD_CARD;
        const bool isDeck = command.kind == CMD_DECK_STEP;
        if ((roll < 60 && (isPass || isCard || isDeck)) || (roll >= 60 && roll < 97) ||
            (roll >= 97 && command.kind == CMD_END_DEAL))
            preferred.push_back(command);
    }
    const std::vector<Command>& from = preferred.empty() ? allowed : preferred;
    game.Apply(from[random() % from.size()]);
}

// Plays up to `count` cards, the lowest playable each time.
inline void PlayLowest(Game& game, unsigned count)
{
    for (unsigned k = 0; k < count && LowestPlayable(game) != noCardId; ++k)
        game.Apply(Card(LowestPlayable(game)));
}

// An evening of `deals` deals (after a fixed srand) ended the four ways
// people end them in turn (played out, passed out, ended in the play, ended
// in the auction), with the deal in progress after its opening bid: what the
// benchmarks of the evening file measure on.
inline Game MixedEvening(unsigned deals)
{
    std::srand(17);
    Game game;
    for (unsigned k = 1; k < deals; ++k) {
        switch (k % 4) {
        case 0:
            game.Apply(Call({1, static_cast<int>(k % 5)}));
            for (int n = 0; n < 3; ++n)
                game.Apply(Call(passCall));
            PlayLowest(game, cardsPerDeck);
            game.Apply(DeckStep(true));
            break;
        case 1:
            for (int n = 0; n < 4; ++n)
                game.Apply(Call(passCall));
            game.Apply(DeckStep(false));
            break;
        case 2:
            game.Apply(Call({2, static_cast<int>(k % 5)}));
            for (int n = 0; n < 3; ++n)
                game.Apply(Call(passCall));
            PlayLowest(game, 21);
            game.Apply(End());
            break;
        default:
            game.Apply(Call({1, 0}));
            game.Apply(Call(passCall));
            game.Apply(End());
            break;
        }
    }
    game.Apply(Call({1, 3}));
    return game;
}

} // namespace commands
