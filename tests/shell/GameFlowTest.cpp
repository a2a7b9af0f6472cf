// The bidding as people at the table do it: clicks on the bidding box, the
// waiting deck and the End key, through the client's event handling.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/GameDriver.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<CallCode>;

// These tests play the bidding through the same path as the program: the driver turns each click
// or key into window events, the client handles them, and the tests then read the table, the
// auction and the evening record. Refused input is checked through the pointer messages on
// standard error as well as the unchanged calls, so the hit tests in the setup must come before
// any capture. Each test begins with a new client whose first deal has seat 0 as dealer and no
// calls made.
class GameFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resize the window to a known size; the first hit test may write its
        // one-time note, which must not land in a captured log.
        driver.ResizeWindow(1600, 900);
        sf::Vector2f local;
        client.table.FindItem({1.f, 1.f}, local, nullptr);
        // One unit inside each deck's corner, so that the hit test reaches the decks as well as
        // the table's corner.
        for (const std::unique_ptr<Deck>& d : client.table.decks)
            client.table.FindItem(
                {d->getLastRegion().border.left + 1.f, d->getLastRegion().border.top + 1.f}, local,
                nullptr);
    }

    // Looks the auction up anew at each call, so after the next hand is dealt it gives the new
    // deal's calls.
    Calls Made() const { return driver.CurrentAuction().GetCallCodes(); }

    Client client;
    // Declared after the client because it is built from it, and so destroyed before it.
    GameDriver driver{client};
};

