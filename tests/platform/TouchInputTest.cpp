// The touch input over a stand-in for the display connection: the start-up
// line, the window selected and selected again, device changes.

#include "platform/TouchInput.h"

#include "support/FakeTouch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// One row of the start-up table: the first five fields after the label set up the fake connection,
// and the last two are what Start must write to stderr and leave behind.
struct StartCase {
    const char* what;
    // When false, Start is handed a null pointer instead of a fake.
    bool hasConnection;
    bool isAvailable;
    std::vector<TouchScreen> screens;
    bool isRefused;
    const char* line;
    // Not the same as having a touch screen: the row without screens still expects true, since a
    // screen may be plugged in later, while a refused selection expects false.
    bool isReading;
};

TEST(TouchInput, StartWritesWhatWasFound)
{
    const StartCase cases[] = {
        {"no connection",
         false,
         false,
         {},
         false,
         "touch: no connection to the display; mouse only\n",
         false},
        {"old server",
         true,
         false,
         {},
         false,
         "touch: no XInput 2.2 on :7, only 2.0; mouse only\n",
         false},
        {"no touch screen",
         true,
         true,
         {},
         false,
         "touch: XInput 2.2 on :7, no touch screen; mouse only until one is plugged in\n",
         true},
        {"one screen",
         true,
         true,
         {{11, "Panel"}},
         false,
         "touch: XInput 2.2 on :7, touch screen Panel (device 11); each finger is a pointer of "
         "its own\n",
         true},
        {"two screens",
         true,
         true,
         {{11, "Panel"}, {14, "Table top"}},
         false,
         "touch: XInput 2.2 on :7, touch screens Panel (device 11), Table top (device 14); each "
         "finger is a pointer of its own\n",
         true},
        {"refused",
         true,
         true,
         {{11, "Panel"}},
         true,
         "touch: XInput 2.2 on :7, but the window refused touch events; mouse only\n",
         false},
    };
    for (const StartCase& c : cases) {
        std::unique_ptr<FakeTouchConnection> fake;
        if (c.hasConnection) {
            fake = std::make_unique<FakeTouchConnection>();
            fake->isAvailable = c.isAvailable;
            fake->description =
                c.isAvailable ? "XInput 2.2 on :7" : "no XInput 2.2 on :7, only 2.0";
            fake->screens = c.screens;
            fake->isRefused = c.isRefused;
        }
        // Start takes ownership by move, so this raw pointer is the way back to the fake. It is
        // null in the row without a connection, which is why the use below is guarded by
        // isAvailable; no row sets that without hasConnection.
        FakeTouchConnection* seen = fake.get();
        TouchInput input;
        ::testing::internal::CaptureStderr();
        input.Start(std::move(fake), 41);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.what;
        EXPECT_EQ(input.IsReading(), c.isReading) << c.what;
        // The refused row comes through here too: the fake notes the window it was asked to select
        // even when it then refuses, and it must still be alive after Start returns.
        if (c.isAvailable) {
            EXPECT_THAT(seen->selected, ElementsAre(41ul)) << c.what;
        }
        // Nothing to read never fails.
        EXPECT_TRUE(input.Poll(41).empty()) << c.what;
    }
}

// Starts each test with one screen, device 11, selected on window 41, and the start-up line
// already swallowed.
class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<FakeTouchConnection>();
        // Taken before the move below empties owned; the tests go on steering the fake through it
        // while input holds the connection.
        fake = owned.get();
        fake->screens = {{11, "Panel"}};
        ::testing::internal::CaptureStderr();
        input.Start(std::move(owned), 41);
        ::testing::internal::GetCapturedStderr();
    }

    // Polls once and replaces log with what that poll alone wrote, so a test must check log before
    // polling again. Passing another handle than 41 plays the window being recreated.
    std::vector<FingerEvent> Poll(sf::WindowHandle window = 41)
    {
        ::testing::internal::CaptureStderr();
        std::vector<FingerEvent> out = input.Poll(window);
        log = ::testing::internal::GetCapturedStderr();
        return out;
    }

    TouchInput input;
    FakeTouchConnection* fake = nullptr;
    std::string log;
};

TEST_F(TouchInputTest, RecordsOfAPollBecomeFingerEventsInOrder)
{
    // The fields are kind, device, touch id, x, y and whether the touch emulates the pointer. Ids
    // 5 and 6 become fingers 0 and 1, and 10.5, 20.5 is rounded down to pixel 10, 20.
    fake->Push({TouchRecord::Begin, 11, 5, 10.5, 20.5, false});
    fake->Push({TouchRecord::Begin, 11, 6, 30, 40, false});
    fake->Push({TouchRecord::End, 11, 5, 12, 20, false});
    EXPECT_EQ(Poll(), (std::vector<FingerEvent>{{FingerEvent::Began, 0, {10, 20}},
                                                {FingerEvent::Began, 1, {30, 40}},
                                                {FingerEvent::Ended, 0, {12, 20}}}));
    EXPECT_TRUE(Poll().empty());
    EXPECT_EQ(log, "");
}

