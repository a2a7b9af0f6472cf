/*
 * Checks the rules of bridge from the calls to the rubber: what an auction amounts to, which calls
 * may follow, who wins a trick, which card may be played, honours, and the score. Tables of cases
 * drive many of the tests, and SCOPED_TRACE adds the case's description to each failure. One table
 * of unfinished auctions serves both the list of legal calls and the bidding box, because the two
 * must agree. A random run then plays whole auctions using nothing but LegalCalls. The scoring
 * tests first check single contracts, then append rows to one list, where each expectation depends
 * on all the rows before it.
 */
#include "model/Rules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Shown in failures; defined in support/ScoreRowPrinter.cpp.
void PrintTo(const ScoreRow& row, std::ostream* os);

namespace {

// The strains are numbered in bidding order, which lets a bid's rank and its column in the bidding
// box be computed from them. The first four numbers are also the card suits, so NT matches no
// card.
constexpr int CL = 0, DI = 1, HE = 2, SP = 3, NT = 4;
// Seats are numbered in the order of turn: the next to call is seat + 1 modulo 4, and partners are
// two apart.
constexpr int N = 0, E = 1, S = 2, W = 3;
// P also stands for "no bid yet": LastBid is expected to return it when the calls hold only passes
// or nothing.
constexpr CallCode P = passCall, X = doubleCall, XX = redoubleCall, blank = blankCell;

// The level is not checked, so a test can also build a code that is no call, such as Bid(8, 0).
CallCode Bid(int level, int strain)
{
    return {level, strain};
}

// Places the bids on one rising scale: 1C is 0, 1NT is 4, 2C is 5 and 7NT is 34. It holds for real
// bids only; a pass has level 0, so callers must rule that out first.
int Rank(const CallCode& bid)
{
    return (bid.level - 1) * NUM_STRAINS + bid.strain;
}

// ---- Auction facts ----

struct AuctionCase {
    const char* what;
    // The seat that made calls[0]; the seat of every later call follows from its position in the
    // list.
    int dealer;
    std::vector<CallCode> calls;
    // True after four opening passes, or after three passes in a row once there has been a bid.
    // Three opening passes still leave the fourth seat its turn.
    bool done;
    // True only for a finished auction without a bid, so it implies done.
    bool passedOut;
    // 1, 2 or 4, and it belongs to the last bid: in 1H, double, 2C the new bid takes it back to 1.
    // It is also 1 when nobody has bid.
    int multiplier;
    // The first player of the last bidder's side to name the final strain, not necessarily the
    // last bidder. Without a bid the expected value is N, whoever dealt.
    int declarer;
    CallCode lastBid;
};

// clang-format off
const AuctionCase auctionCases[] = {
    {"no calls", N, {}, false, false, 1, N, P},
    {"three passes", E, {P, P, P}, false, false, 1, N, P},
    {"four passes", N, {P, P, P, P}, true, true, 1, N, P},
    {"four passes, dealer South", S, {P, P, P, P}, true, true, 1, N, P},
    {"three passes after a bid", W, {Bid(1, CL), P, P, P}, true, false, 1, W, Bid(1, CL)},
    {"pass then 1C", E, {P, Bid(1, CL), P, P, P}, true, false, 1, S, Bid(1, CL)},
    {"two passes after a bid", N, {Bid(1, CL), P, P}, false, false, 1, N, Bid(1, CL)},
    {"1H by North raised to 4H by South", N, {Bid(1, HE), P, Bid(4, HE), P, P, P}, true, false,
     1, N, Bid(4, HE)},
    {"South names the strain first, opponent East's 1H does not count", N,
     {Bid(1, CL), Bid(1, HE), Bid(2, HE), P, Bid(4, HE), P, P, P}, true, false, 1, S, Bid(4, HE)},
    {"North named hearts before South", W, {Bid(1, SP), Bid(2, HE), P, Bid(4, HE), P, P, P},
     true, false, 1, N, Bid(4, HE)},
    {"spades first by South, later by North", N,
     {Bid(1, DI), P, Bid(1, SP), P, Bid(2, SP), P, Bid(4, SP), P, P, P}, true, false, 1, S,
     Bid(4, SP)},
    {"doubled", N, {Bid(2, SP), X, P, P, P}, true, false, 2, N, Bid(2, SP)},
    {"redoubled", N, {Bid(2, SP), X, XX, P, P, P}, true, false, 4, N, Bid(2, SP)},
    {"doubled in the pass-out seat", N, {Bid(1, HE), P, P, X, P, P, P}, true, false, 2, N,
     Bid(1, HE)},
    {"a new bid cancels the double", N, {Bid(1, HE), X, Bid(2, CL), P, P, P}, true, false, 1, S,
     Bid(2, CL)},
    {"redoubled, still running", N, {Bid(1, CL), X, XX, P, P}, false, false, 4, N, Bid(1, CL)},
    {"doubled, still running", E, {Bid(1, NT), X}, false, false, 2, E, Bid(1, NT)},
    {"a bid over a double, still running", N, {Bid(1, HE), X, Bid(2, NT)}, false, false, 1, S,
     Bid(2, NT)},
    {"7NT redoubled", S, {Bid(7, NT), X, XX, P, P, P}, true, false, 4, S, Bid(7, NT)},
};
// clang-format on

TEST(Auction, FactsOfTheCalls)
{
    for (const AuctionCase& c : auctionCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AuctionIsDone(c.calls), c.done);
        EXPECT_EQ(AuctionIsPassedOut(c.calls), c.passedOut);
        EXPECT_EQ(AuctionMultiplier(c.calls), c.multiplier);
        // For example, West deals and the calls are 1S, 2H, pass, 4H. South made the last bid, but
        // North named hearts first, so North declares.
        EXPECT_EQ(AuctionDeclarer(c.calls, c.dealer), c.declarer);
        EXPECT_EQ(LastBid(c.calls), c.lastBid);
        // The turn is pure counting and is expected even when the auction is over: with East
        // dealing and three passes made, (1 + 3) % 4 gives North.
        EXPECT_EQ(AuctionTurn(c.calls, c.dealer), (c.dealer + int(c.calls.size())) % 4);
        // An empty list is the sign of a finished auction; while it runs, at least the pass is
        // there.
        EXPECT_EQ(LegalCalls(c.calls).empty(), c.done);
    }
}

