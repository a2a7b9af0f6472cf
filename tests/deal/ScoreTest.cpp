// The score: every line of recording a deal (trick points, overtricks,
// insult, slams, undertricks, games carried and wiped, rubber bonuses,
// honours), reached through deals the table really ends, and the sheet's text,
// rules and formats.

#include "deal/Score.h"

#include "support/PlayDriver.h"
#include "support/Render.h"

#include "support/ScoreRows.h"

#include <gtest/gtest.h>

#include <ostream>

// Shown in failures; defined with the tests of the rules.
void PrintTo(const ScoreRow& row, std::ostream* os);

namespace {

constexpr int C = 0, D = 1, H = 2, S = 3, NT = 4;
constexpr int north = 0, east = 1, south = 2, west = 3;
constexpr int ten = 8, jack = 9, queen = 10, king = 11, ace = 12;

ScoreRow Game(int side, unsigned points)
{
    return Row(side, true, {}, {points}, {});
}

ScoreRow Part(int side, unsigned points)
{
    return Row(side, false, {}, {points}, {});
}

std::vector<ValueSuit> Honours(int suit, std::vector<int> values)
{
    std::vector<ValueSuit> cards;
    for (int v : values)
        cards.push_back({v, suit});
    return cards;
}

struct RecordCase {
    const char* name;
    std::vector<ScoreRow> before; // already on the sheet
    std::array<std::vector<ValueSuit>, 4> hands;
    int declarer, level, strain, multiplier;
    unsigned declarerTricks;
    unsigned tricks; // 13 when the play is finished; fewer when the deal is ended early
    ScoreRow expected;
};

const std::vector<ScoreRow> nsGame = {Game(0, 100)};
const std::vector<ScoreRow> ewGame = {Game(1, 100)};
const std::vector<ScoreRow> bothGames = {Game(0, 100), Game(1, 120)};

const RecordCase recordCases[] = {
    // Made contracts.
    {"4S by South, not vulnerable, 10 tricks", {}, {}, south, 4, S, 1, 10, 13, Game(0, 120)},
    {"3NT by East, vulnerable, 10 tricks: overtrick, then the rubber",
     ewGame,
     {},
     east,
     3,
     NT,
     1,
     10,
     13,
     Row(1, true, {30, 700}, {100}, {})},
    {"2H doubled by North, not vulnerable, 9 tricks: insult, overtrick 100",
     {},
     {},
     north,
     2,
     H,
     2,
     9,
     13,
     Row(0, true, {50, 100}, {120}, {})},
    {"2D by North, 10 tricks: minor overtricks 20 each",
     {},
     {},
     north,
     2,
     D,
     1,
     10,
     13,
     Row(0, false, {40}, {40}, {})},
    {"1NT by West, 7 tricks: 40 is no game", {}, {}, west, 1, NT, 1, 7, 13, Part(1, 40)},
    {"2NT doubled by East, vulnerable, 9 tricks: overtrick 200, rubber",
     ewGame,
     {},
     east,
     2,
     NT,
     2,
     9,
     13,
     Row(1, true, {50, 200, 700}, {140}, {})},
    {"1S redoubled by North, vulnerable, 9 tricks: insult 100, overtricks 400",
     nsGame,
     {},
     north,
     1,
     S,
     4,
     9,
     13,
     Row(0, true, {100, 800, 700}, {120}, {})},
    {"1C redoubled by South, not vulnerable, 8 tricks",
     {},
     {},
     south,
     1,
     C,
     4,
     8,
     13,
     Row(0, false, {100, 200}, {80}, {})},
    // Slams and the rubber.
    {"6S by North, vulnerable, 12 tricks, They not vulnerable",
     nsGame,
     {},
     north,
     6,
     S,
     1,
     12,
     13,
     Row(0, true, {750, 700}, {180}, {})},
    {"6S by North, vulnerable, 12 tricks, They vulnerable",
     bothGames,
     {},
     north,
     6,
     S,
     1,
     12,
     13,
     Row(0, true, {750, 500}, {180}, {})},
    {"6H by West, not vulnerable, 13 tricks",
     {},
     {},
     west,
     6,
     H,
     1,
     13,
     13,
     Row(1, true, {30, 500}, {180}, {})},
    {"7NT redoubled by South, not vulnerable",
     {},
     {},
     south,
     7,
     NT,
     4,
     13,
     13,
     Row(0, true, {1000, 100}, {880}, {})},
    {"7C doubled by East, vulnerable, 13 tricks",
     ewGame,
     {},
     east,
     7,
     C,
     2,
     13,
     13,
     Row(1, true, {1500, 50, 700}, {280}, {})},
    // Undertricks, every band.
    {"undoubled, not vulnerable, down 3",
     {},
     {},
     south,
     4,
     S,
     1,
     7,
     13,
     Row(0, false, {}, {}, {150})},
    {"undoubled, vulnerable, down 2",
     nsGame,
     {},
     south,
     4,
     S,
     1,
     8,
     13,
     Row(0, false, {}, {}, {200})},
    {"doubled, not vulnerable, down 1", {}, {}, east, 3, C, 2, 8, 13, Row(1, false, {}, {}, {100})},
    {"doubled, not vulnerable, down 3", {}, {}, east, 3, C, 2, 6, 13, Row(1, false, {}, {}, {500})},
    {"doubled, not vulnerable, down 5",
     {},
     {},
     east,
     3,
     C,
     2,
     4,
     13,
     Row(1, false, {}, {}, {1100})},
    {"doubled, vulnerable, down 1", ewGame, {}, east, 3, C, 2, 8, 13, Row(1, false, {}, {}, {200})},
    {"doubled, vulnerable, down 2", ewGame, {}, east, 3, C, 2, 7, 13, Row(1, false, {}, {}, {500})},
    {"3C doubled, vulnerable, down 4",
     nsGame,
     {},
     north,
     3,
     C,
     2,
     5,
     13,
     Row(0, false, {}, {}, {1100})},
    {"3C redoubled, vulnerable, down 4",
     nsGame,
     {},
     north,
     3,
     C,
     4,
     5,
     13,
     Row(0, false, {}, {}, {2200})},
    {"redoubled, not vulnerable, down 2",
     {},
     {},
     west,
     4,
     H,
     4,
     8,
     13,
     Row(1, false, {}, {}, {600})},
    {"7NT by North, no trick at all", {}, {}, north, 7, NT, 1, 0, 13, Row(0, false, {}, {}, {650})},
    // Games from partscores.
    {"a carried partscore of 60 and 2S make a game",
     {Part(0, 60)},
     {},
     north,
     2,
     S,
     1,
     8,
     13,
     Game(0, 60)},
    {"the other side's game wipes the 60",
     {Part(0, 60), Game(1, 100)},
     {},
     north,
     2,
     S,
     1,
     8,
     13,
     Part(0, 60)},
    {"the other side's partscore does not count",
     {Part(1, 70)},
     {},
     north,
     2,
     S,
     1,
     8,
     13,
     Part(0, 60)},
    // Honours.
    {"declarer holds four trump honours",
     {},
     {{{}, {}, Honours(S, {ace, king, queen, jack}), Honours(S, {ten})}},
     south,
     4,
     S,
     1,
     10,
     13,
     Row(0, true, {100}, {120}, {})},
    {"dummy holds all five trump honours and the contract fails",
     {},
     {{{}, {}, Honours(H, {ace, king, queen, jack, ten}), {}}},
     north,
     4,
     H,
     1,
     9,
     13,
     Row(0, false, {150}, {}, {50})},
    {"a defender holds the four aces at no-trump",
     {},
     {{{}, {{ace, C}, {ace, D}, {ace, H}, {ace, S}}, {}, {}}},
     north,
     3,
     NT,
     1,
     9,
     13,
     Row(0, true, {}, {100}, {150})},
    {"a defender holds four trump honours",
     {},
     {{Honours(D, {ten}), {}, {}, Honours(D, {ace, king, queen, jack})}},
     south,
     5,
     D,
     1,
     11,
     13,
     Row(0, true, {}, {100}, {100})},
    {"three aces are no honours",
     {},
     {{{{ace, C}, {ace, D}, {ace, H}}, Honours(S, {ace}), {}, {}}},
     north,
     3,
     NT,
     1,
     9,
     13,
     Game(0, 100)},
    // Deals ended before the play was over: honours only.
    {"ended early, the declarer's honours stay",
     {},
     {{{}, {}, Honours(S, {ace, king, queen, jack, ten}), {}}},
     south,
     4,
     S,
     1,
     5,
     5,
     Row(0, false, {150}, {}, {})},
    {"ended early, the defenders' honours stay",
     {},
     {{{}, {{ace, C}, {ace, D}, {ace, H}, {ace, S}}, {}, {}}},
     north,
     3,
     NT,
     1,
     1,
     2,
     Row(0, false, {}, {}, {150})},
    {"ended before a trick without honours",
     {},
     {},
     east,
     4,
     H,
     1,
     0,
     0,
     Row(1, false, {}, {}, {})},
};

TEST(ScoreRecordDeal, EveryLineOfTheScore)
{
    for (const RecordCase& c : recordCases) {
        Table table(ProgramFont());
        table.score.rows = c.before;
        ArrangeHands(table, c.hands);
        BidContract(table, c.declarer, c.level, c.strain, c.multiplier);
        WriteTricks(table, c.declarerTricks, c.tricks);
        table.FinishDeal();
        ASSERT_EQ(table.score.rows.size(), c.before.size() + 1) << c.name;
        EXPECT_EQ(table.score.rows.back(), c.expected) << c.name;
    }
}

TEST(ScoreRecordDeal, PassedOutAndAbandonedDealsLeaveEmptyRows)
{
    Table table(ProgramFont());
    PassOut(table);
    ASSERT_EQ(table.score.rows.size(), 1u);
    EXPECT_EQ(table.score.rows[0], Row(0, false, {}, {}, {}));
    // Until the next deal is dealt the sheet still shows the passed-out contract.
    EXPECT_EQ(table.score.sheet.GetCell(2, 0).text.getString(), "All");
    EXPECT_EQ(table.score.sheet.GetCell(2, 1).text.getString(), "Pass");

    // The End key in the middle of the bidding: East had bid.
    table.CutDeck(false);
    ArrangeHands(table, {{{}, Honours(S, {ace, king, queen, jack, ten}), {}, {}}});
    AddCallDirectly(table, 1, S);
    table.FinishDeal();
    ASSERT_EQ(table.score.rows.size(), 2u);
    EXPECT_EQ(table.score.rows[1], Row(1, false, {}, {}, {}));
}

TEST(ScoreRubber, GamesVulnerabilityAndTheEndOfARubber)
{
    Table table(ProgramFont());
    Score& score = table.score;
    EXPECT_FALSE(score.IsVulnerable(north));
    EXPECT_FALSE(score.IsRubberOver());
    score.rows = {Game(1, 100)};
    EXPECT_TRUE(score.IsVulnerable(east));
    EXPECT_TRUE(score.IsVulnerable(west));
    EXPECT_FALSE(score.IsVulnerable(south));
    score.rows.push_back(Game(0, 120));
    EXPECT_TRUE(score.IsVulnerable(north));
    EXPECT_FALSE(score.IsRubberOver());
    score.rows.push_back(Game(0, 100));
    EXPECT_TRUE(score.IsRubberOver());
    EXPECT_FALSE(score.IsVulnerable(north));
    EXPECT_FALSE(score.IsVulnerable(east));
    score.rows.push_back(Part(1, 40));
    EXPECT_FALSE(score.IsRubberOver());
}

sf::String Utf8(const std::string& text)
{
    return sf::String::fromUtf8(text.begin(), text.end());
}

class ScoreSheet : public ::testing::Test {
protected:
    // Bids, writes the tricks and ends the deal, then deals the waiting deck
    // with hands that hold no honours.
    void PlayDeal(int declarer, int level, int strain, unsigned declarerTricks)
    {
        ArrangeHands(table, {});
        BidContract(table, declarer, level, strain);
        WriteTricks(table, declarerTricks);
        table.FinishDeal();
    }
    void DealNext() { table.CutDeck(false); }

