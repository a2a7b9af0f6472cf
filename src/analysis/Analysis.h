#pragma once
// Double-dummy analysis of a deal by the bridge double-dummy solver library:
// the tricks each seat takes as declarer in each strain with all four hands
// in view, the par result, and whether a claim during the play holds.
//
// The solver keeps global state (transposition tables per solver thread), so
// every call into it in this program is made under one lock: the functions
// here may be called from any thread, but they wait for each other. The UI
// thread should not call them (a full analysis takes a good fraction of a
// second): the Analyser (analysis/Analyser.h) runs them on a worker thread.
//
// Strains are this program's (0 clubs .. 3 spades, 4 no-trump) and seats
// 0 North .. 3 West throughout; the solver's own numbering stays inside
// Analysis.cpp.

#include "model/DealRecord.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Tricks taken by each seat as declarer, by strain, with best play by all four.
struct TrickTable {
    std::array<std::array<int, NUM_STRAINS>, 4> tricks{}; // [seat][strain]

    friend bool operator==(const TrickTable& a, const TrickTable& b)
    {
        return a.tricks == b.tricks;
    }
    friend bool operator!=(const TrickTable& a, const TrickTable& b) { return !(a == b); }
};

// One par contract: `level` in `strain`, doubled when it is a sacrifice that
// goes down. `seats` has bit (1 << seat) set for each seat of the declaring
// side that can be declarer with the par result.
struct ParContract {
    int level = 1;
    int strain = 0;
    bool doubled = false;
    unsigned seats = 0;

    friend bool operator==(const ParContract& a, const ParContract& b)
    {
        return a.level == b.level && a.strain == b.strain && a.doubled == b.doubled &&
               a.seats == b.seats;
    }
};

// The par result with the deal's dealer opening the bidding: the score of the
// contract both sides reach when each bids as high as pays against the other,
// scored as duplicate scores a single deal (the solver's scoring).
struct ParResult {
    int score = 0;                      // North-South's: negative when East-West score
    std::vector<ParContract> contracts; // empty when the deal is passed out

    friend bool operator==(const ParResult& a, const ParResult& b)
    {
        return a.score == b.score && a.contracts == b.contracts;
    }
};

struct DealAnalysis {
    TrickTable table;
    ParResult par;
    std::string error; // one line when the solver refused or failed; the rest is then empty

    bool Ok() const { return error.empty(); }
};

// The table and par of `deal` as dealt (its hands, dealer and vulnerability;
// calls and cards played are ignored). Solved one strain and opening leader
// at a time on the calling thread; `between`, when given, is called before
// each of those 20 steps (the solver is free then: it may check claims), and
// when it returns false the analysis ends with the error analysisStopped. A
// step cannot be interrupted: stopping waits for the one in progress.
DealAnalysis AnalyseDeal(const DealRecord& deal, const std::function<bool()>& between = {});
extern const char* const analysisStopped; // the error of an analysis stopped early

// The same result in one call that spreads the strains over the solver's own
// threads: quicker on an idle machine, but nothing can end it early.
DealAnalysis AnalyseDealAtOnce(const DealRecord& deal);

// Hands back the solver's memory: what it takes when the library loads
// (some 11 MB) and the transposition tables a deal's analysis grows (tens of
// megabytes), which the solver otherwise keeps until the process ends. The
// next call into the solver here makes it ready again first (the solver's
// own FreeMemory alone leaves it unable to solve: the next call crashes),
// for one thread with its tables held to 40 MB: AnalyseDealAtOnce then
// solves on that one thread too. Waits for a solver call in progress.
void ReleaseSolverMemory();

// `table` with its par result, `dealer` opening and `vulnerable` by side
// (0 North-South, 1 East-West). Fails only on counts outside 0..13.
DealAnalysis WithPar(const TrickTable& table, int dealer, std::array<bool, 2> vulnerable);

// A claim during the play.
struct ClaimCheck {
    int side = 0;           // the claiming side: 0 North-South, 1 East-West
    unsigned remaining = 0; // tricks not yet won, the one in progress included
    unsigned sure = 0;      // of these, the most the claiming side takes against any defence
    std::string error;      // one line when the deal is not in play or the solver failed

    bool Ok() const { return error.empty(); }
    // The claiming side takes every remaining trick.
    bool Holds() const { return Ok() && sure == remaining; }
};

// Whether `side` takes all the remaining tricks of `deal` (auction done, not
// passed out, some or no cards played, possibly in the middle of a trick)
// whatever the other side plays, with the hands as they stand.
ClaimCheck CheckClaim(const DealRecord& deal, int side);

// The side of the declarer of a deal whose auction is done (0 North-South,
// 1 East-West): the side that claims.
int DeclaringSide(const DealRecord& deal);

// ---- The robots' card play ----

// A position in the middle of the play, as the robots' card play solves it:
// the cards each seat still holds (by seat; the cards of the trick in
// progress are no longer held), the trump strain (0 clubs .. 3 spades, 4
// no-trump), the seat that led or is to lead the trick in progress, and the
// cards already in that trick in the order played (none to three).
struct PlayPosition {
    std::array<std::vector<CardId>, 4> held;
    int trump = noTrump;
    int leader = 0;
    std::vector<CardId> trick;
};

// The position of `deal`'s play (its contract's trump, the cards played so
// far) with `hands` as the hands dealt: the real ones, or those of a deal a
// robot samples. The auction must be done and not passed out.
PlayPosition PositionOf(const DealRecord& deal, const DealtHands& hands);

// Every card the side to play may play next, each with the tricks that side
// then takes of those not yet won (the trick in progress included), with best
// play by all four after it. Cards the solver finds equal (touching ones, or
// with only played cards between them) have the same count.
struct CardScores {
    std::vector<std::pair<CardId, int>> cards; // in no particular order
    std::string error; // one line when the position is not one or the solver failed

    bool Ok() const { return error.empty(); }
    // The most tricks the side to play takes from here, or -1 with no cards.
    int Best() const;
};

// The scores of every position, in order, solved in batches across the
// solver's own threads under the solver lock. A position that is not one
// (hands of unequal lengths, a card twice, a trick already full, a
// card that no longer follows suit ...) gets an error and is not solved.
std::vector<CardScores> ScoreCards(const std::vector<PlayPosition>& positions);