// ---- Who may double or redouble, and which bids are offered ----

enum Raise { NONE, MAY_DOUBLE, MAY_REDOUBLE };

// No dealer is recorded, because what may be called depends only on how the callers sit relative
// to each other, and the order of the calls gives that.
struct RaiseCase {
    const char* what;
    std::vector<CallCode> calls;
    // One value is enough, since a double and a redouble are never legal at the same time: the
    // first needs an undoubled bid of the other side, the second a bid of one's own side that has
    // been doubled.
    Raise raise;
};

// clang-format off
const RaiseCase raiseCases[] = {
    {"opening", {}, NONE},
    {"after passes only", {P, P}, NONE},
    {"opponent of the bidder", {Bid(1, HE)}, MAY_DOUBLE},
    {"partner of the bidder", {Bid(1, HE), P}, NONE},
    {"opponent after two passes", {Bid(1, HE), P, P}, MAY_DOUBLE},
    {"partner of the bidder after a double", {Bid(1, HE), X}, MAY_REDOUBLE},
    {"partner of the doubler", {Bid(1, HE), X, P}, NONE},
    {"the bidder after a double and a pass", {Bid(1, HE), X, P, P}, MAY_REDOUBLE},
    {"after a redouble", {Bid(1, HE), X, XX}, NONE},
    {"after a redouble and passes", {Bid(1, HE), X, XX, P, P}, NONE},
    {"partner of the bidder after a double in the pass-out seat", {Bid(1, HE), P, P, X, P, P},
     MAY_REDOUBLE},
    {"an overcall may be doubled", {Bid(1, HE), Bid(2, CL)}, MAY_DOUBLE},
    {"own side's last bid after an opponent's double of an earlier bid",
     {Bid(1, HE), X, Bid(2, HE)}, MAY_DOUBLE},
    {"7NT by the other side", {Bid(7, NT)}, MAY_DOUBLE},
    {"7NT by partner", {Bid(7, NT), P}, NONE},
    {"7NT doubled", {Bid(7, NT), X}, MAY_REDOUBLE},
    {"7NT redoubled", {Bid(7, NT), X, XX}, NONE},
};
// clang-format on

TEST(Auction, LegalCallsArePassTheRaiseAndEveryHigherBid)
{
    for (const RaiseCase& c : raiseCases) {
        SCOPED_TRACE(c.what);
        // The vectors are compared element by element, so the order counts too: pass, then the
        // double or redouble, then the bids from low to high. The random auctions below rely on
        // the pass being first.
        std::vector<CallCode> expected{P};
        if (c.raise == MAY_DOUBLE)
            expected.push_back(X);
        if (c.raise == MAY_REDOUBLE)
            expected.push_back(XX);
        // With no bid yet this is a pass of level 0, and the level test below lets all 35 bids
        // through instead of ranking a pass. After 1H, of rank 2, the first bid let through is 1S,
        // of rank 3, and 32 bids remain.
        const CallCode last = LastBid(c.calls);
        for (int level = 1; level <= 7; ++level)
            for (int strain = 0; strain < NUM_STRAINS; ++strain)
                if (last.level == 0 || Rank(Bid(level, strain)) > Rank(last))
                    expected.push_back(Bid(level, strain));
        EXPECT_EQ(LegalCalls(c.calls), expected);
        // IsLegalCall is asked separately, so that it cannot drift from the list LegalCalls gives.
        EXPECT_EQ(IsLegalCall(c.calls, X), c.raise == MAY_DOUBLE);
        EXPECT_EQ(IsLegalCall(c.calls, XX), c.raise == MAY_REDOUBLE);
        EXPECT_TRUE(IsLegalCall(c.calls, P));
        // The bidding box contains blank cells, so a blank may be put to this function and has to
        // be refused.
        EXPECT_FALSE(IsLegalCall(c.calls, blank));
    }
}

