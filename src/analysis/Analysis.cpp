#include "analysis/Analysis.h"

#include <dds/dll.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

const char* const analysisStopped = "stopped";

namespace {

// Every call into the solver goes through this lock (see Analysis.h).
std::mutex& SolverLock()
{
    static std::mutex lock;
    return lock;
}

// The solver's memory was handed back (ReleaseSolverMemory) and must be made
// again before its next call. Guarded by SolverLock().
bool isSolverReleased = false;

// What the solver is made again with after a release: the program solves
// on one thread (the analyser's worker), and the transposition tables of
// that thread are held to this many megabytes. The library's own default
// sizes tables for every core and let them grow to about 100 MB over twenty
// deals; held to 40 MB the process peaks at 26 MB and analyses as fast
// (bench/analysis/AnalysisBench.cpp). At 20 MB the library fails. Below 160 MB
// the library uses its small kind of table, which leaves about 5 kB of its
// own allocations unfreed each time it is made (the sanitizer build's leak
// checker is told so): some 2.5 MB over a 500-deal evening, against the
// 60 to 100 MB more an analysis holds with the large kind.
constexpr int solverThreads = 1;
constexpr int solverMegabytes = 40;

// Holds the solver for one call: its lock, and the solver ready to solve.
class SolverHold {
public:
    SolverHold() : hold(SolverLock())
    {
        if (isSolverReleased) {
            SetResources(solverMegabytes, solverThreads);
            isSolverReleased = false;
        }
    }

private:
    std::lock_guard<std::mutex> hold;
};

// The solver numbers strains spades 0, hearts 1, diamonds 2, clubs 3,
// no-trump 4; this program clubs 0 .. spades 3, no-trump 4.
int SolverStrain(int strain)
{
    return strain == noTrump ? noTrump : 3 - strain;
}
// The solver's seats are this program's: North 0, East 1, South 2, West 3.

// Par contracts name their strain no-trump 0, spades 1 .. clubs 4.
int StrainOfParDenomination(int denomination)
{
    return denomination == 0 ? noTrump : 4 - denomination;
}

// The solver's vulnerability code: none 0, both 1, North-South 2, East-West 3.
int SolverVulnerability(std::array<bool, 2> vulnerable)
{
    if (vulnerable[0] && vulnerable[1])
        return 1;
    if (vulnerable[0])
        return 2;
    return vulnerable[1] ? 3 : 0;
}

unsigned RankBit(CardId card)
{
    return 1u << (CardValue(card) + 2); // the solver's ranks run from 2 (two) to 14 (ace)
}

std::string SolverFailure(int code)
{
    char text[80] = {};
    ErrorMessage(code, text);
    text[sizeof text - 1] = '\0';
    return std::string("the double-dummy solver failed: ") + text + " (code " +
           std::to_string(code) + ")";
}

std::string OnBoard(unsigned board, const std::string& what)
{
    return "board " + std::to_string(board) + ": " + what;
}

// What is wrong with the hands and the dealer of a deal, or nothing. The
// solver is never given a bad deal: it would answer with an error code, but
// also write the deal to a file named dump.txt in the working directory.
std::string FaultOfDeal(const DealRecord& deal)
{
    if (deal.dealer < 0 || deal.dealer > 3)
        return "no such dealer";
    switch (FaultOfCards(OrderDealing(deal.hands))) {
    case CARDS_NO_SUCH_CARD:
        return "no such card";
    case CARDS_TWICE:
        return "a card dealt twice";
    case CARDS_WHOLE:
        break;
    }
    for (CardId card : deal.played)
        if (card >= cardsPerDeck)
            return "no such card played";
    return {};
}

void PutHandsAsDealt(const DealRecord& deal, unsigned (&cards)[DDS_HANDS][DDS_SUITS])
{
    for (int seat = 0; seat < 4; ++seat) {
        for (int suit = 0; suit < 4; ++suit)
            cards[seat][suit] = 0;
        for (CardId card : deal.hands[static_cast<unsigned>(seat)])
            cards[seat][SolverStrain(CardSuit(card))] |= RankBit(card);
    }
}

// Solves one position for the side to play; the number of tricks it takes,
// or a negative error code.
int SolveForSideToPlay(const ::deal& position)
{
    futureTricks result{};
    int code = 0;
    {
        const SolverHold hold;
        // Mode 1 searches even when the hand to play has one choice: mode 0 then
        // skips the search and reports no trick count (a hand of one whole suit).
        code = SolveBoard(position, -1, 1, 1, &result, 0);
    }
    return code == RETURN_NO_FAULT ? result.score[0] : (code < 0 ? code : RETURN_UNKNOWN_FAULT);
}

DealAnalysis Failed(std::string error)
{
    DealAnalysis analysis;
    analysis.error = std::move(error);
    return analysis;
}

} // namespace

