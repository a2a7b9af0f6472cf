/*
 * Checks handles that resize an area by dragging: first the gesture logic they share, then a
 * straight bar, then a ring with a hollow middle. A bare handle is driven directly and its
 * exceptions are turned into comparable text. The other tests mostly place a handle in an owner
 * that computes the handle's region from its current fraction, so a drag runs through the owner to
 * the handle and comes back as a new layout. The current and the saved fraction are separate: a
 * release or a refused drag saves, while a hover, a cancel or a drag to noPos restores.
 */
#include "shapes/ShapeBox.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Fixes the angle at 0 and the alignment at 12, so that owners and expectations build their
// regions in the same way and can be compared whole.
Region At(float left, float top, float width, float height)
{
    return Region({left, top, width, height}, 0.f, 12);
}

// What a handle threw: the relayout message and the cancel message.
struct Thrown {
    // Empty when no relayout was asked for, which includes a cancel_pointer thrown on its own.
    std::string reset;
    // Filled from a cancel_pointer, or from the one carried inside a reset_region. It stays empty
    // when the drag was not refused.
    std::string cancel;
};

// EXPECT_EQ needs this. Both texts must match exactly, so the wording of the messages below is
// part of what the tests hold fixed.
bool operator==(const Thrown& a, const Thrown& b)
{
    return a.reset == b.reset && a.cancel == b.cancel;
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails; without it the
// struct would be shown as raw bytes.
void PrintTo(const Thrown& t, std::ostream* os)
{
    *os << "{reset \"" << t.reset << "\", cancel \"" << t.cancel << "\"}";
}

// Turns the outcome of a call into a value: two empty strings mean that it returned normally. An
// exception of another type is not caught here and fails the running test.
Thrown Catch(const std::function<void()>& call)
{
    try {
        call();
    } catch (const reset_region& e) {
        return {e.what(), e.cancel.what()};
    } catch (const cancel_pointer& e) {
        return {"", e.what()};
    }
    return {};
}

// These four texts tell the reasons for a relayout apart: a value taken from the pointer, a
// release that ends a drag, and a return to the saved value on a hover or on a new press.
const std::string rangeMsg = "range != zero2f in ResizeShape::HandleEvent()";
const std::string releaseMsg = "isRelease in ResizeShape::HandleEvent()";
const std::string hoverMsg = "toPos == noPos in ResizeShape::HandleEvent()";
const std::string pressMsg = "pressPos == noPos in ResizeShape::HandleEvent()";
// The two refusals appear in the cancel part of a Thrown; on a bare handle they come together with
// rangeMsg, because the clamped value needs a relayout as well.
const std::string tooLow = "fract too low in ResizeShape::HandleEvent()";
const std::string tooHigh = "fract too high in ResizeShape::HandleEvent()";

// The cursor expected where a handle has no useful direction of travel: no range, a fraction below
// the minimum, or a square bar.
const sf::Cursor::Type precision = static_cast<sf::Cursor::Type>(10);

// A band is 20 wide and lies at each end of the size. Up to the middle the grip is measured from
// 0, beyond it from size - 20, and the result is held between 0.25 and 19.75. For a size of 300,
// 150 still belongs to the near band and gives 19.75, while 150.5 belongs to the far band, where
// 150.5 - 280 is clamped to 0.25; 281 gives 1.
TEST(ResizeShape, GripKeepsThePressInsideTheNearestBand)
{
    struct {
        float v, size, grip;
    } const cases[] = {
        {-3.f, 300.f, 0.25f},   {0.25f, 300.f, 0.25f},    {0.5f, 300.f, 0.5f},
        {19.5f, 300.f, 19.5f},  {19.75f, 300.f, 19.75f},  {150.f, 300.f, 19.75f},
        {150.5f, 300.f, 0.25f}, {280.25f, 300.f, 0.25f},  {281.f, 300.f, 1.f},
        {299.5f, 300.f, 19.5f}, {299.75f, 300.f, 19.75f}, {400.f, 300.f, 19.75f},
        {10.f, 20.f, 10.f},     {19.8f, 20.f, 19.75f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ResizeShape::Grip(c.v, c.size), c.grip, 1e-5) << c.v << " in " << c.size;
}

// A handle whose fraction is the pointer's x, with limits 0.1 and 0.9, to
// drive the gesture logic on its own.
class PlainHandle : public ResizeShape {
public:
    PlainHandle() : ResizeShape(0.5f) {}
    // Returns the public field, so a test can take the range away in the middle of a gesture.
    sf::Vector2f GetRange() const override { return range; }
    sf::Vector2f GetAnchor() const override { return {7.f, 8.f}; }
    float GetMinFraction(const sf::Vector2f&) const override { return 0.1f; }
    float GetMaxFraction(const sf::Vector2f&) const override { return 0.9f; }
    // Ignores its first argument, so the tests can name the wanted fraction directly as a pointer
    // position.
    float GetFraction(const sf::Vector2f&, const sf::Vector2f& q) const override { return q.x; }

    sf::Vector2f range{100.f, 100.f};
};

// A fraction one representable float beyond a limit is pulled back without a refusal, since
// rounding alone can cause that. Two floats beyond, the drag is refused and the limit itself is
// saved. In the silent rows the saved value stays at 0.5, because nothing has been released yet.
TEST(ResizeShape, ClampsWithinOneRoundingStepSilently)
{
    const float lo = 0.1f;
    const float hi = 0.9f;
    struct {
        float pointer;
        float fract, saved;
        std::string cancel;
    } const cases[] = {
        {0.5f, 0.5f, 0.5f, ""},
        {0.9f, 0.9f, 0.5f, ""},
        {std::nextafter(hi, 2.f), hi, 0.5f, ""},
        {std::nextafter(std::nextafter(hi, 2.f), 2.f), hi, hi, tooHigh},
        {5.f, hi, hi, tooHigh},
        {std::nextafter(lo, 0.f), lo, 0.5f, ""},
        {std::nextafter(std::nextafter(lo, 0.f), 0.f), lo, lo, tooLow},
        {-1.f, lo, lo, tooLow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        PlainHandle handle;
        // A press while the two fractions agree asks for nothing; it stores the handle's anchor
        // for the drag that follows.
        EXPECT_EQ(Catch([&] { handle.PressPointer(0, {1.f, 1.f}); }), Thrown());
        EXPECT_EQ(handle.anchor, sf::Vector2f(7.f, 8.f));
        EXPECT_EQ(Catch([&] {
                      handle.DragPointer(0, {1.f, 1.f}, {c.pointer, 1.f});
                  }),
                  (Thrown{rangeMsg, c.cancel}));
        EXPECT_EQ(handle.fract, c.fract);
        EXPECT_EQ(handle.savedFract, c.saved);
    }
}

// The steps share one handle and build on each other: the saved fraction is 0.5 until the release
// makes it 0.6, and later steps fall back to 0.6. Changing the order changes the expected numbers.
TEST(ResizeShape, GestureMessages)
{
    PlainHandle handle;
    // Hover while nothing is unsaved: nothing to do.
    EXPECT_EQ(Catch([&] { handle.MovePointer(0, noPos, {3.f, 3.f}); }), Thrown());
    // Writing fract alone leaves savedFract at 0.5, which is the state of a drag that was never
    // finished.
    handle.fract = 0.7f;
    EXPECT_EQ(Catch([&] { handle.MovePointer(0, noPos, {3.f, 3.f}); }), (Thrown{hoverMsg, ""}));
    EXPECT_EQ(handle.fract, 0.5f);

    handle.fract = 0.7f;
    EXPECT_EQ(Catch([&] { handle.PressPointer(0, {3.f, 3.f}); }), (Thrown{pressMsg, ""}));
    EXPECT_EQ(handle.fract, 0.5f);
    // The press does both jobs in one call: it restores the old value and still starts a new
    // gesture here, although it leaves by an exception.
    EXPECT_EQ(handle.pressPos, sf::Vector2f(3.f, 3.f));

    EXPECT_EQ(Catch([&] {
                  handle.DragPointer(0, {3.f, 3.f}, {0.6f, 3.f});
              }),
              (Thrown{rangeMsg, ""}));
    // The release saves 0.6 and then clears the press position and the anchor, so nothing of this
    // gesture can leak into the next one.
    EXPECT_EQ(Catch([&] { handle.ReleasePointer(0, {0.6f, 3.f}); }), (Thrown{releaseMsg, ""}));
    EXPECT_EQ(handle.savedFract, 0.6f);
    EXPECT_EQ(handle.pressPos, noPos);
    EXPECT_EQ(handle.anchor, zero2f);

    // Released where pressed: the value stays, the owner is still laid out once.
    EXPECT_EQ(Catch([&] { handle.PressPointer(0, {0.6f, 3.f}); }), Thrown());
    // A release without a drag before it carries the range message, not the release message seen
    // above.
    EXPECT_EQ(Catch([&] { handle.ReleasePointer(0, {0.6f, 3.f}); }), (Thrown{rangeMsg, ""}));
    EXPECT_EQ(handle.fract, 0.6f);

    // A drag to noPos drops the unsaved value.
    EXPECT_EQ(Catch([&] { handle.PressPointer(0, {0.6f, 3.f}); }), Thrown());
    EXPECT_EQ(Catch([&] {
                  handle.DragPointer(0, {0.6f, 3.f}, {0.8f, 3.f});
              }),
              (Thrown{rangeMsg, ""}));
    EXPECT_EQ(Catch([&] { handle.DragPointer(0, {0.8f, 3.f}, noPos); }), (Thrown{hoverMsg, ""}));
    EXPECT_EQ(handle.fract, 0.6f);
    EXPECT_EQ(handle.pressPos, noPos);

    // No range, no drag: the value stays and nothing is thrown.
    handle.range = zero2f;
    EXPECT_EQ(Catch([&] { handle.PressPointer(0, {0.6f, 3.f}); }), Thrown());
    EXPECT_EQ(Catch([&] { handle.DragPointer(0, {0.6f, 3.f}, {0.8f, 3.f}); }), Thrown());
    EXPECT_EQ(handle.fract, 0.6f);

    handle.fract = 0.3f;
    // A cancel restores the saved value without asking for a relayout. The call stands outside
    // Catch(), so an exception from it would fail the test.
    handle.CancelPointer(0);
    EXPECT_EQ(handle.fract, 0.6f);
    EXPECT_EQ(handle.pressPos, noPos);
    EXPECT_EQ(handle.GetCursor(0, {1.f, 1.f}), precision);
}

// An area divided by one bar: the owner places the bar from its fraction and
// lays out again whenever the bar asks, as the table does.
class BarOwner : public MainBox {
public:
    // The bar is constructed before SetRegion() runs, as the layout reads its fraction and
    // direction.
    BarOwner(float fraction, bool reversed, bool limited, bool horizontal, sf::Vector2f area)
        : bar(fraction, reversed, limited), isHorizontal(horizontal)
    {
        SetRegion(At(0.f, 0.f, area.x, area.y));
    }
    unsigned GetChildCount() const override { return 1; }
    Box& GetChild(unsigned) override { return bar; }
    // Centres a strip 20 px thick on the dividing line. A reversed bar counts its fraction from
    // the far end: 0.25 of a height of 1000 puts the line at 750 and the strip's top at 740.
    Region GetChildRegion(unsigned, const sf::Vector2f& size) const override
    {
        const float a = bar.isReversed ? 1.f - bar.fract : bar.fract;
        if (isHorizontal)
            return At(0.f, a * size.y - 10.f, size.x, 20.f);
        return At(a * size.x - 10.f, 0.f, 20.f, size.y);
    }

    ResizeBar bar;
    bool isHorizontal;
};

TEST(ResizeBar, RangeAnchorAndLimitsFollowItsPlace)
{
    BarOwner owner(0.5f, false, false, false, {400.f, 300.f});
    EXPECT_EQ(owner.bar.getLastRegion(), At(190.f, 0.f, 20.f, 300.f));
    EXPECT_FALSE(owner.bar.IsHorizontal());
    // The range is the size of the whole area, not of the bar: the bar's middle, 190 + 10 = 200,
    // is half of 400.
    EXPECT_EQ(owner.bar.GetRange(), sf::Vector2f(400.f, 300.f));
    EXPECT_EQ(owner.bar.GetAnchor(), sf::Vector2f(190.f, 0.f));
    // At 10.25 px from the end, half of the bar's 20 px and a quarter pixel more still fit into
    // the area.
    EXPECT_FLOAT_EQ(owner.bar.GetMinFraction({400.f, 300.f}), 10.25f / 400.f);
    EXPECT_FLOAT_EQ(owner.bar.GetMaxFraction({400.f, 300.f}), 1.f - 10.25f / 400.f);

    BarOwner reversed(0.25f, true, false, true, {300.f, 1000.f});
    EXPECT_TRUE(reversed.bar.IsHorizontal());
    EXPECT_EQ(reversed.bar.getLastRegion(), At(0.f, 740.f, 300.f, 20.f));
    EXPECT_EQ(reversed.bar.GetRange(), sf::Vector2f(300.f, 1000.f));
    // The anchor of a reversed bar is given as if it were counted from the start: 0.25 * 1000 - 10
    // = 240, although the bar itself lies at 740.
    EXPECT_EQ(reversed.bar.GetAnchor(), sf::Vector2f(0.f, 240.f));
    reversed.bar.isLimited = true;
    // A limited bar may not go further from its end than it is long: 300 / 1000 = 0.3.
    EXPECT_FLOAT_EQ(reversed.bar.GetMaxFraction({300.f, 1000.f}), 0.3f);
}

// A reversed bar at fraction 1 lies from -10 to 10, with its middle on the edge of the area. Its
// range is then zero, so press and drag are accepted but leave the fraction alone.
TEST(ResizeBar, BarAtTheStartOfItsAreaCannotBeDragged)
{
    BarOwner owner(1.f, true, false, true, {300.f, 400.f});
    EXPECT_EQ(owner.bar.GetRange(), zero2f);
    EXPECT_EQ(owner.bar.GetCursor(0, {5.f, 5.f}), precision);
    EXPECT_NO_THROW(owner.PressPointer(0, {100.f, -5.f + 10.f}));
    EXPECT_NO_THROW(owner.DragPointer(0, {100.f, 5.f}, {100.f, 60.f}));
    EXPECT_EQ(owner.bar.fract, 1.f);
}

// Positions are in the owner's coordinates. The field fract is expected after the drag and saved
// after the gesture has ended, by a release or by the refusal.
struct DragCase {
    const char* name;
    float fraction;
    bool reversed, limited, horizontal;
    sf::Vector2f area;
    sf::Vector2f press, to;
    float fract, saved;
    std::string cancel; // the drag's refusal, if any
};

// clang-format off
const DragCase dragCases[] = {
    // name, fraction, reversed, limited, horizontal, area, press, to, fract, saved, cancel
    {"right 40", 0.5f, false, false, false, {400.f, 300.f}, {195.f, 50.f}, {235.f, 50.f},
     0.6f, 0.6f, ""},
    {"reversed right 40", 0.5f, true, false, false, {400.f, 300.f}, {195.f, 50.f}, {235.f, 50.f},
     0.4f, 0.4f, ""},
    {"pressed far from the centre line", 0.5f, false, false, false, {400.f, 300.f},
     {209.f, 50.f}, {249.f, 70.f}, 0.6f, 0.6f, ""},
    {"down 100", 0.25f, false, false, true, {300.f, 1000.f}, {100.f, 245.f}, {100.f, 345.f},
     0.35f, 0.35f, ""},
    {"limited bar cannot pass its length", 0.25f, false, true, true, {300.f, 1000.f},
     {100.f, 245.f}, {100.f, 345.f}, 0.3f, 0.3f, tooHigh},
    {"limited reversed bar", 0.25f, true, true, true, {300.f, 1000.f}, {100.f, 745.f},
     {100.f, 600.f}, 0.3f, 0.3f, tooHigh},
    {"within 10 px of the start", 0.5f, false, false, false, {400.f, 300.f}, {195.f, 50.f},
     {5.f, 50.f}, 10.25f / 400.f, 10.25f / 400.f, tooLow},
    {"reversed within 10 px of the end", 0.5f, true, false, false, {400.f, 300.f},
     {195.f, 50.f}, {395.f, 50.f}, 10.25f / 400.f, 10.25f / 400.f, tooLow},
    {"past the far end", 0.5f, false, false, false, {400.f, 300.f}, {195.f, 50.f},
     {399.f, 50.f}, 1.f - 10.25f / 400.f, 1.f - 10.25f / 400.f, tooHigh},
};
// clang-format on

TEST(ResizeBar, DragThroughTheOwner)
{
    for (const DragCase& c : dragCases) {
        SCOPED_TRACE(c.name);
        BarOwner owner(c.fraction, c.reversed, c.limited, c.horizontal, c.area);
        ASSERT_NO_THROW(owner.PressPointer(0, c.press));
        if (c.cancel.empty()) {
            ASSERT_NO_THROW(owner.DragPointer(0, c.press, c.to));
            EXPECT_FLOAT_EQ(owner.bar.fract, c.fract);
            // Until the release, the old fraction stays available for a cancel.
            EXPECT_EQ(owner.bar.savedFract, c.fraction);
            ASSERT_NO_THROW(owner.ReleasePointer(0, c.to));
        } else {
            try {
                owner.DragPointer(0, c.press, c.to);
                ADD_FAILURE() << "the drag went on";
            } catch (const cancel_pointer& e) {
                // The owner handles the relayout itself and passes on just the refusal.
                EXPECT_EQ(e.what(), c.cancel);
            }
            // The gesture is over; the client cancels the pointer.
            EXPECT_EQ(Catch([&] { owner.DragPointer(0, c.to, c.to); }),
                      (Thrown{"", "pointer not found in dragItem in Box::DragPointer()"}));
            // The limit was saved when the drag was refused, so this cancel must not bring the
            // starting fraction back.
            owner.CancelPointer(0);
        }
        EXPECT_FLOAT_EQ(owner.bar.fract, c.fract);
        EXPECT_FLOAT_EQ(owner.bar.savedFract, c.saved);
        EXPECT_EQ(owner.bar.pressPos, noPos);
        // The owner laid itself out from the new value.
        EXPECT_EQ(owner.bar.getLastRegion(), owner.GetChildRegion(0, owner.getLastSize()));
    }
}

// The press at 195 is 5 px into a bar that starts at 190, so its middle stays 5 px to the right of
// the pointer and its left edge 5 px to the left. The last step goes back, to show that steps do
// not add up errors.
TEST(ResizeBar, EveryDragStepRelaysTheOwnerOut)
{
    BarOwner owner(0.5f, false, false, false, {400.f, 300.f});
    owner.PressPointer(0, {195.f, 50.f});
    sf::Vector2f from(195.f, 50.f);
    for (float x : {205.f, 215.f, 225.f, 215.f}) {
        // Each step starts where the last one ended, as pointer events do.
        owner.DragPointer(0, from, {x, 50.f});
        from = {x, 50.f};
        EXPECT_FLOAT_EQ(owner.bar.fract, (x + 5.f) / 400.f);
        EXPECT_FLOAT_EQ(owner.bar.getLastRegion().border.left, x - 5.f);
    }
    // Left outside the window: the value goes back.
    owner.DragPointer(0, from, noPos);
    EXPECT_EQ(owner.bar.fract, 0.5f);
    EXPECT_EQ(owner.bar.getLastRegion().border.left, 190.f);
}

TEST(ResizeBar, HoverRestoresTheSavedValue)
{
    BarOwner owner(0.5f, false, false, false, {400.f, 300.f});
    owner.bar.fract = 0.7f;
    // The changed fraction moves the bar to 0.7 * 400 - 10 = 270 after a new layout, so the hover
    // below has to aim at 275 to hit it.
    owner.ResetRegion();
    ASSERT_EQ(owner.bar.getLastRegion().border.left, 270.f);
    owner.MovePointer(0, noPos, {275.f, 20.f});
    EXPECT_EQ(owner.bar.fract, 0.5f);
    EXPECT_EQ(owner.bar.getLastRegion().border.left, 190.f);
}

TEST(ResizeBar, CursorShowsTheDirectionOfTravel)
{
    BarOwner vertical(0.5f, false, false, false, {400.f, 300.f});
    EXPECT_EQ(vertical.bar.GetCursor(0, {5.f, 5.f}), sf::Cursor::SizeHorizontal);
    BarOwner horizontal(0.5f, false, false, true, {400.f, 300.f});
    EXPECT_EQ(horizontal.bar.GetCursor(0, {5.f, 5.f}), sf::Cursor::SizeVertical);
    // Below its minimum the bar shows the precision cursor.
    BarOwner squeezed(0.02f, false, false, false, {400.f, 300.f});
    EXPECT_EQ(squeezed.bar.GetCursor(0, {5.f, 5.f}), precision);

    // Equal sides give no direction to read from the shape, hence the neutral cursor.
    ResizeBar square(0.5f, false, false);
    square.SetRegion(At(190.f, 190.f, 20.f, 20.f));
    EXPECT_EQ(square.GetCursor(0, {5.f, 5.f}), precision);
}

// A square area with a donut around its middle, over a box that takes presses.
class Target : public RectangleBox {
public:
    void PressPointer(PointerId, const sf::Vector2f& at) override { pressedAt = at; }
    void ReleasePointer(PointerId, const sf::Vector2f&) override {}
    // Stays noPos until a press arrives, in this box's own coordinates.
    sf::Vector2f pressedAt = noPos;
};

class DonutOwner : public MainBox {
public:
    explicit DonutOwner(float fraction) : donut(fraction, 1.f)
    {
        SetRegion(At(0.f, 0.f, 400.f, 400.f));
    }
    unsigned GetChildCount() const override { return 2; }
    // Both children get the same region. Where both cover a point, the later one, the donut, is
    // expected to be found first.
    Box& GetChild(unsigned index) override
    {
        if (index == 0)
            return below;
        return donut;
    }
    // The ring's band is 20 px wide and centred on the margin m. With 0.1 of 400, m is 40 and the
    // region runs from 30 to 370, which leaves a hole from 50 to 350.
    Region GetChildRegion(unsigned, const sf::Vector2f& size) const override
    {
        const float m = donut.fract * size.x;
        return At(m - 10.f, m - 10.f, size.x - 2.f * m + 20.f, size.y - 2.f * m + 20.f);
    }

    Target below;
    ResizeDonut donut;
};

// The inner edges at 50 and 350 still belong to the ring, while the outer edge at 370 is already
// outside.
TEST(ResizeDonut, HollowMiddleLetsThePointerThrough)
{
    DonutOwner owner(0.1f);
    ASSERT_EQ(owner.donut.getLastRegion(), At(30.f, 30.f, 340.f, 340.f));
    struct {
        sf::Vector2f at;
        bool isDonut;
    } const cases[] = {
        {{200.f, 200.f}, false}, {{51.f, 200.f}, false},  {{50.f, 200.f}, true},
        {{30.f, 30.f}, true},    {{349.f, 349.f}, false}, {{350.f, 200.f}, true},
        {{200.f, 350.f}, true},  {{369.f, 369.f}, true},  {{370.f, 200.f}, false},
    };
    for (const auto& c : cases) {
        sf::Vector2f local;
        Box* found = owner.FindItem(c.at, local, nullptr);
        EXPECT_EQ(found == &owner.donut, c.isDonut) << c.at.x << "," << c.at.y;
    }
    owner.PressPointer(0, {200.f, 210.f});
    // The box below starts at 30, 30, so it sees the press at 170, 180.
    EXPECT_EQ(owner.below.pressedAt, sf::Vector2f(170.f, 180.f));
    owner.ReleasePointer(0, {200.f, 210.f});
}

TEST(ResizeDonut, RangeAnchorAndLimits)
{
    DonutOwner owner(0.1f);
    const sf::Vector2f range = owner.donut.GetRange();
    EXPECT_FLOAT_EQ(range.x, 400.f);
    EXPECT_FLOAT_EQ(range.y, 400.f);
    EXPECT_EQ(owner.donut.GetAnchor(), sf::Vector2f(30.f, 30.f));
    EXPECT_FLOAT_EQ(owner.donut.GetMinFraction(range), 10.25f / 400.f);
    // The margin is taken from both sides, so it has to stay below half of the area by the same
    // 10.25 px.
    EXPECT_FLOAT_EQ(owner.donut.GetMaxFraction(range), 0.5f - 10.25f / 400.f);
    EXPECT_EQ(owner.donut.GetCursor(0, {5.f, 5.f}), sf::Cursor::SizeAll);

    // A ring twice as high as wide measures its margin by the width.
    ResizeDonut tall(0.1f, 2.f);
    tall.SetRegion(At(30.f, 70.f, 340.f, 660.f));
    const sf::Vector2f tallRange = tall.GetRange();
    EXPECT_FLOAT_EQ(tallRange.x, 400.f);
    EXPECT_FLOAT_EQ(tallRange.y, 800.f);
    EXPECT_EQ(tall.GetAnchor(), sf::Vector2f(30.f, 70.f));

    DonutOwner thin(0.02f);
    EXPECT_EQ(thin.donut.GetCursor(0, {5.f, 5.f}), precision);
}

// A move towards the middle widens the margin whichever band was pressed, so the sign of the
// travel depends on the side. From 365 to 345 on the right gives (40 + 20) / 400 = 0.15, the same
// as from 35 to 55 on the left.
TEST(ResizeDonut, DragInwardFromEitherSideWidensTheMargin)
{
    struct {
        sf::Vector2f press, to;
        float fract;
        std::string cancel;
    } const cases[] = {
        {{35.f, 200.f}, {55.f, 200.f}, 0.15f, ""},   // left band, 20 px in
        {{365.f, 200.f}, {345.f, 200.f}, 0.15f, ""}, // right band, 20 px in
        {{200.f, 365.f}, {200.f, 325.f}, 0.2f, ""},  // bottom band, 40 px in
        {{35.f, 200.f}, {15.f, 200.f}, 0.05f, ""},   // outward narrows
        {{35.f, 200.f}, {-8.f, 200.f}, 10.25f / 400.f, tooLow},
        {{35.f, 200.f}, {195.f, 200.f}, 0.5f - 10.25f / 400.f, tooHigh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.press.x << "," << c.press.y);
        DonutOwner owner(0.1f);
        ASSERT_NO_THROW(owner.PressPointer(0, c.press));
        const Thrown thrown = Catch([&] { owner.DragPointer(0, c.press, c.to); });
        EXPECT_EQ(thrown, (Thrown{"", c.cancel}));
        EXPECT_FLOAT_EQ(owner.donut.fract, c.fract);
        if (c.cancel.empty()) {
            EXPECT_NO_THROW(owner.ReleasePointer(0, c.to));
        } else {
            owner.CancelPointer(0);
        }
        EXPECT_FLOAT_EQ(owner.donut.savedFract, c.fract);
        const float m = c.fract * 400.f;
        EXPECT_FLOAT_EQ(owner.donut.getLastRegion().border.left, m - 10.f);
    }
}

TEST(ResizeShape, CopiesKeepTheirValues)
{
    // Growing the vector moves or copies the bars, and the last push_back copies an element of the
    // vector itself. The unsaved 0.3 and the saved 0.2 must both survive that.
    std::vector<ResizeBar> bars;
    bars.emplace_back(0.2f, true, false);
    bars.emplace_back(0.25f, true, true);
    bars.front().fract = 0.3f;
    bars.push_back(bars.front());
    EXPECT_EQ(bars.back().fract, 0.3f);
    EXPECT_EQ(bars.back().savedFract, 0.2f);
    EXPECT_TRUE(bars.back().isReversed);
    EXPECT_EQ(bars.back().GetOutlineThickness(), 0.f);
    bars.back().ResetFraction(0.5f);
    EXPECT_EQ(bars.back().savedFract, 0.5f);
}

} // namespace