TEST(Auction, CellsThatAreNoCallAndCallsAfterTheEndAreRefused)
{
    // The refusals are of three kinds: bids not above the last one, cells that are no call at all,
    // and calls after the auction has ended, where even a pass is refused.
    const struct {
        const char* what;
        std::vector<CallCode> calls;
        CallCode call;
    } cases[] = {
        {"a lower bid", {Bid(2, CL)}, Bid(1, NT)},
        {"the same bid", {Bid(2, CL)}, Bid(2, CL)},
        {"a redouble without a double", {Bid(2, CL)}, XX},
        {"a blank cell", {Bid(2, CL)}, blank},
        {"a seat header", {Bid(2, CL)}, {8, 1}},
        {"a level past seven", {}, {8, 0}},
        {"a pass once the auction is over", {Bid(2, CL), P, P, P}, P},
        {"a bid once the auction is over", {Bid(2, CL), P, P, P}, Bid(7, NT)},
        {"a pass once passed out", {P, P, P, P}, P},
    };
    // A code that is no call gives a plain false when it is the call asked about. Among the calls
    // already made the same kind of code ends the program, as the death test below shows.
    for (const auto& c : cases)
        EXPECT_FALSE(IsLegalCall(c.calls, c.call)) << c.what;
}

// Every bid stands in the column of its strain, a double or redouble in the column
// of the bid it applies to; pass is the first cell.
TEST(Auction, BiddingBoxKeepsEachStrainInItsColumn)
{
    for (const RaiseCase& c : raiseCases) {
        SCOPED_TRACE(c.what);
        const std::vector<CallCode> box = BiddingBox(c.calls);
        // This has to be an ASSERT, because the next check reads cell 0.
        ASSERT_FALSE(box.empty());
        EXPECT_EQ(box[0], P);
        const CallCode last = LastBid(c.calls);
        // Starts after the pass, which stands in the first column without belonging to clubs.
        for (unsigned q = 1; q < box.size(); ++q) {
            if (box[q] == blank)
                continue;
            // A double or redouble has no strain of its own, so the last bid supplies its column.
            // After 1H the double is in cell 2, the hearts column.
            const int column = box[q].level > 0 ? box[q].strain : last.strain;
            // A row has five cells, one for each strain, so the remainder gives the column.
            EXPECT_EQ(int(q % 5), column) << "cell " << q;
        }
        // Blanks only fill the first row.
        for (unsigned q = 5; q < box.size(); ++q)
            EXPECT_NE(box[q], blank) << "cell " << q;
    }
}

TEST(Auction, BiddingBoxCells)
{
    const std::vector<CallCode> opening = BiddingBox({});
    // The pass and four blanks make the first row, and the 35 bids follow. Without the blanks 1C
    // would land in cell 1, in the diamonds column.
    ASSERT_EQ(opening.size(), 40u);
    EXPECT_EQ(std::vector<CallCode>(opening.begin(), opening.begin() + 6),
              (std::vector<CallCode>{P, blank, blank, blank, blank, Bid(1, CL)}));
    EXPECT_EQ(opening.back(), Bid(7, NT));

    const std::vector<CallCode> afterHeart = BiddingBox({Bid(1, HE)});
    // The first row is shared here: pass, a blank for 1D, the double in place of 1H, then 1S and
    // 1NT. Levels two to seven add 30 cells.
    ASSERT_EQ(afterHeart.size(), 35u);
    EXPECT_EQ(std::vector<CallCode>(afterHeart.begin(), afterHeart.begin() + 6),
              (std::vector<CallCode>{P, blank, X, Bid(1, SP), Bid(1, NT), Bid(2, CL)}));

    // West may not double his partner's double: the 1H cell is blank for him.
    const std::vector<CallCode> afterDouble = BiddingBox({Bid(1, HE), X, P});
    // The size is the same as after 1H alone, because a double that is not allowed leaves a blank
    // and not a gap; otherwise 1S would slide into the hearts column.
    ASSERT_EQ(afterDouble.size(), 35u);
    EXPECT_EQ(std::vector<CallCode>(afterDouble.begin(), afterDouble.begin() + 5),
              (std::vector<CallCode>{P, blank, blank, Bid(1, SP), Bid(1, NT)}));

    // The first row keeps its full width even when no bid is left to offer.
    EXPECT_EQ(BiddingBox({Bid(7, NT), X, XX}),
              (std::vector<CallCode>{P, blank, blank, blank, blank}));
    // The list of legal calls has no padding, so for the same auction it is just the pass.
    EXPECT_EQ(LegalCalls({Bid(7, NT), X, XX}), std::vector<CallCode>{P});
    EXPECT_EQ(BiddingBox({Bid(7, NT)}), (std::vector<CallCode>{P, blank, blank, blank, X}));
    // A redoubled bid can't be raised any further, so the bids come straight after the pass.
    EXPECT_EQ(
        LegalCalls({Bid(6, NT), X, XX}),
        (std::vector<CallCode>{P, Bid(7, CL), Bid(7, DI), Bid(7, HE), Bid(7, SP), Bid(7, NT)}));

    // A finished auction has no box at all, not even a pass. That sets it apart from 7NT redoubled
    // while it is still running, where the row with the pass remains.
    EXPECT_TRUE(BiddingBox({P, P, P, P}).empty());
    EXPECT_TRUE(BiddingBox({Bid(7, NT), X, XX, P, P, P}).empty());
    EXPECT_TRUE(LegalCalls({Bid(1, CL), P, P, P}).empty());
}

