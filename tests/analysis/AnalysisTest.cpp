#include "analysis/Analyser.h"
#include "analysis/Analysis.h"
#include "analysis/AnalysisTags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <future>
#include <mutex>
#include <memory>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

void PrintTo(const TrickTable& table, std::ostream* os)
{
    for (int seat = 0; seat < 4; ++seat) {
        *os << "\n  "
            << "NESW"[seat] << ':';
        for (int strain = 0; strain < NUM_STRAINS; ++strain)
            *os << ' ' << table.tricks[static_cast<unsigned>(seat)][static_cast<unsigned>(strain)];
    }
}

void PrintTo(const ParContract& c, std::ostream* os)
{
    *os << c.level << "CDHSN"[c.strain] << (c.doubled ? "X" : "") << " seats " << c.seats;
}

void PrintTo(const ParResult& par, std::ostream* os)
{
    *os << par.score << ':';
    for (const ParContract& c : par.contracts) {
        *os << ' ';
        PrintTo(c, os);
    }
}

namespace {

constexpr int CL = 0, DI = 1, HE = 2, SP = 3, NT = 4;
constexpr int N = 0, E = 1, S = 2, W = 3;
constexpr unsigned NS = 0x5u, EW = 0xAu;

// A hand as "spades.hearts.diamonds.clubs" with ranks AKQJT98765432.
std::array<CardId, cardsPerHand> Hand(const std::string& text)
{
    const std::string ranks = "23456789TJQKA";
    std::array<CardId, cardsPerHand> hand{};
    unsigned count = 0;
    int suit = SP;
    for (char c : text) {
        if (c == '.') {
            --suit;
            continue;
        }
        const auto value = ranks.find(c);
        EXPECT_NE(value, std::string::npos) << text;
        EXPECT_LT(count, cardsPerHand) << text;
        if (value == std::string::npos || count >= cardsPerHand)
            break;
        hand[count++] = MakeCardId(static_cast<int>(value), suit);
    }
    EXPECT_EQ(count, cardsPerHand) << text;
    return hand;
}

DealRecord Deal(const std::string& north, const std::string& east, const std::string& south,
                const std::string& west, int dealer = N, std::array<bool, 2> vulnerable = {})
{
    DealRecord deal;
    deal.board = 7;
    deal.dealer = dealer;
    deal.vulnerable = vulnerable;
    deal.hands = {Hand(north), Hand(east), Hand(south), Hand(west)};
    return deal;
}

CardId Card(const char* text) // "SA", "H7", "DT"
{
    const std::string suits = "CDHS", ranks = "23456789TJQKA";
    return MakeCardId(static_cast<int>(ranks.find(text[1])), static_cast<int>(suits.find(text[0])));
}

// Each seat holds one whole suit.
DealRecord OneSuitEach(int dealer = N, std::array<bool, 2> vulnerable = {})
{
    return Deal("AKQJT98765432...", ".AKQJT98765432..", "..AKQJT98765432.", "...AKQJT98765432",
                dealer, vulnerable);
}

// Each card of North-South beats each card of East-West in its suit, and
// North, with the top cards, holds as many of each suit as either opponent.
DealRecord TopCards(int dealer = N, std::array<bool, 2> vulnerable = {})
{
    return Deal("AKQJ.AKQ.AKQ.AKQ", "9876.765.765.765", "T.JT98.JT98.JT98", "5432.432.432.432",
                dealer, vulnerable);
}

// North and East each hold seven top cards in one major and six low ones in
// the other; South and West hold a whole minor each, which never takes a trick.
DealRecord Runners()
{
    return Deal("AKQJT98.765432..", "765432.AKQJT98..", "..AKQJT98765432.", "...AKQJT98765432");
}

// North-South own spades and hearts, East-West diamonds and clubs, each side
// split seven-six and six-seven.
DealRecord TwoSuitsASide()
{
    return Deal("AKQJT98.AKQJT9..", "..AKQJT98.AKQJT9", "765432.8765432..", "..765432.8765432");
}

// A table given by side: the same count for both partners, by strain C D H S NT.
TrickTable BySide(std::array<int, NUM_STRAINS> northSouth, std::array<int, NUM_STRAINS> eastWest)
{
    TrickTable table;
    for (int seat = 0; seat < 4; ++seat)
        for (int strain = 0; strain < NUM_STRAINS; ++strain)
            table.tricks[static_cast<unsigned>(seat)][static_cast<unsigned>(strain)] =
                (seat % 2 == 0 ? northSouth : eastWest)[static_cast<unsigned>(strain)];
    return table;
}

DealRecord RandomDeal(std::mt19937& random)
{
    std::vector<CardId> pack(cardsPerDeck);
    std::iota(pack.begin(), pack.end(), CardId{0});
    std::shuffle(pack.begin(), pack.end(), random);
    DealRecord deal;
    for (unsigned k = 0; k < cardsPerDeck; ++k)
        deal.hands[k / cardsPerHand][k % cardsPerHand] = pack[k];
    return deal;
}

// ---- The table and the par of deals whose tricks can be counted by hand ----

TEST(Analysis, OneSuitEach)
{
    // Whoever holds the trump suit ruffs every lead of another suit and keeps
    // the lead; at no-trump the opening leader runs a thirteen-card suit.
    const TrickTable expected = BySide({0, 13, 0, 13, 0}, {13, 0, 13, 0, 0});
    // Spades outrank hearts: North-South's grand slam stands, and East-West
    // have nothing to sacrifice in (7NT loses all thirteen tricks).
    struct Case {
        int dealer;
        std::array<bool, 2> vulnerable;
        int score;
    };
    const Case cases[] = {{N, {false, false}, 1510},
                          {E, {true, false}, 2210},
                          {S, {false, true}, 1510},
                          {W, {true, true}, 2210}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dealer " << c.dealer << " vulnerable "
                                        << c.vulnerable[0] << c.vulnerable[1]);
        const DealAnalysis analysis = AnalyseDeal(OneSuitEach(c.dealer, c.vulnerable));
        ASSERT_TRUE(analysis.Ok()) << analysis.error;
        EXPECT_EQ(analysis.table, expected);
        EXPECT_EQ(analysis.par.score, c.score);
        EXPECT_EQ(analysis.par.contracts, (std::vector<ParContract>{{7, SP, false, NS}}));
    }
}

