// The analysis panel: its text for every way a deal ends, when the table
// offers it, the key-less toggles, and its layout inside the score sheet's
// area from the default window down to the smallest.

#include "table/AnalysisPanel.h"

#include "support/GameCommands.h"
#include "support/Printers.h"
#include "support/Render.h"
#include "table/Table.h"
#include "model/Names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace commands;

// Spelled out as UTF-8 bytes, so the expected text does not depend on the encoding of the source
// file.
const char* const spade = "\xe2\x99\xa0";
const char* const club = "\xe2\x99\xa3";

// Results that can be worked out by hand: seats 0 and 2 take 7 + strain tricks, seats 1 and 3 take
// 6 - strain. In strain 3 that is 10 and 3. The two sides add up to 13 in each strain, and no two
// strains in a row share a count, so a swapped column shows up.
DealAnalysis Fixed()
{
    DealAnalysis analysis;
    for (unsigned seat = 0; seat < 4; ++seat)
        for (unsigned strain = 0; strain < NUM_STRAINS; ++strain)
            analysis.table.tricks[seat][strain] =
                static_cast<int>(seat % 2 == 0 ? 7 + strain : 6 - strain);
    analysis.par.score = 620;
    // Level 4, strain 3 (spades), not doubled. The last field is a bit mask of seats: 0x5 sets
    // bits 0 and 2, which the panel writes as NS.
    analysis.par.contracts = {ParContract{4, 3, false, 0x5u}};
    return analysis;
}

// Makes one call and three passes after it. After a bid this closes the auction with that bid as
// the contract; with passCall as `bid` it makes four passes, a passed-out deal.
void Bid(Game& game, CallCode bid)
{
    game.Apply(commands::Call(bid));
    for (int n = 0; n < 3; ++n)
        game.Apply(commands::Call(passCall));
}