TEST_F(GameFlow, AuctionClickedToTheEndGivesTheContract)
{
    // North deals: 1S, X, 2S, P, 4S, P, P, P.
    const Calls sequence = {{1, 3}, doubleCall, {2, 3},   passCall,
                            {4, 3}, passCall,   passCall, passCall};
    ::testing::internal::CaptureStderr();
    // Grows in step with the auction: it predicts both the box before a click and the calls after
    // it.
    Calls made;
    for (const CallCode& call : sequence) {
        // Checked before the click, since a box of another size would mean the auction is not
        // where the sequence expects it.
        ASSERT_EQ(driver.CurrentAuction().choices.size(), BiddingBox(made).size());
        driver.ClickCall(call.level, call.strain);
        made.push_back(call);
        ASSERT_EQ(Made(), made);
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Each click must press and release on a valid choice; one dropped pointer would leave this
    // word in the log.
    EXPECT_EQ(log.find("cancel_pointer"), std::string::npos) << log;

    const Auction& auction = driver.CurrentAuction();
    EXPECT_TRUE(auction.IsDone());
    EXPECT_FALSE(auction.IsPassedOut());
    // Seat 0 bid both 1S and 4S; seat 2 only raised to 2S.
    EXPECT_EQ(ContractOf(auction.getDeal().GetRecord()).declarer, 0);
    // The double stood against 1S, and the 2S bid after it ended it, so 4S counts once.
    EXPECT_EQ(auction.GetMultiplier(), 1);
    // The spade sign takes several bytes in UTF-8, so the expected text is converted and then
    // copied byte by byte into a plain string.
    const std::basic_string<sf::Uint8> utf8 = sf::String(L"4\u2660\t").toUtf8();
    EXPECT_EQ(auction.GetContractText(), std::string(utf8.begin(), utf8.end()));
    EXPECT_EQ(client.table.CurrentDeck().state, STATE_BID);
    EXPECT_FLOAT_EQ(auction.heightBar.fract, 0.5f);
    EXPECT_FLOAT_EQ(auction.widthBar.fract, 0.5f);
    EXPECT_TRUE(auction.choices.empty());
    // The panel with its bars is on the screen, the box is gone.
    sf::FloatRect rect;
    EXPECT_TRUE(driver.FindOnScreen(auction.heightBar, rect));
    EXPECT_FALSE(driver.FindOnScreen(auction.turnMarker, rect));
    client.DrawFrame();
}

TEST_F(GameFlow, PassedOutDealMakesWayForTheWaitingDeck)
{
    // Level 0 with strain 0 is a pass; four of them with no bid end the deal.
    for (int k = 0; k < 4; ++k)
        driver.ClickCall(0, 0);
    Table& table = client.table;
    // The deal is over at once: scored, and no deal on the table until the
    // pack that waited is cut and dealt.
    const Evening& evening = table.game.GetEvening();
    ASSERT_EQ(evening.deals.size(), 1u);
    EXPECT_EQ(evening.rows.size(), 1u);
    // One pack was passed out, one is now current and waits to be dealt, and one more is already
    // made to follow it.
    EXPECT_EQ(evening.packsMade, 3u);
    EXPECT_TRUE(IsPassedOut(evening.deals[0]));
    EXPECT_EQ(ContractText(evening.deals[0].calls, evening.deals[0].dealer), "All\tPass");
    EXPECT_FALSE(table.HasDeal());
    EXPECT_EQ(table.CurrentDeck().state, STATE_SHUFFLED);
    EXPECT_EQ(table.CurrentDeck().dealer, 1);
    // Compares addresses: the pack to click is the current deck itself, no longer the one after
    // it.
    EXPECT_EQ(&driver.WaitingDeck(), &table.CurrentDeck());

    driver.ClickWaitingDeck();
    ASSERT_EQ(table.game.GetEvening().deals.size(), 2u);
    ASSERT_TRUE(table.HasDeal());
    EXPECT_EQ(table.CurrentDeck().state, STATE_DEALT);
    EXPECT_EQ(table.CurrentDeal().dealer, 1u);
    EXPECT_EQ(driver.CurrentAuction().seatHeaders[0].strain, 1);
    // An opening has 36 legal calls, 35 bids and a pass; the other four cells are blank but still
    // counted.
    EXPECT_EQ(driver.CurrentAuction().choices.size(), 40u);
}

TEST_F(GameFlow, EndDuringTheBiddingDealsTheNextHand)
{
    driver.ClickCalls({{1, 0}, {0, 1}});
    driver.PressKey(sf::Keyboard::End);
    Table& table = client.table;
    const Evening& evening = table.game.GetEvening();
    ASSERT_EQ(evening.deals.size(), 2u);
    // The deal broken off by End gets its row too, though its auction never finished.
    EXPECT_EQ(evening.rows.size(), 1u);
    EXPECT_EQ(evening.packsMade, 3u);
    EXPECT_EQ(table.CurrentDeck().state, STATE_DEALT);
    EXPECT_EQ(table.NextDeck().state, STATE_SHUFFLED);
    // The deal moves on one seat per pack: 0 for the first, 1 for the current, 2 for the one
    // waiting.
    EXPECT_EQ(table.NextDeck().dealer, 2);
    // The first deal keeps the two calls it had; the second starts afresh.
    EXPECT_EQ(evening.deals[0].calls, (Calls{{1, 0}, {0, 1}}));
    EXPECT_EQ(table.CurrentDeal().dealer, 1u);
    EXPECT_TRUE(driver.CurrentAuction().calls.empty());
    // At full height while calls are still being made; a finished auction has 0.5 here.
    EXPECT_FLOAT_EQ(driver.CurrentAuction().heightBar.fract, 1.f);
    driver.ClickCall(1, 4);
    EXPECT_EQ(Made(), (Calls{{1, 4}}));
}

TEST_F(GameFlow, ClicksOnCellsThatAreNoChoiceAreRefused)
{
    const Auction& auction = driver.CurrentAuction();
    driver.ClickCall(1, 2);
    // Built after the 1H click, as there is no first call to point at before it.
    const struct {
        const char* name;
        const Box* target;
    } cases[] = {
        {"seat header", &auction.seatHeaders[1]},
        {"call made", &auction.calls[0]},
        {"blank cell", &auction.choices[1]},
    };
    // At level 0 the calls are strains 0 to 2 (pass, double, redouble), so strain 3 marks a blank
    // cell.
    ASSERT_EQ(auction.choices[1].level, 0);
    ASSERT_EQ(auction.choices[1].strain, 3);
    for (const auto& c : cases) {
        const sf::Vector2i at = driver.VisiblePoint(*c.target);
        // The move comes before the capture: it sets the cursor, and the log then holds only what
        // the click wrote.
        driver.MoveTo(at);
        EXPECT_EQ(client.window.cursorType, sf::Cursor::NotAllowed) << c.name;
        ::testing::internal::CaptureStderr();
        driver.Click(at);
        // The refused press leaves no pointer held, so the release finds none and adds the second
        // line. The exact match also rules out any other output.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "cancel_pointer: not selectable in Call::PressPointer() from "
                  "Client::ProcessEvents()\n"
                  "cancel_pointer: pointer not found in Box::ReleasePointer() from "
                  "Client::ProcessEvents()\n")
            << c.name;
        EXPECT_EQ(Made(), (Calls{{1, 2}})) << c.name;
    }
}