TEST(Analysis, GrandSlamOnTop)
{
    // North-South win the opening lead (North holds every suit), and whoever
    // is on lead then wins: at a suit, North first draws trumps, four rounds
    // at most. East-West never win a trick, not even as declarer.
    const TrickTable expected = BySide({13, 13, 13, 13, 13}, {0, 0, 0, 0, 0});
    const DealAnalysis analysis = AnalyseDeal(TopCards(S, {true, false}));
    ASSERT_TRUE(analysis.Ok()) << analysis.error;
    EXPECT_EQ(analysis.table, expected);
    // 7NT: 220 for the tricks, 500 for the game, 1500 for the vulnerable grand slam.
    EXPECT_EQ(analysis.par.score, 2220);
    EXPECT_EQ(analysis.par.contracts, (std::vector<ParContract>{{7, NT, false, NS}}));
}

TEST(Analysis, SymmetricTwoSuiters)
{
    // Each side ruffs the other's suits or runs its own; at no-trump the
    // opening leader's side runs two solid suits.
    const TrickTable expected = BySide({0, 0, 13, 13, 0}, {13, 13, 0, 0, 0});
    const DealAnalysis analysis = AnalyseDeal(TwoSuitsASide());
    ASSERT_TRUE(analysis.Ok()) << analysis.error;
    EXPECT_EQ(analysis.table, expected);
    // Both majors outrank East-West's minors, and both score the same grand slam.
    EXPECT_EQ(analysis.par.score, 1510);
    EXPECT_EQ(analysis.par.contracts.size(), 2u);
    for (const ParContract& contract : analysis.par.contracts) {
        EXPECT_EQ(contract.level, 7);
        EXPECT_TRUE(contract.strain == SP || contract.strain == HE) << contract.strain;
        EXPECT_FALSE(contract.doubled);
        EXPECT_EQ(contract.seats, NS);
    }
}

TEST(Analysis, PartnersDifferWithTheOpeningLead)
{
    // No-trump in Runners: with North declarer East runs seven hearts and North
    // keeps six spades; with West declarer North runs seven spades, East
    // throws a heart and takes the other six. South or East as declarer: the
    // leader on their left runs a whole minor.
    const DealAnalysis analysis = AnalyseDeal(Runners());
    ASSERT_TRUE(analysis.Ok()) << analysis.error;
    EXPECT_EQ(analysis.table.tricks[N][NT], 6);
    EXPECT_EQ(analysis.table.tricks[E][NT], 0);
    EXPECT_EQ(analysis.table.tricks[S][NT], 0);
    EXPECT_EQ(analysis.table.tricks[W][NT], 6);
}

TEST(Analysis, TurningTheTableTurnsTheResult)
{
    // A deal given to the next seats round the table, and a deal with spades
    // and hearts exchanged: the table moves with the cards. Catches any mix-up
    // of seats or strains between this program and the solver.
    std::mt19937 random(20240611);
    const DealRecord deal = RandomDeal(random);
    const DealAnalysis base = AnalyseDeal(deal);
    ASSERT_TRUE(base.Ok()) << base.error;

    DealRecord turned = deal;
    for (int seat = 0; seat < 4; ++seat)
        turned.hands[static_cast<unsigned>((seat + 1) % 4)] =
            deal.hands[static_cast<unsigned>(seat)];
    DealRecord swapped = deal;
    for (auto& hand : swapped.hands)
        for (CardId& card : hand)
            if (CardSuit(card) == SP || CardSuit(card) == HE)
                card = MakeCardId(CardValue(card), SP + HE - CardSuit(card));

    const DealAnalysis afterTurn = AnalyseDeal(turned);
    const DealAnalysis afterSwap = AnalyseDeal(swapped);
    ASSERT_TRUE(afterTurn.Ok()) << afterTurn.error;
    ASSERT_TRUE(afterSwap.Ok()) << afterSwap.error;
    for (unsigned seat = 0; seat < 4; ++seat)
        for (unsigned strain = 0; strain < NUM_STRAINS; ++strain) {
            EXPECT_EQ(afterTurn.table.tricks[(seat + 1) % 4][strain],
                      base.table.tricks[seat][strain]);
            const unsigned other = strain == SP ? HE : strain == HE ? SP : strain;
            EXPECT_EQ(afterSwap.table.tricks[seat][other], base.table.tricks[seat][strain]);
        }
}

