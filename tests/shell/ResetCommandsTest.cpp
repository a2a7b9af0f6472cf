// Home and Ctrl+R put the window, every handle and the players' view of the
// deals back, whether a deal is bid, played or not yet dealt.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/GameDriver.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ResetCommands : public ::testing::Test {
protected:
    void SetUp() override { defaults = client.window.getSize(); }

    // What the viewer may change: the table's handles, the window mode and,
    // with a deal on the table, its hands' size, its panel, its suit order and
    // the direction of its ranks (the rank tile tapped).
    void MoveEverything()
    {
        Table& table = client.table;
        // The side panel dragged wider with the mouse.
        const float before = table.sideBar.fract;
        driver.Drag(table.sideBar, {-120, 0});
        ASSERT_GT(table.sideBar.fract, before);
        table.deckBar.ResetFraction(0.4f);
        table.seatDonut.ResetFraction(0.1f);
        if (table.HasDeal()) {
            Deal& deal = table.CurrentDeal();
            const std::vector<unsigned> sorted = deal.hands[3].cardIndexes;
            deal.sizeHandle.ResetFraction(0.25f);
            deal.auction.heightBar.ResetFraction(0.7f);
            deal.auction.widthBar.ResetFraction(0.8f);
            driver.ClickVisible(deal.handSorter.tiles.back()); // the rank tile
            ASSERT_FALSE(deal.handSorter.descending);
            deal.handSorter.MoveStrain(4, 0);
            ASSERT_NE(deal.hands[3].cardIndexes, sorted);
        }
        client.HandleEvent(ev::Key(sf::Keyboard::Escape));
        ASSERT_TRUE(client.window.isFullscreen);
    }

    // The window and the table's handles as the program starts.
    void ExpectTableAtDefaults(const char* name)
    {
        Table& table = client.table;
        EXPECT_FALSE(client.window.isFullscreen) << name;
        EXPECT_EQ(client.window.getSize(), defaults) << name;
        EXPECT_EQ(table.getLastRegion().border,
                  sf::FloatRect(0.f, 0.f, float(defaults.x), float(defaults.y)))
            << name;
        const std::vector<std::pair<const ResizeShape*, float>> handles = {
            {&table.sideBar, 0.2f},
            {&table.deckBar, 0.25f},
            {&table.seatDonut, 0.05f},
        };
        for (std::size_t k = 0; k < handles.size(); ++k) {
            EXPECT_EQ(handles[k].first->fract, handles[k].second) << name << " handle " << k;
            EXPECT_EQ(handles[k].first->savedFract, handles[k].second) << name << " handle " << k;
        }
        // The side panel is a fifth of the window again.
        EXPECT_NEAR(table.score.getLastRegion().border.width, 0.2f * float(defaults.x), 1.f)
            << name;
        // The view the next deals start from.
        const DealView fresh;
        EXPECT_EQ(table.dealView.handFraction, fresh.handFraction) << name;
        EXPECT_EQ(table.dealView.order, fresh.order) << name;
        EXPECT_EQ(table.dealView.descending, fresh.descending) << name;
        for (unsigned done = 0; done < 2; ++done)
            for (unsigned k = 0; k < 2; ++k)
                EXPECT_EQ(table.dealView.bars[done][k], fresh.bars[done][k])
                    << name << " bars " << done << " " << k;
    }

    // The deal on the table with its default size and suit order, and the
    // bidding panel `panel` of the centre (the whole centre while bidding,
    // the lower left quarter once the auction is over); the viewer's hand
    // sorted spades, hearts, clubs, diamonds.
    void ExpectDealAtDefaults(const char* name, float panel)
    {
        ASSERT_TRUE(client.table.HasDeal()) << name;
        const Deal& deal = client.table.CurrentDeal();
        const std::vector<std::pair<const ResizeShape*, float>> handles = {
            {&deal.sizeHandle, 0.2f},
            {&deal.auction.heightBar, panel},
            {&deal.auction.widthBar, panel},
        };
        for (std::size_t k = 0; k < handles.size(); ++k) {
            EXPECT_EQ(handles[k].first->fract, handles[k].second) << name << " handle " << k;
            EXPECT_EQ(handles[k].first->savedFract, handles[k].second) << name << " handle " << k;
        }
        EXPECT_EQ(deal.handSorter.order, (std::vector<int>{3, 2, 0, 1, 4})) << name;
        EXPECT_TRUE(deal.handSorter.descending) << name;
        std::vector<unsigned> sorted = deal.hands[3].cardIndexes;
        const auto key = [&deal](unsigned index) {
            const Card& c = deal.GetCard(index);
            return SortCard{c.value, c.suit, c.faceUp};
        };
        std::sort(sorted.begin(), sorted.end(), [&](unsigned x, unsigned y) {
            return SortsBefore(key(x), key(y), {3, 2, 0, 1, 4}, true);
        });
        EXPECT_EQ(deal.hands[3].cardIndexes, sorted) << name;
    }

    Client client;
    GameDriver driver{client};
    sf::Vector2u defaults;
};

