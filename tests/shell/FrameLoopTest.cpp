// The frame loop draws only when something changed: nothing while the window
// is left alone, one frame after a click, at once after a redraw request made
// on another thread.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class FrameLoop : public ::testing::Test {
protected:
    // Turns of the loop for `span`, as the program runs them.
    void RunFor(milliseconds span)
    {
        const Clock::time_point until = Clock::now() + span;
        while (Clock::now() < until && client.window.isOpen())
            client.RunOnce(milliseconds(50));
    }
    // Turns until the window's own start-up events (focus, entering) are
    // drawn and the loop has nothing left to draw.
    void Settle()
    {
        RunFor(milliseconds(300));
        ASSERT_FALSE(client.IsFrameDue());
    }

    Client client;
};

TEST_F(FrameLoop, NoFrameWhileLeftAloneOneAfterAClick)
{
    EXPECT_TRUE(client.IsFrameDue()); // the first frame of the table
    Settle();
    const unsigned long settled = client.framesDrawn;
    EXPECT_GE(settled, 1u);

    RunFor(milliseconds(1000));
    EXPECT_EQ(client.framesDrawn, settled) << "frames drawn while nobody touched the window";

    GameDriver driver(client);
    const std::size_t calls = driver.CurrentAuction().calls.size();
    driver.ClickCall(1, 0);
    ASSERT_EQ(driver.CurrentAuction().calls.size(), calls + 1) << "the click made no call";
    RunFor(milliseconds(300));
    EXPECT_EQ(client.framesDrawn, settled + 1);
}

// Events the program never reads draw nothing; any other event draws one
// frame, even one that changes nothing the loop could tell.
TEST_F(FrameLoop, EventsThatMakeAFrameDue)
{
    Settle();
    sf::Event joystick{};
    joystick.type = sf::Event::JoystickMoved;
    client.HandleEvent(joystick);
    EXPECT_FALSE(client.IsFrameDue());

    const sf::Event cases[] = {ev::MouseMove(5, 5), ev::Key(sf::Keyboard::A),
                               ev::Resize(client.window.getSize().x, client.window.getSize().y)};
    for (const sf::Event& event : cases) {
        const unsigned long before = client.framesDrawn;
        client.HandleEvent(event);
        EXPECT_TRUE(client.IsFrameDue()) << "event type " << event.type;
        client.RunOnce(milliseconds(0));
        EXPECT_EQ(client.framesDrawn, before + 1) << "event type " << event.type;
        EXPECT_FALSE(client.IsFrameDue());
    }
}

// A request from another thread ends the loop's sleep long before its limit,
// and the next turn draws.
TEST_F(FrameLoop, RedrawRequestWakesTheSleepingLoop)
{
    Settle();
    const unsigned long before = client.framesDrawn;
    std::thread worker([this] {
        std::this_thread::sleep_for(milliseconds(100));
        client.redraw.Request();
    });
    const Clock::time_point start = Clock::now();
    client.RunOnce(milliseconds(20000));
    const Clock::duration slept = Clock::now() - start;
    worker.join();
    EXPECT_LT(slept, std::chrono::seconds(10)) << "the request did not wake the loop";
    EXPECT_TRUE(client.IsFrameDue());
    client.RunOnce(milliseconds(0));
    EXPECT_EQ(client.framesDrawn, before + 1);
}

} // namespace