TEST(Analysis, StepByStepAgreesWithTheSolversWholeTable)
{
    // The solver's own table call numbers declarers itself; ours derives the
    // declarer from the opening leader.
    std::mt19937 random(77);
    for (int k = 0; k < 2; ++k) {
        DealRecord deal = RandomDeal(random);
        deal.dealer = k + 1;
        deal.vulnerable = {k == 0, true};
        const DealAnalysis steps = AnalyseDeal(deal);
        const DealAnalysis atOnce = AnalyseDealAtOnce(deal);
        ASSERT_TRUE(steps.Ok()) << steps.error;
        ASSERT_TRUE(atOnce.Ok()) << atOnce.error;
        EXPECT_EQ(steps.table, atOnce.table);
        EXPECT_EQ(steps.par, atOnce.par);
    }
}

TEST(Analysis, ParWithSacrifices)
{
    // North-South make ten tricks in spades, East-West nine in hearts, nothing
    // else makes. 5H doubled down two costs 300 not vulnerable, 500 vulnerable;
    // 4S is worth 420 or 620. East-West sacrifice when that costs less; North-
    // South would rather defend it than go down in 5S.
    const TrickTable table = BySide({6, 6, 4, 10, 6}, {6, 6, 9, 3, 6});
    struct Case {
        const char* what;
        std::array<bool, 2> vulnerable;
        int score;
        ParContract contract;
    };
    const Case cases[] = {
        {"nobody vulnerable", {false, false}, 300, {5, HE, true, EW}},
        {"North-South vulnerable", {true, false}, 300, {5, HE, true, EW}},
        {"both vulnerable", {true, true}, 500, {5, HE, true, EW}},
        {"East-West vulnerable: the sacrifice costs more than the game",
         {false, true},
         420,
         {4, SP, false, NS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int dealer = 0; dealer < 4; ++dealer) {
            const DealAnalysis analysis = WithPar(table, dealer, c.vulnerable);
            ASSERT_TRUE(analysis.Ok()) << analysis.error;
            EXPECT_EQ(analysis.table, table);
            EXPECT_EQ(analysis.par.score, c.score);
            EXPECT_EQ(analysis.par.contracts, std::vector<ParContract>{c.contract});
        }
    }
}

TEST(Analysis, PassedOutWhenNothingMakes)
{
    const DealAnalysis analysis = WithPar(BySide({6, 6, 6, 6, 6}, {6, 6, 6, 6, 6}), E, {});
    ASSERT_TRUE(analysis.Ok()) << analysis.error;
    EXPECT_EQ(analysis.par.score, 0);
    EXPECT_TRUE(analysis.par.contracts.empty());
}

TEST(Analysis, FaultsGiveOneLine)
{
    DealRecord twice = OneSuitEach();
    twice.hands[W][0] = twice.hands[N][0]; // the ace of spades dealt twice, the ace of clubs not
    DealRecord outOfRange = OneSuitEach();
    outOfRange.hands[E][3] = 60;
    const std::pair<const char*, DealAnalysis> faults[] = {
        {"a card dealt twice", AnalyseDeal(twice)},
        {"a card dealt twice", AnalyseDealAtOnce(twice)},
        {"no such card", AnalyseDeal(outOfRange)},
        {"14 tricks", WithPar(BySide({6, 6, 6, 14, 6}, {6, 6, 6, 6, 6}), N, {})},
    };
    for (const auto& [what, analysis] : faults) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(analysis.Ok());
        EXPECT_NE(analysis.error.find(what), std::string::npos) << analysis.error;
        EXPECT_EQ(analysis.error.find('\n'), std::string::npos) << analysis.error;
        EXPECT_EQ(analysis.table, TrickTable{});
        EXPECT_TRUE(analysis.par.contracts.empty());
    }
    EXPECT_EQ(AnalyseDeal(twice).error.rfind("board 7: ", 0), 0u) << AnalyseDeal(twice).error;
}

// ---- Claims ----

DealRecord Played(DealRecord deal, std::vector<CallCode> calls, std::vector<const char*> cards)
{
    deal.calls = std::move(calls);
    for (const char* card : cards)
        deal.played.push_back(Card(card));
    return deal;
}

