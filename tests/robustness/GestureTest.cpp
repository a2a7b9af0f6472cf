// Gestures that outlive the box they started on: a pointer holds a widget
// while another pointer or a key rebuilds the part of the tree it is in.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/TableDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const Box& Tile(Table& table, unsigned index)
{
    return table.CurrentDeal().handSorter.tiles.at(index);
}

TEST(HeldGesture, EndsWhenTheTreeIsRebuilt)
{
    const struct {
        const char* what;
        std::function<void(Client&, TableDriver&)> rebuild;
    } cases[] = {
        // The new deal grows the vector the held tile's deal lives in.
        {"End", [](Client& c, TableDriver&) { c.HandleEvent(ev::Key(sf::Keyboard::End)); }},
        // The reset makes every sorter's tiles anew.
        {"Home", [](Client& c, TableDriver&) { c.HandleEvent(ev::Key(sf::Keyboard::Home)); }},
        {"Ctrl+R", [](Client& c, TableDriver&) { c.HandleEvent(ev::Text(18)); }},
        // Moving a tile with the mouse makes the tiles anew.
        {"tile moved by the mouse",
         [](Client& c, TableDriver& d) {
             const sf::Vector2i from = d.Centre(Tile(c.table, 0));
             d.Drag(from, d.Centre(Tile(c.table, 2)));
         }},
    };
    for (const auto& c : cases) {
        Client client;
        TableDriver driver(client);
        driver.ResizeWindow(1600, 900);
        const sf::Vector2i held = driver.Centre(Tile(client.table, 3));
        client.HandleEvent(ev::TouchBegin(0, held.x, held.y));
        ASSERT_EQ(client.events.pressedPointers.count(touchPointerBase), 1u) << c.what;

        c.rebuild(client, driver);
        EXPECT_EQ(client.events.pressedPointers.count(touchPointerBase), 0u) << c.what;
        client.table.Check();

        // The finger's gesture is over: its move is a hover, its release refused.
        ::testing::internal::CaptureStderr();
        client.HandleEvent(ev::TouchMove(0, held.x + 40, held.y));
        client.HandleEvent(ev::TouchEnd(0, held.x + 40, held.y));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("cancel_pointer: pointer not found in Box::ReleasePointer() from "
                           "Client::ProcessEvents()"),
                  std::string::npos)
            << c.what << "\n"
            << log;
        client.table.Check();
        for (const StrainTile& t : client.table.CurrentDeal().handSorter.tiles)
            EXPECT_EQ(t.GetDragOffset(), zero2f) << c.what;
    }
}

// A release that rebuilds nothing leaves the other gestures as they are: the
// right button goes on dragging the tile it holds while a finger taps the
// rank tile, and its release moves that tile's suit as far as without the tap.
TEST(HeldGesture, AnotherPointersReleaseLeavesIt)
{
    const auto dragHearts = [](bool withTap) {
        Client client;
        TableDriver driver(client);
        driver.ResizeWindow(1600, 900);
        const sf::Vector2i held = driver.Centre(Tile(client.table, 1));
        const sf::Vector2i to = driver.Centre(Tile(client.table, 3));
        const sf::Vector2i rank = driver.Centre(Tile(client.table, 4));
        ::testing::internal::CaptureStderr();
        client.HandleEvent(ev::MousePress(sf::Mouse::Right, held.x, held.y));
        for (int k = 1; k <= 4; ++k) {
            client.HandleEvent(
                ev::MouseMove(held.x + (to.x - held.x) * k / 4, held.y + (to.y - held.y) * k / 4));
            if (k == 1 && withTap) {
                client.HandleEvent(ev::TouchBegin(1, rank.x, rank.y));
                client.HandleEvent(ev::TouchEnd(1, rank.x, rank.y));
                // The tap turned the rank, and the button still holds its tile.
                EXPECT_FALSE(client.table.CurrentDeal().handSorter.descending);
                EXPECT_EQ(client.events.pressedPointers, std::set<PointerId>{1});
            }
        }
        client.HandleEvent(ev::MouseRelease(sf::Mouse::Right, to.x, to.y));
        // No refusal: neither gesture was ended by the other.
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("cancel_pointer"), std::string::npos) << log;
        EXPECT_TRUE(client.events.pressedPointers.empty());
        client.table.Check();
        return client.table.CurrentDeal().handSorter.order;
    };
    const std::vector<int> alone = dragHearts(false);
    EXPECT_NE(alone, defaultStrainOrder);
    EXPECT_EQ(dragHearts(true), alone);
}

} // namespace
