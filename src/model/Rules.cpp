/*
 * Turns a list of calls, the cards of a trick or hand, or the recorded score rows into what the
 * rules of rubber bridge make of them. Questions about the last bid go through one backward scan,
 * ReadAuction, and the bidding box built on it decides which calls are legal. Scoring depends on
 * the order of the rows: PartscoreSoFar and SideIsVulnerable reread the earlier ones to find the
 * state that ScoreContract takes as arguments. Nothing is remembered between calls, so callers
 * pass the whole history each time.
 */
#include "model/Rules.h"

#include "core/Assert.h"

#include <algorithm>

namespace {

// What a backward scan of the calls finds.
struct AuctionReading {
    int level = 0;          // of the last bid; 0 when there is none
    int strain = noTrump;   // of the last bid; no-trump before the first bid, so 1 club is next
    int bidIndex = -1;      // index of the last bid
    int actionIndex = -1;   // index of the last call that is not a pass
    bool doubled = false;   // after the last bid
    bool redoubled = false; // after the last bid
};

// Scans from the latest call back to the last bid and stops there, so doubles of earlier bids are
// not seen. For 1 heart, double, redouble, pass it gives actionIndex 2, bidIndex 0 and both flags
// set.
AuctionReading ReadAuction(const std::vector<CallCode>& calls)
{
    AuctionReading reading;
    for (int k = static_cast<int>(calls.size()) - 1; k >= 0; --k) {
        const CallCode& call = calls[static_cast<unsigned>(k)];
        VB_ASSERT(IsCall(call));
        if (call == passCall)
            continue;
        // Set once, by the latest call that is not a pass; BiddingBox uses it to tell which side
        // acted last.
        if (reading.actionIndex < 0)
            reading.actionIndex = k;
        if (call == doubleCall) {
            reading.doubled = true;
        } else if (call == redoubleCall) {
            reading.redoubled = true;
        } else {
            reading.level = call.level;
            reading.strain = call.strain;
            reading.bidIndex = k;
            break;
        }
    }
    return reading;
}

} // namespace

bool IsCall(const CallCode& call)
{
    // Strain 3 at level 0 is the blank cell of the box, so it fails here and ReadAuction's
    // assertion keeps it out of an auction.
    if (call.level == 0)
        return call.strain >= 0 && call.strain <= 2;
    return call.level >= 1 && call.level <= 7 && call.strain >= 0 && call.strain < NUM_STRAINS;
}

bool AuctionIsDone(const std::vector<CallCode>& calls)
{
    // The size is tested first because calls.end() - 3 needs at least three calls. Asking for four
    // gives the last player a turn after three opening passes.
    return calls.size() >= 4 && std::all_of(calls.end() - 3, calls.end(),
                                            [](const CallCode& c) { return c == passCall; });
}

bool AuctionIsPassedOut(const std::vector<CallCode>& calls)
{
    return calls.size() == 4 && AuctionIsDone(calls) && calls.front() == passCall;
}

int AuctionMultiplier(const std::vector<CallCode>& calls)
{
    const AuctionReading reading = ReadAuction(calls);
    // A redoubled bid has both flags set, so redoubled must be tested first.
    return reading.redoubled ? 4 : reading.doubled ? 2 : 1;
}

CallCode LastBid(const std::vector<CallCode>& calls)
{
    const AuctionReading reading = ReadAuction(calls);
    return reading.bidIndex < 0 ? passCall : CallCode{reading.level, reading.strain};
}

int AuctionDeclarer(const std::vector<CallCode>& calls, int dealer)
{
    VB_ASSERT(dealer >= 0 && dealer < 4);
    const AuctionReading reading = ReadAuction(calls);
    if (reading.bidIndex < 0)
        return 0;
    // Partners' calls have indexes of the same parity; the last bid itself ends the search.
    int k = reading.bidIndex % 2;
    // Steps through the calls of one side from its first turn. Level 0 is ruled out because pass,
    // double and redouble carry strains 0 to 2 and would match clubs, diamonds or hearts. With
    // dealer 1 and calls 1 heart, pass, 2 hearts, the last bid has index 2, k starts at 0 and
    // matches at once: seat 1 declares, though seat 3 bid last.
    while (calls[static_cast<unsigned>(k)].level == 0 ||
           calls[static_cast<unsigned>(k)].strain != reading.strain)
        k += 2;
    return (dealer + k) % 4;
}

int AuctionTurn(const std::vector<CallCode>& calls, int dealer)
{
    VB_ASSERT(dealer >= 0 && dealer < 4);
    return static_cast<int>((static_cast<unsigned>(dealer) + calls.size()) % 4);
}

