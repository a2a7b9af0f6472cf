#pragma once
// What the table says about a deal in words: its contract with the declarer
// ("4♥x2 by East") and, once the deal has ended, its result with the score
// it earned ("4♥x2 by East: 8 tricks, down 2: N-S 300"). Contracts are
// written as the calls are: the level, the suit symbol or N for no-trump, x2
// doubled, x4 redoubled. The texts are UTF-8.

#include "model/DealRecord.h"
#include "model/Game.h"

#include <array>
#include <cstddef>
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

// What the table marks on the seats' strips: the dealer of the current
// pack; while a deal is on the table with a contract, its declarer and
// dummy (noSeat otherwise). Vulnerable, by side: as the deal on the table
// was dealt, and between deals as the rows leave the rubber.
struct SeatMarks {
    int dealer = noSeat;
    int declarer = noSeat;
    int dummy = noSeat;
    std::array<bool, 2> vulnerable{};
};
SeatMarks MarksOf(const Evening& evening);

// What the table states about its deal: the contract during the play, the
// result once the deal has ended (played out or claimed) until the next is
// dealt, "Passed out" after a passed-out deal until the next is dealt;
// empty otherwise (the bidding, End having dealt the next hand at once).
std::string DealStateText(const Evening& evening);

// Whether a click on the pack (`isNext`: the waiting one) deals the next
// hand after a deal has ended: the waiting pack once the deal in progress
// is finished, the current pack after a passed-out deal.
bool DealsNextHand(const Evening& evening, bool isNext);

// What a step may end, as it stood before the step: the rows recorded, and
// the deal in progress (its board) and whether it was finished.
struct DealProgress {
    std::size_t rows = 0;
    bool hasDeal = false;
    unsigned board = 0;
    bool isFinished = false;
};
DealProgress ProgressOf(const Evening& evening);

// The result of the deal a step from `before` to `after` ended, or an empty
// string: the last card played or a claim (the deal stays on the table),
// four passes, End during the bidding or the play. A deal ended before the
// step (the waiting pack then dealt) is not ended again.
std::string EndedDealText(const DealProgress& before, const Evening& after);
