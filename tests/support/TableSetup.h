#pragma once
// Puts a table's current deal into the states that bidding and play reach,
// by writing the calls and tricks directly and taking the table's own steps.

#include "table/Table.h"

// Appends the call (level, strain) to the current deal's auction.
inline void AddCallDirectly(Table& table, int level, int strain)
{
    Auction& auction = table.CurrentDeal().auction;
    auction.calls.emplace_back(auction, *table.font, level, strain, false);
    auction.RebuildChoices();
}

// Four passes; the table ends the deal at once.
inline void PassOut(Table& table)
{
    for (int k = 0; k < 4; ++k)
        AddCallDirectly(table, 0, 0);
    table.EndAuction();
}

// One club by the dealer and three passes; the deal goes to play.
inline void BidOneClub(Table& table)
{
    AddCallDirectly(table, 1, 0);
    for (int k = 0; k < 3; ++k)
        AddCallDirectly(table, 0, 0);
    table.EndAuction();
}

// Thirteen complete tricks, each won by `winner` (no cards are moved).
inline void CompleteTricks(Table& table, int winner)
{
    Play& play = table.CurrentDeal().play;
    for (unsigned k = 0; k < cardsPerHand; ++k) {
        play.tricks.emplace_back(play);
        play.tricks.back().leader = winner;
        play.tricks.back().winner = winner;
    }
}
