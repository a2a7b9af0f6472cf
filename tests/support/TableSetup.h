#pragma once
// Puts a table's game into the states that bidding and play reach, by
// applying the players' commands straight to the table (no clicks).

#include "table/Table.h"

#include <stdexcept>
#include <string>

// Applies `command` to the table; a refusal throws std::runtime_error.
inline void ApplyOrThrow(Table& table, const Command& command)
{
    std::string why;
    if (!table.Apply(command, &why))
        throw std::runtime_error("command refused: " + why);
}

// Makes the call (level, strain) in the current deal.
inline void AddCallDirectly(Table& table, int level, int strain)
{
    Command command;
    command.kind = CMD_CALL;
    command.call = CallCode(level, strain);
    ApplyOrThrow(table, command);
}

// Four passes: the deal ends at once, the next deck waits to be cut.
inline void PassOut(Table& table)
{
    for (int k = 0; k < 4; ++k)
        AddCallDirectly(table, 0, 0);
}

// One club by the dealer and three passes; the deal goes to play.
inline void BidOneClub(Table& table)
{
    AddCallDirectly(table, 1, 0);
    for (int k = 0; k < 3; ++k)
        AddCallDirectly(table, 0, 0);
}

// The End key: the deal in progress ends as it stands and the next is dealt.
inline void EndDeal(Table& table)
{
    Command command;
    command.kind = CMD_END_DEAL;
    ApplyOrThrow(table, command);
}

// A click on the current (false) or waiting (true) deck.
inline void StepDeck(Table& table, bool isNext)
{
    Command command;
    command.kind = CMD_DECK_STEP;
    command.isNext = isNext;
    ApplyOrThrow(table, command);
}

// Replaces the table's game by one at `evening` and shows it.
inline void SetEvening(Table& table, const Evening& evening)
{
    table.game = Game(evening);
    table.ShowGame();
}