// Random auctions of legal calls: they end, and the call four places from the end of
// a finished auction (its last call other than a pass) gives the same multiplier.
TEST(Auction, RandomLegalAuctionsEndAndAgreeOnTheMultiplier)
{
    // The seed is fixed, but the standard leaves the algorithm of uniform_int_distribution to each
    // library, so the auctions may differ between platforms. The checks must therefore hold for
    // any sequence.
    std::mt19937 random(31);
    unsigned passedOut = 0;
    unsigned doubledOrRedoubled = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<CallCode> calls;
        while (!AuctionIsDone(calls)) {
            const std::vector<CallCode> legal = LegalCalls(calls);
            ASSERT_FALSE(legal.empty());
            // The longest possible auction has 319 calls: three passes, then nine calls for each
            // of the 35 bids (bid, two passes, double, two passes, redouble, two passes), and a
            // final pass. The check also stops the loop if auctions never ended.
            ASSERT_LE(calls.size(), 319u);
            // Pass often, so that auctions end before 7NT.
            const bool pass = std::uniform_int_distribution<int>(0, 2)(random) > 0;
            // Index 0 is the pass. The other branch draws from the whole list, so it may pick a
            // pass as well.
            const std::size_t pick =
                pass ? 0 : std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random);
            calls.push_back(legal[pick]);
        }
        // The index can't run below zero, since the shortest finished auction is four passes.
        const CallCode fourthFromEnd = calls[calls.size() - 4];
        // In 1S, double, pass, pass, pass the fourth call from the end is the double, giving 2. In
        // a passed-out auction it is a pass, giving 1.
        const int literal = fourthFromEnd == XX ? 4 : fourthFromEnd == X ? 2 : 1;
        ASSERT_EQ(AuctionMultiplier(calls), literal);
        passedOut += AuctionIsPassedOut(calls);
        doubledOrRedoubled += literal > 1;
    }
    // The sample reaches the interesting cases.
    EXPECT_GT(passedOut, 10u);
    // Without these two lower limits the loop could pass while meeting nothing but plain undoubled
    // contracts.
    EXPECT_GT(doubledOrRedoubled, 10u);
}

// The DeathTest ending makes googletest run this suite before the ordinary ones. The expected
// texts are regular expressions matched against part of the error output, hence the escaped
// brackets and the shortened file name.
TEST(AuctionDeathTest, RefusesCodesThatAreNoCalls)
{
    EXPECT_DEATH(LegalCalls({Bid(1, CL), blank}), "Assertion failed: IsCall\\(call\\), file Rules");
    EXPECT_DEATH(AuctionMultiplier({Bid(8, 0)}), "Assertion failed: IsCall\\(call\\), file Rules");
}

// ---- Tricks ----

struct TrickCase {
    const char* what;
    // Indexed by seat and not by order of play: values[0] is North's card whoever led.
    std::array<int, 4> values; // by seat
    std::array<int, 4> suits;
    // Also settles the led suit, which is suits[leader].
    int leader;
    // A strain, so it may be NT; that equals no card's suit, and then only the led suit can win.
    int trump;
    int winner;
};

// clang-format off
const TrickCase trickCases[] = {
    {"a low trump beats the led ace", {12, 0, 11, 1}, {HE, SP, HE, DI}, N, SP, E},
    {"a higher trump over-ruffs", {12, 0, 1, 3}, {HE, SP, SP, HE}, N, SP, S},
    {"no-trump: the defender's ace of spades loses to the highest club",
     {12, 7, 0, 3}, {SP, CL, CL, CL}, W, NT, E},
    {"discards never win", {0, 12, 12, 1}, {DI, CL, SP, DI}, N, HE, W},
    {"trump led, highest trump wins", {0, 11, 2, 12}, {SP, SP, SP, HE}, S, SP, E},
    {"the lead wins when everyone discards", {12, 0, 12, 12}, {DI, CL, HE, SP}, E, NT, E},
    {"clubs trump, led spades, no trump played", {5, 9, 12, 3}, {SP, SP, HE, SP}, W, CL, E},
    {"the leader's card is beaten by a higher card of its suit", {10, 8, 2, 11}, {HE, HE, HE, HE},
     E, SP, W},
    {"trump led in clubs", {3, 11, 2, 12}, {CL, CL, DI, CL}, N, CL, W},
};
// clang-format on