TEST_F(GameFlow, DraggingOffAChoiceCancelsTheClick)
{
    // These references stay usable through the test because no call is made that would change the
    // box.
    const Call& oneClub = *driver.FindChoice(1, 0);
    const Call& oneHeart = *driver.FindChoice(1, 2);
    const sf::Vector2i at = driver.VisiblePoint(oneClub);
    driver.MoveTo(at);
    EXPECT_TRUE(oneClub.IsHighlighted());
    EXPECT_EQ(client.window.cursorType, sf::Cursor::Arrow);

    // Out of the window with the button down: the drag ends at noPos.
    driver.Press(at);
    ::testing::internal::CaptureStderr();
    client.HandleEvent(ev::MouseLeft());
    driver.Release(at);
    std::string log = ::testing::internal::GetCapturedStderr();
    // The drag drops the pointer at once, so coming back to the same choice before letting go does
    // not revive the click.
    EXPECT_EQ(log, "cancel_pointer: not selectable in Call::DragPointer() from "
                   "Client::ProcessEvents()\n"
                   "cancel_pointer: pointer not found in Box::ReleasePointer() from "
                   "Client::ProcessEvents()\n");
    EXPECT_FALSE(oneClub.IsHighlighted());
    EXPECT_TRUE(Made().empty());

    // Slid onto another choice in one move and released there.
    driver.Press(at);
    ::testing::internal::CaptureStderr();
    driver.MoveTo(driver.VisiblePoint(oneHeart));
    // The release lands on a valid choice, yet makes no call: the press belonged to another one
    // and is already dropped.
    driver.Release(driver.VisiblePoint(oneHeart));
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("not selectable in Call::DragPointer()"), std::string::npos) << log;
    EXPECT_FALSE(oneClub.IsHighlighted());
    EXPECT_TRUE(Made().empty());
}

TEST_F(GameFlow, HoverMovesTheHighlightFromChoiceToChoice)
{
    const Call& pass = *driver.FindChoice(0, 0);
    const Call& sevenNoTrump = *driver.FindChoice(7, 4);
    driver.MoveTo(driver.VisiblePoint(pass));
    EXPECT_TRUE(pass.IsHighlighted());
    driver.MoveTo(driver.VisiblePoint(sevenNoTrump));
    EXPECT_FALSE(pass.IsHighlighted());
    EXPECT_TRUE(sevenNoTrump.IsHighlighted());
    // No other choice takes the highlight over here, so leaving the window must clear it by
    // itself.
    client.HandleEvent(ev::MouseLeft());
    EXPECT_FALSE(sevenNoTrump.IsHighlighted());
}

TEST_F(GameFlow, EveryCardOfTheHandsCanBeFoundWhereItShows)
{
    const Deal& deal = driver.CurrentDeal();
    for (const Hand& hand : deal.hands) {
        for (unsigned index : hand.cardIndexes) {
            const Card& card = deal.GetCard(index);
            // Compares addresses, so an equal card elsewhere would not do.
            ASSERT_EQ(driver.FindCardInHands(card.value, card.suit), &card);
            // Cards in a hand may cover one another, so the point must be one where this card
            // itself shows.
            const sf::Vector2i at = driver.VisiblePoint(card);
            sf::Vector2f local;
            EXPECT_EQ(client.table.FindItem({float(at.x), float(at.y)}, local, nullptr), &card)
                << "seat " << hand.seat << " card " << index;
        }
    }
    EXPECT_EQ(driver.FindCardInHands(jokerValue, 0), nullptr);
    // The driver throws when its target is absent, so a mistaken step stops a test instead of
    // clicking on something else.
    EXPECT_THROW(driver.ClickCard(jokerValue, 0), std::runtime_error);
    EXPECT_THROW(driver.ClickCall(0, 2), std::runtime_error); // no redouble offered
}

} // namespace
