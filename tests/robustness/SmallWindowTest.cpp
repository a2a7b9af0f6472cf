// Windows and areas smaller than the widgets in them: what a person gets by
// dragging a window's edge, and what must still hold afterwards.

#include "shell/Client.h"

#include "support/TableDriver.h"

#include <gtest/gtest.h>

namespace {

// Drags the handle from `from` to `to` and returns whether it asked for a
// new layout (a moved handle does).
bool DragHandle(ResizeShape& handle, sf::Vector2f from, sf::Vector2f to)
{
    handle.HandleEvent(from, true, false);
    bool isMoved = false;
    try {
        handle.HandleEvent(to, false, false);
        handle.HandleEvent(to, false, true);
    } catch (const reset_region&) {
        isMoved = true;
    }
    return isMoved;
}

// A ring in an area too small for one leaves no fraction between its limits
// (or only negative ones); clamping used to push the margin past one half,
// which laid the seat strips out across the table and, once the window grew
// again, beyond the desktop.
TEST(SmallArea, HandleWithoutRoomKeepsItsFraction)
{
    const struct {
        sf::Vector2f size;
        bool movable;
    } cases[] = {
        {{600.f, 400.f}, true}, {{50.f, 50.f}, false},    {{15.f, 300.f}, false},
        {{300.f, 15.f}, false}, {{-24.6f, 605.f}, false},
    };
    for (const auto& c : cases) {
        ResizeDonut donut(0.05f, 1.f);
        donut.SetRegion(Region({0.f, 0.f, c.size.x, c.size.y}, 0.f, 12));
        const bool isMoved = DragHandle(donut, {2.f, 2.f}, {200.f, 150.f});
        EXPECT_EQ(isMoved, c.movable) << c.size.x << "x" << c.size.y;
        if (c.movable) {
            EXPECT_NE(donut.fract, 0.05f);
        } else {
            EXPECT_EQ(donut.fract, 0.05f) << c.size.x << "x" << c.size.y;
            EXPECT_EQ(donut.savedFract, 0.05f);
        }
        EXPECT_LE(donut.fract, 0.5f);
    }
}

// The deal's ring lies 10 pixels outside the hands' inner edges; with cards
// smaller than that it keeps inside the deal instead, so that a deal as high
// as the desktop (a full-screen window, seat strips and side panel dragged to
// their limits) does not place it beyond the desktop.
TEST(SmallArea, DealRingStaysInsideTheDeal)
{
    const struct {
        sf::Vector2f size;
        sf::FloatRect ring;
    } cases[] = {
        {{1000.f, 700.f}, {80.f, 130.f, 840.f, 440.f}}, // cards of 90 x 140: 10 pixels outside
        {{9.225f, 1078.975f}, {0.f, 0.f, 9.225f, 1078.975f}},
        {{40.f, 30.f}, {0.f, 0.f, 40.f, 30.f}},
    };
    for (const auto& c : cases) {
        const sf::FloatRect ring = DealSizeHandleBorder(c.size, 0.2f);
        EXPECT_NEAR(ring.left, c.ring.left, 1e-3f) << c.size.x;
        EXPECT_NEAR(ring.top, c.ring.top, 1e-3f) << c.size.x;
        EXPECT_NEAR(ring.width, c.ring.width, 1e-3f) << c.size.x;
        EXPECT_NEAR(ring.height, c.ring.height, 1e-3f) << c.size.x;
    }
}

// The whole sequence through the window: shrink the window to a sliver, drag
// the seat ring, grow the window to the desktop; the layout stays inside it.
TEST(SmallArea, RingDraggedInASliverOfAWindow)
{
    Client client;
    TableDriver driver(client);
    for (const sf::Vector2u size :
         {sf::Vector2u(12, 700), sf::Vector2u(700, 12), sf::Vector2u(1, 1), sf::Vector2u(45, 45)}) {
        driver.ResizeWindow(size.x, size.y);
        sf::FloatRect ring;
        ASSERT_TRUE(driver.FindOnScreen(client.table.seatDonut, ring));
        const sf::Vector2i from(static_cast<int>(ring.left + 1.f),
                                static_cast<int>(ring.top + 1.f));
        driver.Drag(from, from + sf::Vector2i(300, 200));
        EXPECT_EQ(client.table.seatDonut.fract, 0.05f) << size.x << "x" << size.y;
        driver.ResizeWindow(1920, 1080);
        client.table.Check();
    }
}

} // namespace
