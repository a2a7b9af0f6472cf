// Claims at the table: made with the button or key, checked by the solver off
// the UI thread (a solver of the test's own here), applied when they hold,
// shown as doubtful when not, accepted with a tap, withdrawn by playing on or
// an undo; and where the button and the panel go.

#include "table/ClaimPanel.h"

#include "support/GameCommands.h"
#include "support/Render.h"
#include "table/Table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace commands;

class TableClaim : public ::testing::Test {
protected:
    void SetUp() override { std::srand(11); }

    AnalyserSolver Solver()
    {
        AnalyserSolver solver;
        solver.checkClaim = [this](const DealRecord& deal, int side) {
            ++checks;
            ClaimCheck check;
            check.side = side;
            check.remaining = TricksRemaining(deal);
            check.sure = check.remaining > short_ ? check.remaining - short_ : 0;
            if (isFailing)
                check.error = "board 1: no claim check: the solver failed";
            return check;
        };
        return solver;
    }

    void Place(sf::Vector2f size) { table.SetRegion(Region({0.f, 0.f, size.x, size.y}, 0.f, 4)); }
    // North opens four spades, all pass; `cards` cards are played.
    void Play(unsigned cards)
    {
        ASSERT_TRUE(table.Apply(commands::Call({4, 3})));
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE(table.Apply(commands::Call(passCall)));
        for (unsigned k = 0; k < cards; ++k)
            ASSERT_TRUE(table.Apply(commands::Card(LowestPlayable(table.game))));
    }
    // Waits for the solver and hands its answers to the table, as the
    // client's frame loop does; true when the table changed.
    bool Settle()
    {
        for (int k = 0; k < 1000 && !analyser.IsIdle(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(analyser.IsIdle());
        bool changed = false;
        for (const AnalyserResult& result : analyser.Collect())
            changed = table.ClaimChecked(result) || changed;
        return changed;
    }
    bool IsChild(const Box& box)
    {
        for (unsigned k = 0; k < table.GetChildCount(); ++k)
            if (&table.GetChild(k) == &box)
                return true;
        return false;
    }
    void Tap(const Box& box)
    {
        const sf::FloatRect r = box.getLastRegion().border;
        const sf::Vector2f middle(r.left + r.width / 2.f, r.top + r.height / 2.f);
        table.PressPointer(0, middle);
        table.ReleasePointer(0, middle);
    }
    const DealRecord& Deal() const { return table.game.GetEvening().deals.back(); }

    std::atomic<unsigned> short_{0}; // tricks the claim falls short by
    std::atomic<bool> isFailing{false};
    std::atomic<unsigned> checks{0};
    Table table{ProgramFont()};
    Analyser analyser{{}, Solver()};
};

TEST_F(TableClaim, AClaimThatHoldsEndsThePlayAndCanBeUndone)
{
    table.SetClaimChecker(&analyser);
    Place({1536.f, 837.f});
    Play(6); // a trick and a half: 12 tricks left
    ASSERT_TRUE(IsChild(table.claimButton));

    // The button sends the claim to the solver; the panel says so meanwhile.
    Tap(table.claimButton);
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::CHECKING);
    EXPECT_FALSE(IsChild(table.claimButton));
    EXPECT_TRUE(IsChild(table.claimPanel));
    EXPECT_EQ(table.claimPanel.message.GetString(), "NS claim\nall 12 tricks left\nChecking");
    EXPECT_FALSE(Deal().claimed);

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Settle());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("claim holds\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("claim withdrawn"), std::string::npos) << log;
    EXPECT_EQ(checks, 1u);
    EXPECT_TRUE(Deal().claimed);
    EXPECT_EQ(TricksWon(Deal())[0] + TricksWon(Deal())[1], 13u);
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::NONE);
    EXPECT_FALSE(IsChild(table.claimPanel));
    EXPECT_FALSE(IsChild(table.claimButton)); // the play is over
    // The tricks claimed are counted beside the declaring side's pile.
    for (unsigned side = 0; side < 2; ++side) {
        const unsigned won = TricksWon(Deal())[side];
        EXPECT_EQ(table.CurrentDeal().play.trickLabels[side].text.getString(),
                  won > 0 ? TrickCountText(won) : std::string())
            << side;
    }

    // One step back: the play goes on where it stood, the button is back.
    ASSERT_TRUE(table.Undo());
    EXPECT_FALSE(Deal().claimed);
    EXPECT_EQ(Deal().played.size(), 6u);
    const std::vector<TextBox>& labels = table.CurrentDeal().play.trickLabels;
    EXPECT_EQ(labels[0].text.getString() + labels[1].text.getString(), "l");
    EXPECT_TRUE(IsChild(table.claimButton));
    ASSERT_TRUE(table.Redo());
    EXPECT_TRUE(Deal().claimed);
}

TEST_F(TableClaim, ADoubtfulClaimIsShownAndAcceptedWithATap)
{
    table.SetClaimChecker(&analyser);
    Place({1536.f, 837.f});
    Play(8);
    short_ = 2;
    ASSERT_TRUE(table.MakeClaim()); // key C
    EXPECT_TRUE(Settle());
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::DOUBTFUL);
    EXPECT_FALSE(Deal().claimed);
    EXPECT_EQ(
        table.claimPanel.message.GetString(),
        "NS claim\nall 11 tricks left\nDoubtful:\nthe solver finds 9\nTap to accept\nor play on");
    EXPECT_TRUE(table.claimPanel.IsSelectable());

    ::testing::internal::CaptureStderr();
    Tap(table.claimPanel);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("claim accepted\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("claim withdrawn"), std::string::npos) << log;
    EXPECT_TRUE(Deal().claimed);
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::NONE);
    EXPECT_FALSE(IsChild(table.claimPanel));
    EXPECT_EQ(checks, 1u); // accepting asks the solver nothing more
}

