// Window events turned into pointer calls and window commands.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/TestBoxes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Records the window commands; the root check is counted.
class FakeCommands : public WindowCommands {
public:
    // Counted apart from the log, as the check comes with every event and would otherwise stand in
    // every expected list of commands.
    void CheckTree() override { ++checks; }
    void CloseWindow() override { log.push_back("close"); }
    void WindowResized(unsigned width, unsigned height) override
    {
        log.push_back("resized " + std::to_string(width) + "x" + std::to_string(height));
    }
    void ToggleFullscreen() override { log.push_back("fullscreen"); }
    void ResetToDefaults() override { log.push_back("reset"); }
    void NextHand() override { log.push_back("next hand"); }
    void Undo() override { log.push_back("undo"); }
    void Redo() override { log.push_back("redo"); }
    void NewEvening() override { log.push_back("new evening"); }
    void ToggleAnalysis() override { log.push_back("analysis"); }
    void Claim() override { log.push_back("claim"); }
    void TogglePrivateHands() override { log.push_back("hands"); }
    // Press and release leave different entries, so a key that shows but doesn't let go, or the
    // reverse, is noticed.
    void HoldAuction(bool isHeld) override { log.push_back(isHeld ? "auction up" : "auction down"); }
    void HoldLastTrick(bool isHeld) override { log.push_back(isHeld ? "trick up" : "trick down"); }
    // Kept out of the log too: pointer events set a cursor even when they command nothing, and
    // tests expect an empty log for them.
    void ApplyCursor(sf::Cursor::Type type) override { cursors.push_back(type); }

    int checks = 0;
    std::vector<std::string> log;
    std::vector<sf::Cursor::Type> cursors;
};

// The root spans 800 x 600; the widget sits at (100, 100, 200, 100).
class EventTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The widget's corner at (100, 100) is what the expected calls are measured from: window
        // position (150, 120) reaches the widget as (50, 20).
        root.Add(widget, Region({100.f, 100.f, 200.f, 100.f}, 0.f, 12));
        root.SetRegion(Region({0.f, 0.f, 800.f, 600.f}, 0.f, 12));
    }

    // Handles the events and returns what they wrote to standard error.
    std::string Handle(std::initializer_list<sf::Event> list)
    {
        ::testing::internal::CaptureStderr();
        // The translator is a member of the fixture, so pressed pointers and the last position
        // carry over from one event to the next and from one Handle call to another.
        for (const sf::Event& event : list)
            events.HandleEvent(event, root, commands);
        return ::testing::internal::GetCapturedStderr();
    }

    void RefusePresses()
    {
        // Throws for presses alone; moves and the cancel that follows a refusal still go through
        // and are recorded by the probe.
        widget.onGesture = [](const std::string& what) {
            if (what == "press")
                throw cancel_pointer("not selectable in Probe::PressPointer()");
        };
    }

    ParentBox root;
    ProbeBox widget{"widget"};
    FakeCommands commands;
    EventTranslator events;
};

struct PointerCase {
    sf::Event press;
    sf::Event release;
    PointerId id;
};

// Mouse buttons use SFML's own numbers, 0 to 4. Fingers count down from 2147483646, so finger 1 is
// 2147483645, and the two ranges stay far apart.
TEST_F(EventTranslatorTest, ButtonsAndFingersHaveTheirOwnIdentifiers)
{
    const PointerCase cases[] = {
        {ev::MousePress(sf::Mouse::Left, 150, 120), ev::MouseRelease(sf::Mouse::Left, 150, 120), 0},
        {ev::MousePress(sf::Mouse::Right, 150, 120), ev::MouseRelease(sf::Mouse::Right, 150, 120),
         1},
        {ev::MousePress(sf::Mouse::Middle, 150, 120), ev::MouseRelease(sf::Mouse::Middle, 150, 120),
         2},
        {ev::MousePress(sf::Mouse::XButton1, 150, 120),
         ev::MouseRelease(sf::Mouse::XButton1, 150, 120), 3},
        {ev::MousePress(sf::Mouse::XButton2, 150, 120),
         ev::MouseRelease(sf::Mouse::XButton2, 150, 120), 4},
        {ev::TouchBegin(0, 150, 120), ev::TouchEnd(0, 150, 120), 2147483646u},
        {ev::TouchBegin(1, 150, 120), ev::TouchEnd(1, 150, 120), 2147483645u},
    };
    for (const PointerCase& c : cases) {
        // The cases share one widget, so the calls of the case before must go first.
        widget.calls.clear();
        // Press and release are handled separately so that the set of pressed pointers can be
        // looked at in between.
        Handle({c.press});
        EXPECT_EQ(events.lastPointer, c.id);
        EXPECT_TRUE(events.pressedPointers.count(c.id));
        Handle({c.release});
        EXPECT_TRUE(events.pressedPointers.empty());
        const std::string id = std::to_string(c.id);
        EXPECT_THAT(widget.calls,
                    ElementsAre("press " + id + " (50, 20)", "release " + id + " (50, 20)"));
    }
}