int DeclaringSide(const DealRecord& deal)
{
    return AuctionDeclarer(deal.calls, deal.dealer) % 2;
}

DealAnalysis AnalyseDeal(const DealRecord& deal, const std::function<bool()>& between)
{
    const std::string fault = FaultOfDeal(deal);
    if (!fault.empty())
        return Failed(OnBoard(deal.board, "no analysis: " + fault));
    ::deal position{};
    PutHandsAsDealt(deal, position.remainCards);
    TrickTable table;
    // One strain after the other: the solver reuses what it learnt about a
    // strain for the next opening leader.
    for (int strain = 0; strain < NUM_STRAINS; ++strain) {
        position.trump = SolverStrain(strain);
        for (int leader = 0; leader < 4; ++leader) {
            if (between && !between())
                return Failed(analysisStopped);
            position.first = leader;
            const int tricks = SolveForSideToPlay(position);
            if (tricks < 0)
                return Failed(OnBoard(deal.board, SolverFailure(tricks)));
            const int declarer = (leader + 3) % 4; // the leader sits on the declarer's left
            table.tricks[static_cast<unsigned>(declarer)][static_cast<unsigned>(strain)] =
                static_cast<int>(cardsPerHand) - tricks;
        }
    }
    return WithPar(table, deal.dealer, deal.vulnerable);
}

DealAnalysis AnalyseDealAtOnce(const DealRecord& deal)
{
    const std::string fault = FaultOfDeal(deal);
    if (!fault.empty())
        return Failed(OnBoard(deal.board, "no analysis: " + fault));
    ddTableDeal hands{};
    PutHandsAsDealt(deal, hands.cards);
    ddTableResults results{};
    int code = 0;
    {
        const SolverHold hold;
        code = CalcDDtable(hands, &results);
    }
    if (code != RETURN_NO_FAULT)
        return Failed(OnBoard(deal.board, SolverFailure(code)));
    TrickTable table;
    for (int seat = 0; seat < 4; ++seat)
        for (int strain = 0; strain < NUM_STRAINS; ++strain)
            table.tricks[static_cast<unsigned>(seat)][static_cast<unsigned>(strain)] =
                results.resTable[SolverStrain(strain)][seat];
    return WithPar(table, deal.dealer, deal.vulnerable);
}

void ReleaseSolverMemory()
{
    std::lock_guard<std::mutex> hold(SolverLock());
    FreeMemory();
    isSolverReleased = true;
}

DealAnalysis WithPar(const TrickTable& table, int dealer, std::array<bool, 2> vulnerable)
{
    ddTableResults results{};
    for (int seat = 0; seat < 4; ++seat)
        for (int strain = 0; strain < NUM_STRAINS; ++strain) {
            const int tricks =
                table.tricks[static_cast<unsigned>(seat)][static_cast<unsigned>(strain)];
            if (tricks < 0 || tricks > static_cast<int>(cardsPerHand))
                return Failed("a double-dummy table with " + std::to_string(tricks) + " tricks");
            results.resTable[SolverStrain(strain)][seat] = tricks;
        }
    if (dealer < 0 || dealer > 3)
        return Failed("a dealer out of range");
    parResultsMaster par{};
    int code = 0;
    {
        const SolverHold hold;
        code = DealerParBin(&results, &par, dealer, SolverVulnerability(vulnerable));
    }
    if (code != RETURN_NO_FAULT)
        return Failed(SolverFailure(code));
    DealAnalysis analysis;
    analysis.table = table;
    analysis.par.score = par.score;
    // Every contract scores something, made or down: a par of 0 is a pass-out,
    // for which the solver still names a contract.
    const int count = par.score == 0 ? 0 : par.number;
    for (int k = 0; k < count && k < 10; ++k) {
        const contractType& found = par.contracts[k];
        ParContract contract;
        contract.level = found.level;
        contract.strain = StrainOfParDenomination(found.denom);
        contract.doubled = found.underTricks > 0;
        // Seats 0..3 name one seat, 4 North-South, 5 East-West.
        contract.seats = found.seats < 4 ? 1u << found.seats : found.seats == 4 ? 0x5u : 0xAu;
        analysis.par.contracts.push_back(contract);
    }
    return analysis;
}