TEST(Claim, HoldsFailsOrFallsShort)
{
    const CallCode pass = passCall;
    const std::vector<CallCode> sevenSpadesByNorth{{7, SP}, pass, pass, pass};
    const std::vector<CallCode> oneNoTrumpByNorth{{1, NT}, pass, pass, pass};
    const std::vector<CallCode> threeNoTrumpByNorth{{3, NT}, pass, pass, pass};
    struct Case {
        const char* what;
        DealRecord deal;
        int side;
        unsigned remaining;
        unsigned sure;
    };
    // In Runners at no-trump East runs seven hearts and North, void of hearts
    // by then, throws a spade on the last: six spades remain for North.
    const std::vector<const char*> sevenHearts{
        "HA", "D2", "C2", "H2", "HK", "D3", "C3", "H3", "HQ", "D4", "C4", "H4", "HJ", "D5",
        "C5", "H5", "HT", "D6", "C6", "H6", "H9", "D7", "C7", "H7", "H8", "D8", "C8", "S8"};
    const Case cases[] = {
        {"7S before the lead", Played(OneSuitEach(), sevenSpadesByNorth, {}), 0, 13, 13},
        {"7S after the lead: South to follow", Played(OneSuitEach(), sevenSpadesByNorth, {"HA"}), 0,
         13, 13},
        {"7S, North to ruff the first trick",
         Played(OneSuitEach(), sevenSpadesByNorth, {"HA", "D2", "C2"}), 0, 13, 13},
        {"7S after the ruff", Played(OneSuitEach(), sevenSpadesByNorth, {"HA", "D2", "C2", "S2"}),
         0, 12, 12},
        {"1NT: East runs the hearts", Played(OneSuitEach(), oneNoTrumpByNorth, {}), 0, 13, 0},
        {"1NT: the defenders' claim holds", Played(OneSuitEach(), oneNoTrumpByNorth, {}), 1, 13,
         13},
        {"1NT after the first trick, East on lead",
         Played(OneSuitEach(), oneNoTrumpByNorth, {"HA", "D2", "C2", "S2"}), 1, 12, 12},
        {"3NT: North takes six of thirteen", Played(Runners(), threeNoTrumpByNorth, {}), 0, 13, 6},
        {"3NT: East-West take seven", Played(Runners(), threeNoTrumpByNorth, {}), 1, 13, 7},
        {"3NT, three cards into the first trick",
         Played(Runners(), threeNoTrumpByNorth, {"HA", "D2", "C2"}), 0, 13, 6},
        {"3NT after the hearts: North's six spades are good",
         Played(Runners(), threeNoTrumpByNorth, sevenHearts), 0, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClaimCheck check = CheckClaim(c.deal, c.side);
        ASSERT_TRUE(check.Ok()) << check.error;
        EXPECT_EQ(check.side, c.side);
        EXPECT_EQ(check.remaining, c.remaining);
        EXPECT_EQ(check.sure, c.sure);
        EXPECT_EQ(check.Holds(), c.sure == c.remaining);
    }
}

TEST(Claim, NothingLeftToClaim)
{
    // East leads the ace of hearts and North ruffs, then North leads spades to the end.
    DealRecord deal =
        Played(OneSuitEach(), {{7, SP}, passCall, passCall, passCall}, {"HA", "DA", "CA", "S2"});
    for (int value = 11; value >= 0; --value)
        for (int suit : {SP, HE, DI, CL})
            deal.played.push_back(MakeCardId(suit == SP ? value + 1 : value, suit));
    ASSERT_EQ(deal.played.size(), cardsPerDeck);
    const ClaimCheck check = CheckClaim(deal, 0);
    ASSERT_TRUE(check.Ok()) << check.error;
    EXPECT_EQ(check.remaining, 0u);
    EXPECT_TRUE(check.Holds());
}

TEST(Claim, RefusedWithOneLine)
{
    const std::vector<CallCode> done{{4, SP}, passCall, passCall, passCall};
    struct Case {
        const char* what;
        DealRecord deal;
        int side;
        const char* expected;
    };
    DealRecord twice = Played(OneSuitEach(), done, {});
    twice.hands[W][0] = twice.hands[N][0];
    const Case cases[] = {
        {"auction running", Played(OneSuitEach(), {{4, SP}, passCall}, {}), 0, "not in play"},
        {"passed out", Played(OneSuitEach(), {passCall, passCall, passCall, passCall}, {}), 0,
         "not in play"},
        {"no such side", Played(OneSuitEach(), done, {}), 2, "no such side"},
        {"out of turn: North leads against his own contract", Played(OneSuitEach(), done, {"S2"}),
         0, "out of turn"},
        {"a card played twice", Played(OneSuitEach(), done, {"HA", "D2", "C2", "S2", "HA"}), 0,
         "out of turn or twice"},
        {"a card dealt twice", twice, 0, "dealt twice"},
        {"a revoke: North throws a spade on a heart lead while holding hearts",
         Played(Runners(), {{3, NT}, passCall, passCall, passCall}, {"HA", "D2", "C2", "S8"}), 0,
         "does not follow suit"},
        {"a blank cell in the auction",
         Played(OneSuitEach(), {{4, SP}, blankCell, passCall, passCall, passCall}, {}), 0,
         "not a call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClaimCheck check = CheckClaim(c.deal, c.side);
        EXPECT_FALSE(check.Ok());
        EXPECT_FALSE(check.Holds());
        EXPECT_NE(check.error.find(c.expected), std::string::npos) << check.error;
        EXPECT_EQ(check.error.rfind("board 7: ", 0), 0u) << check.error;
        EXPECT_EQ(check.error.find('\n'), std::string::npos) << check.error;
    }
}

// ---- The PBN tags ----

// The solver's memory handed back between deals: it solves again, and
// alike (its own FreeMemory alone leaves the next call crashing).
TEST(Analysis, SolvesAgainAfterItsMemoryIsHandedBack)
{
    const DealAnalysis before = AnalyseDeal(TwoSuitsASide());
    const DealRecord claimed = Played(Runners(), {{3, NT}, passCall, passCall, passCall}, {});
    const ClaimCheck claimBefore = CheckClaim(claimed, 0);
    ReleaseSolverMemory();
    EXPECT_EQ(AnalyseDeal(TwoSuitsASide()).table, before.table);
    ReleaseSolverMemory();
    const ClaimCheck claimAfter = CheckClaim(claimed, 0);
    EXPECT_EQ(claimAfter.sure, claimBefore.sure);
    EXPECT_EQ(claimAfter.remaining, claimBefore.remaining);
    ReleaseSolverMemory();
    EXPECT_EQ(AnalyseDealAtOnce(TwoSuitsASide()).table, before.table);
}

TEST(AnalysisTags, RowsInAFixedOrderPaddedToTheHeader)
{
    const std::vector<std::string> expected{
        "N  S 13", "N  H  0", "N  D 13", "N  C  0", "N NT  0", //
        "E  S  0", "E  H 13", "E  D  0", "E  C 13", "E NT  0", //
        "S  S 13", "S  H  0", "S  D 13", "S  C  0", "S NT  0", //
        "W  S  0", "W  H 13", "W  D  0", "W  C 13", "W NT  0"};
    EXPECT_EQ(FormatOptimumResultRows(BySide({0, 13, 0, 13, 0}, {13, 0, 13, 0, 0})), expected);
    EXPECT_EQ(std::string(optimumResultTableHeader), "Declarer;Denomination\\2R;Result\\2R");
}

TEST(AnalysisTags, WrittenAndReadBack)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> tricks(0, 13);
    for (int k = 0; k < 20; ++k) {
        TrickTable table;
        for (auto& row : table.tricks)
            for (int& count : row)
                count = tricks(random);
        TrickTable read;
        std::string why;
        ASSERT_TRUE(ParseOptimumResultTable(optimumResultTableHeader,
                                            FormatOptimumResultRows(table), &read, &why))
            << why;
        EXPECT_EQ(read, table);
    }

    const ParResult pars[] = {
        {620, {{4, SP, false, NS}}},
        {-100, {{5, DI, true, NS}}},
        {300, {{5, HE, true, EW}}},
        {-400, {{3, NT, false, 0x2u}, {3, NT, false, 0x8u}, {5, CL, false, EW}}},
        {0, {}},
        {-2220, {{7, NT, false, 0x8u}}},
    };
    for (const ParResult& par : pars) {
        SCOPED_TRACE(FormatParContract(par) + " / " + FormatOptimumScore(par));
        ParResult read;
        std::string why;
        ASSERT_TRUE(ParseParContract(FormatParContract(par), &read.contracts, &why)) << why;
        ASSERT_TRUE(ParseOptimumScore(FormatOptimumScore(par), &read.score, &why)) << why;
        EXPECT_EQ(read, par);
    }
}

TEST(AnalysisTags, ValuesAsWritten)
{
    EXPECT_EQ(FormatParContract({620, {{4, SP, false, NS}}}), "NS 4S");
    EXPECT_EQ(FormatParContract({300, {{5, DI, true, EW}}}), "EW 5DX");
    EXPECT_EQ(FormatParContract({-430, {{3, NT, false, 0x2u}, {4, HE, false, EW}}}), "E 3NT,EW 4H");
    EXPECT_EQ(FormatParContract({0, {}}), "Pass");
    EXPECT_EQ(FormatOptimumScore({620, {}}), "NS 620");
    EXPECT_EQ(FormatOptimumScore({-100, {}}), "EW 100");
    EXPECT_EQ(FormatOptimumScore({0, {}}), "NS 0");
}

TEST(AnalysisTags, OtherWritersSpellingsRead)
{
    std::vector<std::string> rows =
        FormatOptimumResultRows(BySide({1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}));
    std::reverse(rows.begin(), rows.end());
    for (std::string& row : rows) {
        row.erase(std::unique(row.begin(), row.end(),
                              [](char a, char b) { return a == ' ' && b == ' '; }),
                  row.end());
        row = "\t" + row + " \r";
    }
    TrickTable table;
    std::string why;
    ASSERT_TRUE(ParseOptimumResultTable(optimumResultTableHeader, rows, &table, &why)) << why;
    EXPECT_EQ(table, BySide({1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}));

    int score = 0;
    ASSERT_TRUE(ParseOptimumScore("NS -100", &score, &why)) << why;
    EXPECT_EQ(score, -100);
    ASSERT_TRUE(ParseOptimumScore("EW -50", &score, &why)) << why;
    EXPECT_EQ(score, 50);
    std::vector<ParContract> contracts;
    ASSERT_TRUE(ParseParContract(" NS 4S , W 3NT ", &contracts, &why)) << why;
    EXPECT_EQ(contracts, (std::vector<ParContract>{{4, SP, false, NS}, {3, NT, false, 0x8u}}));
}

TEST(AnalysisTags, MalformedTablesRejected)
{
    const std::vector<std::string> good =
        FormatOptimumResultRows(BySide({1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}));
    const auto with = [&good](std::size_t row, const std::string& text) {
        std::vector<std::string> rows = good;
        rows[row] = text;
        return rows;
    };
    struct Case {
        const char* what;
        std::string header;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"other header", "Declarer;Denomination;Result", good},
        {"empty header", "", good},
        {"19 rows", optimumResultTableHeader, {good.begin(), good.end() - 1}},
        {"21 rows", optimumResultTableHeader,
         [&good] {
             auto r = good;
             r.push_back(good[0]);
             return r;
         }()},
        {"no rows", optimumResultTableHeader, {}},
        {"a pair twice", optimumResultTableHeader, with(1, good[0])},
        {"declarer X", optimumResultTableHeader, with(3, "X  C  4")},
        {"declarer NS", optimumResultTableHeader, with(3, "NS  C  4")},
        {"denomination N", optimumResultTableHeader, with(4, "N N 5")},
        {"denomination lower case", optimumResultTableHeader, with(0, "N s 1")},
        {"14 tricks", optimumResultTableHeader, with(5, "E  S 14")},
        {"negative tricks", optimumResultTableHeader, with(5, "E  S -1")},
        {"letter for a digit", optimumResultTableHeader, with(5, "E  S 1O")},
        {"three digits", optimumResultTableHeader, with(5, "E  S 013")},
        {"four columns", optimumResultTableHeader, with(5, "E  S 9 9")},
        {"two columns", optimumResultTableHeader, with(5, "E S")},
        {"empty row", optimumResultTableHeader, with(5, "")},
        {"newline inside", optimumResultTableHeader, with(5, "E S\n9")},
        {"NUL inside", optimumResultTableHeader, with(5, std::string("E S 9\0", 6))},
        {"very long row", optimumResultTableHeader, with(5, "E  S  9" + std::string(100000, ' '))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrickTable table = BySide({1, 1, 1, 1, 1}, {1, 1, 1, 1, 1});
        const TrickTable before = table;
        std::string why;
        EXPECT_FALSE(ParseOptimumResultTable(c.header, c.rows, &table, &why));
        EXPECT_EQ(table, before);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_LT(why.size(), 200u) << why;
    }
}

TEST(AnalysisTags, MalformedParAndScoreRejected)
{
    const char* badContracts[] = {
        "",          "NS",      "4S",         "NS 8S",       "NS 0S", "NE 4S",
        "NS 4Z",     "NS 4SXX", "NS 4S,",     ",NS 4S",      "ns 4s", "NS 4 S",
        "NS 4NTX X", "NS 10S",  "Pass NS 4S", "NS 4S;EW 5H", "NS 4Sx"};
    for (const char* value : badContracts) {
        SCOPED_TRACE(value);
        std::vector<ParContract> contracts{{1, CL, false, NS}};
        std::string why;
        EXPECT_FALSE(ParseParContract(value, &contracts, &why));
        EXPECT_EQ(contracts.size(), 1u);
        EXPECT_FALSE(why.empty());
    }
    const char* badScores[] = {"",       "620",    "NS",    "NS 62O", "NS 99999", "NS 7601",
                               "XX 100", "NS 1 2", "NS +5", "NS -",   "ns 620",   "NS 6\n20"};
    for (const char* value : badScores) {
        SCOPED_TRACE(value);
        int score = 12345;
        std::string why;
        EXPECT_FALSE(ParseOptimumScore(value, &score, &why));
        EXPECT_EQ(score, 12345);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
    std::vector<ParContract> contracts;
    int score = 0;
    std::string why;
    EXPECT_FALSE(ParseParContract(std::string(1000000, 'N'), &contracts, &why));
    EXPECT_FALSE(ParseOptimumScore("NS " + std::string(1000000, '1'), &score, &why));
}

// ---- The worker ----

// Counts the wake calls and lets a test wait for them.
struct WakeCounter {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;

    std::function<void()> Callback()
    {
        return [this] {
            std::lock_guard<std::mutex> hold(mutex);
            ++count;
            changed.notify_all();
        };
    }
    // False when `n` wakes have not come within a minute.
    bool WaitFor(int n)
    {
        std::unique_lock<std::mutex> hold(mutex);
        return changed.wait_for(hold, std::chrono::minutes(1), [this, n] { return count >= n; });
    }
    int Count()
    {
        std::lock_guard<std::mutex> hold(mutex);
        return count;
    }
};

TEST(Analyser, ResultsArriveWithTheirKeys)
{
    WakeCounter wakes;
    Analyser analyser(wakes.Callback());
    const DealRecord claimed = Played(Runners(), {{3, NT}, passCall, passCall, passCall}, {});
    DealRecord broken = OneSuitEach();
    broken.hands[W][0] = broken.hands[N][0];
    analyser.Analyse(1, OneSuitEach());
    analyser.Analyse(2, TwoSuitsASide());
    analyser.Analyse(3, broken);
    analyser.CheckClaim(4, claimed, 0);
    ASSERT_TRUE(wakes.WaitFor(4));

    std::vector<AnalyserResult> results = analyser.Collect();
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(analyser.Collect().empty());
    std::sort(results.begin(), results.end(),
              [](const AnalyserResult& a, const AnalyserResult& b) { return a.key < b.key; });
    EXPECT_EQ(results[0].kind, AnalyserResult::TABLE);
    EXPECT_EQ(results[0].deal.hands, OneSuitEach().hands);
    EXPECT_EQ(results[0].analysis.table, AnalyseDeal(OneSuitEach()).table);
    EXPECT_EQ(results[1].analysis.table, AnalyseDeal(TwoSuitsASide()).table);
    EXPECT_FALSE(results[2].analysis.Ok());
    EXPECT_NE(results[2].analysis.error.find("board 7: "), std::string::npos);
    EXPECT_EQ(results[2].analysis.error.find('\n'), std::string::npos);
    EXPECT_EQ(results[3].kind, AnalyserResult::CLAIM);
    EXPECT_EQ(results[3].deal.hands, claimed.hands);
    EXPECT_EQ(results[3].deal.calls, claimed.calls);
    EXPECT_EQ(results[3].claim.remaining, 13u);
    EXPECT_EQ(results[3].claim.sure, 6u);
}

// A stand-in for the solver's table whose steps each wait for the test to
// let them go; claims are checked by the real solver.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int allowed = 0;  // steps the test has let go
    int started = 0;  // steps begun
    int returned = 0; // tables ended, stopped or not

    void Allow(int steps)
    {
        std::lock_guard<std::mutex> hold(mutex);
        allowed = steps;
        changed.notify_all();
    }
    // One step of the stand-in: waits until the test lets it go.
    void Step()
    {
        std::unique_lock<std::mutex> hold(mutex);
        const int step = ++started;
        changed.notify_all();
        changed.wait(hold, [&] { return allowed >= step; });
    }
    void Return()
    {
        std::lock_guard<std::mutex> hold(mutex);
        ++returned;
        changed.notify_all();
    }
    bool Wait(const int& count, int n)
    {
        std::unique_lock<std::mutex> hold(mutex);
        return changed.wait_for(hold, std::chrono::minutes(1), [&] { return count >= n; });
    }
};

// Lets every step go when a test ends, failed or not, so that the worker
// stops; declared after the analyser, it goes first.
struct OpenOnExit {
    std::shared_ptr<Gate> gate;
    ~OpenOnExit() { gate->Allow(1 << 20); }
};

// A table of `steps` gated steps; a claim is one gated step when `gateClaims`,
// otherwise the real check.
AnalyserSolver GatedSolver(std::shared_ptr<Gate> gate, int steps, bool gateClaims = false)
{
    AnalyserSolver solver;
    solver.analyse = [gate, steps](const DealRecord& deal, const std::function<bool()>& between) {
        DealAnalysis analysis;
        analysis.table.tricks[0][0] = static_cast<int>(deal.board);
        for (int k = 0; k < steps; ++k) {
            if (!between()) {
                analysis.error = analysisStopped;
                break;
            }
            gate->Step();
        }
        gate->Return();
        return analysis;
    };
    if (gateClaims)
        solver.checkClaim = [gate](const DealRecord&, int side) {
            gate->Step();
            gate->Return();
            ClaimCheck check;
            check.side = side;
            return check;
        };
    return solver;
}

DealRecord Board(unsigned board)
{
    DealRecord deal = OneSuitEach();
    deal.board = board;
    return deal;
}

TEST(Analyser, ClaimsWaitOnlyForTheStepUnderWay)
{
    auto gate = std::make_shared<Gate>();
    WakeCounter wakes;
    Analyser analyser(wakes.Callback(), GatedSolver(gate, 3));
    OpenOnExit open{gate};
    analyser.Analyse(1, Board(1));
    analyser.Analyse(2, Board(2));
    ASSERT_TRUE(gate->Wait(gate->started, 1));
    analyser.CheckClaim(3, Played(Runners(), {{3, NT}, passCall, passCall, passCall}, {}), 0);

    gate->Allow(1); // the claim goes in before the table's second step
    ASSERT_TRUE(gate->Wait(gate->started, 2));
    std::vector<AnalyserResult> results = analyser.Collect();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].kind, AnalyserResult::CLAIM);
    EXPECT_EQ(results[0].key, 3u);
    EXPECT_EQ(results[0].claim.sure, 6u);
    EXPECT_FALSE(analyser.IsIdle());

    gate->Allow(6);
    ASSERT_TRUE(wakes.WaitFor(3));
    results = analyser.Collect();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].key, 1u);
    EXPECT_EQ(results[0].analysis.table.tricks[0][0], 1);
    EXPECT_EQ(results[1].key, 2u);
    EXPECT_EQ(results[1].analysis.table.tricks[0][0], 2);
}