TEST_F(EventTranslatorTest, AReleaseIsThePointersAloneAndCommandsNothing)
{
    // The root lays out what a release changed; the window is not asked to.
    const std::string log = Handle({ev::MouseRelease(sf::Mouse::Left, 700, 500)});
    // Nothing was pressed, so the root refuses the release; the translator catches the refusal and
    // writes it with its own "from" ending.
    EXPECT_EQ(log, "cancel_pointer: pointer not found in Box::ReleasePointer() from "
                   "Client::ProcessEvents()\n");
    EXPECT_THAT(commands.log, IsEmpty());

    // The counterpart with a gesture the root accepts: the log, not cleared since the refused
    // release, must still be empty.
    Handle(
        {ev::MousePress(sf::Mouse::Left, 150, 120), ev::MouseRelease(sf::Mouse::Left, 150, 120)});
    EXPECT_THAT(commands.log, IsEmpty());
}

TEST_F(EventTranslatorTest, RefusedPressLeavesTheMouseHovering)
{
    RefusePresses();
    const std::string log = Handle({ev::MousePress(sf::Mouse::Left, 150, 120)});
    EXPECT_EQ(log, "cancel_pointer: not selectable in Probe::PressPointer() from "
                   "Client::ProcessEvents()\n");
    // A refused pointer must not stay in the set, or the next motion would be sent as a drag of a
    // gesture that no box holds.
    EXPECT_TRUE(events.pressedPointers.empty());
    Handle({ev::MouseMove(160, 120)});
    // The widget hears of the press, then of its cancelling. The move starts at (50, 20), so the
    // refused press still set the last position.
    EXPECT_THAT(widget.calls,
                ElementsAre("press 0 (50, 20)", "cancel 0", "move 0 (50, 20) (60, 20)"));
}

TEST_F(EventTranslatorTest, AcceptedPressTurnsMotionIntoDrag)
{
    // The drag carries both ends of the motion, the last position and the new one, each measured
    // from the widget's corner.
    Handle({ev::MousePress(sf::Mouse::Left, 150, 120), ev::MouseMove(170, 130)});
    EXPECT_THAT(widget.calls, ElementsAre("press 0 (50, 20)", "drag 0 (50, 20) (70, 30)"));
}

// A mouse motion names no button, so with several held one has to be picked: of 0 and 3, the drag
// goes to 3, which also becomes the last pointer.
TEST_F(EventTranslatorTest, HighestPressedButtonDrags)
{
    Handle({ev::MousePress(sf::Mouse::Left, 150, 120),
            ev::MousePress(sf::Mouse::XButton1, 150, 120), ev::MouseMove(151, 120)});
    EXPECT_EQ(widget.calls.back(), "drag 3 (50, 20) (51, 20)");
    EXPECT_EQ(events.lastPointer, 3u);
}

TEST_F(EventTranslatorTest, MoveToTheSamePlaceCallsNothing)
{
    Handle({ev::MouseMove(150, 120)});
    // Copies taken after the first move, which does reach the widget because it comes from noPos;
    // the second has to add nothing to them.
    const auto calls = widget.calls;
    const auto cursors = commands.cursors.size();
    Handle({ev::MouseMove(150, 120)});
    EXPECT_EQ(widget.calls, calls);
    // The cursor is still updated after the handled event.
    EXPECT_EQ(commands.cursors.size(), cursors + 1);
}

