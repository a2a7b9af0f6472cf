/*
 * Checks the boxes that draw a single shape: plain and rounded rectangles, stars and circles. A
 * box is given an outline and a region, and the tests read back the shape's size and place, the
 * area passed on to parts and the bounds. The rule behind most cases is that an outline of either
 * sign stays within the box. The shapes' own point lists are checked apart from the boxes, and the
 * last group renders boxes to images to confirm the same rules in pixels.
 */
#include "shapes/ShapeBox.h"

#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A shape box with one part, so the area given to parts can be read back.
template <class Shape> class WithPart : public Shape {
public:
    // The qualifier this-> is needed because the base is a template parameter. By now the part
    // exists and virtual calls reach the overrides below, which they could not do while the base
    // was being constructed.
    WithPart() { this->ResetRegion(); }
    unsigned GetChildCount() const override { return 1; }
    Box& GetChild(unsigned) override { return part; }

    RectangleBox part;
};

Region At(float left, float top, float width, float height, float angle = 0.f, int align = 12)
{
    return Region({left, top, width, height}, angle, align);
}

// The thickness enters into the layout, so the box is told to lay itself out again after the
// change.
template <class Shape> void SetThickness(Shape& box, float t)
{
    box.GetShape().setOutlineThickness(t);
    box.ResetRegion();
}

TEST(RectangleBox, StartsWhiteWithThinInsideOutline)
{
    RectangleBox box;
    EXPECT_EQ(box.GetShape().getFillColor(), sf::Color::White);
    EXPECT_EQ(box.GetShape().getOutlineColor(), sf::Color::Black);
    EXPECT_EQ(box.GetOutlineThickness(), -1.f);
    // A transparent box has no outline at all, so it takes no pixels away from its parts.
    TransparentBox spacer;
    EXPECT_EQ(spacer.GetShape().getFillColor(), sf::Color::Transparent);
    EXPECT_EQ(spacer.GetShape().getOutlineColor(), sf::Color::Transparent);
    EXPECT_EQ(spacer.GetOutlineThickness(), 0.f);
}

// A row gives an outline and a box size, then the expected size and place of the shape and the
// area for parts.
struct OutlineCase {
    float thickness;
    sf::Vector2f boxSize;
    sf::Vector2f shapeSize;
    sf::Vector2f shapePos;
    sf::FloatRect partBorder;
};

// A positive outline is drawn around the shape, so the shape shrinks by twice its width: 100 - 4 =
// 96. A negative one is drawn inwards, so the shape keeps the full size and the parts shrink
// instead: 100 - 2 = 98.
const OutlineCase outlineCases[] = {
    {2.f, {100.f, 50.f}, {96.f, 46.f}, {2.f, 2.f}, {2.f, 2.f, 96.f, 46.f}},
    {-1.f, {100.f, 50.f}, {100.f, 50.f}, {0.f, 0.f}, {1.f, 1.f, 98.f, 48.f}},
    {0.f, {100.f, 50.f}, {100.f, 50.f}, {0.f, 0.f}, {0.f, 0.f, 100.f, 50.f}},
    // Smaller than twice the outline: nothing left, never negative.
    {4.f, {6.f, 20.f}, {0.f, 12.f}, {4.f, 4.f}, {4.f, 4.f, 0.f, 12.f}},
    {-4.f, {6.f, 20.f}, {6.f, 20.f}, {0.f, 0.f}, {4.f, 4.f, 0.f, 12.f}},
    {1.f, {-30.f, 10.f}, {0.f, 8.f}, {1.f, 1.f}, {1.f, 1.f, 0.f, 8.f}},
};

// Plain and rounded rectangles must agree in every row: rounding changes how the corners are
// drawn, not the layout.
TEST(RectangleBox, OutlineStaysInsideAndPartsGetTheInnerArea)
{
    for (const OutlineCase& c : outlineCases) {
        SCOPED_TRACE(::testing::Message() << "thickness " << c.thickness << " box " << c.boxSize.x
                                          << " x " << c.boxSize.y);
        WithPart<RectangleBox> box;
        SetThickness(box, c.thickness);
        box.SetRegion(At(0.f, 0.f, c.boxSize.x, c.boxSize.y));
        EXPECT_EQ(box.GetShape().getSize(), c.shapeSize);
        EXPECT_EQ(box.GetShape().getPosition(), c.shapePos);
        EXPECT_EQ(box.part.getLastRegion(), Region(c.partBorder, 0.f, 12));

        WithPart<RoundedRectangleBox> rounded;
        SetThickness(rounded, c.thickness);
        rounded.SetRegion(At(0.f, 0.f, c.boxSize.x, c.boxSize.y));
        EXPECT_EQ(rounded.GetShape().getSize(), c.shapeSize);
        EXPECT_EQ(rounded.GetShape().getPosition(), c.shapePos);
        EXPECT_EQ(rounded.part.getLastRegion(), Region(c.partBorder, 0.f, 12));
    }
}

