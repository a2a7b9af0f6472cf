// The score: every line of recording a deal (trick points, overtricks,
// insult, slams, undertricks, games carried and wiped, rubber bonuses,
// honours), reached through deals really played and ended at the table, and
// the sheet's text, rules and formats.

#include "deal/Score.h"

#include "support/PlayDriver.h"
#include "support/Render.h"

#include "support/ScoreRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Shown in failures; defined with the tests of the rules.
void PrintTo(const ScoreRow& row, std::ostream* os);

namespace {

constexpr int C = 0, D = 1, H = 2, S = 3, NT = 4;
constexpr int north = 0, east = 1, south = 2, west = 3;
constexpr int ten = 8, jack = 9, queen = 10, king = 11, ace = 12;

ScoreRow GameRow(int side, unsigned points)
{
    return Row(side, true, {}, {points}, {});
}

ScoreRow PartRow(int side, unsigned points)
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

// The cards of `text` in the order written, a suit letter and a colon before
// each suit's ranks: "S:AKQ H:432".
std::vector<ValueSuit> Cards(const std::string& text)
{
    static const std::string suits = "CDHS";
    static const std::string ranks = "23456789TJQKA";
    std::vector<ValueSuit> cards;
    int suit = -1;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == ' ')
            continue;
        if (k + 1 < text.size() && text[k + 1] == ':') {
            suit = static_cast<int>(suits.find(text[k]));
            ++k;
            continue;
        }
        const std::size_t value = ranks.find(text[k]);
        if (suit < 0 || value == std::string::npos)
            throw std::invalid_argument("not a card list: " + text);
        cards.push_back({static_cast<int>(value), suit});
    }
    return cards;
}

struct RecordCase {
    const char* name;
    std::vector<ScoreRow> before; // already on the sheet
    // By seat, for the cases of honours: whole hands that give the tricks
    // below. Empty for the others, which are played with SplitHands.
    std::array<std::vector<ValueSuit>, 4> hands;
    int declarer, level, strain, multiplier;
    unsigned declarerTricks;
    unsigned tricks; // 13 when the play is finished; fewer when the deal is ended early
    ScoreRow expected;
};

const std::vector<ScoreRow> nsGame = {GameRow(0, 100)};
const std::vector<ScoreRow> ewGame = {GameRow(1, 100)};
const std::vector<ScoreRow> bothGames = {GameRow(0, 100), GameRow(1, 120)};

