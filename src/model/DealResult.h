#pragma once
// What the table says about a deal in words: its contract with the declarer
// ("4♥x2 by East") and, once the deal has ended, its result with the score
// it earned ("4♥x2 by East: 8 tricks, down 2: N-S 300"). Contracts are
// written as the calls are: the level, the suit symbol or N for no-trump, x2
// doubled, x4 redoubled. The texts are UTF-8.

#include "model/DealRecord.h"

#include <string>

// "N-S" for side 0 (North-South), "E-W" for side 1.
const char* SideName(unsigned side);

// The contract the auction reached and its declarer, "4♥x2 by East"; empty
// while the bidding runs and for a passed-out deal.
std::string ContractName(const DealRecord& deal);

// The points of each side in `row` (N-S first, then E-W), those above 0
// only: "N-S 300", "N-S 130, E-W 100"; "no score" when neither has any.
std::string RowPointsText(const ScoreRow& row);

// The result of `deal`, ended as it stands, with `row`, its score (the row
// ScoreDeal gives it):
//  - passed out: "Passed out";
//  - played out: "3N by South: 10 tricks, made 4: N-S 130" or
//    "4♥x2 by East: 8 tricks, down 2: N-S 300" (made: the odd tricks taken);
//  - claimed: as played out, with "10 tricks claimed";
//  - ended during the play: "4♠ by South: ended after 5 tricks, N-S won 3:
//    no score" (the honours, when the auction was bid out, score);
//  - ended during the bidding: "Ended in the bidding: no score".
std::string DealResultText(const DealRecord& deal, const ScoreRow& row);