TEST(Trick, Winner)
{
    for (const TrickCase& c : trickCases) {
        SCOPED_TRACE(c.what);
        // The highest trump wins, or without one the highest card of the led suit. In the second
        // case East ruffs with value 0 and South with value 1, so South wins although North led
        // the ace.
        EXPECT_EQ(TrickWinner(c.values, c.suits, c.leader, c.trump), c.winner);
    }
}

// The same cards turned round the table: the winner turns with them.
TEST(Trick, WinnerForEveryLeader)
{
    for (const TrickCase& c : trickCases) {
        SCOPED_TRACE(c.what);
        // A turn of 0 would repeat the test above; with 1 to 3 added, each case is tried with all
        // four leaders.
        for (int turn = 1; turn < 4; ++turn) {
            std::array<int, 4> values{};
            std::array<int, 4> suits{};
            for (int seat = 0; seat < 4; ++seat) {
                // Both arrays must move by the same step, or cards would change suit. With a turn
                // of 3, North's card goes to West and East's to North.
                values[unsigned((seat + turn) % 4)] = c.values[unsigned(seat)];
                suits[unsigned((seat + turn) % 4)] = c.suits[unsigned(seat)];
            }
            EXPECT_EQ(TrickWinner(values, suits, (c.leader + turn) % 4, c.trump),
                      (c.winner + turn) % 4)
                << "turned by " << turn;
        }
    }
}

// The values 4 and 5 are the first ones outside each range; NT, which is 4, is still a proper
// trump value.
TEST(TrickDeathTest, RefusesABadLeaderOrTrump)
{
    EXPECT_DEATH(TrickWinner({0, 1, 2, 3}, {0, 0, 0, 0}, 4, NT),
                 "Assertion failed: leader >= 0 && leader < 4, file Rules");
    EXPECT_DEATH(TrickWinner({0, 1, 2, 3}, {0, 0, 0, 0}, N, 5),
                 "Assertion failed: trump >= 0 && trump < NUM_STRAINS, file Rules");
}

struct FollowCase {
    const char* what;
    int cardSuit;
    std::vector<int> handSuits; // the hand, including the card
    // The value 4, which is no suit, means that nothing has been led yet and the card is the lead.
    int ledSuit;
    bool allowed;
};

// clang-format off
const FollowCase followCases[] = {
    {"any card may lead", DI, {DI, SP, SP}, 4, true},
    {"following suit", SP, {DI, SP, SP}, SP, true},
    {"holding the led suit, another suit is refused", DI, {DI, SP, SP}, SP, false},
    {"void in the led suit, any card", DI, {DI, CL, SP}, HE, true},
    {"the last card of the hand", CL, {CL}, HE, true},
    {"a trump while holding the led suit is refused", HE, {HE, CL}, CL, false},
};
// clang-format on

TEST(Play, FollowSuit)
{
    for (const FollowCase& c : followCases) {
        SCOPED_TRACE(c.what);
        // A card is allowed when it leads, when it matches the led suit, or when the hand has no
        // card of that suit. Since the hand includes the card, a last card is judged by the same
        // rule.
        EXPECT_EQ(FollowsSuit(c.cardSuit, c.handSuits, c.ledSuit), c.allowed);
    }
}

// ---- Honours ----

struct HonoursCase {
    const char* what;
    // Values run from 0 for the two to 12 for the ace, so 8 is the ten, the lowest honour, and 7
    // is the nine.
    std::vector<std::pair<int, int>> cards; // (value, suit)
    int strain;
    // In a suit, five honours of that suit give 150 and four give 100; at no-trump, four aces give
    // 150. The two kinds never add up: five spade honours with four aces score 150 in spades and
    // 150 at no-trump.
    unsigned bonus;
};

// clang-format off
const HonoursCase honoursCases[] = {
    {"four spade honours", {{12, SP}, {11, SP}, {10, SP}, {9, SP}, {8, HE}}, SP, 100},
    {"one heart honour", {{12, SP}, {11, SP}, {10, SP}, {9, SP}, {8, HE}}, HE, 0},
    {"five spade honours", {{12, SP}, {11, SP}, {10, SP}, {9, SP}, {8, SP}, {8, HE}}, SP, 150},
    {"the nine is no honour", {{12, SP}, {11, SP}, {10, SP}, {9, SP}, {7, SP}}, SP, 100},
    {"three honours", {{12, DI}, {10, DI}, {8, DI}, {7, DI}}, DI, 0},
    {"four aces at no-trump", {{12, CL}, {12, DI}, {12, HE}, {12, SP}, {11, SP}}, NT, 150},
    {"three aces at no-trump", {{12, CL}, {12, DI}, {12, HE}, {11, SP}, {10, SP}}, NT, 0},
    {"four aces count nothing in a suit", {{12, CL}, {12, DI}, {12, HE}, {12, SP}}, CL, 0},
    {"kings, queens and jacks count nothing at no-trump",
     {{11, CL}, {11, DI}, {11, HE}, {11, SP}, {10, SP}}, NT, 0},
    {"an empty hand", {}, HE, 0},
    {"five spade honours and four aces, in spades",
     {{12, SP}, {11, SP}, {10, SP}, {9, SP}, {8, SP}, {12, HE}, {12, DI}, {12, CL}}, SP, 150},
    {"five spade honours and four aces, at no-trump",
     {{12, SP}, {11, SP}, {10, SP}, {9, SP}, {8, SP}, {12, HE}, {12, DI}, {12, CL}}, NT, 150},
    {"five spade honours and four aces, in diamonds",
     {{12, SP}, {11, SP}, {10, SP}, {9, SP}, {8, SP}, {12, HE}, {12, DI}, {12, CL}}, DI, 0},
};
// clang-format on