// Seen from the parent, the bounds equal the region for any outline. In the box's own coordinates
// a positive outline starts at negative values: with 3 the shape is 94 x 44 and the bounds begin
// at -3, -3 and measure 100 x 50 again.
TEST(RectangleBox, BoundsCoverTheBoxWhateverTheOutline)
{
    for (float t : {3.f, -3.f, 0.f}) {
        RectangleBox box;
        SetThickness(box, t);
        box.SetRegion(At(10.f, 20.f, 100.f, 50.f, 0.f, 0));
        EXPECT_EQ(box.getPosition(), sf::Vector2f(10.f, 20.f)) << t;
        EXPECT_EQ(box.GetRotatedBounds(0.f), sf::FloatRect(10.f, 20.f, 100.f, 50.f)) << t;
        EXPECT_EQ(box.GetBounds(), sf::FloatRect(-std::max(t, 0.f), -std::max(t, 0.f),
                                                 box.GetShape().getSize().x + 2 * std::max(t, 0.f),
                                                 box.GetShape().getSize().y + 2 * std::max(t, 0.f)))
            << t;
    }
}

// Turning by 90 degrees sends the corner 0, 50 to -50, 0 and the corner 100, 0 to 0, 100. The
// bounds are computed for that angle without turning the shape itself.
TEST(RectangleBox, RotatedBoundsLeaveTheDrawnShapeUnturned)
{
    RectangleBox box;
    box.SetRegion(At(0.f, 0.f, 100.f, 50.f));
    const sf::FloatRect turned = box.GetRotatedBounds(90.f);
    EXPECT_NEAR(turned.left, -50.f, 1e-4);
    EXPECT_NEAR(turned.top, 0.f, 1e-4);
    EXPECT_NEAR(turned.width, 50.f, 1e-4);
    EXPECT_NEAR(turned.height, 100.f, 1e-4);
    EXPECT_EQ(box.GetShape().getRotation(), 0.f);
}

// Turned by 90 degrees, 100 x 50 would need a height of 100 where 50 is available, so both sides
// are halved to 50 x 25. The turned shape covers x from 10 to 35 and y from 20 to 70, and its own
// top left corner ends up at the right, at 35, 20.
TEST(RectangleBox, RotatedRegionShrinksUntilTheTurnedShapeFits)
{
    RectangleBox box;
    box.SetRegion(At(10.f, 20.f, 100.f, 50.f, 90.f, 0));
    EXPECT_EQ(box.getLastSize(), sf::Vector2f(50.f, 25.f));
    EXPECT_NEAR(box.getPosition().x, 35.f, 1e-4);
    EXPECT_NEAR(box.getPosition().y, 20.f, 1e-4);
}

TEST(RectangleBox, CopiesKeepTheirLayout)
{
    std::vector<WithPart<RectangleBox>> boxes(2);
    boxes[1].SetRegion(At(5.f, 5.f, 40.f, 30.f));
    // The pushed element is a copy of one in the same vector, and resizing may reallocate once
    // more; shape and part must keep their regions through both.
    boxes.push_back(boxes[1]);
    boxes.resize(8);
    EXPECT_EQ(boxes[2].getLastSize(), sf::Vector2f(40.f, 30.f));
    EXPECT_EQ(boxes[2].GetShape().getSize(), sf::Vector2f(40.f, 30.f));
    EXPECT_EQ(boxes[2].part.getLastRegion(), Region({1.f, 1.f, 38.f, 28.f}, 0.f, 12));
}

