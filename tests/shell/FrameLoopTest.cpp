// The frame loop draws only when something changed: nothing while the window
// is left alone, one frame after a click, an undo or redo, a command of the
// window's, a finger on the touch screen, and at once after a redraw request
// made on another thread.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/FakeTouch.h"
#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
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
        // A test beside this one on the same display may have taken the
        // focus during the last turn: draw what that made due.
        for (int k = 0; k < 10 && client.IsFrameDue(); ++k)
            client.RunOnce(milliseconds(0));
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

    // Tests running beside this one on the same display take the focus now
    // and then, and a focus change is drawn: every frame must follow such an
    // event (usually there is none, and no frame).
    const unsigned long eventsSettled = client.eventsHandled;
    RunFor(milliseconds(1000));
    EXPECT_LE(client.framesDrawn - settled, client.eventsHandled - eventsSettled)
        << "frames drawn while nobody touched the window";

    GameDriver driver(client);
    const std::size_t calls = driver.CurrentAuction().calls.size();
    const unsigned long beforeClick = client.framesDrawn;
    driver.ClickCall(1, 0);
    ASSERT_EQ(driver.CurrentAuction().calls.size(), calls + 1) << "the click made no call";
    const unsigned long eventsClicked = client.eventsHandled;
    RunFor(milliseconds(300));
    EXPECT_GE(client.framesDrawn, beforeClick + 1);
    EXPECT_LE(client.framesDrawn, beforeClick + 1 + (client.eventsHandled - eventsClicked));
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
    std::atomic<bool> isRequested{false};
    std::thread worker([this, &isRequested] {
        std::this_thread::sleep_for(milliseconds(100));
        isRequested = true;
        client.redraw.Request();
    });
    const Clock::time_point start = Clock::now();
    // A test beside this one on the same display may take the focus before
    // the request comes: that event wakes the loop, is drawn, and the loop
    // sleeps again. Without the request's wake the last sleep lasts its
    // whole 20 seconds.
    do
        client.RunOnce(milliseconds(20000));
    while (!isRequested && Clock::now() - start < std::chrono::seconds(10));
    const Clock::duration slept = Clock::now() - start;
    worker.join();
    EXPECT_LT(slept, std::chrono::seconds(10)) << "the request did not wake the loop";
    EXPECT_TRUE(client.IsFrameDue());
    const unsigned long before = client.framesDrawn;
    client.RunOnce(milliseconds(0));
    EXPECT_EQ(client.framesDrawn, before + 1);
}

// Steps of the game taken through the window's commands, not through an
// event of their own (the loop cannot tell them from the event that led to
// them): each changes the table and draws exactly one frame.
TEST_F(FrameLoop, UndoRedoAndNextHandEachDrawAFrame)
{
    GameDriver driver(client);
    driver.ClickCall(1, 0);
    Settle();
    const std::size_t calls = driver.CurrentAuction().calls.size();
    const std::size_t deals = client.table.game.GetEvening().deals.size();

    struct Step {
        const char* name;
        std::function<void()> take;
        std::function<bool()> didChange;
    };
    const Step steps[] = {
        {"undo", [&] { client.Undo(); },
         [&] { return driver.CurrentAuction().calls.size() == calls - 1; }},
        {"redo", [&] { client.Redo(); },
         [&] { return driver.CurrentAuction().calls.size() == calls; }},
        {"next hand", [&] { client.NextHand(); },
         [&] { return client.table.game.GetEvening().deals.size() == deals + 1; }},
    };
    for (const Step& step : steps) {
        const unsigned long before = client.framesDrawn;
        ::testing::internal::CaptureStderr(); // the table logs the step
        step.take();
        ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(step.didChange()) << step.name;
        EXPECT_TRUE(client.IsFrameDue()) << step.name;
        client.RunOnce(milliseconds(0));
        EXPECT_EQ(client.framesDrawn, before + 1) << step.name;
        EXPECT_FALSE(client.IsFrameDue()) << step.name;
    }
}