// Entering and leaving are moves with noPos at one end. noPos goes to the widget as it is, not
// shifted by the corner at (100, 100), so it can still be recognised there.
TEST_F(EventTranslatorTest, MouseLeavingWithoutButtonsIsAHoverToNoPos)
{
    Handle({ev::MouseMove(150, 120), ev::MouseLeft()});
    EXPECT_THAT(widget.calls, ElementsAre("move 0 noPos (50, 20)", "move 0 (50, 20) noPos"));
    EXPECT_EQ(events.lastPos, noPos);
}

TEST_F(EventTranslatorTest, MouseLeavingWithLeftButtonEndsTheDrag)
{
    // The left button's drag goes to noPos and the button is dropped without a release call, since
    // the real release may happen outside the window.
    Handle({ev::MousePress(sf::Mouse::Left, 150, 120), ev::MouseLeft()});
    EXPECT_THAT(widget.calls, ElementsAre("press 0 (50, 20)", "drag 0 (50, 20) noPos"));
    EXPECT_TRUE(events.pressedPointers.empty());
    // The root forgot the gesture, so the release is refused.
    const std::string log = Handle({ev::MouseRelease(sf::Mouse::Left, 150, 120)});
    EXPECT_EQ(log, "cancel_pointer: pointer not found in Box::ReleasePointer() from "
                   "Client::ProcessEvents()\n");
}

// A right button held alone gets no closing drag. It is taken out of the set, and the leaving is
// told as a hover of pointer 0, which becomes the last pointer again.
TEST_F(EventTranslatorTest, MouseLeavingWithOtherButtonsDropsThemAndHovers)
{
    Handle({ev::MousePress(sf::Mouse::Right, 150, 120), ev::MouseLeft()});
    EXPECT_THAT(widget.calls, ElementsAre("press 1 (50, 20)", "move 0 (50, 20) noPos"));
    EXPECT_TRUE(events.pressedPointers.empty());
    EXPECT_EQ(events.lastPointer, 0u);
}

TEST_F(EventTranslatorTest, TouchMotionDragsOnlyAPressedFinger)
{
    // Finger 0 moves without having begun and so hovers, coming from noPos; finger 1 begins first,
    // so its motion is a drag.
    Handle({ev::TouchMove(0, 150, 120), ev::TouchBegin(1, 160, 120), ev::TouchMove(1, 170, 125)});
    EXPECT_THAT(widget.calls,
                ElementsAre("move 2147483646 noPos (50, 20)", "press 2147483645 (60, 20)",
                            "drag 2147483645 (60, 20) (70, 25)"));
}

// After the mouse enters, the old position no longer counts, so the next motion starts from noPos
// as the very first one does. No cursor is set yet, as the event brings no position to set it for.
TEST_F(EventTranslatorTest, MouseEnteredForgetsThePosition)
{
    Handle({ev::MouseMove(150, 120)});
    const auto cursors = commands.cursors.size();
    Handle({ev::MouseEntered()});
    EXPECT_EQ(events.lastPos, noPos);
    EXPECT_EQ(commands.cursors.size(), cursors);
}

TEST_F(EventTranslatorTest, WheelWithDeltaZeroIsIgnoredAndWheelNeverSetsTheCursor)
{
    Handle({ev::MousePress(sf::Mouse::Left, 150, 120)});
    const auto cursors = commands.cursors.size();
    // The empty text shows that a zero delta doesn't even reach the root, which would have written
    // a line.
    EXPECT_EQ(Handle({ev::Wheel(0.f, 150, 120)}), "");
    // Away from the widget, so the root itself logs the turn. It goes under pointer 0, the button
    // still held from the press.
    const std::string log = Handle({ev::Wheel(2.f, 500, 400)});
    EXPECT_THAT(log, ::testing::HasSubstr(" pointer=0 atPos={x=500,y=400} wheel=0 delta=2\n"));
    EXPECT_EQ(commands.cursors.size(), cursors);
    // The wheel's place (500, 400) isn't taken over; otherwise the next drag would start from
    // there instead of from the press.
    EXPECT_EQ(events.lastPos, sf::Vector2f(150.f, 120.f));
}