const RecordCase recordCases[] = {
    // Made contracts.
    {"4S by South, not vulnerable, 10 tricks", {}, {}, south, 4, S, 1, 10, 13, GameRow(0, 120)},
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
    {"1NT by West, 7 tricks: 40 is no game", {}, {}, west, 1, NT, 1, 7, 13, PartRow(1, 40)},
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
     {PartRow(0, 60)},
     {},
     north,
     2,
     S,
     1,
     8,
     13,
     GameRow(0, 60)},
    {"the other side's game wipes the 60",
     {PartRow(0, 60), GameRow(1, 100)},
     {},
     north,
     2,
     S,
     1,
     8,
     13,
     PartRow(0, 60)},
    {"the other side's partscore does not count",
     {PartRow(1, 70)},
     {},
     north,
     2,
     S,
     1,
     8,
     13,
     PartRow(0, 60)},
    // Honours.
    // South holds the ace to the jack of trumps, West the ten.
    {"declarer holds four trump honours",
     {},
     {{{},
       Cards("S:23 D:A H:56789TJQKA"),
       Cards("S:AKQJ987654 H:234"),
       Cards("S:T D:23456789TJQK")}},
     south,
     4,
     S,
     1,
     10,
     13,
     Row(0, true, {100}, {120}, {})},
    // South, the dummy, ruffs East's lead and draws trumps.
    {"dummy holds all five trump honours and the contract fails",
     {},
     {{{}, Cards("S:6789TJQKA D:JQKA"), Cards("H:AKQJT9876 S:2345"), Cards("H:2345 D:23456789T")}},
     north,
     4,
     H,
     1,
     9,
     13,
     Row(0, false, {150}, {}, {50})},
    // North's kings, queens and jacks take nine tricks, East's aces the other four.
    {"a defender holds the four aces at no-trump",
     {},
     {{Cards("S:KQJ H:KQJ D:KQJ C:2345"), Cards("C:A S:234A H:234A D:234A"), {}, {}}},
     north,
     3,
     NT,
     1,
     9,
     13,
     Row(0, true, {}, {100}, {150})},
    // West's ace to jack of trumps take four tricks, so the declarer makes
    // nine at most: South's side-suit winners; North's ten of trumps falls
    // under West's.
    {"a defender holds four trump honours",
     {},
     {{Cards("D:T S:5678 H:5678 C:5678"),
       {},
       Cards("S:AKQ H:AKQ C:AKQ D:2345"),
       Cards("D:AKQJ S:234 H:234 C:234")}},
     south,
     3,
     D,
     1,
     9,
     13,
     Row(0, false, {}, {60}, {100})},
    // North takes nine tricks with his three aces, kings and queens.
    {"three aces are no honours",
     {},
     {{Cards("H:AKQ D:AKQ C:AKQ S:2345"), Cards("S:AKQJ H:234 D:234 C:234"), {}, {}}},
     north,
     3,
     NT,
     1,
     9,
     13,
     GameRow(0, 100)},
    // Deals ended before the play was over: honours only.
    // South draws trumps with the five honours.
    {"ended early, the declarer's honours stay",
     {},
     {{{}, Cards("D:789TJQKA H:TJQKA"), Cards("S:AKQJT H:23456789"), Cards("S:23456789 D:23456")}},
     south,
     4,
     S,
     1,
     5,
     5,
     Row(0, false, {150}, {}, {})},
    {"ended early, the defenders' honours stay",
     {},
     {{Cards("S:KQJ H:KQJ D:KQJ C:2345"), Cards("C:A S:234A H:234A D:234A"), {}, {}}},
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

// Puts `rows` on the sheet as the score of deals ended before: the evening
// as it stands after that many deals, the packs' dealers moved on a seat per
// deal, and the deal in progress dealt with the vulnerability the rows give.
void SetRows(Table& table, const std::vector<ScoreRow>& rows)
{
    Evening evening = table.game.GetEvening();
    evening.rows = rows;
    const auto ended = static_cast<int>(rows.size());
    for (int k = 0; k < 2; ++k)
        evening.packs[static_cast<unsigned>(k)].dealer = (ended + k) % 4;
    evening.packsMade = static_cast<unsigned>(ended) + 2;
    DealRecord& deal = evening.deals.back();
    deal.board = static_cast<unsigned>(ended + 1);
    deal.dealer = evening.packs[0].dealer;
    for (unsigned side = 0; side < 2; ++side)
        deal.vulnerable[side] = SideIsVulnerable(rows, side);
    SetEvening(table, evening);
}

TEST(ScoreRecordDeal, EveryLineOfTheScore)
{
    for (const RecordCase& c : recordCases) {
        Table table(ProgramFont());
        SetRows(table, c.before);
        const bool isGiven =
            std::any_of(c.hands.begin(), c.hands.end(),
                        [](const std::vector<ValueSuit>& h) { return !h.empty(); });
        ArrangeHands(table, isGiven ? c.hands : SplitHands(c.declarer, c.strain, c.declarerTricks));
        BidContract(table, c.declarer, c.level, c.strain, c.multiplier);
        PlayTricks(table, c.declarerTricks, c.tricks);
        EndDeal(table);
        const std::vector<ScoreRow>& rows = table.score.Rows();
        ASSERT_EQ(rows.size(), c.before.size() + 1) << c.name;
        EXPECT_EQ(rows.back(), c.expected) << c.name;
    }
}

TEST(ScoreRecordDeal, PassedOutAndAbandonedDealsLeaveEmptyRows)
{
    Table table(ProgramFont());
    PassOut(table);
    ASSERT_EQ(table.score.Rows().size(), 1u);
    EXPECT_EQ(table.score.Rows()[0], Row(0, false, {}, {}, {}));
    // Until the next deal is dealt the sheet still shows the passed-out contract.
    EXPECT_EQ(table.score.sheet.GetCell(2, 0).text.getString().toAnsiString(), "All");
    EXPECT_EQ(table.score.sheet.GetCell(2, 1).text.getString().toAnsiString(), "Pass");

    // The End key in the middle of the bidding: East had bid.
    StepDeck(table, false);
    ArrangeHands(table, {{{}, Honours(S, {ace, king, queen, jack, ten}), {}, {}}});
    AddCallDirectly(table, 1, S);
    EndDeal(table);
    ASSERT_EQ(table.score.Rows().size(), 2u);
    EXPECT_EQ(table.score.Rows()[1], Row(1, false, {}, {}, {}));
}

TEST(ScoreRubber, GamesVulnerabilityAndTheEndOfARubber)
{
    Table table(ProgramFont());
    const Score& score = table.score;
    EXPECT_FALSE(score.IsVulnerable(north));
    EXPECT_FALSE(score.IsRubberOver());
    std::vector<ScoreRow> rows = {GameRow(1, 100)};
    SetRows(table, rows);
    EXPECT_TRUE(score.IsVulnerable(east));
    EXPECT_TRUE(score.IsVulnerable(west));
    EXPECT_FALSE(score.IsVulnerable(south));
    rows.push_back(GameRow(0, 120));
    SetRows(table, rows);
    EXPECT_TRUE(score.IsVulnerable(north));
    EXPECT_FALSE(score.IsRubberOver());
    rows.push_back(GameRow(0, 100));
    SetRows(table, rows);
    EXPECT_TRUE(score.IsRubberOver());
    EXPECT_FALSE(score.IsVulnerable(north));
    EXPECT_FALSE(score.IsVulnerable(east));
    rows.push_back(PartRow(1, 40));
    SetRows(table, rows);
    EXPECT_FALSE(score.IsRubberOver());
}

sf::String Utf8(const std::string& text)
{
    return sf::String::fromUtf8(text.begin(), text.end());
}

class ScoreSheet : public ::testing::Test {
protected:
    // Bids and plays the deal out with hands that hold no honours. Until the
    // deal is ended the sheet shows its contract over the rows before it.
    void PlayDeal(int declarer, int level, int strain, unsigned declarerTricks)
    {
        ArrangeHands(table, SplitHands(declarer, strain, declarerTricks));
        BidContract(table, declarer, level, strain);
        PlayTricks(table, declarerTricks);
    }
    // The click on the waiting deck: the deal played out is scored and the
    // next one dealt, its contract row empty while it is bid.
    void EndAndDealNext() { StepDeck(table, true); }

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
    EndAndDealNext();
    PlayDeal(east, 2, D, 9); // 40 below, 20 above: They
    // A diamond contract: the contract row is red, its They cell set to the left.
    EXPECT_EQ(score.sheet.GetCell(2, 1).text.getString(), Utf8("2\xE2\x99\xA6"));
    EXPECT_EQ(score.sheet.GetCell(2, 0).text.getFillColor(), sf::Color::Red);
    EXPECT_EQ(score.sheet.GetCell(2, 1).text.getFillColor(), sf::Color::Red);
    EXPECT_EQ(score.sheet.GetCell(3, 1).text.getFillColor(), sf::Color::Black);
    EndAndDealNext();
    EXPECT_EQ(score.sheet.GetString(),
              Utf8("We\tThey\n\t\n\t\n\t\n\t20\n\t\n120\t\n\t\n\t40\n\t\n\t\n120\t60"));
    EXPECT_EQ(score.lineRows, (std::vector<unsigned>{1, 5, 7, 10}));
    EXPECT_EQ(RuleThicknesses(), (std::vector<float>{4.f, 4.f, 2.f, 4.f}));

    PlayDeal(north, 3, NT, 9); // game and rubber We: 100 below, 700 above
    EXPECT_EQ(score.sheet.GetCell(2, 0).text.getString(), "3N");
    EXPECT_EQ(score.sheet.GetCell(2, 0).text.getFillColor(), sf::Color::Black);
    EndAndDealNext();
    EXPECT_TRUE(score.IsRubberOver());
    EXPECT_EQ(score.sheet.GetString(),
              Utf8("We\tThey\n\t\n\t\n\t\n700\t20\n\t\n120\t\n\t\n100\t40\n\t\n\t\n920\t60"));
    EXPECT_EQ(score.lineRows, (std::vector<unsigned>{1, 5, 7, 9, 10}));
    EXPECT_EQ(RuleThicknesses(), (std::vector<float>{4.f, 4.f, 2.f, 2.f, 4.f}));

    // The next rubber starts with both sides not vulnerable: two empty rows again.
    PlayDeal(west, 1, NT, 8); // 40 and 30 for They
    EXPECT_EQ(score.sheet.GetCell(2, 1).text.getString(), "1N");
    EndAndDealNext();
    EXPECT_EQ(score.sheet.GetString(),
              Utf8("We\tThey\n\t\n\t\n\t\n\t30\n700\t20\n\t\n120\t\n\t\n100\t40\n\t\n\t40\n"
                   "\t\n\t\n\t\n920\t130"));
}

TEST_F(ScoreSheet, CellFormats)
{
    PlayDeal(west, 3, NT, 9);
    // Numbers to the right of each column; the header centred; the They
    // contract cell to the left, next to the middle rule.
    const TextSheetBox& sheet = score.sheet;
    table.SetRegion(Region({0.f, 0.f, 1600.f, 900.f}, 0.f, 4));
    const auto cellBounds = [&](unsigned row, unsigned column) {
        return sheet.GetCell(row, column).GetRotatedBounds(0.f);
    };
    const float middle = score.getLastSize().x / 2.f;
    // "3N" in the They column starts right of the middle, close to it.
    ASSERT_EQ(sheet.GetCell(2, 1).text.getString(), "3N");
    EXPECT_GT(cellBounds(2, 1).left, middle);
    EXPECT_LT(cellBounds(2, 1).left, middle + score.getLastSize().x / 8.f);

    EndAndDealNext();
    ASSERT_EQ(sheet.GetRowCount(), 11u);
    EXPECT_EQ(sheet.GetCell(6, 1).text.getString(), "100");
    EXPECT_EQ(sheet.GetCell(10, 0).text.getString(), "0");
    EXPECT_LE(cellBounds(6, 1).left + cellBounds(6, 1).width, score.getLastSize().x);
    EXPECT_GT(cellBounds(6, 1).left, middle);
    // "100" sits at the right end of the They column.
    EXPECT_GT(cellBounds(6, 1).left + cellBounds(6, 1).width, score.getLastSize().x * 0.8f);
    // "They" centred in its column.
    EXPECT_NEAR(cellBounds(0, 1).left + cellBounds(0, 1).width / 2.f, 0.75f * score.getLastSize().x,
                2.f);
}

} // namespace
