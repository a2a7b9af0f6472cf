// Touch records from the window system reach the table through the client's
// event loop. The virtual screen of the tests has no touch device, so a
// stand-in connection delivers the records; the mouse events go through the
// real window system.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/FakeTouch.h"
#include "support/GameDriver.h"
#include "support/WindowMouse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr int screen = 11;

TouchRecord Record(TouchRecord::Type type, unsigned touch, sf::Vector2i at, bool emulates = false)
{
    return {type, screen, touch, at.x + 0.25, at.y + 0.25, emulates};
}

class TouchLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver.ResizeWindow(1600, 900);
        sf::Vector2f local;
        client.table.FindItem({1.f, 1.f}, local, nullptr);
        auto owned = std::make_unique<FakeTouchConnection>();
        fake = owned.get();
        fake->screens = {{screen, "Panel"}};
        ::testing::internal::CaptureStderr();
        client.touch.Start(std::move(owned), client.window.getSystemHandle());
        ASSERT_EQ(::testing::internal::GetCapturedStderr(),
                  "touch: XInput 2.2 on :7, touch screen Panel (device 11); each finger is a "
                  "pointer of its own\n");
        side = driver.VisiblePoint(client.table.sideBar);
        deck = driver.VisiblePoint(client.table.deckBar);
    }

    // Handles the touches pending, as the frame loop does first between
    // frames. The rest of ProcessEvents would also handle what the window
    // system sends on its own: tests running beside this one take the focus
    // away now and then.
    void RunLoop()
    {
        ::testing::internal::CaptureStderr();
        client.HandleTouches();
        log += ::testing::internal::GetCapturedStderr();
    }

    Client client;
    GameDriver driver{client};
    FakeTouchConnection* fake = nullptr;
    sf::Vector2i side;
    sf::Vector2i deck;
    std::string log;
};

TEST_F(TouchLoop, TwoFingersFromTheWindowSystemDragTwoHandles)
{
    fake->Push(Record(TouchRecord::Begin, 70, side));
    fake->Push(Record(TouchRecord::Begin, 71, deck));
    RunLoop();
    EXPECT_THAT(client.table.HeldPointers(), ElementsAre(touchPointerBase - 1, touchPointerBase));
    for (int k = 1; k <= 3; ++k) {
        fake->Push(Record(TouchRecord::Update, 70, side + sf::Vector2i(-3 * k, 0)));
        fake->Push(Record(TouchRecord::Update, 71, deck + sf::Vector2i(0, 3 * k)));
        RunLoop();
    }
    fake->Push(Record(TouchRecord::End, 71, deck + sf::Vector2i(0, 9)));
    fake->Push(Record(TouchRecord::End, 70, side + sf::Vector2i(-9, 0)));
    RunLoop();
    EXPECT_GT(client.table.sideBar.savedFract, 0.2f);
    EXPECT_GT(client.table.deckBar.savedFract, 0.25f);
    EXPECT_THAT(client.table.HeldPointers(), IsEmpty());
    EXPECT_EQ(log.find("cancel_pointer"), std::string::npos) << log;
}

// The server may turn the touch into a left press at the same place for the
// window library too: that press is dropped, a real press elsewhere acts.
// Through the whole of ProcessEvents: the touch is read first, then the mouse.
TEST_F(TouchLoop, MousePressEmulatedFromATouchIsDropped)
{
    const sf::WindowHandle window = client.window.getSystemHandle();
    fake->Push(Record(TouchRecord::Begin, 70, side, true));
    ASSERT_TRUE(SendMousePress(window, sf::Mouse::Left, side));
    ASSERT_TRUE(SendMousePress(window, sf::Mouse::Right, deck));
    // The window library reads its connection in its own time.
    ::testing::internal::CaptureStderr();
    for (int k = 0; k < 200 && !client.events.pressedPointers.count(1); ++k) {
        client.ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::testing::internal::GetCapturedStderr();
    // Right button (1) pressed on the deck bar; no left button (0) on the side bar.
    EXPECT_EQ(client.events.pressedPointers.count(1), 1u);
    EXPECT_EQ(client.events.pressedPointers.count(0), 0u);
}

TEST_F(TouchLoop, LostFocusCancelsTheTouchesAndTheirRestIsIgnored)
{
    fake->Push(Record(TouchRecord::Begin, 70, side));
    fake->Push(Record(TouchRecord::Update, 70, side + sf::Vector2i(-5, 0)));
    RunLoop();
    ASSERT_NE(client.table.sideBar.fract, client.table.sideBar.savedFract);
    ::testing::internal::CaptureStderr();
    client.HandleEvent(ev::Plain(sf::Event::LostFocus));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "touch: the window lost the focus, 1 touches cancelled\n");
    EXPECT_TRUE(client.events.pressedPointers.empty());
    EXPECT_EQ(client.table.sideBar.fract, client.table.sideBar.savedFract);
    EXPECT_EQ(client.table.sideBar.savedFract, 0.2f);
    // The finger goes on moving and lifts: nothing more happens.
    fake->Push(Record(TouchRecord::Update, 70, side + sf::Vector2i(-20, 0)));
    fake->Push(Record(TouchRecord::End, 70, side + sf::Vector2i(-20, 0)));
    RunLoop();
    EXPECT_EQ(client.table.sideBar.savedFract, 0.2f);
    EXPECT_EQ(log.find("cancel_pointer"), std::string::npos) << log;
}

TEST_F(TouchLoop, UnpluggedScreenCancelsItsFingers)
{
    fake->Push(Record(TouchRecord::Begin, 70, side));
    fake->Push(Record(TouchRecord::Update, 70, side + sf::Vector2i(-5, 0)));
    RunLoop();
    fake->screens.clear();
    fake->isChanged = true;
    RunLoop();
    EXPECT_EQ(log, "touch: no touch screen now\n");
    EXPECT_TRUE(client.events.pressedPointers.empty());
    EXPECT_THAT(client.table.HeldPointers(), IsEmpty());
    EXPECT_EQ(client.table.sideBar.fract, 0.2f);
}

// Esc makes a new system window: the touches on the old one are cancelled and
// the new one is asked for touch events.
TEST_F(TouchLoop, NewWindowIsSelectedAgain)
{
    fake->Push(Record(TouchRecord::Begin, 70, side));
    RunLoop();
    const sf::WindowHandle before = client.window.getSystemHandle();
    client.HandleEvent(ev::Key(sf::Keyboard::Escape));
    const sf::WindowHandle after = client.window.getSystemHandle();
    ASSERT_NE(after, before);
    RunLoop();
    EXPECT_THAT(fake->selected, ElementsAre(before, after));
    EXPECT_NE(log.find("touch: the window was made anew, 1 touches cancelled\n"), std::string::npos)
        << log;
    EXPECT_TRUE(client.events.pressedPointers.empty());
    client.HandleEvent(ev::Key(sf::Keyboard::Escape));
}

} // namespace