TEST(Analyser, StopWithinLeavesAStepThatOutlastsIt)
{
    for (const AnalyserResult::Kind kind : {AnalyserResult::TABLE, AnalyserResult::CLAIM}) {
        SCOPED_TRACE(kind == AnalyserResult::TABLE ? "a table step" : "a claim");
        auto gate = std::make_shared<Gate>();
        WakeCounter wakes;
        auto analyser = std::make_unique<Analyser>(wakes.Callback(), GatedSolver(gate, 3, true));
        OpenOnExit open{gate};
        if (kind == AnalyserResult::TABLE)
            analyser->Analyse(1, Board(1));
        else
            analyser->CheckClaim(1, Board(1), 0);
        analyser->Analyse(2, Board(2));
        ASSERT_TRUE(gate->Wait(gate->started, 1));

        // Should the stop wait for the step after all, the step ends in 5 s.
        std::promise<void> stopped;
        bool waited = false;
        std::thread watchdog([gate, &waited, done = stopped.get_future()] {
            waited = done.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
            if (waited)
                gate->Allow(1 << 20);
        });
        EXPECT_FALSE(analyser->StopWithin(std::chrono::milliseconds(20)));
        stopped.set_value();
        watchdog.join();
        EXPECT_FALSE(waited);
        analyser.reset(); // returns at once: the worker was left to its step

        gate->Allow(3); // the step ends; the worker sees the stop and gives nothing
        ASSERT_TRUE(gate->Wait(gate->returned, 1));
        // Time for a result wrongly handed over after the stand-in returned to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(gate->started, 1); // neither the table's next step nor the next deal
        EXPECT_EQ(wakes.Count(), 0);
    }
}