TEST(Honours, InOneHand)
{
    for (const HonoursCase& c : honoursCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HonoursInHand(c.cards, c.strain), c.bonus);
    }
}

// ---- Score of a contract ----

struct ScoreCase {
    const char* what;
    int level;
    int strain;
    int multiplier;
    bool vulnerable;
    bool otherVulnerable;
    // All tricks of the declaring side, not those above six; the contract is made with level + 6
    // or more.
    int tricks;
    // Points the side already has towards the game. They are added to this contract's trick points
    // to see whether 100 is reached: 40 + 60 makes game, 70 + 20 does not.
    unsigned partscore;
    bool isGame;
    // Trick points for the level bid only, times the multiplier: 1NT redoubled gives 40 * 4 = 160.
    // Overtricks go above the line and don't help towards game.
    std::vector<unsigned> below;
    // The order of entries counts: undoubled overtricks, slam, insult, doubled overtricks, rubber.
    // So 6D with 13 tricks gives 20 then 500, while 6NT doubled with 13 gives 500, 50, 100.
    std::vector<unsigned> above;
    // The undertricks as a single sum, and empty when the contract is made. Doubled down 4 not
    // vulnerable is 100 + 200 + 200 + 300 = 800.
    std::vector<unsigned> aboveOther;
};

// clang-format off
const ScoreCase scoreCases[] = {
    // Made, trick points by strain.
    {"1C made exactly", 1, CL, 1, false, false, 7, 0, false, {20}, {}, {}},
    {"2D made exactly", 2, DI, 1, false, false, 8, 0, false, {40}, {}, {}},
    {"2H made exactly", 2, HE, 1, false, false, 8, 0, false, {60}, {}, {}},
    {"4S not vulnerable, 10 tricks", 4, SP, 1, false, false, 10, 0, true, {120}, {}, {}},
    {"3NT not vulnerable, 9 tricks", 3, NT, 1, false, false, 9, 0, true, {100}, {}, {}},
    {"5C game", 5, CL, 1, false, true, 11, 0, true, {100}, {}, {}},
    {"4D is no game", 4, DI, 1, false, false, 10, 0, false, {80}, {}, {}},
    // Undoubled overtricks.
    {"2C with 3 overtricks", 2, CL, 1, false, false, 11, 0, false, {40}, {60}, {}},
    {"1D with 2 overtricks", 1, DI, 1, false, false, 9, 0, false, {20}, {40}, {}},
    {"2H with 2 overtricks", 2, HE, 1, false, false, 10, 0, false, {60}, {60}, {}},
    {"1NT with 2 overtricks", 1, NT, 1, false, false, 9, 0, false, {40}, {60}, {}},
    {"vulnerable overtricks score the same", 1, SP, 1, true, false, 9, 0, false, {30}, {60}, {}},
    // Doubled and redoubled, made: insult, then overtricks.
    {"4S doubled, 10 tricks", 4, SP, 2, false, false, 10, 0, true, {240}, {50}, {}},
    {"2H doubled, 9 tricks", 2, HE, 2, false, false, 9, 0, true, {120}, {50, 100}, {}},
    {"1S doubled is no game", 1, SP, 2, false, false, 7, 0, false, {60}, {50}, {}},
    {"1C doubled vulnerable, 2 overtricks", 1, CL, 2, true, false, 9, 0, false, {40}, {50, 400},
     {}},
    {"1C redoubled, 1 overtrick", 1, CL, 4, false, false, 8, 0, false, {80}, {100, 200}, {}},
    {"1D redoubled vulnerable, 2 overtricks", 1, DI, 4, true, false, 9, 0, false, {80},
     {100, 800}, {}},
    {"2D redoubled makes game", 2, DI, 4, false, false, 8, 0, true, {160}, {100}, {}},
    {"1NT redoubled makes game", 1, NT, 4, false, false, 7, 0, true, {160}, {100}, {}},
    // Slams.
    {"6C not vulnerable", 6, CL, 1, false, false, 12, 0, true, {120}, {500}, {}},
    {"6D not vulnerable, 13 tricks", 6, DI, 1, false, false, 13, 0, true, {120}, {20, 500}, {}},
    {"6S vulnerable, other side not", 6, SP, 1, true, false, 12, 0, true, {180}, {750, 700}, {}},
    {"6S vulnerable, both sides", 6, SP, 1, true, true, 12, 0, true, {180}, {750, 500}, {}},
    {"7H not vulnerable", 7, HE, 1, false, false, 13, 0, true, {210}, {1000}, {}},
    {"6NT doubled", 6, NT, 2, false, false, 12, 0, true, {380}, {500, 50}, {}},
    {"6NT doubled, 13 tricks", 6, NT, 2, false, true, 13, 0, true, {380}, {500, 50, 100}, {}},
    {"7NT redoubled vulnerable", 7, NT, 4, true, false, 13, 0, true, {880}, {1500, 100, 700}, {}},
    {"7C vulnerable, both sides", 7, CL, 1, true, true, 13, 0, true, {140}, {1500, 500}, {}},
    // Games from a partscore, and the rubber.
    {"a partscore of 40 and 2H make game", 2, HE, 1, false, false, 8, 40, true, {60}, {}, {}},
    {"a partscore of 30 and 2H do not", 2, HE, 1, false, false, 8, 30, false, {60}, {}, {}},
    {"a partscore of 70 and 1C do not", 1, CL, 1, false, false, 7, 70, false, {20}, {}, {}},
    {"a partscore of 70 and 1NT do", 1, NT, 1, false, false, 7, 70, true, {40}, {}, {}},
    {"vulnerable partscore wins no rubber", 2, HE, 1, true, false, 8, 0, false, {60}, {}, {}},
    {"vulnerable partscore completing a game wins the rubber", 2, HE, 1, true, false, 9, 40, true,
     {60}, {30, 700}, {}},
    {"3NT vulnerable, 10 tricks, wins the rubber", 3, NT, 1, true, false, 10, 0, true, {100},
     {30, 700}, {}},
    {"4H vulnerable, both vulnerable", 4, HE, 1, true, true, 10, 0, true, {120}, {500}, {}},
    {"the other side's vulnerability alone adds nothing", 4, HE, 1, false, true, 10, 0, true,
     {120}, {}, {}},
    {"doubled into game from a partscore", 1, HE, 2, true, true, 7, 40, true, {60}, {50, 500}, {}},
    // Undoubled undertricks.
    {"1NT down 2 not vulnerable", 1, NT, 1, false, false, 5, 0, false, {}, {}, {100}},
    {"down 1 not vulnerable", 4, SP, 1, false, false, 9, 0, false, {}, {}, {50}},
    {"down 3 not vulnerable", 4, SP, 1, false, true, 7, 0, false, {}, {}, {150}},
    {"down 1 vulnerable", 4, SP, 1, true, false, 9, 0, false, {}, {}, {100}},
    {"down 4 vulnerable", 4, SP, 1, true, false, 6, 0, false, {}, {}, {400}},
    {"7NT no tricks not vulnerable", 7, NT, 1, false, false, 0, 0, false, {}, {}, {650}},
    {"7NT no tricks vulnerable", 7, NT, 1, true, false, 0, 0, false, {}, {}, {1300}},
    // Doubled undertricks: 100, 200, 200, then 300 each; vulnerable 200, then 300 each.
    {"doubled down 1", 3, CL, 2, false, false, 8, 0, false, {}, {}, {100}},
    {"doubled down 2", 3, CL, 2, false, false, 7, 0, false, {}, {}, {300}},
    {"doubled down 3", 3, CL, 2, false, false, 6, 0, false, {}, {}, {500}},
    {"doubled down 4", 3, CL, 2, false, false, 5, 0, false, {}, {}, {800}},
    {"doubled down 5", 3, CL, 2, false, false, 4, 0, false, {}, {}, {1100}},
    {"doubled down 13", 7, NT, 2, false, false, 0, 0, false, {}, {}, {3500}},
    {"doubled vulnerable down 1", 3, CL, 2, true, false, 8, 0, false, {}, {}, {200}},
    {"3NT doubled vulnerable down 2", 3, NT, 2, true, false, 7, 0, false, {}, {}, {500}},
    {"doubled vulnerable down 3", 3, CL, 2, true, false, 6, 0, false, {}, {}, {800}},
    {"3C doubled vulnerable down 4", 3, CL, 2, true, false, 5, 0, false, {}, {}, {1100}},
    {"doubled vulnerable down 13", 7, NT, 2, true, true, 0, 0, false, {}, {}, {3800}},
    // Redoubled undertricks: twice the doubled.
    {"redoubled down 1", 3, CL, 4, false, false, 8, 0, false, {}, {}, {200}},
    {"redoubled down 2", 3, CL, 4, false, false, 7, 0, false, {}, {}, {600}},
    {"redoubled down 4", 3, CL, 4, false, false, 5, 0, false, {}, {}, {1600}},
    {"redoubled vulnerable down 1", 3, CL, 4, true, false, 8, 0, false, {}, {}, {400}},
    {"redoubled vulnerable down 2", 3, CL, 4, true, false, 7, 0, false, {}, {}, {1000}},
    {"3C redoubled vulnerable down 4", 3, CL, 4, true, false, 5, 0, false, {}, {}, {2200}},
    {"redoubled vulnerable down 13", 7, NT, 4, true, false, 0, 0, false, {}, {}, {7600}},
    // A partscore never turns a failed contract into a game.
    {"down with a partscore", 2, SP, 1, false, false, 7, 90, false, {}, {}, {50}},
};
// clang-format on

