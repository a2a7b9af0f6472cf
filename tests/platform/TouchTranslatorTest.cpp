// XInput 2 touch records turned into finger events: numbers, pixels, cancels
// and the mouse events the server may emulate from a touch.

#include "platform/TouchTranslator.h"

#include "support/Events.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

void PrintTo(const FingerEvent& e, std::ostream* out)
{
    static const char* const names[] = {"Began", "Moved", "Ended", "Cancelled"};
    *out << names[e.type] << " finger " << e.finger << " at (" << e.position.x << ", "
         << e.position.y << ")";
}

namespace {

constexpr int screen = 11;   // a touch screen
constexpr int touchpad = 12; // a device whose touches follow the pointer

TouchRecord Begin(unsigned touch, double x, double y, int device = screen)
{
    return {TouchRecord::Begin, device, touch, x, y, false};
}
TouchRecord Update(unsigned touch, double x, double y, int device = screen)
{
    return {TouchRecord::Update, device, touch, x, y, false};
}
TouchRecord End(unsigned touch, double x, double y, int device = screen)
{
    return {TouchRecord::End, device, touch, x, y, false};
}
TouchRecord Emulating(TouchRecord record)
{
    record.emulatesPointer = true;
    return record;
}

FingerEvent Began(unsigned finger, int x, int y)
{
    return {FingerEvent::Began, finger, {x, y}};
}
FingerEvent Moved(unsigned finger, int x, int y)
{
    return {FingerEvent::Moved, finger, {x, y}};
}
FingerEvent Ended(unsigned finger, int x, int y)
{
    return {FingerEvent::Ended, finger, {x, y}};
}
FingerEvent Cancelled(unsigned finger, int x, int y)
{
    return {FingerEvent::Cancelled, finger, {x, y}};
}

std::vector<FingerEvent> TranslateAll(TouchTranslator& translator,
                                      const std::vector<TouchRecord>& records)
{
    std::vector<FingerEvent> out;
    for (const TouchRecord& r : records) {
        const std::vector<FingerEvent> events = translator.Translate(r);
        out.insert(out.end(), events.begin(), events.end());
    }
    return out;
}

struct SequenceCase {
    const char* what;
    std::vector<TouchRecord> records;
    std::vector<FingerEvent> expected;
};

TEST(TouchTranslator, Sequences)
{
    const SequenceCase cases[] = {
        {"one touch: pixels are rounded down, as the server rounds pointer positions",
         {Begin(7, 100.7, 200.2), Update(7, 110.5, 190.9), End(7, 111.2, 191.0)},
         {Began(0, 100, 200), Moved(0, 110, 190), Ended(0, 111, 191)}},
        {"a move within the same pixel is no move; the end still comes",
         {Begin(7, 10.1, 20.1), Update(7, 10.9, 20.9), End(7, 10.5, 20.5)},
         {Began(0, 10, 20), Ended(0, 10, 20)}},
        {"left of and above the window: negative pixels",
         {Begin(7, -0.5, -3.0), End(7, -0.5, -3.0)},
         {Began(0, -1, -3), Ended(0, -1, -3)}},
        {"two touches interleaved keep their numbers",
         {Begin(7, 1, 1), Begin(9, 50, 50), Update(9, 60, 50), Update(7, 2, 1), End(7, 2, 1),
          Update(9, 70, 50), End(9, 70, 50)},
         {Began(0, 1, 1), Began(1, 50, 50), Moved(1, 60, 50), Moved(0, 2, 1), Ended(0, 2, 1),
          Moved(1, 70, 50), Ended(1, 70, 50)}},
        {"a number is reused only after its touch ended, the lowest free first",
         {Begin(1, 0, 0), Begin(2, 0, 0), Begin(3, 0, 0), End(2, 0, 0), Begin(4, 5, 5),
          End(1, 0, 0), Begin(5, 6, 6), Begin(6, 7, 7)},
         {Began(0, 0, 0), Began(1, 0, 0), Began(2, 0, 0), Ended(1, 0, 0), Began(1, 5, 5),
          Ended(0, 0, 0), Began(0, 6, 6), Began(3, 7, 7)}},
        {"the same touch id on two screens is two touches",
         {Begin(3, 1, 1), Begin(3, 2, 2, 14), End(3, 1, 1), End(3, 2, 2, 14)},
         {Began(0, 1, 1), Began(1, 2, 2), Ended(0, 1, 1), Ended(1, 2, 2)}},
        {"a touchpad's touches are no fingers",
         {Begin(3, 1, 1, touchpad), Update(3, 5, 5, touchpad), End(3, 5, 5, touchpad)},
         {}},
        {"updates and ends of touches never begun are ignored, a repeated begin too",
         {Update(5, 1, 1), End(5, 1, 1), Begin(6, 1, 1), Begin(6, 9, 9), End(6, 2, 2)},
         {Began(0, 1, 1), Ended(0, 2, 2)}},
    };
    for (const SequenceCase& c : cases) {
        TouchTranslator translator;
        translator.SetTouchScreens({screen, 14});
        EXPECT_EQ(TranslateAll(translator, c.records), c.expected) << c.what;
    }
}

TEST(TouchTranslator, BeganMovedEndedBecomeWindowEvents)
{
    const sf::Event began = Began(2, 30, 40).ToEvent();
    EXPECT_EQ(began.type, sf::Event::TouchBegan);
    EXPECT_EQ(began.touch.finger, 2u);
    EXPECT_EQ(began.touch.x, 30);
    EXPECT_EQ(began.touch.y, 40);
    EXPECT_EQ(Moved(0, 1, 2).ToEvent().type, sf::Event::TouchMoved);
    EXPECT_EQ(Ended(0, 1, 2).ToEvent().type, sf::Event::TouchEnded);
}

// The window lost the focus: the touches go on at the server, but their
// gestures end here, and the rest of their records is ignored.
TEST(TouchTranslator, CancelledTouchesAreIgnoredUntilTheirEnd)
{
    TouchTranslator translator;
    translator.SetTouchScreens({screen});
    TranslateAll(translator, {Begin(1, 10, 10), Begin(2, 20, 20), Update(2, 25, 20)});
    EXPECT_EQ(translator.CancelAll(true),
              (std::vector<FingerEvent>{Cancelled(0, 10, 10), Cancelled(1, 25, 20)}));
    EXPECT_EQ(translator.ActiveTouches(), 0u);
    EXPECT_TRUE(translator.CancelAll(true).empty()); // nothing left to cancel

    // A new touch takes number 0 while the cancelled ones are still down.
    EXPECT_EQ(TranslateAll(translator, {Update(1, 11, 10), Begin(3, 30, 30), Update(2, 26, 20),
                                        End(1, 11, 10), End(2, 26, 20), End(3, 31, 30)}),
              (std::vector<FingerEvent>{Began(0, 30, 30), Ended(0, 31, 30)}));
    // Their ends came: the same ids begin new touches again.
    EXPECT_EQ(TranslateAll(translator, {Begin(1, 5, 5)}),
              (std::vector<FingerEvent>{Began(0, 5, 5)}));
}

// The window was made anew: the touches on the old one never end here.
TEST(TouchTranslator, CancelWithoutEndsForgetsTheTouches)
{
    TouchTranslator translator;
    translator.SetTouchScreens({screen});
    TranslateAll(translator, {Begin(1, 10, 10)});
    EXPECT_EQ(translator.CancelAll(false), (std::vector<FingerEvent>{Cancelled(0, 10, 10)}));
    // A late record of the old touch is one of an unknown touch.
    EXPECT_TRUE(TranslateAll(translator, {Update(1, 12, 10), End(1, 12, 10)}).empty());
}

TEST(TouchTranslator, UnpluggedScreenCancelsItsTouchesOnly)
{
    TouchTranslator translator;
    translator.SetTouchScreens({screen, 14});
    TranslateAll(translator,
                 {Begin(1, 10, 10), Begin(1, 20, 20, 14), Begin(2, 30, 30), Update(1, 21, 20, 14)});
    EXPECT_EQ(translator.SetTouchScreens({screen}),
              (std::vector<FingerEvent>{Cancelled(1, 21, 20)}));
    EXPECT_EQ(translator.ActiveTouches(), 2u);
    // Records of the removed screen are ignored; finger 1 is free again.
    EXPECT_EQ(TranslateAll(translator, {End(1, 21, 20, 14), Begin(3, 40, 40), End(1, 10, 10)}),
              (std::vector<FingerEvent>{Began(1, 40, 40), Ended(0, 10, 10)}));
    // Plugged in again: its touches count from now on.
    translator.SetTouchScreens({screen, 14});
    EXPECT_EQ(TranslateAll(translator, {Begin(5, 1, 1, 14)}),
              (std::vector<FingerEvent>{Began(0, 1, 1)}));
}

struct MouseCase {
    const char* what;
    sf::Event event;
    bool isEmulated;
};

// A touch that emulates the pointer at (100.6, 200.3) implies a motion and a
// left press there, and at its end (120.2, 210.9) a motion and a left release.
TEST(TouchTranslator, MouseEventsTheServerEmulatesAreRecognisedOnce)
{
    TouchTranslator translator;
    translator.SetTouchScreens({screen});
    TranslateAll(translator, {Emulating(Begin(4, 100.6, 200.3))});
    const MouseCase whileDown[] = {
        {"the right button is a real mouse", ev::MousePress(sf::Mouse::Right, 100, 200), false},
        {"a left press elsewhere is a real mouse", ev::MousePress(sf::Mouse::Left, 400, 300),
         false},
        {"the emulated motion", ev::MouseMove(100, 200), true},
        {"the emulated press, one pixel off", ev::MousePress(sf::Mouse::Left, 101, 199), true},
        {"a second press there is a real mouse", ev::MousePress(sf::Mouse::Left, 100, 200), false},
        {"no release is implied yet", ev::MouseRelease(sf::Mouse::Left, 100, 200), false},
    };
    for (const MouseCase& c : whileDown)
        EXPECT_EQ(translator.IsEmulatedMouse(c.event), c.isEmulated) << c.what;

    TranslateAll(translator, {Emulating(Update(4, 110.0, 205.0)), Emulating(End(4, 120.2, 210.9))});
    const MouseCase atTheEnd[] = {
        {"the release two pixels away is a real mouse", ev::MouseRelease(sf::Mouse::Left, 122, 210),
         false},
        {"the emulated release", ev::MouseRelease(sf::Mouse::Left, 120, 210), true},
        {"the motion of the update", ev::MouseMove(110, 205), true},
        {"the motion of the end", ev::MouseMove(120, 210), true},
        {"a further motion there", ev::MouseMove(120, 210), false},
        {"a key is never emulated", ev::Key(sf::Keyboard::A), false},
    };
    for (const MouseCase& c : atTheEnd)
        EXPECT_EQ(translator.IsEmulatedMouse(c.event), c.isEmulated) << c.what;
}

TEST(TouchTranslator, TouchesThatDoNotEmulateImplyNoMouse)
{
    TouchTranslator translator;
    translator.SetTouchScreens({screen});
    TranslateAll(translator, {Begin(4, 100, 200), End(4, 100, 200)});
    EXPECT_FALSE(translator.IsEmulatedMouse(ev::MousePress(sf::Mouse::Left, 100, 200)));
    EXPECT_FALSE(translator.IsEmulatedMouse(ev::MouseRelease(sf::Mouse::Left, 100, 200)));
    EXPECT_FALSE(translator.IsEmulatedMouse(ev::MouseMove(100, 200)));
}

// Implied mouse events wait for the rest of their poll and the next one; a
// real click at the same place later acts.
TEST(TouchTranslator, ImpliedMouseEventsAreGivenUpAfterTheNextPoll)
{
    TouchTranslator translator;
    translator.SetTouchScreens({screen});
    TranslateAll(translator, {Emulating(Begin(4, 100, 200)), Emulating(End(4, 100, 200))});
    translator.EndPoll();
    EXPECT_TRUE(translator.IsEmulatedMouse(ev::MousePress(sf::Mouse::Left, 100, 200)));
    translator.EndPoll();
    EXPECT_FALSE(translator.IsEmulatedMouse(ev::MouseRelease(sf::Mouse::Left, 100, 200)));
}

// A cancelled touch implies nothing more: its lift is no release.
TEST(TouchTranslator, CancelledTouchImpliesNoRelease)
{
    TouchTranslator translator;
    translator.SetTouchScreens({screen});
    TranslateAll(translator, {Emulating(Begin(4, 100, 200))});
    translator.CancelAll(true);
    TranslateAll(translator, {Emulating(End(4, 100, 200))});
    EXPECT_FALSE(translator.IsEmulatedMouse(ev::MouseRelease(sf::Mouse::Left, 100, 200)));
}

} // namespace
