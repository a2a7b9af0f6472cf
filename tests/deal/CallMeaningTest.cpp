// Holding a call of the auction shows what it means in the robots' system,
// through the client's own events: the mouse, fingers, and their ends.

#include "deal/Auction.h"

#include "support/Events.h"
#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CallMeaningHold : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver.ResizeWindow(1024, 600);
        // 1NT, pass, 2 clubs (Stayman), pass.
        driver.ClickCalls({{1, 4}, passCall, {2, 0}, passCall});
    }

    Auction& auction() { return driver.CurrentAuction(); }
    // Meanings are shown while a robot sits at the table: East's, who is not
    // to call (the robots act only in the frame loop, which these tests do
    // not turn).
    void SeatRobot(bool isRobot) { client.table.SetRobot(1, isRobot); }
    sf::Vector2i CallPoint(std::size_t index)
    {
        return driver.VisiblePoint(auction().calls.at(index));
    }
    bool PanelShows()
    {
        return auction().GetChildCount() > 0 &&
               &auction().GetChild(auction().GetChildCount() - 1) == &auction().meaningPanel;
    }

    Client client;
    GameDriver driver{client};
};

const std::string stayman = "2\u2663: Stayman, asks for a four-card major, 8+ points, forcing";
const std::string oneNoTrump = "1NT: 15\u201317 points, balanced";

TEST_F(CallMeaningHold, OffAPressOnACallMadeIsRefusedAsBefore)
{
    const sf::Vector2i at = CallPoint(2);
    driver.MoveTo(at);
    EXPECT_EQ(client.window.cursorType, sf::Cursor::NotAllowed);
    ::testing::internal::CaptureStderr();
    driver.Press(at);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "cancel_pointer: not selectable in Call::PressPointer() from "
                   "Client::ProcessEvents()\n");
    EXPECT_FALSE(PanelShows());
    EXPECT_TRUE(auction().GetMeaningText().empty());
    driver.Release(at);
}

TEST_F(CallMeaningHold, TheMouseHoldsACallAndLetsGo)
{
    SeatRobot(true);
    const sf::Vector2i at = CallPoint(2);
    driver.MoveTo(at);
    EXPECT_EQ(client.window.cursorType, sf::Cursor::Arrow);
    ::testing::internal::CaptureStderr();
    driver.Press(at);
    EXPECT_EQ(auction().GetMeaningText(), stayman);
    EXPECT_TRUE(PanelShows());
    EXPECT_TRUE(auction().calls[2].IsHighlighted());
    // Sliding off the call keeps the meaning up; the release takes it away.
    driver.MoveTo(CallPoint(0));
    EXPECT_EQ(auction().GetMeaningText(), stayman);
    EXPECT_TRUE(auction().calls[2].IsHighlighted());
    driver.Release(CallPoint(0));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(PanelShows());
    EXPECT_TRUE(auction().GetMeaningText().empty());
    EXPECT_FALSE(auction().calls[2].IsHighlighted());
    // Nothing was called.
    EXPECT_EQ(auction().calls.size(), 4u);

    // The panel lies over the row above the call, inside the auction.
    driver.Press(at);
    const sf::FloatRect panel = driver.ScreenRect(auction().meaningPanel);
    const sf::FloatRect call = driver.ScreenRect(auction().calls[2]);
    EXPECT_LE(panel.top + panel.height, call.top);
    EXPECT_GE(panel.top, driver.ScreenRect(auction()).top);
    driver.Release(at);
}

TEST_F(CallMeaningHold, FingersHoldOnTheirOwn)
{
    SeatRobot(true);
    const sf::Vector2i first = CallPoint(0), third = CallPoint(2);
    client.HandleEvent(ev::TouchBegin(0, first.x, first.y));
    EXPECT_EQ(auction().GetMeaningText(), oneNoTrump);
    client.HandleEvent(ev::TouchBegin(1, third.x, third.y));
    // One line a call held, in the order of the auction.
    EXPECT_EQ(auction().GetMeaningText(), oneNoTrump + "\n" + stayman);
    EXPECT_EQ(auction().meaningPanel.message.GetLineCount(), 2u);
    client.HandleEvent(ev::TouchEnd(0, first.x, first.y));
    EXPECT_EQ(auction().GetMeaningText(), stayman);
    EXPECT_FALSE(auction().calls[0].IsHighlighted());
    EXPECT_TRUE(auction().calls[2].IsHighlighted());
    // Two fingers on one call: it stays up until both let go.
    client.HandleEvent(ev::TouchBegin(2, third.x, third.y));
    client.HandleEvent(ev::TouchEnd(1, third.x, third.y));
    EXPECT_EQ(auction().GetMeaningText(), stayman);
    EXPECT_TRUE(auction().calls[2].IsHighlighted());
    client.HandleEvent(ev::TouchEnd(2, third.x, third.y));
    EXPECT_FALSE(PanelShows());
    EXPECT_FALSE(auction().calls[2].IsHighlighted());
}

TEST_F(CallMeaningHold, AHoldWhileAnotherPointerCallsAndWhenMeaningsGoOff)
{
    SeatRobot(true);
    const sf::Vector2i held = CallPoint(0);
    client.HandleEvent(ev::TouchBegin(0, held.x, held.y));
    // Another finger makes the next call: the holding finger's meaning is
    // still what it shows, or gone with its cell, never a stale one.
    driver.ClickCall(2, 3);
    EXPECT_EQ(auction().calls.size(), 5u);
    const std::string text = auction().GetMeaningText();
    EXPECT_TRUE(text.empty() || text == oneNoTrump) << text;
    client.HandleEvent(ev::TouchEnd(0, held.x, held.y));
    EXPECT_TRUE(auction().GetMeaningText().empty());

    client.HandleEvent(ev::TouchBegin(0, held.x, held.y));
    EXPECT_EQ(auction().GetMeaningText(), oneNoTrump);
    SeatRobot(false);
    EXPECT_FALSE(PanelShows());
    client.HandleEvent(ev::TouchEnd(0, held.x, held.y));
    EXPECT_FALSE(auction().calls[0].IsHighlighted());
}

} // namespace