TEST(Score, ContractRows)
{
    for (const ScoreCase& c : scoreCases) {
        SCOPED_TRACE(c.what);
        // ScoreContract is not told which side declared, so side keeps its default here.
        ScoreRow expected;
        expected.isGame = c.isGame;
        expected.below = c.below;
        expected.above = c.above;
        expected.aboveOther = c.aboveOther;
        EXPECT_EQ(ScoreContract(c.level, c.strain, c.multiplier, c.vulnerable, c.otherVulnerable,
                                c.tricks, c.partscore),
                  expected);
    }
}

TEST(ScoreDeathTest, RefusesImpossibleContracts)
{
    EXPECT_DEATH(ScoreContract(0, SP, 1, false, false, 7, 0),
                 "Assertion failed: level >= 1 && level <= 7, file Rules");
    // The bars are escaped because a regular expression would read them as "or", and the pattern
    // could then match almost anything.
    EXPECT_DEATH(ScoreContract(1, SP, 3, false, false, 7, 0),
                 "Assertion failed: multiplier == 1 \\|\\| multiplier == 2 \\|\\| multiplier == 4");
    EXPECT_DEATH(ScoreContract(1, SP, 1, false, false, 14, 0),
                 "Assertion failed: tricks >= 0 && tricks <= 13");
}