// Full screen toggled: the window has a new handle. The touches on the old
// window are cancelled and the new window is selected before reading.
TEST_F(TouchInputTest, NewWindowIsSelectedAndTheOldTouchesCancelled)
{
    fake->Push({TouchRecord::Begin, 11, 5, 10, 20, false});
    Poll();
    // Queued before the handle changes hands, yet it must come out after the cancel: finger 0 is
    // freed first, so touch 6 gets number 0 and not 1.
    fake->Push({TouchRecord::Begin, 11, 6, 30, 40, false});
    EXPECT_EQ(Poll(42), (std::vector<FingerEvent>{{FingerEvent::Cancelled, 0, {10, 20}},
                                                  {FingerEvent::Began, 0, {30, 40}}}));
    EXPECT_THAT(fake->selected, ElementsAre(41ul, 42ul));
    EXPECT_EQ(log, "touch: the window was made anew, 1 touches cancelled\n");

    // Touch 6 is still down here, hence the one cancelled touch in the log although the new window
    // is refused.
    fake->isRefused = true;
    Poll(43);
    EXPECT_FALSE(input.IsReading());
    EXPECT_EQ(log, "touch: the window was made anew, 1 touches cancelled\n"
                   "touch: the new window refused touch events; mouse only\n");
}

TEST_F(TouchInputTest, DeviceChangesAreFollowed)
{
    fake->Push({TouchRecord::Begin, 11, 5, 10, 20, false});
    Poll();
    // A second screen plugged in, with a touch on it in the same poll.
    fake->screens.push_back({14, "Table top"});
    fake->isChanged = true;
    fake->Push({TouchRecord::Begin, 14, 1, 50, 60, false});
    // Touch 5 still holds finger 0 on the first screen, so the new one is finger 1. The screen
    // list has to be refreshed before the records are read, or device 14 would be unknown and its
    // touch dropped.
    EXPECT_EQ(Poll(), (std::vector<FingerEvent>{{FingerEvent::Began, 1, {50, 60}}}));
    EXPECT_EQ(log, "touch: touch screens Panel (device 11), Table top (device 14) now\n");

    // The first one unplugged: its finger is cancelled.
    fake->screens.erase(fake->screens.begin());
    fake->isChanged = true;
    EXPECT_EQ(Poll(), (std::vector<FingerEvent>{{FingerEvent::Cancelled, 0, {10, 20}}}));
    EXPECT_EQ(log, "touch: touch screen Table top (device 14) now\n");

    // A change notice that leaves the screens as they are writes nothing.
    fake->isChanged = true;
    EXPECT_TRUE(Poll().empty());
    EXPECT_EQ(log, "");

    fake->screens.clear();
    fake->isChanged = true;
    // Finger 1 kept its number and its last position while the other screen was removed.
    EXPECT_EQ(Poll(), (std::vector<FingerEvent>{{FingerEvent::Cancelled, 1, {50, 60}}}));
    EXPECT_EQ(log, "touch: no touch screen now\n");
}

TEST_F(TouchInputTest, CancelAllSaysWhyWhenThereWasATouch)
{
    ::testing::internal::CaptureStderr();
    // With no touch down nothing may be written either: one capture spans both CancelAll calls,
    // and the text expected at the end holds a single line.
    EXPECT_TRUE(input.CancelAll("the window lost the focus").empty());
    fake->Push({TouchRecord::Begin, 11, 5, 10, 20, false});
    // Calls input directly because the fixture's Poll starts its own stderr capture, and
    // GoogleTest allows one at a time.
    input.Poll(41);
    EXPECT_EQ(input.CancelAll("the window lost the focus"),
              (std::vector<FingerEvent>{{FingerEvent::Cancelled, 0, {10, 20}}}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "touch: the window lost the focus, 1 touches cancelled\n");
}

// The mouse events a touch implied are kept through the next poll only.
TEST_F(TouchInputTest, EachPollAgesTheImpliedMouseEvents)
{
    // The last field is true, so this touch implies a mouse motion and a left press at 10, 20.
    fake->Push({TouchRecord::Begin, 11, 5, 10, 20, true});
    Poll();
    sf::Event press{};
    press.type = sf::Event::MouseButtonPressed;
    press.mouseButton = {sf::Mouse::Left, 10, 20};
    sf::Event motion{};
    motion.type = sf::Event::MouseMoved;
    motion.mouseMove = {10, 20};
    Poll();
    EXPECT_TRUE(input.IsEmulatedMouse(press));
    Poll();
    // The motion was not asked about before, so it is refused for its age and not because an
    // earlier match used it up: the press was still known one poll after the touch, the motion is
    // gone after two.
    EXPECT_FALSE(input.IsEmulatedMouse(motion));
}

} // namespace