TEST(Analyser, StopWithinWaitsForAStepThatEndsInTime)
{
    auto gate = std::make_shared<Gate>();
    WakeCounter wakes;
    Analyser analyser(wakes.Callback(), GatedSolver(gate, 3));
    OpenOnExit open{gate};
    analyser.Analyse(1, Board(1));
    ASSERT_TRUE(gate->Wait(gate->started, 1));
    // The step ends while the stop waits.
    std::thread letGo([gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate->Allow(1);
    });
    EXPECT_TRUE(analyser.StopWithin(std::chrono::minutes(1)));
    letGo.join();
    EXPECT_EQ(gate->started, 1);
    EXPECT_EQ(gate->returned, 1);
    EXPECT_TRUE(analyser.IsIdle());
    EXPECT_TRUE(analyser.Collect().empty());
    EXPECT_EQ(wakes.Count(), 0);
}

TEST(Analyser, StopDropsTheWaitingWorkAndTheTableInProgress)
{
    WakeCounter wakes;
    Analyser analyser(wakes.Callback());
    std::mt19937 random(11);
    for (std::size_t key = 0; key < 6; ++key)
        analyser.Analyse(key, RandomDeal(random));
    ASSERT_TRUE(wakes.WaitFor(1));
    analyser.Stop(); // the second deal is being solved now
    const int wakesAtStop = wakes.Count();
    std::vector<AnalyserResult> results = analyser.Collect();
    EXPECT_LT(results.size(), 6u);
    EXPECT_GE(results.size(), 1u);
    EXPECT_TRUE(analyser.IsIdle());

    analyser.Analyse(9, OneSuitEach()); // ignored from now on
    analyser.CheckClaim(10, Played(OneSuitEach(), {{7, SP}, passCall, passCall, passCall}, {}), 0);
    EXPECT_TRUE(analyser.IsIdle());
    EXPECT_TRUE(analyser.Collect().empty());
    EXPECT_EQ(wakes.Count(), wakesAtStop);
    analyser.Stop(); // again: nothing happens
}

