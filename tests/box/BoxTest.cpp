// Geometry, layout passes and bounds of the box framework.

#include "box/Box.h"

#include "support/Printers.h"
#include "support/TestBoxes.h"

#include <gtest/gtest.h>

namespace {

TEST(Region, DefaultIsEmptyUnaligned)
{
    const Region r;
    EXPECT_EQ(r.border, sf::FloatRect(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(r.angle, 0.f);
    // Twelve leaves the box at the border's corner whatever its content bounds are, so a default
    // region shifts nothing.
    EXPECT_EQ(r.align, 12);
}

// The count of SetSize calls shows whether a layout pass ran. It stays at 1 when an equal region
// is set again, and the changed position further down proves that align takes part in the
// comparison.
TEST(SetRegion, UnchangedRegionReturnsAtOnceButAlignAloneRelays)
{
    LeafBox leaf({0.f, 0.f, 20.f, 10.f});
    const Region region({100.f, 50.f, 60.f, 40.f}, 0.f, 4);
    leaf.SetRegion(region);
    EXPECT_EQ(leaf.setSizeCalls, 1);
    // Code 4 centres the content: 100 + (60 - 20) / 2 = 120 across and 50 + (40 - 10) / 2 = 65
    // down.
    EXPECT_EQ(leaf.getPosition(), sf::Vector2f(120.f, 65.f));

    leaf.SetRegion(region);
    EXPECT_EQ(leaf.setSizeCalls, 1);

    Region topLeft = region;
    topLeft.align = 0;
    leaf.SetRegion(topLeft);
    EXPECT_EQ(leaf.getPosition(), sf::Vector2f(100.f, 50.f));
    EXPECT_EQ(leaf.getLastRegion(), topLeft);
}

TEST(SetRegion, ResetRegionLaysOutAgainInPlace)
{
    LeafBox leaf({0.f, 0.f, 20.f, 10.f});
    const Region region({100.f, 50.f, 60.f, 40.f}, 0.f, 4);
    leaf.SetRegion(region);
    leaf.ResetRegion();
    EXPECT_EQ(leaf.setSizeCalls, 3); // the empty region, then the old one again
    EXPECT_EQ(leaf.getLastRegion(), region);
    EXPECT_EQ(leaf.getPosition(), sf::Vector2f(120.f, 65.f));
}

// Content (10, 5, 20, 10) inside the border (100, 200, 60, 40).
struct AlignCase {
    // Codes 0 to 8 run left to right, then top to bottom. Codes 9 to 11 align across only and
    // leave y at the border's top; 12 and the out-of-range 40 align neither way.
    int code;
    // This is the box's origin, not the content's edge, so the content's own offset is subtracted.
    // Code 8 gives 100 + 60 - 20 - 10 = 130 and 200 + 40 - 10 - 5 = 225.
    sf::Vector2f position;
};

TEST(Align, EveryCodePlacesTheContentBounds)
{
    const AlignCase cases[] = {
        {0, {90.f, 195.f}},  {1, {110.f, 195.f}}, {2, {130.f, 195.f}},
        {3, {90.f, 210.f}},  {4, {110.f, 210.f}}, {5, {130.f, 210.f}},
        {6, {90.f, 225.f}},  {7, {110.f, 225.f}}, {8, {130.f, 225.f}},
        {9, {90.f, 200.f}},  {10, {110.f, 200.f}}, {11, {130.f, 200.f}},
        {12, {100.f, 200.f}}, {40, {100.f, 200.f}},
    };
    for (const AlignCase& c : cases) {
        LeafBox leaf({10.f, 5.f, 20.f, 10.f});
        leaf.SetRegion(Region({100.f, 200.f, 60.f, 40.f}, 0.f, c.code));
        EXPECT_EQ(leaf.getPosition(), c.position) << "align " << c.code;
    }
}

TEST(SetRegion, RotatedContentIsShrunkUntilItFits)
{
    // Content twice as wide as high; turned a quarter it is twice as high.
    LeafBox leaf(sf::FloatRect(0.f, 0.f, 1.f, 0.5f), true);
    // At the full width of 200 the content would be 200 by 100, and 200 high once turned. Only 100
    // is available, so the size is halved to 100 by 50.
    leaf.SetRegion(Region({0.f, 0.f, 200.f, 100.f}, 90.f, 4));
    EXPECT_EQ(leaf.getLastSize(), sf::Vector2f(100.f, 50.f));
    // Turned, the content is 50 wide and 100 high: centred across it starts at (200 - 50) / 2 =
    // 75, and down it fills the border. The comparisons allow for float rounding in the rotation.
    const sf::FloatRect bounds = leaf.GetRotatedBounds(0.f);
    EXPECT_FLOAT_EQ(bounds.left, 75.f);
    EXPECT_FLOAT_EQ(bounds.width, 50.f);
    EXPECT_FLOAT_EQ(bounds.top, 0.f);
    EXPECT_FLOAT_EQ(bounds.height, 100.f);
}

TEST(SetRegion, NegativeWidthIsAccepted)
{
    LeafBox leaf({0.f, 0.f, 10.f, 10.f});
    leaf.SetRegion(Region({300.f, 0.f, -100.f, 50.f}, 0.f, 12));
    // The sign reaches the box's size unchanged; the width is neither made positive nor clamped to
    // zero.
    EXPECT_EQ(leaf.getLastSize(), sf::Vector2f(-100.f, 50.f));
}

struct UnionCase {
    sf::FloatRect a, b, expected;
};

// A plain minimum and maximum would count an empty rectangle's zero corner: nothing united with
// (10, 20, 30, 40) would become (0, 0, 40, 60).
TEST(UniteBounds, EmptyExtentsNeverPullTowardsTheOrigin)
{
    const UnionCase cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {{10, 20, 30, 40}, {0, 0, 0, 0}, {10, 20, 30, 40}},
        // Each extent on its own: the empty width takes the other's.
        {{5, 20, 0, 40}, {10, 0, 30, 0}, {10, 20, 30, 40}},
        {{10, 20, 30, 40}, {50, 70, 10, 10}, {10, 20, 50, 60}},
        {{10, 20, 30, 40}, {15, 25, 5, 5}, {10, 20, 30, 40}},
        // Negative lengths count by their smaller and larger edge.
        {{40, 60, -30, -40}, {50, 70, 10, 10}, {10, 20, 50, 60}},
    };
    for (const UnionCase& c : cases)
        EXPECT_EQ(UniteBounds(c.a, c.b), c.expected) << ::testing::PrintToString(c.a) << " + "
                                                     << ::testing::PrintToString(c.b);
}

TEST(GetBounds, ChildThatDrawsNothingGivesTheBoxPosition)
{
    ParentBox parent;
    LeafBox empty({0.f, 0.f, 0.f, 0.f});
    parent.Add(empty, Region({0.f, 0.f, 0.f, 0.f}, 0.f, 12));
    parent.SetRegion(Region({30.f, 40.f, 100.f, 100.f}, 0.f, 12));
    // The extents are zero but the position is kept, so an empty box still reports where it
    // stands.
    EXPECT_EQ(parent.GetBounds(), sf::FloatRect(30.f, 40.f, 0.f, 0.f));
}

TEST(GetBounds, UnionOfChildrenShiftedByPosition)
{
    ParentBox parent;
    LeafBox a({0.f, 0.f, 10.f, 10.f});
    LeafBox b({0.f, 0.f, 10.f, 10.f});
    parent.Add(a, Region({5.f, 5.f, 10.f, 10.f}, 0.f, 0));
    parent.Add(b, Region({50.f, 30.f, 10.f, 10.f}, 0.f, 0));
    parent.SetRegion(Region({100.f, 100.f, 200.f, 200.f}, 0.f, 12));
    // In the parent's coordinates the children span 5 to 60 across and 5 to 40 down, giving 55 by
    // 35; the parent's position then adds 100 to each edge.
    EXPECT_EQ(parent.GetBounds(), sf::FloatRect(105.f, 105.f, 55.f, 35.f));
    EXPECT_EQ(parent.GetRotatedBounds(0.f), sf::FloatRect(105.f, 105.f, 55.f, 35.f));
}

TEST(GetChildRegion, DefaultFillsTheBoxUnaligned)
{
    Box box;
    EXPECT_EQ(box.GetChildRegion(3, {70.f, 30.f}), Region({0.f, 0.f, 70.f, 30.f}, 0.f, 12));
}

TEST(Layout, ChildrenFollowTheirRegionsAndCheckPasses)
{
    ParentBox parent;
    LeafBox a({0.f, 0.f, 10.f, 10.f});
    parent.Add(a, Region({5.f, 5.f, 20.f, 20.f}, 0.f, 4));
    parent.SetRegion(Region({10.f, 10.f, 100.f, 100.f}, 0.f, 12));
    EXPECT_EQ(a.getLastRegion(), Region({5.f, 5.f, 20.f, 20.f}, 0.f, 4));
    // Child positions are relative to the parent: 5 + (20 - 10) / 2 = 10, without the parent's own
    // offset of 10.
    EXPECT_EQ(a.getPosition(), sf::Vector2f(10.f, 10.f));
    parent.Check();
    a.Check();
}

TEST(Copy, KeepsGeometry)
{
    LeafBox leaf({0.f, 0.f, 20.f, 10.f});
    leaf.SetRegion(Region({100.f, 50.f, 60.f, 40.f}, 0.f, 4));
    const LeafBox copy = leaf;
    EXPECT_EQ(copy.getLastRegion(), leaf.getLastRegion());
    EXPECT_EQ(copy.getLastSize(), leaf.getLastSize());
    EXPECT_EQ(copy.getPosition(), leaf.getPosition());
}

// Geometry is bounded by the desktop video mode; one step past it stops the program.
TEST(BoxDeathTest, RegionWiderThanTheDesktopStops)
{
    // The limit depends on the machine running the test, so it is read here rather than written as
    // a number. The width itself is still allowed.
    const float width = static_cast<float>(DesktopVideoMode().width);
    LeafBox fits({0.f, 0.f, 1.f, 1.f});
    fits.SetRegion(Region({0.f, 0.f, width, 10.f}, 0.f, 12));
    EXPECT_EQ(fits.getLastSize().x, width);

    LeafBox tooWide({0.f, 0.f, 1.f, 1.f});
    // The statement runs in a child process, so the stop does not end the test run. The pattern
    // quotes the asserted condition, so rewording that condition in Box breaks this match.
    EXPECT_DEATH(tooWide.SetRegion(Region({0.f, 0.f, width + 1.f, 10.f}, 0.f, 12)),
                 "Assertion failed: -1\\.f\\*video\\.width <= region\\.border\\.width && "
                 "region\\.border\\.width <= video\\.width, file Box, line [0-9]+");
}

TEST(BoxDeathTest, SizeBeyondTheDesktopStops)
{
    const float height = static_cast<float>(DesktopVideoMode().height);
    Box box;
    // The width of 10 is within bounds, so only the height can stop the call, here one step below
    // the negative limit.
    EXPECT_DEATH(box.SetSize({10.f, -height - 1.f}),
                 "Assertion failed: -1\\.f\\*video\\.height <= boxSize\\.y && "
                 "boxSize\\.y <= video\\.height, file Box");
}

TEST(BoxDeathTest, LeafHasNoChildren)
{
    Box leaf;
    // The asserted condition is a literal 0, so reaching it stops the program whatever the index.
    EXPECT_DEATH(leaf.GetChild(0), "Assertion failed: 0, file Box, line [0-9]+");
}

} // namespace