ClaimCheck CheckClaim(const DealRecord& deal, int side)
{
    ClaimCheck check;
    check.side = side;
    const auto refuse = [&check, &deal](const std::string& why) {
        check.error = OnBoard(deal.board, "no claim check: " + why);
        return check;
    };
    if (side != 0 && side != 1)
        return refuse("no such side");
    const std::string fault = FaultOfDeal(deal);
    if (!fault.empty())
        return refuse(fault);
    for (const CallCode& call : deal.calls)
        if (!IsCall(call))
            return refuse("not a call in the auction");
    if (!AuctionIsDone(deal.calls) || AuctionIsPassedOut(deal.calls))
        return refuse("the deal is not in play");

    std::array<int, cardsPerDeck> holder{};
    for (int seat = 0; seat < 4; ++seat)
        for (CardId card : deal.hands[static_cast<unsigned>(seat)])
            holder[card] = seat;

    const int trump = LastBid(deal.calls).strain;
    int leader = (AuctionDeclarer(deal.calls, deal.dealer) + 1) % 4;
    unsigned tricksDone = 0;
    std::vector<CardId> trick; // the cards of the trick in progress, in order
    std::array<bool, cardsPerDeck> gone{};
    for (CardId card : deal.played) {
        const int seat = (leader + static_cast<int>(trick.size())) % 4;
        if (gone[card] || holder[card] != seat)
            return refuse("a card played out of turn or twice");
        if (!trick.empty() && CardSuit(card) != CardSuit(trick.front()))
            for (CardId held : deal.hands[static_cast<unsigned>(seat)])
                if (!gone[held] && CardSuit(held) == CardSuit(trick.front()))
                    return refuse("a card that does not follow suit");
        gone[card] = true;
        trick.push_back(card);
        if (trick.size() < cardsPerTrick)
            continue;
        std::array<int, 4> values{}, suits{};
        for (unsigned k = 0; k < cardsPerTrick; ++k) {
            const unsigned bySeat = static_cast<unsigned>(leader + static_cast<int>(k)) % 4;
            values[bySeat] = CardValue(trick[k]);
            suits[bySeat] = CardSuit(trick[k]);
        }
        leader = TrickWinner(values, suits, leader, trump);
        ++tricksDone;
        trick.clear();
    }
    check.remaining = cardsPerHand - tricksDone;
    if (check.remaining == 0)
        return check;

    ::deal position{};
    position.trump = SolverStrain(trump);
    position.first = leader;
    for (unsigned k = 0; k < trick.size(); ++k) {
        position.currentTrickSuit[k] = SolverStrain(CardSuit(trick[k]));
        position.currentTrickRank[k] = CardValue(trick[k]) + 2;
    }
    for (int card = 0; card < static_cast<int>(cardsPerDeck); ++card)
        if (!gone[static_cast<unsigned>(card)]) {
            const CardId id = static_cast<CardId>(card);
            position.remainCards[holder[id]][SolverStrain(CardSuit(id))] |= RankBit(id);
        }
    const int tricks = SolveForSideToPlay(position);
    if (tricks < 0)
        return refuse(SolverFailure(tricks));
    if (tricks > static_cast<int>(check.remaining))
        return refuse("the solver counted " + std::to_string(tricks) + " tricks of " +
                      std::to_string(check.remaining));
    // The count is for the side of the seat to play next, the trick in progress included.
    const int sideToPlay = (leader + static_cast<int>(trick.size())) % 2;
    check.sure = sideToPlay == side ? static_cast<unsigned>(tricks)
                                    : check.remaining - static_cast<unsigned>(tricks);
    return check;
}

int CardScores::Best() const
{
    int best = -1;
    for (const auto& scored : cards)
        best = std::max(best, scored.second);
    return best;
}