TEST_F(EventTranslatorTest, CursorFollowsTheBoxUnderThePointer)
{
    widget.cursor = sf::Cursor::Hand;
    // The second position lies outside the widget, where the root's own answer, NotAllowed,
    // applies.
    Handle({ev::MouseMove(150, 120), ev::MouseMove(700, 500)});
    EXPECT_THAT(commands.cursors, ElementsAre(sf::Cursor::Hand, sf::Cursor::NotAllowed));
}

TEST_F(EventTranslatorTest, RootIsCheckedBeforeEveryEvent)
{
    // Three events of different kinds, among them a focus event that commands nothing: each costs
    // one check.
    Handle({ev::MouseMove(150, 120), ev::Plain(sf::Event::GainedFocus), ev::Key(sf::Keyboard::A)});
    EXPECT_EQ(commands.checks, 3);
}

struct TextCase {
    sf::Uint32 code;
    const char* log;
    std::vector<std::string> commands;
};

// Control characters are numbered by letter: R is the 18th, W the 23rd. Code 27, Escape, is
// dropped before the root, as that key has its command from the key event already.
TEST_F(EventTranslatorTest, TextGoesToTheRootThenCtrlRResetsAndCtrlWCloses)
{
    const TextCase cases[] = {
        {27, "", {}},
        {97, "event.text.unicode=97\n", {}},
        {18, "event.text.unicode=18\n", {"reset"}},
        {23, "event.text.unicode=23\n", {"close"}},
    };
    for (const TextCase& c : cases) {
        commands.log.clear();
        const std::string log = Handle({ev::Text(c.code)});
        if (c.code == 27) {
            EXPECT_EQ(log, "");
        } else {
            // The root logs the character first, at noPos since no pointer moved yet.
            EXPECT_THAT(log, ::testing::StartsWith("Box::EnterText this="));
            // The root's line comes first and the translator's own line directly after it, which
            // fixes the order. 2147483647 is the identifier used while there is no pointer, one
            // above finger 0.
            EXPECT_THAT(log, ::testing::HasSubstr(" pointer=2147483647 atPos={x=1.17549e-38,"
                                                  "y=1.17549e-38} unicode=" +
                                                  std::to_string(c.code) + "\n" + c.log));
        }
        EXPECT_EQ(commands.log, c.commands) << "code " << c.code;
    }
}

// The key event with Shift held as well.
sf::Event WithShift(sf::Event event)
{
    // Set afterwards, as ev::Key takes Alt and Ctrl but no Shift; the event is a copy, so the
    // caller's stays as it was.
    event.key.shift = true;
    return event;
}

// The key's release, with Ctrl when `control`.
sf::Event KeyUp(sf::Keyboard::Key code, bool control = false)
{
    sf::Event event = ev::Key(code, false, control);
    // Press and release share the key member of SFML's event, so changing the type of a press is
    // enough.
    event.type = sf::Event::KeyReleased;
    return event;
}

struct KeyCase {
    sf::Event event;
    const char* log;
    std::vector<std::string> commands;
};

