#pragma once
// The rules of rubber bridge as plain functions over numbers: the auction, the
// tricks, the honours and the score of one deal. The widgets that show a deal
// call these; nothing here knows a table, a card object or a window.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// ---- Card and strain counts (shared by the deck, the deal and the score) ----
constexpr unsigned cardsPerDeck = 52;
constexpr unsigned cardsPerHand = 13;
constexpr unsigned cardsPerTrick = 4;
constexpr unsigned noCard = cardsPerDeck; // an empty card place
enum { NUM_STRAINS = 5 };                 // clubs, diamonds, hearts, spades, no-trump

// Strain number of no-trump; suits are 0 clubs, 1 diamonds, 2 hearts, 3 spades.
constexpr int noTrump = 4;
// No seat (seats are 0 North to 3 West) and no suit: a trick before its
// lead has no leader and no led suit, an incomplete one no winner.
constexpr int noSeat = 4;
constexpr int noSuit = 4;

// ---- Auction ----
// A call is (level, strain): level 0 with strain 0 pass, 1 double, 2 redouble,
// 3 a blank cell of the bidding box (not a call); levels 1 to 7 bids in strain 0 to 4.
struct CallCode {
    int level = 0;
    int strain = 0;

    constexpr CallCode() = default;
    constexpr CallCode(int level_, int strain_) : level(level_), strain(strain_) {}
};

constexpr bool operator==(const CallCode& a, const CallCode& b)
{
    return a.level == b.level && a.strain == b.strain;
}
constexpr bool operator!=(const CallCode& a, const CallCode& b)
{
    return !(a == b);
}
// By level, then by strain.
constexpr bool operator<(const CallCode& a, const CallCode& b)
{
    return a.level < b.level || (a.level == b.level && a.strain < b.strain);
}
constexpr CallCode passCall{0, 0};
constexpr CallCode doubleCall{0, 1};
constexpr CallCode redoubleCall{0, 2};
constexpr CallCode blankCell{0, 3};

// Whether a pair is a pass, double, redouble or bid (a blank or a header is not).
bool IsCall(const CallCode& call);

// The auction is over: at least four calls and the last three are passes.
bool AuctionIsDone(const std::vector<CallCode>& calls);

// Four passes and nothing else.
bool AuctionIsPassedOut(const std::vector<CallCode>& calls);

// 4 when the last bid has been redoubled, 2 when doubled, 1 otherwise (also with no bid).
int AuctionMultiplier(const std::vector<CallCode>& calls);

// The last bid, or passCall (0, 0) when there is none, so that its strain is the
// deal's trump in every case.
CallCode LastBid(const std::vector<CallCode>& calls);

// The first player of the side that made the last bid to bid its strain; call k
// is made by seat (dealer + k) modulo 4. 0 (North) while there is no bid.
int AuctionDeclarer(const std::vector<CallCode>& calls, int dealer);

// The seat whose turn it is to call.
int AuctionTurn(const std::vector<CallCode>& calls, int dealer);

// The bidding box for the next call, in reading order five cells a row: pass,
// blank cells up to the column of the first strain offered, then every higher
// bid in the column of its strain, with the double or redouble, when allowed, in
// the cell of the bid it applies to. Empty when the auction is done.
std::vector<CallCode> BiddingBox(const std::vector<CallCode>& calls);

// The calls the next player may make: the bidding box without its blank cells.
std::vector<CallCode> LegalCalls(const std::vector<CallCode>& calls);

bool IsLegalCall(const std::vector<CallCode>& calls, const CallCode& call);

// ---- Play ----
// The seat that wins a complete trick. values (0 two .. 12 ace) and suits are
// indexed by seat; the led suit is the leader's. trump is 0 to 3, or noTrump.
int TrickWinner(const std::array<int, 4>& values, const std::array<int, 4>& suits, int leader,
                int trump);

// Whether a card of cardSuit may go to a trick whose led suit is ledSuit, from a
// hand holding cards of handSuits: it follows suit, or the hand is void in the
// led suit. Any card may be led (ledSuit noSuit: no lead yet, or the trick is done).
bool FollowsSuit(int cardSuit, const std::vector<int>& handSuits, int ledSuit);

// The honour bonus in one hand as dealt, for a contract in strain: 150 for four
// aces at no-trump; 150 for all five trump honours (ten to ace), 100 for four.
unsigned HonoursInHand(const std::vector<std::pair<int, int>>& valueSuitPairs, int strain);

// ---- Score ----
// One recorded deal. The points of `side` (0 North-South, 1 East-West) above and
// below the line, and the points it gave the other side above the line.
struct ScoreRow {
    std::uint8_t side = 0;
    bool isGame = false;              // this row's trick points completed a game for side
    std::vector<unsigned> above;      // in the order recorded
    std::vector<unsigned> below;      // trick points: one entry for a made contract
    std::vector<unsigned> aboveOther; // honours of the defenders, undertrick penalties
};

bool operator==(const ScoreRow& a, const ScoreRow& b);

// The row of a deal played in level/strain with multiplier 1, 2 or 4, in which the
// declaring side (side 0 of the row) took `tricks` tricks. vulnerable and
// otherVulnerable are the two sides' state before the deal; partscoreSoFar is the
// declaring side's trick points towards the game in progress (PartscoreSoFar).
// Honours are not included.
ScoreRow ScoreContract(int level, int strain, int multiplier, bool vulnerable, bool otherVulnerable,
                       int tricks, unsigned partscoreSoFar);

// The trick points of side below the line since the last game of either side.
unsigned PartscoreSoFar(const std::vector<ScoreRow>& rows, unsigned side);

// Whether side has won a game in the rubber in progress.
bool SideIsVulnerable(const std::vector<ScoreRow>& rows, unsigned side);

// Whether the last row won a rubber (its side's second game).
bool RubberIsOver(const std::vector<ScoreRow>& rows);