// ---- Games and rubbers over the recorded rows ----

ScoreRow Row(unsigned side, bool isGame, std::vector<unsigned> below,
             std::vector<unsigned> aboveOther = {})
{
    ScoreRow row;
    // 0 is We and 1 is They, the same numbers the functions below take as their side argument.
    row.side = static_cast<std::uint8_t>(side);
    row.isGame = isGame;
    row.below = std::move(below);
    row.aboveOther = std::move(aboveOther);
    return row;
}

TEST(Score, GamesPartscoresAndRubbers)
{
    // Each step holds the state expected after its row has been added to all earlier ones, so the
    // steps can't be reordered or removed singly.
    struct Step {
        const char* what;
        ScoreRow row;
        // Points below the line since the last game of either side; a game clears both sides'
        // partscores.
        unsigned partscoreWe, partscoreThey;
        // Vulnerable means having a game in the current rubber. The second game of a side ends the
        // rubber and clears both flags at once, while rubberOver holds only until the next row,
        // even a passed-out one.
        bool vulnerableWe, vulnerableThey, rubberOver;
    };
    // clang-format off
    const Step steps[] = {
        {"We make 60", Row(0, false, {60}), 60, 0, false, false, false},
        {"They go down", Row(1, false, {}, {50}), 60, 0, false, false, false},
        {"They make game", Row(1, true, {120}), 0, 0, false, true, false},
        {"We make 40", Row(0, false, {40}), 40, 0, false, true, false},
        {"We make game", Row(0, true, {70}), 0, 0, true, true, false},
        {"They make 30", Row(1, false, {30}), 0, 30, true, true, false},
        {"They make their second game", Row(1, true, {90}), 0, 0, false, false, true},
        {"passed out", Row(0, false, {}), 0, 0, false, false, false},
        {"We make game", Row(0, true, {100}), 0, 0, true, false, false},
        {"We make a second game", Row(0, true, {120}), 0, 0, false, false, true},
    };
    // clang-format on
    std::vector<ScoreRow> rows;
    EXPECT_FALSE(RubberIsOver(rows));
    EXPECT_FALSE(SideIsVulnerable(rows, 0));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The rows are never cleared between steps, so the later ones also check that a finished
        // rubber no longer counts in the next.
        rows.push_back(step.row);
        EXPECT_EQ(PartscoreSoFar(rows, 0), step.partscoreWe);
        EXPECT_EQ(PartscoreSoFar(rows, 1), step.partscoreThey);
        EXPECT_EQ(SideIsVulnerable(rows, 0), step.vulnerableWe);
        EXPECT_EQ(SideIsVulnerable(rows, 1), step.vulnerableThey);
        EXPECT_EQ(RubberIsOver(rows), step.rubberOver);
    }
}

// A partscore of 60 is wiped out by the other side's game: 2S then makes only a partscore.
TEST(Score, OtherSidesGameWipesOutAPartscore)
{
    std::vector<ScoreRow> rows{Row(0, false, {60})};
    // 2S is worth 60, and 60 + 60 passes 100.
    EXPECT_TRUE(ScoreContract(2, SP, 1, false, false, 8, PartscoreSoFar(rows, 0)).isGame);
    rows.push_back(Row(1, true, {100}));
    EXPECT_FALSE(ScoreContract(2, SP, 1, false, true, 8, PartscoreSoFar(rows, 0)).isGame);
}

} // namespace