const struct {
    const char* name;
    void (*command)(GameDriver&);
} resetCommands[] = {
    {"Home", [](GameDriver& d) { d.PressKey(sf::Keyboard::Home); }},
    {"Ctrl+R", [](GameDriver& d) { d.PressCtrlR(); }},
};

TEST_F(ResetCommands, HomeAndCtrlRPutEverythingBackWhileBidding)
{
    // Deal 1 bid to the end, deal 2 bidding.
    driver.ClickCalls({{1, 0}, passCall, passCall, passCall});
    driver.PressKey(sf::Keyboard::End);
    ASSERT_EQ(client.table.game.GetEvening().deals.size(), 2u);
    const std::vector<unsigned> defaultHand = client.table.CurrentDeal().hands[3].cardIndexes;
    for (const auto& c : resetCommands) {
        MoveEverything();
        c.command(driver);
        ExpectTableAtDefaults(c.name);
        ExpectDealAtDefaults(c.name, 1.f);
        EXPECT_EQ(client.table.CurrentDeal().hands[3].cardIndexes, defaultHand) << c.name;
    }
}

TEST_F(ResetCommands, HomeAndCtrlRPutEverythingBackInThePlay)
{
    driver.ClickCalls({{1, 0}, passCall, passCall, passCall});
    ASSERT_TRUE(client.table.CurrentDeal().auction.IsDone());
    const std::vector<unsigned> defaultHand = client.table.CurrentDeal().hands[3].cardIndexes;
    for (const auto& c : resetCommands) {
        MoveEverything();
        c.command(driver);
        ExpectTableAtDefaults(c.name);
        ExpectDealAtDefaults(c.name, 0.5f);
        EXPECT_EQ(client.table.CurrentDeal().hands[3].cardIndexes, defaultHand) << c.name;
    }
}

// With no deal on the table, the reset reaches the view the table keeps for
// the next deal: the deal dealt after it shows the defaults.
TEST_F(ResetCommands, HomeAndCtrlRResetTheViewOfTheNextDeal)
{
    for (const auto& c : resetCommands) {
        MoveEverything();
        for (int k = 0; k < 4; ++k)
            driver.ClickCall(0, 0);
        Table& table = client.table;
        ASSERT_FALSE(table.HasDeal()) << c.name;
        // The deal passed out, its view is kept for the next one.
        ASSERT_EQ(table.dealView.handFraction, 0.25f) << c.name;
        ASSERT_NE(table.dealView.order, DealView().order) << c.name;
        ASSERT_NE(table.dealView.descending, DealView().descending) << c.name;
        c.command(driver);
        ExpectTableAtDefaults(c.name);
        driver.ClickWaitingDeck();
        ExpectDealAtDefaults(c.name, 1.f);
    }
}

TEST_F(ResetCommands, CtrlRReachesTheRootBeforeTheReset)
{
    ::testing::internal::CaptureStderr();
    client.HandleEvent(ev::Text(18));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Box::EnterText this="), std::string::npos) << log;
    EXPECT_NE(log.find("unicode=18\n"), std::string::npos) << log;
    EXPECT_NE(log.find("event.text.unicode=18\n"), std::string::npos) << log;
}

} // namespace