// A key that commands something writes nothing; an unused press writes its SFML code, where A is 0
// and Z is 25. Enter without Alt is the exception, with neither command nor line. Escape works
// whatever is held with it, while the letters ask for exact modifiers.
TEST_F(EventTranslatorTest, KeyCommands)
{
    const KeyCase cases[] = {
        {ev::Key(sf::Keyboard::Escape), "", {"fullscreen"}},
        {ev::Key(sf::Keyboard::Escape, true, true), "", {"fullscreen"}},
        {ev::Key(sf::Keyboard::Enter, true), "", {"fullscreen"}},
        {ev::Key(sf::Keyboard::Enter), "", {}},
        {ev::Key(sf::Keyboard::Enter, false, true), "", {}},
        {ev::Key(sf::Keyboard::End), "", {"next hand"}},
        {ev::Key(sf::Keyboard::Home), "", {"reset"}},
        {ev::Key(sf::Keyboard::Z, false, true), "", {"undo"}},
        {ev::Key(sf::Keyboard::Y, false, true), "", {"redo"}},
        {WithShift(ev::Key(sf::Keyboard::Z, false, true)), "", {"redo"}},
        {ev::Key(sf::Keyboard::Z), "event.key.code=25\n", {}},
        {WithShift(ev::Key(sf::Keyboard::Y)), "event.key.code=24\n", {}},
        // A alone shows or hides the analysis.
        {ev::Key(sf::Keyboard::A), "", {"analysis"}},
        {ev::Key(sf::Keyboard::A, false, true), "event.key.code=0\n", {}},
        {WithShift(ev::Key(sf::Keyboard::A)), "event.key.code=0\n", {}},
        // C alone claims; Ctrl+C is no claim.
        {ev::Key(sf::Keyboard::C), "", {"claim"}},
        {ev::Key(sf::Keyboard::C, false, true), "event.key.code=2\n", {}},
        // H alone makes the hands private or open.
        {ev::Key(sf::Keyboard::H), "", {"hands"}},
        {ev::Key(sf::Keyboard::H, false, true), "event.key.code=7\n", {}},
        {WithShift(ev::Key(sf::Keyboard::H)), "event.key.code=7\n", {}},
        {ev::Key(sf::Keyboard::F1), "event.key.code=85\n", {}},
        // B and L alone show the auction and the last trick while held (the
        // window repeats the press); any release of the key lets go.
        {ev::Key(sf::Keyboard::B), "", {"auction up"}},
        {KeyUp(sf::Keyboard::B), "", {"auction down"}},
        {KeyUp(sf::Keyboard::B, true), "", {"auction down"}},
        {ev::Key(sf::Keyboard::B, false, true), "event.key.code=1\n", {}},
        {ev::Key(sf::Keyboard::L), "", {"trick up"}},
        {KeyUp(sf::Keyboard::L), "", {"trick down"}},
        {WithShift(ev::Key(sf::Keyboard::L)), "event.key.code=11\n", {}},
        {KeyUp(sf::Keyboard::C), "", {}},
        // Ctrl+N alone starts a new evening: not N, nor with Shift or Alt.
        {ev::Key(sf::Keyboard::N, false, true), "", {"new evening"}},
        {ev::Key(sf::Keyboard::N), "event.key.code=13\n", {}},
        {WithShift(ev::Key(sf::Keyboard::N, false, true)), "event.key.code=13\n", {}},
        {ev::Key(sf::Keyboard::N, true, true), "event.key.code=13\n", {}},
    };
    for (const KeyCase& c : cases) {
        commands.log.clear();
        // Handle has to run before the commands are compared, since it fills their log; both
        // messages name the key, as the cases have no names.
        EXPECT_EQ(Handle({c.event}), c.log) << "key " << c.event.key.code;
        EXPECT_EQ(commands.log, c.commands) << "key " << c.event.key.code;
    }
}

TEST_F(EventTranslatorTest, WindowEvents)
{
    // The lost focus and the bare key release must leave no entry, so the list ends with the
    // close.
    Handle({ev::Resize(640, 480), ev::Closed(), ev::Plain(sf::Event::LostFocus),
            ev::Plain(sf::Event::KeyReleased)});
    EXPECT_THAT(commands.log, ElementsAre("resized 640x480", "close"));
}

TEST_F(EventTranslatorTest, OtherExceptionsLeaveTheHandler)
{
    // Unlike cancel_pointer, which the translator catches and logs, another exception is a real
    // failure and has to reach the caller.
    widget.onGesture = [](const std::string&) { throw std::runtime_error("broken"); };
    // The throw leaves Handle before it collects the captured text, so the capture is still on and
    // has to be ended here; GoogleTest allows one capture of standard error at a time.
    EXPECT_THROW(Handle({ev::MousePress(sf::Mouse::Left, 150, 120)}), std::runtime_error);
    ::testing::internal::GetCapturedStderr();
}

} // namespace