    // The rule thickness of each horizontal rule, top to bottom.
    std::vector<float> RuleThicknesses() const
    {
        std::vector<float> t;
        for (unsigned k = 2; k < table.score.GetChildCount(); ++k)
            t.push_back(table.score.GetChildRegion(k, {320.f, 675.f}).border.height);
        return t;
    }

    Table table{ProgramFont()};
    Score& score = table.score;
};

TEST_F(ScoreSheet, ANewSheet)
{
    EXPECT_EQ(score.sheet.GetString(), Utf8("We\tThey\n\t\n\t\n\t\n\t\n\t\n\t\n\t"));
    EXPECT_EQ(score.lineRows, (std::vector<unsigned>{1, 5}));
    EXPECT_EQ(score.GetChildCount(), 4u);
}

TEST_F(ScoreSheet, AShortRubber)
{
    PlayDeal(south, 4, S, 10); // 120 below: game We
    DealNext();
    PlayDeal(east, 2, D, 9); // 40 below, 20 above: They
    EXPECT_EQ(
        score.sheet.GetString(),
        Utf8("We\tThey\n\t\n\t2\xE2\x99\xA6\n\t\n\t20\n\t\n120\t\n\t\n\t40\n\t\n\t\n120\t60"));
    EXPECT_EQ(score.lineRows, (std::vector<unsigned>{1, 5, 7, 10}));
    EXPECT_EQ(RuleThicknesses(), (std::vector<float>{4.f, 4.f, 2.f, 4.f}));
    // A diamond contract: the contract row is red, its They cell set to the left.
    EXPECT_EQ(score.sheet.GetCell(2, 0).text.getFillColor(), sf::Color::Red);
    EXPECT_EQ(score.sheet.GetCell(2, 1).text.getFillColor(), sf::Color::Red);
    EXPECT_EQ(score.sheet.GetCell(3, 1).text.getFillColor(), sf::Color::Black);

    DealNext();
    PlayDeal(north, 3, NT, 9); // game and rubber We: 100 below, 700 above
    EXPECT_TRUE(score.IsRubberOver());
    EXPECT_EQ(score.sheet.GetString(),
              Utf8("We\tThey\n\t\n3N\t\n\t\n700\t20\n\t\n120\t\n\t\n100\t40\n\t\n\t\n920\t60"));
    EXPECT_EQ(score.lineRows, (std::vector<unsigned>{1, 5, 7, 9, 10}));
    EXPECT_EQ(RuleThicknesses(), (std::vector<float>{4.f, 4.f, 2.f, 2.f, 4.f}));
    EXPECT_EQ(score.sheet.GetCell(2, 0).text.getFillColor(), sf::Color::Black);

    // The next rubber starts with both sides not vulnerable: two empty rows again.
    DealNext();
    PlayDeal(west, 1, NT, 8); // 40 and 30 for They
    EXPECT_EQ(score.sheet.GetString(),
              Utf8("We\tThey\n\t\n\t1N\n\t\n\t30\n700\t20\n\t\n120\t\n\t\n100\t40\n\t\n\t40\n"
                   "\t\n\t\n\t\n920\t130"));
}

TEST_F(ScoreSheet, CellFormats)
{
    PlayDeal(west, 3, NT, 9);
    // Numbers to the right of each column; the header centred; the They
    // contract cell to the left, next to the middle rule.
    const TextSheetBox& sheet = score.sheet;
    ASSERT_EQ(sheet.GetRowCount(), 11u);
    EXPECT_EQ(sheet.GetCell(6, 1).text.getString(), "100");
    EXPECT_EQ(sheet.GetCell(10, 0).text.getString(), "0");
    table.SetRegion(Region({0.f, 0.f, 1600.f, 900.f}, 0.f, 4));
    const auto cellBounds = [&](unsigned row, unsigned column) {
        return sheet.GetCell(row, column).GetRotatedBounds(0.f);
    };
    const float middle = score.getLastSize().x / 2.f;
    EXPECT_LE(cellBounds(6, 1).left + cellBounds(6, 1).width, score.getLastSize().x);
    EXPECT_GT(cellBounds(6, 1).left, middle);
    // "3N" in the They column starts right of the middle, close to it.
    EXPECT_GT(cellBounds(2, 1).left, middle);
    EXPECT_LT(cellBounds(2, 1).left, middle + score.getLastSize().x / 8.f);
    // "100" sits at the right end of the They column.
    EXPECT_GT(cellBounds(6, 1).left + cellBounds(6, 1).width, score.getLastSize().x * 0.8f);
    // "They" centred in its column.
    EXPECT_NEAR(cellBounds(0, 1).left + cellBounds(0, 1).width / 2.f, 0.75f * score.getLastSize().x,
                2.f);
}

} // namespace
