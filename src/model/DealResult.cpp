/*
 * Turns deals and their score rows into the short texts and seat marks of the table. A deal in
 * progress is described from its own record, and between deals the last recorded one is consulted.
 * To announce an ended deal once, a snapshot of the progress is taken before a step and compared
 * with the evening after it; the number of rows tells which deal the step recorded.
 */
#include "model/DealResult.h"

#include "model/Names.h"

#include <numeric>

namespace {

// The suit symbols as UTF-8, clubs to spades.
const char* const suitSymbols[4] = {"\xE2\x99\xA3", "\xE2\x99\xA6", "\xE2\x99\xA5", "\xE2\x99\xA0"};

std::string Tricks(unsigned count)
{
    return std::to_string(count) + (count == 1 ? " trick" : " tricks");
}

unsigned Sum(const std::vector<unsigned>& points)
{
    return std::accumulate(points.begin(), points.end(), 0u);
}

} // namespace

const char* SideName(unsigned side)
{
    // Taking the remainder lets a seat number stand for its side: DealResultText passes the
    // declarer, and West (3) gives E-W.
    return side % 2 == 0 ? "N-S" : "E-W";
}

std::string ContractName(const DealRecord& deal)
{
    if (!IsAuctionDone(deal) || IsPassedOut(deal))
        return std::string();
    const Contract contract = ContractOf(deal);
    if (contract.level == 0)
        return std::string();
    std::string text = std::to_string(contract.level);
    // No-trump is tested first because suitSymbols has entries for the four suits alone.
    text += contract.strain == noTrump ? "N" : suitSymbols[contract.strain];
    if (contract.multiplier == 4)
        text += "x4";
    else if (contract.multiplier == 2)
        text += "x2";
    return text + " by " + names::seats.at(static_cast<unsigned>(contract.declarer));
}

std::string RowPointsText(const ScoreRow& row)
{
    // Indexed by side, while the row is laid out around the declarer's. For a row of side 1, the
    // points in aboveOther go to (1 + 1) % 2 = 0, North-South.
    unsigned points[2] = {0, 0};
    points[row.side % 2] = Sum(row.above) + Sum(row.below);
    points[(row.side + 1) % 2] = Sum(row.aboveOther);
    std::string text;
    for (unsigned side = 0; side < 2; ++side) {
        if (points[side] == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += SideName(side) + std::string(" ") + std::to_string(points[side]);
    }
    return text.empty() ? "no score" : text;
}

std::string DealResultText(const DealRecord& deal, const ScoreRow& row)
{
    if (IsPassedOut(deal))
        return "Passed out";
    if (!IsAuctionDone(deal))
        return "Ended in the bidding: " + RowPointsText(row);
    const Contract contract = ContractOf(deal);
    const std::array<unsigned, 2> won = TricksWon(deal);
    std::string text = ContractName(deal) + ": ";
    if (!IsPlayOver(deal)) {
        const std::vector<TrickRecord> tricks = TricksOf(deal);
        unsigned done = 0;
        for (const TrickRecord& trick : tricks)
            done += trick.IsDone() ? 1u : 0u;
        text += "ended after " + Tricks(done) + ", " +
                SideName(static_cast<unsigned>(contract.declarer)) + " won " +
                std::to_string(won[0]);
    } else {
        text += Tricks(won[0]) + (deal.claimed ? " claimed" : "");
        // Signed, as it goes below zero when the contract fails: 8 tricks in a contract of 4 give
        // 8 - 6 - 4 = -2, down 2. Ten tricks at level 3 give 1, yet the text says made 4, the
        // tricks above six.
        const int over = static_cast<int>(won[0]) - 6 - contract.level;
        if (over >= 0)
            text += ", made " + std::to_string(won[0] - 6);
        else
            text += ", down " + std::to_string(-over);
    }
    return text + ": " + RowPointsText(row);
}

SeatMarks MarksOf(const Evening& evening)
{
    SeatMarks marks;
    // Taken from the pack, not from a deal, so the dealer is known before the cards are out.
    marks.dealer = evening.packs[0].dealer;
    const DealRecord* deal = DealInProgress(evening);
    if (deal == nullptr) {
        for (unsigned side = 0; side < 2; ++side)
            marks.vulnerable[side] = SideIsVulnerable(evening.rows, side);
        return marks;
    }
    marks.vulnerable = deal->vulnerable;
    if (IsAuctionDone(*deal) && !IsPassedOut(*deal)) {
        marks.declarer = ContractOf(*deal).declarer;
        marks.dummy = (marks.declarer + 2) % 4;
    }
    return marks;
}

std::string DealStateText(const Evening& evening)
{
    if (const DealRecord* deal = DealInProgress(evening)) {
        if (IsDealFinished(*deal))
            return DealResultText(*deal, ScoreDeal(*deal, evening.rows));
        return ContractName(*deal);
    }
    // A passed-out deal is recorded and leaves the table at once, so it has to be looked for among
    // the recorded ones. Equal counts mean that every deal has its row.
    const bool isAllRecorded =
        !evening.deals.empty() && evening.rows.size() == evening.deals.size();
    if (isAllRecorded && IsPassedOut(evening.deals.back()))
        return "Passed out";
    return std::string();
}

bool DealsNextHand(const Evening& evening, bool isNext)
{
    const DealRecord* deal = DealInProgress(evening);
    if (isNext)
        return deal != nullptr && IsDealFinished(*deal);
    // After a pass-out the waiting pack has already become the current one, so the click belongs
    // to the current pack here.
    return deal == nullptr && evening.packs[0].state == STATE_SHUFFLED &&
           DealStateText(evening) == "Passed out";
}

DealProgress ProgressOf(const Evening& evening)
{
    DealProgress progress;
    progress.rows = evening.rows.size();
    if (const DealRecord* deal = DealInProgress(evening)) {
        progress.hasDeal = true;
        progress.board = deal->board;
        progress.isFinished = IsDealFinished(*deal);
    }
    return progress;
}

std::string EndedDealText(const DealProgress& before, const Evening& after)
{
    const bool wasFinished = before.hasDeal && before.isFinished;
    // Rows and deals share an index, so the first row a step adds, at the old count, scores the
    // deal at that same place.
    const std::size_t k = before.rows;
    if (after.rows.size() > k && k < after.deals.size()) {
        // The deal was finished by an earlier step, which gave its result; this step only recorded
        // it on dealing the waiting pack.
        if (wasFinished && before.board == after.deals[k].board)
            return std::string();
        return DealResultText(after.deals[k], after.rows[k]);
    }
    // With no new row, the deal may still have ended by its last card or a claim, which leave it
    // on the table unrecorded. Its score is then worked out here from the rows so far.
    const DealRecord* deal = DealInProgress(after);
    if (deal == nullptr || !IsDealFinished(*deal))
        return std::string();
    if (wasFinished && before.board == deal->board)
        return std::string();
    return DealResultText(*deal, ScoreDeal(*deal, after.rows));
}
