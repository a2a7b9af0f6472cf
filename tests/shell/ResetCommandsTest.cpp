// Home and Ctrl+R put the window and every handle back; End deals the next hand.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/GameDriver.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ResetCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        defaults = client.window.getSize();
        // Deal 0 bid to the end, deal 1 still bidding.
        driver.ClickCalls({{1, 0}, passCall, passCall, passCall});
        driver.PressKey(sf::Keyboard::End);
        ASSERT_EQ(client.table.deals.size(), 2u);
        for (const Deal& deal : client.table.deals)
            defaultHands.push_back(deal.hands[3].cardIndexes);
    }

    // What the viewer may change: the handles, the hands' size, the suit order.
    void MoveEverything()
    {
        Table& table = client.table;
        // The side panel dragged wider with the mouse.
        const float before = table.sideBar.fract;
        driver.Drag(table.sideBar, {-120, 0});
        ASSERT_GT(table.sideBar.fract, before);
        table.deckBar.ResetFraction(0.4f);
        table.seatDonut.ResetFraction(0.1f);
        for (Deal& deal : table.deals) {
            deal.sizeHandle.ResetFraction(0.25f);
            deal.auction.heightBar.ResetFraction(0.7f);
            deal.auction.widthBar.ResetFraction(0.8f);
            deal.handSorter.MoveStrain(4, 0);
        }
        ASSERT_NE(table.deals[0].hands[3].cardIndexes, defaultHands[0]);
        client.HandleEvent(ev::Key(sf::Keyboard::Escape));
        ASSERT_TRUE(client.window.isFullscreen);
    }

    Client client;
    GameDriver driver{client};
    sf::Vector2u defaults;
    std::vector<std::vector<unsigned>> defaultHands;
};

TEST_F(ResetCommands, HomeAndCtrlRPutEverythingBack)
{
    const struct {
        const char* name;
        void (*command)(GameDriver&);
    } commands[] = {
        {"Home", [](GameDriver& d) { d.PressKey(sf::Keyboard::Home); }},
        {"Ctrl+R", [](GameDriver& d) { d.PressCtrlR(); }},
    };
    for (const auto& c : commands) {
        MoveEverything();
        c.command(driver);
        Table& table = client.table;
        EXPECT_FALSE(client.window.isFullscreen) << c.name;
        EXPECT_EQ(client.window.getSize(), defaults) << c.name;
        EXPECT_EQ(table.getLastRegion().border,
                  sf::FloatRect(0.f, 0.f, float(defaults.x), float(defaults.y)))
            << c.name;
        const std::vector<std::pair<const ResizeShape*, float>> handles = {
            {&table.sideBar, 0.2f},
            {&table.deckBar, 0.25f},
            {&table.seatDonut, 0.05f},
            {&table.deals[0].sizeHandle, 0.2f},
            {&table.deals[1].sizeHandle, 0.2f},
            // Bidding over: the panel in the lower left quarter; else the whole centre.
            {&table.deals[0].auction.heightBar, 0.5f},
            {&table.deals[0].auction.widthBar, 0.5f},
            {&table.deals[1].auction.heightBar, 1.f},
            {&table.deals[1].auction.widthBar, 1.f},
        };
        for (std::size_t k = 0; k < handles.size(); ++k) {
            EXPECT_EQ(handles[k].first->fract, handles[k].second) << c.name << " handle " << k;
            EXPECT_EQ(handles[k].first->savedFract, handles[k].second) << c.name << " handle " << k;
        }
        for (std::size_t k = 0; k < table.deals.size(); ++k) {
            EXPECT_EQ(table.deals[k].handSorter.order, (std::vector<int>{3, 2, 0, 1, 4}))
                << c.name << " deal " << k;
            EXPECT_EQ(table.deals[k].hands[3].cardIndexes, defaultHands[k])
                << c.name << " deal " << k;
        }
        // The side panel is a fifth of the window again.
        EXPECT_NEAR(table.score.getLastRegion().border.width, 0.2f * float(defaults.x), 1.f)
            << c.name;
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