// There are seven points to a corner, starting at the right end of the top right arc and going on
// to top left, bottom left and bottom right. Indexes wrap around, so 28 is point 0 again and 34 is
// point 6.
TEST(RoundedRectangleShape, CornerArcsPointByPoint)
{
    const sf::RoundedRectangleShape shape({100.f, 200.f});
    ASSERT_EQ(shape.getPointCount(), 28u);
    struct {
        std::size_t index;
        sf::Vector2f point;
    } const cases[] = {
        {0, {100.f, 5.f}},  {6, {95.f, 0.f}},   {7, {5.f, 0.f}},     {13, {0.f, 5.f}},
        {14, {0.f, 195.f}}, {20, {5.f, 200.f}}, {21, {95.f, 200.f}}, {27, {100.f, 195.f}},
        {28, {100.f, 5.f}}, {34, {95.f, 0.f}},
    };
    for (const auto& c : cases) {
        const sf::Vector2f p = shape.getPoint(c.index);
        EXPECT_NEAR(p.x, c.point.x, 1e-4) << c.index;
        EXPECT_NEAR(p.y, c.point.y, 1e-4) << c.index;
    }
    // The middle of the top-right arc lies on the circle of radius 5 at 45 degrees.
    const sf::Vector2f mid = shape.getPoint(3);
    EXPECT_NEAR(mid.x, 95.f + 5.f * std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(mid.y, 5.f - 5.f * std::sqrt(0.5f), 1e-4);
}

// A single point has no arc to lie on, so it is placed in the corner itself and the radius has no
// effect.
TEST(RoundedRectangleShape, OneCornerPointIsAPlainRectangle)
{
    const sf::RoundedRectangleShape shape({40.f, 30.f}, 0.5f, 1);
    ASSERT_EQ(shape.getPointCount(), 4u);
    EXPECT_EQ(shape.getPoint(0), sf::Vector2f(40.f, 0.f));
    EXPECT_EQ(shape.getPoint(1), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(shape.getPoint(2), sf::Vector2f(0.f, 30.f));
    EXPECT_EQ(shape.getPoint(3), sf::Vector2f(40.f, 30.f));
    EXPECT_EQ(shape.getLocalBounds(), sf::FloatRect(0.f, 0.f, 40.f, 30.f));
}

TEST(RoundedRectangleShape, NoCornerPointsNoPoints)
{
    sf::RoundedRectangleShape shape({40.f, 30.f});
    shape.setCornerPointCount(0);
    EXPECT_EQ(shape.getPointCount(), 0u);
    // With no points there is no count to wrap the index by, so any index has to give the origin.
    EXPECT_EQ(shape.getPoint(5), sf::Vector2f(0.f, 0.f));
}

// The ratio is the inner radius divided by the outer one for a star whose lines join every step-th
// tip. For {5/2} that is cos(72) / cos(36) = 0.381966 in degrees. Steps repeat after a full round,
// so 7 counts as 2 for five tips, and a step of 3 gives the same star as 2. Cases without a proper
// star, such as no tips or a step of 0, give 0.
TEST(StarShape, RatioOfTheStarPolygon)
{
    struct {
        std::uint32_t tips, step;
        float ratio;
    } const cases[] = {
        // clang-format off
        {5, 2, 0.381966f},
        {5, 3, 0.381966f}, // {5/3} is {5/2} walked the other way
        {5, 7, 0.381966f},
        {6, 1, static_cast<float>(std::cos(3.14159265358979 / 6))},
        {3, 1, 0.5f},
        {4, 1, static_cast<float>(std::sqrt(0.5))},
        {8, 3, 0.5411961f},
        {4, 2, 0.f}, // two tips back and forth: no inner points
        {5, 0, 0.f},
        {5, 5, 0.f},
        {0, 2, 0.f},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_NEAR(StarBox::StarRatio(c.tips, c.step), c.ratio, 1e-6)
            << "{" << c.tips << "/" << c.step << "}";
}

// The star uses the largest square at the top left, here 100 x 100, which makes the outer radius
// 50 and the inner one 50 * 0.381966 = 19.0983. Tips and inner points alternate, so five tips make
// ten points.
TEST(StarBox, DefaultFiveTipStarFillsTheTopLeftSquare)
{
    StarBox star;
    star.SetRegion(At(0.f, 0.f, 100.f, 120.f));
    const sf::StarShape& shape = star.GetShape();
    EXPECT_EQ(shape.getPointCount(), 10u);
    EXPECT_EQ(shape.getFirstRadius(), 50.f);
    EXPECT_NEAR(shape.getSecondRadius(), 19.0983f, 1e-4);
    EXPECT_NEAR(shape.getPoint(0).x, 50.f, 1e-4);
    EXPECT_NEAR(shape.getPoint(0).y, 0.f, 1e-4);
    // Clockwise on the screen: the next tip is to the right of the top one.
    EXPECT_GT(shape.getPoint(2).x, 50.f);
    EXPECT_EQ(shape.getPoint(10), shape.getPoint(0));
    EXPECT_EQ(shape.getPosition(), sf::Vector2f(0.f, 0.f));
}

// With a step of 1 the lines join neighbouring tips, so an inner point lies exactly halfway
// between the tips beside it.
TEST(StarBox, SixTipsStepOneIsAHexagon)
{
    StarBox star;
    star.GetShape().setTipCount(6);
    star.SetStep(1);
    star.SetRegion(At(0.f, 0.f, 80.f, 80.f));
    const sf::StarShape& shape = star.GetShape();
    // Odd points are the inner ones. For k = 11 the neighbour is point 12, which relies on the
    // index wrapping to 0.
    for (std::size_t k = 1; k < 12; k += 2) {
        const sf::Vector2f a = shape.getPoint(k - 1);
        const sf::Vector2f b = shape.getPoint(k + 1);
        const sf::Vector2f p = shape.getPoint(k);
        EXPECT_NEAR(p.x, (a.x + b.x) / 2, 1e-3) << k;
        EXPECT_NEAR(p.y, (a.y + b.y) / 2, 1e-3) << k;
    }
}

// Flipping swaps the two radii, so the topmost point is now an inner one at 50 - 19.0983.
TEST(StarBox, FlippedStarHasItsTipsAtTheOddPoints)
{
    StarBox star;
    star.SetFlipped(true);
    star.SetRegion(At(0.f, 0.f, 100.f, 100.f));
    EXPECT_NEAR(star.GetShape().getFirstRadius(), 19.0983f, 1e-4);
    EXPECT_EQ(star.GetShape().getSecondRadius(), 50.f);
    EXPECT_NEAR(star.GetShape().getPoint(0).y, 50.f - 19.0983f, 1e-4);
}

// The diameter is the shorter side less a positive outline on both ends: (40 - 6) / 2 = 17. A side
// of 5 leaves nothing, and the radius stops at 0.
TEST(CircleBox, CircleSitsInTheTopLeftSquareInsideItsOutline)
{
    struct {
        float thickness;
        sf::Vector2f boxSize;
        float radius;
        sf::Vector2f position;
    } const cases[] = {
        {-1.f, {100.f, 40.f}, 20.f, {0.f, 0.f}},
        {3.f, {100.f, 40.f}, 17.f, {3.f, 3.f}},
        {3.f, {5.f, 40.f}, 0.f, {3.f, 3.f}},
        {-1.f, {-10.f, 40.f}, 0.f, {0.f, 0.f}},
    };
    for (const auto& c : cases) {
        CircleBox circle;
        SetThickness(circle, c.thickness);
        circle.SetRegion(At(0.f, 0.f, c.boxSize.x, c.boxSize.y));
        EXPECT_EQ(circle.GetShape().getRadius(), c.radius) << c.thickness;
        EXPECT_EQ(circle.GetShape().getPosition(), c.position) << c.thickness;
        EXPECT_EQ(circle.GetShape().getPointCount(), 30u);
    }
}

TEST(CircleBoxDeathTest, SizeBeyondTheDesktopStops)
{
    // Taken from the desktop at run time, so the sizes are one pixel too large on any screen.
    const float tooWide = DesktopVideoMode().width + 1.f;
    const float tooHigh = DesktopVideoMode().height + 1.f;
    // The statement runs in a child process that has to stop with this text. The text is a regular
    // expression, which is why dots and stars are escaped.
    EXPECT_DEATH(
        {
            CircleBox circle;
            circle.SetSize({tooWide, 10.f});
        },
        "Assertion failed: -1\\.f\\*video\\.width <= boxSize\\.x && boxSize\\.x <= "
        "video\\.width, file ShapeBox, line");
    EXPECT_DEATH(
        {
            StarBox star;
            star.SetSize({10.f, -tooHigh});
        },
        "Assertion failed: -1\\.f\\*video\\.height <= boxSize\\.y && boxSize\\.y <= "
        "video\\.height, file ShapeBox, line");
}

// Rendering -------------------------------------------------------------

// A shape box laid out in a region, drawn through a root box.
template <class Shape> sf::Image Render(Shape& box, const Region& region, sf::Vector2u size)
{
    box.SetRegion(region);
    return RenderToImage(box, size);
}

// The box covers x from 10 to 59 and y from 10 to 39, so pixels 9, 60 and 40 are background. Three
// pixels of outline leave the fill from 13 to 56 across, and the same numbers must hold for both
// signs.
TEST(ShapeBoxPixels, OutlineOfEitherSignStaysInsideTheBox)
{
    for (float t : {3.f, -3.f}) {
        SCOPED_TRACE(t);
        RectangleBox box;
        box.GetShape().setFillColor(sf::Color::Blue);
        box.GetShape().setOutlineColor(sf::Color::Red);
        SetThickness(box, t);
        const sf::Image image = Render(box, At(10.f, 10.f, 50.f, 30.f), {80, 60});
        EXPECT_EQ(image.getPixel(9, 20), sf::Color::White);
        EXPECT_EQ(image.getPixel(30, 9), sf::Color::White);
        EXPECT_EQ(image.getPixel(60, 20), sf::Color::White);
        EXPECT_EQ(image.getPixel(30, 40), sf::Color::White);
        EXPECT_EQ(image.getPixel(10, 20), sf::Color::Red);
        EXPECT_EQ(image.getPixel(12, 20), sf::Color::Red);
        EXPECT_EQ(image.getPixel(59, 39), sf::Color::Red);
        EXPECT_EQ(image.getPixel(13, 20), sf::Color::Blue);
        EXPECT_EQ(image.getPixel(56, 36), sf::Color::Blue);
    }
}

TEST(ShapeBoxPixels, RoundedCornersLeaveTheCornerPixelEmpty)
{
    RoundedRectangleBox box;
    box.GetShape().setFillColor(sf::Color::Blue);
    box.ResetRegion();
    const sf::Image image = Render(box, At(0.f, 0.f, 100.f, 200.f), {110, 210});
    // The middle of this pixel is about 6.4 px from the arc's centre at 5, 5, outside the radius
    // of 5.
    EXPECT_EQ(image.getPixel(0, 0), sf::Color::White);
    EXPECT_EQ(image.getPixel(99, 199), sf::Color::White);
    EXPECT_EQ(image.getPixel(0, 100), sf::Color::Black);
    EXPECT_EQ(image.getPixel(50, 100), sf::Color::Blue);
    EXPECT_EQ(image.getPixel(100, 100), sf::Color::White);
}

TEST(ShapeBoxPixels, PartsAreDrawnOverTheShape)
{
    WithPart<RectangleBox> box;
    box.part.GetShape().setFillColor(sf::Color::Green);
    box.part.ResetRegion();
    const sf::Image image = Render(box, At(0.f, 0.f, 40.f, 40.f), {40, 40});
    EXPECT_EQ(image.getPixel(0, 20), sf::Color::Black);  // the box's own outline
    EXPECT_EQ(image.getPixel(1, 20), sf::Color::Black);  // the part's outline, 1 px in
    EXPECT_EQ(image.getPixel(20, 20), sf::Color::Green); // the part's fill on top
}

TEST(ShapeBoxPixels, TransparentBoxDrawsNothing)
{
    TransparentBox spacer;
    const sf::Image image = Render(spacer, At(0.f, 0.f, 30.f, 30.f), {30, 30});
    // Every third pixel is enough here, as a fill or an outline of the whole box would meet one of
    // them.
    for (unsigned x = 0; x < 30; x += 3)
        for (unsigned y = 0; y < 30; y += 3)
            ASSERT_EQ(image.getPixel(x, y), sf::Color::White) << x << "," << y;
}

TEST(ShapeBoxPixels, StarAndCircleFillTheirSquare)
{
    StarBox star;
    star.GetShape().setFillColor(sf::Color::Red);
    star.ResetRegion();
    const sf::Image starImage = Render(star, At(0.f, 0.f, 100.f, 100.f), {120, 100});
    EXPECT_EQ(starImage.getPixel(50, 50), sf::Color::Red);
    EXPECT_EQ(starImage.getPixel(50, 20), sf::Color::Red);   // inside the top tip
    // The inner point at the bottom lies at about 50 + 19 = 69, so row 90 is already in the gap.
    EXPECT_EQ(starImage.getPixel(50, 90), sf::Color::White); // between the two lower tips
    EXPECT_EQ(starImage.getPixel(110, 50), sf::Color::White);

    CircleBox circle;
    circle.GetShape().setFillColor(sf::Color::Red);
    circle.ResetRegion();
    // The circle takes the left 40 x 40 of this region; pixel 60 lies to the right of it and pixel
    // 1, 1 in the corner that the circle does not reach.
    const sf::Image circleImage = Render(circle, At(0.f, 0.f, 100.f, 40.f), {100, 40});
    EXPECT_EQ(circleImage.getPixel(20, 20), sf::Color::Red);
    EXPECT_EQ(circleImage.getPixel(1, 1), sf::Color::White);
    EXPECT_EQ(circleImage.getPixel(60, 20), sf::Color::White);
}

} // namespace