// The lines below the grid for a deal ended as `end` says.
TEST(AnalysisText, LinesForEveryEnding)
{
    // Empty `lines` mark a deal that reached the play. The loop then builds the expected lines
    // from the record itself, since the tricks won depend on the cards dealt.
    const struct Case {
        const char* what;
        std::function<void(Game&)> end;
        std::string lines;
    } cases[] = {
        {"played out",
         [](Game& game) {
             Bid(game, {4, 3});
             PlayLowest(game, cardsPerDeck);
         },
         ""},
        {"ended in the play",
         [](Game& game) {
             // Eight cards are two whole tricks, so the play is not complete and the panel must
             // say "ended at".
             Bid(game, {2, 0});
             PlayLowest(game, 8);
         },
         ""},
        {"passed out", [](Game& game) { Bid(game, passCall); }, "Passed out\n"},
        {"ended in the auction",
         [](Game& game) {
             // One bid with no passes after it leaves the auction open.
             game.Apply(commands::Call({1, 0}));
         },
         "Ended in the auction\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded before each Game is built, so whatever it draws from std::rand is the same
        // whichever cases ran before.
        std::srand(3);
        Game game;
        c.end(game);
        const DealRecord deal = game.GetEvening().deals[0];
        const AnalysisText text = MakeAnalysisText(DealAnalyses::READY, deal, Fixed());
        EXPECT_TRUE(text.message.empty());
        std::string expected = c.lines;
        if (expected.empty()) {
            const Contract contract = ContractOf(deal);
            const std::string seat = names::SeatUpper(static_cast<unsigned>(contract.declarer));
            // Reads the tricks of side 0, so a new case that reaches the play needs a declarer
            // from that side.
            const unsigned won = TricksWon(deal)[0];
            // The same rule as in Fixed, by the declarer's seat: four spades from seat 0 gives 7 +
            // 3 = 10, two clubs 7 + 0 = 7.
            const unsigned dd = contract.declarer % 2 == 0
                                    ? 7u + static_cast<unsigned>(contract.strain)
                                    : 6u - static_cast<unsigned>(contract.strain);
            // Only spades and clubs are bid in the cases, so a strain other than 3 is written as
            // clubs. Two clubs stopped after eight cards with one trick won ends in "ended at 1
            // trick", in the singular.
            expected = "Played " + std::to_string(contract.level) +
                       (contract.strain == 3 ? spade : club) + " " + seat + ": " +
                       (IsPlayComplete(deal) ? "" : "ended at ") + std::to_string(won) +
                       (won == 1 ? " trick" : " tricks") + "\nDouble dummy: " + std::to_string(dd) +
                       " tricks\n";
        }
        // The par line comes last and has no newline after it; ParLines counts on that when it
        // cuts the text at the last newline.
        EXPECT_EQ(text.lines, expected + "Par 4" + spade + " NS: NS +620");
        // The grid: strains across (clubs first, N for no-trump), seats down.
        EXPECT_EQ(text.grid.substr(0, text.grid.find('\n')),
                  std::string("\t") + club + "\t\xe2\x99\xa6\t\xe2\x99\xa5\t" + spade + "\tN");
        // East is seat 1 and runs from 6 down to 2, South is seat 2 and runs from 7 up to 11.
        // Looking for both rows as one string also checks that South follows East.
        EXPECT_NE(text.grid.find("\nE\t 6 \t 5 \t 4 \t 3 \t 2 \nS\t 7 \t 8 \t 9 \t 10 \t 11 \n"),
                  std::string::npos)
            << text.grid;
    }
}

TEST(AnalysisText, MessagesWhileThereIsNone)
{
    DealRecord deal;
    DealAnalysis failed;
    // The same failed analysis goes in with every state: the message must follow the state, and
    // the solver's own error text must not appear in it.
    failed.error = "board 1: refused";
    const struct {
        DealAnalyses::State state;
        const char* message;
    } cases[] = {{DealAnalyses::WAITING, "Analysis not ready"},
                 {DealAnalyses::NONE, "Analysis not ready"},
                 {DealAnalyses::FAILED, "No analysis"}};
    for (const auto& c : cases) {
        const AnalysisText text = MakeAnalysisText(c.state, deal, failed);
        EXPECT_EQ(text.message, c.message);
        EXPECT_TRUE(text.grid.empty());
        EXPECT_TRUE(text.lines.empty());
    }
}

TEST(AnalysisText, ParLines)
{
    DealAnalysis analysis = Fixed();
    // The sign of the score picks the side that gets it, so -400 is written as EW +400. The masks
    // cover a pair (0x5 is NS, 0xA is EW) and a single seat (0x2 is EAST), and several contracts
    // are joined by commas. No contracts at score 0 reads as a pass.
    const struct {
        int score;
        std::vector<ParContract> contracts;
        std::string line;
    } cases[] = {
        {0, {}, "Par: pass"},
        {-100, {ParContract{5, 1, true, 0x5u}}, "Par 5\xe2\x99\xa6x2 NS: EW +100"},
        {-400,
         {ParContract{3, 4, false, 0x2u}, ParContract{5, 0, false, 0xAu}},
         std::string("Par 3N EAST, 5") + club + " EW: EW +400"},
    };
    // An empty record is enough here: the lines that depend on the deal are cut off before the
    // comparison.
    DealRecord deal;
    for (const auto& c : cases) {
        analysis.par.score = c.score;
        analysis.par.contracts = c.contracts;
        const std::string lines = MakeAnalysisText(DealAnalyses::READY, deal, analysis).lines;
        EXPECT_EQ(lines.substr(lines.rfind('\n') + 1), c.line);
    }
}

// Polls every 10 ms for about ten seconds at most, then reports the state it finds, so an analyser
// that never finishes gives false instead of an endless wait.
bool WaitIdle(const Analyser& analyser)
{
    for (int k = 0; k < 1000 && !analyser.IsIdle(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return analyser.IsIdle();
}

// Answers every deal with Fixed() and ignores both arguments, so the panel tests need no real
// solving and know each number in advance.
AnalyserSolver FixedSolver()
{
    AnalyserSolver solver;
    solver.analyse = [](const DealRecord&, const std::function<bool()>&) { return Fixed(); };
    return solver;
}

class TablePanel : public ::testing::Test {
protected:
    // Runs after the fixture's members are built, so the seed covers only what is drawn from
    // std::rand from here on, not what the Table's constructor may have drawn.
    void SetUp() override { std::srand(11); }

    void Place(sf::Vector2f size) { table.SetRegion(Region({0.f, 0.f, size.x, size.y}, 0.f, 4)); }
    // Takes the analyser's results into the table.
    void Settle()
    {
        // The order matters: the analyser must have been given the evening's deals and have gone
        // idle before its answers are collected, and the panel is refreshed last.
        analyses.Update(table.game.GetEvening(), extras);
        // A failure here leaves only Settle; the calling test still runs on.
        ASSERT_TRUE(WaitIdle(analyser));
        bool changed = false;
        analyses.Collect(table.game.GetEvening(), extras, &changed);
        table.ShowAnalysis();
    }
    // A panel or button that is not offered is taken out of the table's children, so the tests ask
    // for membership. Boxes are compared by address, not by content.
    bool IsChild(const Box& box)
    {
        for (unsigned k = 0; k < table.GetChildCount(); ++k)
            if (&table.GetChild(k) == &box)
                return true;
        return false;
    }

    Table table{ProgramFont()};
    Analyser analyser{{}, FixedSolver()};
    // Must stay below `analyser`, which its initialiser uses; members are built in the order they
    // are declared.
    DealAnalyses analyses{analyser};
    std::vector<ExtraTags> extras;
};

TEST_F(TablePanel, OfferedFromTheRecordingToTheNextFirstCall)
{
    table.SetAnalyses(&analyses);
    Place({1536.f, 837.f});
    EXPECT_EQ(table.AnalysedDeal(), Table::npos);
    EXPECT_FALSE(IsChild(table.analysisPanel));
    EXPECT_FALSE(IsChild(table.analysisButton));

    ASSERT_TRUE(table.Apply(End()));
    EXPECT_EQ(table.AnalysedDeal(), 0u);
    EXPECT_TRUE(IsChild(table.analysisPanel));
    EXPECT_TRUE(IsChild(table.analysisButton));
    // The panel is offered before there is a result; Settle then brings one in, and the message
    // gives way to the grid.
    EXPECT_EQ(table.analysisPanel.Shown().message, "Analysis not ready");
    Settle();
    EXPECT_TRUE(table.analysisPanel.Shown().message.empty());
    EXPECT_FALSE(table.analysisPanel.Shown().grid.empty());

    // The next deal's first call takes it away; its undo brings it back.
    ASSERT_TRUE(table.Apply(commands::Call({1, 0})));
    EXPECT_EQ(table.AnalysedDeal(), Table::npos);
    EXPECT_FALSE(IsChild(table.analysisPanel));
    EXPECT_FALSE(IsChild(table.analysisButton));
    ASSERT_TRUE(table.Undo());
    EXPECT_TRUE(IsChild(table.analysisPanel));

    // Taking the End back: no recorded deal, nothing offered.
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(table.AnalysedDeal(), Table::npos);
    EXPECT_FALSE(IsChild(table.analysisPanel));

    // A passed-out deal is offered while the waiting pack is not dealt.
    for (int n = 0; n < 4; ++n)
        ASSERT_TRUE(table.Apply(commands::Call(passCall)));
    // Deal 0 once more: undoing the End reopened the first deal, and the four passes now finish
    // that same deal.
    EXPECT_EQ(table.AnalysedDeal(), 0u);
    EXPECT_TRUE(IsChild(table.analysisPanel));
}

TEST_F(TablePanel, HiddenAndShownAgainByButtonToggleAndDefault)
{
    table.SetAnalyses(&analyses);
    Place({1536.f, 837.f});
    ASSERT_TRUE(table.Apply(End()));
    Settle();
    ASSERT_TRUE(IsChild(table.analysisPanel));

    // A tap on the panel hides it; the button shows it again.
    const sf::FloatRect panel = table.analysisPanel.getLastRegion().border;
    const sf::Vector2f middle(panel.left + panel.width / 2.f, panel.top + panel.height / 2.f);
    table.PressPointer(0, middle);
    table.ReleasePointer(0, middle);
    EXPECT_FALSE(table.IsAnalysisShown());
    EXPECT_FALSE(IsChild(table.analysisPanel));
    EXPECT_TRUE(IsChild(table.analysisButton));
    const sf::FloatRect button = table.analysisButton.getLastRegion().border;
    const sf::Vector2f onButton(button.left + button.width / 2.f, button.top + button.height / 2.f);
    table.PressPointer(0, onButton);
    table.ReleasePointer(0, onButton);
    EXPECT_TRUE(table.IsAnalysisShown());
    EXPECT_TRUE(IsChild(table.analysisPanel));

    // Hidden stays hidden through the next deal; the default shows it.
    table.ToggleAnalysis();
    // One call and an End record a second deal, which would bring the panel back if the choice to
    // hide it did not last.
    ASSERT_TRUE(table.Apply(commands::Call({1, 0})));
    ASSERT_TRUE(table.Apply(End()));
    Settle();
    EXPECT_FALSE(IsChild(table.analysisPanel));
    table.SetAnalysisShown(true);
    EXPECT_TRUE(IsChild(table.analysisPanel));
}

// Every part of the panel (the panel, the grid's cells, the lines, the
// message) lies inside the score sheet's area, and nothing else moves.
TEST_F(TablePanel, InsideTheScoreSheetsAreaAtEveryWindowSize)
{
    table.SetAnalyses(&analyses);
    ASSERT_TRUE(table.Apply(End()));
    const sf::Vector2f sizes[] = {{1536.f, 837.f}, {1920.f, 1080.f}, {640.f, 480.f},
                                  {480.f, 800.f},  {200.f, 150.f},   {45.f, 45.f}};
    // The waiting pass has to come first: once Settle has run, the panel keeps its result for the
    // rest of the test.
    for (bool isReady : {false, true}) {
        if (isReady)
            Settle();
        for (const sf::Vector2f& size : sizes) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) +
                         (isReady ? " ready" : " waiting"));
            Place(size);
            const Region score = table.score.getLastRegion();
            const sf::FloatRect area = score.border;
            EXPECT_EQ(table.analysisPanel.getLastRegion(), score);
            const sf::Transform toTable = table.analysisPanel.getTransform();
            const auto expectInside = [&](const sf::FloatRect& bounds, const char* what) {
                // Half a pixel of room, so that rounding in the transforms does not fail a box
                // that just touches the edge.
                const float slack = 0.5f;
                EXPECT_GE(bounds.left, area.left - slack) << what;
                EXPECT_GE(bounds.top, area.top - slack) << what;
                EXPECT_LE(bounds.left + bounds.width, area.left + area.width + slack) << what;
                EXPECT_LE(bounds.top + bounds.height, area.top + area.height + slack) << what;
            };
            AnalysisPanel& panel = table.analysisPanel;
            // Too small to write in: a blank card over the sheet.
            const sf::Vector2f inner = panel.getLastSize();
            // One side below the minimum is enough to leave the card blank, whether or not the
            // result is in, and then there is no text to measure.
            if (inner.x < AnalysisPanel::minimumTextSize.x ||
                inner.y < AnalysisPanel::minimumTextSize.y) {
                EXPECT_EQ(panel.GetChildCount(), 0u);
                continue;
            }
            if (!isReady) {
                const sf::Transform t = toTable * panel.message.getTransform();
                expectInside(t.transformRect(panel.message.GetBounds()), "message");
                continue;
            }
            for (unsigned row = 0; row < panel.grid.GetRowCount(); ++row)
                for (unsigned column = 0; column < panel.grid.GetColumnCount(); ++column) {
                    const TextBox& cell = panel.grid.GetCell(row, column);
                    // Read from right to left: from the cell to the grid, to the panel, to the
                    // table. `area` is in table coordinates, so leaving out a step would compare
                    // positions in different systems.
                    const sf::Transform t =
                        toTable * panel.grid.getTransform() * cell.getTransform();
                    expectInside(t.transformRect(cell.GetBounds()), "cell");
                }
            for (unsigned line = 0; line < panel.lines.GetLineCount(); ++line) {
                const TextBox& box = panel.lines.GetLine(line);
                const sf::Transform t = toTable * panel.lines.getTransform() * box.getTransform();
                expectInside(t.transformRect(box.GetBounds()), "line");
            }
        }
    }
    // At the default window the grid is readable: 27 pixels at 1536 x 837,
    // where a two-figure count with its spaces in one of six equal columns
    // decides (13 with whole seat names).
    Place({1536.f, 837.f});
    // Row 0 holds the strain signs and column 0 the seats, so (1, 1) is the first trick count. The
    // bound of 24 leaves a little room below the 27 pixels measured.
    EXPECT_GE(table.analysisPanel.grid.GetCell(1, 1).text.getCharacterSize(), 24u);
    EXPECT_GE(table.analysisPanel.lines.GetLine(0).text.getCharacterSize(), 10u);
}

} // namespace