std::vector<CallCode> BiddingBox(const std::vector<CallCode>& calls)
{
    std::vector<CallCode> cells;
    if (AuctionIsDone(calls))
        return cells;
    const AuctionReading reading = ReadAuction(calls);
    // The index the coming call will take. After 1 club, pass, pass it is 3, and 3 - 0 is odd, so
    // a double is offered; after 1 club, pass it is 2, and the bidder's partner gets none.
    const int next = static_cast<int>(calls.size());
    // A side may double or redouble only right after the other side's bid or double.
    const bool mayRaise =
        reading.bidIndex >= 0 && !reading.redoubled && (next - reading.actionIndex) % 2 == 1;

    int startLevel = reading.level;
    int startStrain = reading.strain;
    // With a double or redouble on offer the grid starts at the last bid's own cell, which that
    // call takes over. Otherwise it starts one strain higher, wrapping to the next level: 1
    // no-trump leads to 2 clubs, and no bid (level 0, no-trump) to 1 club. After 7 no-trump the
    // level becomes 8 and the loop adds nothing.
    if (!mayRaise) {
        startStrain = (reading.strain + 1) % NUM_STRAINS;
        if (startStrain == 0)
            ++startLevel;
    }
    cells.push_back(passCall);
    // Pass fills column 0, so a first strain of hearts (2) needs one blank and diamonds (1) none.
    // Clubs belong in column 0 themselves, so four blanks complete the row of the pass.
    cells.insert(cells.end(), startStrain > 0 ? startStrain - 1 : 4, blankCell);
    for (int level = startLevel; level <= 7; ++level) {
        for (int strain = level == startLevel ? startStrain : 0; strain < NUM_STRAINS; ++strain) {
            if (mayRaise && level == reading.level && strain == reading.strain)
                cells.push_back(reading.doubled ? redoubleCall : doubleCall);
            else
                cells.emplace_back(level, strain);
        }
    }
    return cells;
}

std::vector<CallCode> LegalCalls(const std::vector<CallCode>& calls)
{
    std::vector<CallCode> legal = BiddingBox(calls);
    legal.erase(std::remove(legal.begin(), legal.end(), blankCell), legal.end());
    return legal;
}

bool IsLegalCall(const std::vector<CallCode>& calls, const CallCode& call)
{
    // Legal means present in the box, so a blank cell or a pair out of range is refused, and so is
    // every call once the auction is done.
    const std::vector<CallCode> legal = LegalCalls(calls);
    return std::find(legal.begin(), legal.end(), call) != legal.end();
}

// Goes round from the leader keeping the best card so far. As the leader's card is the first best,
// best is at all times a trump or a card of the led suit, and a discard cannot take over. With
// noTrump (4), which equals no suit from 0 to 3, only the led suit competes.
int TrickWinner(const std::array<int, 4>& values, const std::array<int, 4>& suits, int leader,
                int trump)
{
    VB_ASSERT(leader >= 0 && leader < 4);
    VB_ASSERT(trump >= 0 && trump < NUM_STRAINS);
    const int led = suits[static_cast<unsigned>(leader)];
    int best = leader;
    for (int i = 1; i < 4; ++i) {
        const int seat = (leader + i) % 4;
        const unsigned c = static_cast<unsigned>(seat);
        const unsigned b = static_cast<unsigned>(best);
        const bool cTrump = suits[c] == trump;
        const bool bTrump = suits[b] == trump;
        // Just one of the two cards is a trump, and it wins whatever the values: a two of trumps
        // beats an ace led.
        if (cTrump != bTrump) {
            if (cTrump)
                best = seat;
        } else if ((cTrump || suits[c] == led) && suits[c] == suits[b] && values[c] > values[b]) {
            best = seat;
        }
    }
    return best;
}

bool FollowsSuit(int cardSuit, const std::vector<int>& handSuits, int ledSuit)
{
    if (ledSuit < 0 || ledSuit > 3 || cardSuit == ledSuit)
        return true;
    return std::find(handSuits.begin(), handSuits.end(), ledSuit) == handSuits.end();
}

unsigned HonoursInHand(const std::vector<std::pair<int, int>>& valueSuitPairs, int strain)
{
    VB_ASSERT(strain >= 0 && strain < NUM_STRAINS);
    constexpr int ten = 8;
    constexpr int ace = 12;
    const auto count = std::count_if(
        valueSuitPairs.begin(), valueSuitPairs.end(), [strain](const std::pair<int, int>& c) {
            // At no-trump the suit is ignored and only aces count; in a suit contract an ace of
            // another suit earns nothing.
            return strain == noTrump ? c.first == ace : c.second == strain && c.first >= ten;
        });
    if (strain == noTrump)
        return count == 4 ? 150 : 0;
    return count == 5 ? 150 : count == 4 ? 100 : 0;
}