namespace {

// What keeps `position` from being one the solver can take, or nothing.
std::string FaultOfPosition(const PlayPosition& position)
{
    if (position.trump < 0 || position.trump > noTrump)
        return "no such trump";
    if (position.leader < 0 || position.leader > 3)
        return "no such leader";
    if (position.trick.size() >= cardsPerTrick)
        return "a full trick in progress";
    std::array<bool, cardsPerDeck> seen{};
    const auto mark = [&seen](CardId card) {
        if (card >= cardsPerDeck || seen[card])
            return false;
        seen[card] = true;
        return true;
    };
    for (const auto& cards : position.held)
        for (CardId card : cards)
            if (!mark(card))
                return "no such card, or a card twice";
    for (CardId card : position.trick)
        if (!mark(card))
            return "no such card, or a card twice";
    // Seats that played to the trick hold one card fewer than those to play.
    const std::size_t toPlay = position.held[static_cast<unsigned>(position.leader)].size() +
                               (position.trick.empty() ? 0 : 1);
    if (toPlay == 0)
        return "no cards left";
    for (unsigned k = 0; k < 4; ++k) {
        const unsigned seat = static_cast<unsigned>(position.leader + static_cast<int>(k)) % 4;
        const std::size_t played = k < position.trick.size() ? 1 : 0;
        if (position.held[seat].size() + played != toPlay)
            return "hands of unequal lengths";
    }
    if (!position.trick.empty()) {
        const int led = CardSuit(position.trick.front());
        for (unsigned k = 1; k < position.trick.size(); ++k) {
            if (CardSuit(position.trick[k]) == led)
                continue;
            const unsigned seat = static_cast<unsigned>(position.leader + static_cast<int>(k)) % 4;
            for (CardId held : position.held[seat])
                if (CardSuit(held) == led)
                    return "a card in the trick that does not follow suit";
        }
    }
    return {};
}

::deal SolverPosition(const PlayPosition& position)
{
    ::deal solver{};
    solver.trump = SolverStrain(position.trump);
    solver.first = position.leader;
    for (unsigned k = 0; k < position.trick.size(); ++k) {
        solver.currentTrickSuit[k] = SolverStrain(CardSuit(position.trick[k]));
        solver.currentTrickRank[k] = CardValue(position.trick[k]) + 2;
    }
    for (unsigned seat = 0; seat < 4; ++seat)
        for (CardId card : position.held[seat])
            solver.remainCards[seat][SolverStrain(CardSuit(card))] |= RankBit(card);
    return solver;
}

// The solver names one card of each group of equal cards, and the lower
// cards of the group by a bit per rank.
void PutScores(const futureTricks& result, CardScores& scores)
{
    for (int k = 0; k < result.cards && k < 13; ++k) {
        const int suit = SolverStrain(result.suit[k]); // the same swap both ways
        const int tricks = result.score[k];
        scores.cards.emplace_back(MakeCardId(result.rank[k] - 2, suit), tricks);
        for (int rank = 2; rank <= 14; ++rank)
            if (result.equals[k] & (1 << rank))
                scores.cards.emplace_back(MakeCardId(rank - 2, suit), tricks);
    }
}

} // namespace

std::vector<CardScores> ScoreCards(const std::vector<PlayPosition>& positions)
{
    std::vector<CardScores> scores(positions.size());
    std::vector<std::size_t> toSolve; // indexes of the positions that are ones
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const std::string fault = FaultOfPosition(positions[k]);
        if (fault.empty())
            toSolve.push_back(k);
        else
            scores[k].error = "no card scores: " + fault;
    }
    // The batch structures are large (some 60 kB): on the heap.
    auto batch = std::make_unique<boards>();
    auto solved = std::make_unique<solvedBoards>();
    for (std::size_t first = 0; first < toSolve.size(); first += MAXNOOFBOARDS) {
        const std::size_t count = std::min<std::size_t>(MAXNOOFBOARDS, toSolve.size() - first);
        batch->noOfBoards = static_cast<int>(count);
        for (std::size_t k = 0; k < count; ++k) {
            batch->deals[k] = SolverPosition(positions[toSolve[first + k]]);
            batch->target[k] = -1;
            batch->solutions[k] = 3; // every card, with its count
            batch->mode[k] = 1;      // search even with one card to play
        }
        int code = 0;
        {
            const SolverHold hold;
            code = SolveAllChunksBin(batch.get(), solved.get(), 1);
        }
        for (std::size_t k = 0; k < count; ++k) {
            CardScores& score = scores[toSolve[first + k]];
            if (code != RETURN_NO_FAULT)
                score.error = SolverFailure(code);
            else
                PutScores(solved->solvedBoard[k], score);
        }
    }
    return scores;
}

PlayPosition PositionOf(const DealRecord& deal, const DealtHands& hands)
{
    std::array<bool, cardsPerDeck> gone{};
    for (CardId card : deal.played)
        gone[card] = true;
    PlayPosition position;
    position.trump = LastBid(deal.calls).strain;
    for (unsigned s = 0; s < 4; ++s)
        for (CardId card : hands[s])
            if (!gone[card])
                position.held[s].push_back(card);
    const std::size_t inTrick = deal.played.size() % cardsPerTrick;
    position.trick.assign(deal.played.end() - static_cast<std::ptrdiff_t>(inTrick),
                          deal.played.end());
    position.leader = (SeatToAct(deal) + 4 - static_cast<int>(inTrick)) % 4;
    return position;
}