// The touch input's stand-in, filled from another thread.
class SharedFakeTouch : public FakeTouchConnection {
public:
    bool Read(std::vector<TouchRecord>& records) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        return FakeTouchConnection::Read(records);
    }
    void PushShared(const TouchRecord& record)
    {
        std::lock_guard<std::mutex> lock(mutex);
        Push(record);
    }
    void UnplugShared()
    {
        std::lock_guard<std::mutex> lock(mutex);
        screens.clear();
        isChanged = true;
    }

private:
    std::mutex mutex;
};

class FrameLoopTouch : public FrameLoop {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<SharedFakeTouch>();
        fake = owned.get();
        fake->screens = {{screenId, "Panel"}};
        ::testing::internal::CaptureStderr(); // the one line saying what was found
        client.touch.Start(std::move(owned), client.window.getSystemHandle());
        ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(client.touch.IsReading());
        GameDriver driver(client);
        side = driver.VisiblePoint(client.table.sideBar);
    }

    TouchRecord Record(TouchRecord::Type type, sf::Vector2i at) const
    {
        return {type, screenId, 70, at.x + 0.5, at.y + 0.5, false};
    }

    static constexpr int screenId = 11;
    SharedFakeTouch* fake = nullptr;
    sf::Vector2i side;
};

// A finger put down while the loop sleeps wakes it (the loop reads touches
// between its looks at the window) and draws the grip it takes.
TEST_F(FrameLoopTouch, FingerWakesTheSleepingLoop)
{
    Settle();
    const unsigned long before = client.framesDrawn;
    std::thread finger([this] {
        std::this_thread::sleep_for(milliseconds(100));
        fake->PushShared(Record(TouchRecord::Begin, side));
    });
    const Clock::time_point start = Clock::now();
    // Tests beside this one on the same display take the focus now and then:
    // that window event may wake the loop before the finger comes, and the
    // loop then goes to sleep again. Without the finger's wake the last
    // sleep lasts its whole 20 seconds.
    do
        client.RunOnce(milliseconds(20000));
    while (client.table.HeldPointers().empty() && Clock::now() - start < std::chrono::seconds(10));
    const Clock::duration slept = Clock::now() - start;
    finger.join();
    EXPECT_LT(slept, std::chrono::seconds(10)) << "the finger did not wake the loop";
    ASSERT_EQ(client.table.HeldPointers().size(), 1u) << "the finger was not handled";
    // The grip is drawn: in the turn that read the finger when a woken turn
    // draws what is due before it sleeps again, else in the next.
    client.RunOnce(milliseconds(0));
    EXPECT_FALSE(client.IsFrameDue());
    EXPECT_GT(client.framesDrawn, before);
    fake->PushShared(Record(TouchRecord::End, side));
    client.RunOnce(milliseconds(0));
    EXPECT_TRUE(client.table.HeldPointers().empty());
}

// A finger cancelled (its screen unplugged) ends its drag without any window
// event: the handle going back is drawn all the same.
TEST_F(FrameLoopTouch, CancelledFingerDrawsAFrame)
{
    // The window's focus events cancel the finger: its first ones, and one
    // a test beside this one on the same display takes; the finger is put
    // down again after such a loss.
    for (int attempt = 0; attempt < 3 && client.table.HeldPointers().empty(); ++attempt) {
        Settle();
        fake->PushShared(Record(TouchRecord::Begin, side));
        fake->PushShared(Record(TouchRecord::Update, side + sf::Vector2i(-5, 0)));
        client.RunOnce(milliseconds(0));
    }
    ASSERT_FALSE(client.IsFrameDue());
    ASSERT_EQ(client.table.HeldPointers().size(), 1u);
    const unsigned long before = client.framesDrawn;
    fake->UnplugShared();
    ::testing::internal::CaptureStderr(); // "no touch screen now"
    client.RunOnce(milliseconds(0));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(client.table.HeldPointers().empty());
    EXPECT_EQ(client.framesDrawn, before + 1);
}

} // namespace