// Waits up to a minute for the analyser to have nothing queued or under way.
bool WaitUntilIdle(const Analyser& analyser)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!analyser.IsIdle()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The solver's memory goes back when the queue runs empty: once after work
// queued together, again after later work, never for an analyser that did
// nothing.
TEST(Analyser, HandsTheSolversMemoryBackWhenTheQueueRunsEmpty)
{
    auto gate = std::make_shared<Gate>();
    std::atomic<int> releases{0};
    AnalyserSolver solver = GatedSolver(gate, 1, true);
    solver.release = [&releases] { ++releases; };
    {
        Analyser idle({}, solver);
    }
    EXPECT_EQ(releases.load(), 0);

    Analyser analyser({}, solver);
    OpenOnExit open{gate};
    analyser.Analyse(1, Board(1));
    ASSERT_TRUE(gate->Wait(gate->started, 1));
    analyser.Analyse(2, Board(2));
    analyser.CheckClaim(3, Board(3), 0);
    EXPECT_EQ(releases.load(), 0);
    gate->Allow(3);
    ASSERT_TRUE(WaitUntilIdle(analyser));
    EXPECT_EQ(analyser.Collect().size(), 3u);
    EXPECT_EQ(releases.load(), 1);

    analyser.CheckClaim(4, Board(4), 0);
    gate->Allow(4);
    ASSERT_TRUE(WaitUntilIdle(analyser));
    EXPECT_EQ(analyser.Collect().size(), 1u);
    EXPECT_EQ(releases.load(), 2);
}

TEST(Analyser, DestroyedWhileBusy)
{
    std::mt19937 random(12);
    {
        Analyser analyser;
        for (std::size_t key = 0; key < 3; ++key)
            analyser.Analyse(key, RandomDeal(random));
    } // the destructor stops the worker in the middle of the first deal
    // A new worker after it still works: the solver was left usable.
    WakeCounter wakes;
    Analyser analyser(wakes.Callback());
    analyser.Analyse(1, OneSuitEach());
    ASSERT_TRUE(wakes.WaitFor(1));
    const std::vector<AnalyserResult> results = analyser.Collect();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].analysis.table, BySide({0, 13, 0, 13, 0}, {13, 0, 13, 0, 0}));
}

} // namespace