bool operator==(const ScoreRow& a, const ScoreRow& b)
{
    // The point lists are compared entry by entry, so the same points recorded in another order
    // make a different row.
    return a.side == b.side && a.isGame == b.isGame && a.above == b.above && a.below == b.below &&
           a.aboveOther == b.aboveOther;
}

ScoreRow ScoreContract(int level, int strain, int multiplier, bool vulnerable, bool otherVulnerable,
                       int tricks, unsigned partscoreSoFar)
{
    VB_ASSERT(level >= 1 && level <= 7);
    VB_ASSERT(strain >= 0 && strain < NUM_STRAINS);
    VB_ASSERT(multiplier == 1 || multiplier == 2 || multiplier == 4);
    VB_ASSERT(tricks >= 0 && tricks <= 13);

    ScoreRow row;
    const unsigned x = static_cast<unsigned>(multiplier);
    const unsigned v = vulnerable ? 1 : 0;
    // A level counts tricks beyond the first six: 4 spades with 11 tricks gives 11 - 6 - 4 = 1
    // over, with 9 tricks -1, one down.
    const int over = tricks - 6 - level;
    const bool minor = strain < 2;
    if (over >= 0) {
        const unsigned o = static_cast<unsigned>(over);
        const unsigned l = static_cast<unsigned>(level);
        const unsigned perTrick = minor ? 20 : 30;
        // The multiplier also applies to the extra 10 of no-trump, and only contracted tricks
        // count towards game: 3 no-trump makes 3 * 30 + 10 = 100, a game by itself; 2 no-trump
        // doubled makes 2 * 70 = 140.
        const unsigned trickPoints = x * (l * perTrick + (strain == noTrump ? 10 : 0));
        row.below.push_back(trickPoints);
        row.isGame = partscoreSoFar + trickPoints >= 100;
        // Undoubled overtricks pay the trick value of the strain; doubled ones are paid below at a
        // rate that ignores it.
        if (x == 1 && o > 0)
            row.above.push_back(o * perTrick);
        if (level == 6)
            row.above.push_back(vulnerable ? 750 : 500);
        if (level == 7)
            row.above.push_back(vulnerable ? 1500 : 1000);
        if (x > 1) {
            row.above.push_back(25 * x);
            if (o > 0)
                row.above.push_back(o * 50 * x * (1 + v));
        }
        // A vulnerable side already has one game, so this game wins the rubber, worth less when
        // the other side has a game too.
        if (row.isGame && vulnerable)
            row.above.push_back(otherVulnerable ? 500 : 700);
    } else {
        const unsigned down = static_cast<unsigned>(-over);
        unsigned penalty = 0;
        if (x == 1) {
            penalty = down * 50 * (1 + v);
        } else {
            // Doubled undertricks rise in price. Three down doubled costs (50 + 100 + 100) * 2 =
            // 500 when not vulnerable and (100 + 150 + 150) * 2 = 800 when vulnerable; from the
            // fourth on each is 150 before the multiplier.
            for (unsigned k = 1; k <= down; ++k)
                penalty += (k == 1 ? 50 * (1 + v) : k <= 3 ? 100 + 50 * v : 150) * x;
        }
        row.aboveOther.push_back(penalty);
    }
    return row;
}

unsigned PartscoreSoFar(const std::vector<ScoreRow>& rows, unsigned side)
{
    unsigned sum = 0;
    for (const ScoreRow& row : rows) {
        // A game by either side wipes out the partscores of both, so row.side is not asked here,
        // and the game's own trick points are not carried on.
        if (row.isGame)
            sum = 0;
        else if (row.side == side)
            for (unsigned points : row.below)
                sum += points;
    }
    return sum;
}

namespace {

// Games won by each side in the rubber in progress, and whether the last row ended a rubber.
struct RubberReading {
    std::array<unsigned, 2> games{0, 0};
    bool over = false;
};

RubberReading ReadRubber(const std::vector<ScoreRow>& rows)
{
    RubberReading reading;
    for (const ScoreRow& row : rows) {
        VB_ASSERT(row.side < 2);
        // Cleared for each row, so over stays true only if the rubber ended with the very last
        // one; a later row belongs to a new rubber.
        reading.over = false;
        if (row.isGame && ++reading.games[row.side] == 2) {
            reading.games = {0, 0};
            reading.over = true;
        }
    }
    return reading;
}

} // namespace

bool SideIsVulnerable(const std::vector<ScoreRow>& rows, unsigned side)
{
    VB_ASSERT(side < 2);
    return ReadRubber(rows).games[side] > 0;
}

bool RubberIsOver(const std::vector<ScoreRow>& rows)
{
    return ReadRubber(rows).over;
}