TEST_F(TableClaim, PlayingOnOrUndoingWithdrawsTheClaim)
{
    table.SetClaimChecker(&analyser);
    Place({1536.f, 837.f});
    Play(4);
    short_ = 1;
    ASSERT_TRUE(table.MakeClaim());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(table.GetClaim().kind, PendingClaim::DOUBTFUL);

    // A defender plays on: the claim is gone, the card stands.
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(table.Apply(commands::Card(LowestPlayable(table.game))));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("claim withdrawn\n"), std::string::npos) << log;
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::NONE);
    EXPECT_FALSE(IsChild(table.claimPanel));
    EXPECT_TRUE(IsChild(table.claimButton));

    // A claim still being checked when the card is taken back: the
    // solver's late answer changes nothing.
    short_ = 0;
    ASSERT_TRUE(table.MakeClaim());
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::NONE);
    EXPECT_FALSE(Settle());
    EXPECT_FALSE(Deal().claimed);
    EXPECT_EQ(Deal().played.size(), 4u);
}

TEST_F(TableClaim, RefusedOutsideThePlayAndWithoutASolver)
{
    Place({1536.f, 837.f});
    // No checker: no button, and the key does nothing.
    Play(3);
    EXPECT_FALSE(IsChild(table.claimButton));
    EXPECT_FALSE(table.MakeClaim());

    table.SetClaimChecker(&analyser);
    EXPECT_TRUE(IsChild(table.claimButton));
    // A second claim while the first is checked is not sent again.
    ASSERT_TRUE(table.MakeClaim());
    EXPECT_FALSE(table.MakeClaim());
    Settle();
    EXPECT_EQ(checks, 1u);
    ASSERT_TRUE(Deal().claimed);
    EXPECT_FALSE(table.MakeClaim()); // the play is over

    // While bidding.
    ASSERT_TRUE(table.Apply(End()));
    EXPECT_FALSE(IsChild(table.claimButton));
    EXPECT_FALSE(table.MakeClaim());
    Settle();
    EXPECT_EQ(checks, 1u);
}

TEST_F(TableClaim, ASolverFailureIsOneLineAndChangesNothing)
{
    table.SetClaimChecker(&analyser);
    Place({1536.f, 837.f});
    Play(5);
    isFailing = true;
    ASSERT_TRUE(table.MakeClaim());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Settle());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("board 1: no claim check: the solver failed\n"), std::string::npos) << err;
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::NONE);
    EXPECT_FALSE(Deal().claimed);
    EXPECT_EQ(Deal().played.size(), 5u);
    EXPECT_TRUE(IsChild(table.claimButton));
}

// The button in the corner right of the strip across, the panel over the
// score sheet, its text inside it, at every window size the layout allows.
TEST_F(TableClaim, ButtonInItsCornerPanelOverTheSheet)
{
    table.SetClaimChecker(&analyser);
    Play(8);
    short_ = 3;
    const sf::Vector2f sizes[] = {{1536.f, 837.f}, {1920.f, 1080.f}, {640.f, 480.f},
                                  {480.f, 800.f},  {200.f, 150.f},   {45.f, 45.f}};
    for (const sf::Vector2f& size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Place(size);
        const TableLayout t = LayOutTable(table.GetLayoutInput(size));
        EXPECT_EQ(table.claimButton.getLastRegion(), t.claimButton);
        EXPECT_FLOAT_EQ(t.claimButton.border.top, t.playArea.top);
        EXPECT_FLOAT_EQ(t.claimButton.border.left + t.claimButton.border.width,
                        t.playArea.left + t.playArea.width);
    }
    ASSERT_TRUE(table.MakeClaim());
    ASSERT_TRUE(Settle());
    for (const sf::Vector2f& size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Place(size);
        const Region score = table.score.getLastRegion();
        EXPECT_EQ(table.claimPanel.getLastRegion(), score);
        const sf::FloatRect area = score.border;
        const sf::Transform toTable = table.claimPanel.getTransform();
        const sf::Vector2f inner = table.claimPanel.getLastSize();
        if (inner.x < AnalysisPanel::minimumTextSize.x ||
            inner.y < AnalysisPanel::minimumTextSize.y) {
            EXPECT_EQ(table.claimPanel.GetChildCount(), 0u);
            continue;
        }
        ASSERT_EQ(table.claimPanel.GetChildCount(), 1u);
        for (unsigned line = 0; line < table.claimPanel.message.GetLineCount(); ++line) {
            const TextBox& box = table.claimPanel.message.GetLine(line);
            const sf::FloatRect b =
                (toTable * table.claimPanel.message.getTransform() * box.getTransform())
                    .transformRect(box.GetBounds());
            EXPECT_GE(b.left, area.left - 0.5f);
            EXPECT_GE(b.top, area.top - 0.5f);
            EXPECT_LE(b.left + b.width, area.left + area.width + 0.5f);
            EXPECT_LE(b.top + b.height, area.top + area.height + 0.5f);
        }
    }
    // Readable at the default window.
    Place({1536.f, 837.f});
    EXPECT_GE(table.claimPanel.message.GetLine(0).text.getCharacterSize(), 16u);
}

} // namespace
