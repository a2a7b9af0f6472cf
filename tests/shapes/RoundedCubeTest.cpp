/*
 * Checks a box that draws a card pile as a front face with copies of it stacked along a depth
 * direction. A region goes in through SetRegion(); the tests then read back the face, the depth
 * offset, the number and places of the layers, and the area left for parts on the front. One test
 * drives the cube on its own, without the box that fits it into a region. The last one renders the
 * result to see which layer covers which.
 */
#include "shapes/ShapeBox.h"

#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Width divided by height of the front face.
const float deckAspect = 9.f / 14.f;
// The length of the depth offset as a share of the face's height, whatever the direction.
const float deckDepth = 1.f / 7.f;

// The last two arguments matter for turned or aligned boxes; most tests here leave them alone.
Region At(float left, float top, float width, float height, float angle = 0.f, int align = 12)
{
    return Region({left, top, width, height}, angle, align);
}

// A cube box with one part, as the deck view has its labels.
class CubeWithPart : public RelativeCubeBox {
public:
    explicit CubeWithPart(float angle = 0.f) : RelativeCubeBox(deckAspect, deckDepth, angle) {}
    unsigned GetChildCount() const override { return 1; }
    Box& GetChild(unsigned) override { return part; }

    RectangleBox part;
};

// Sizes come out of divisions and trigonometry, so they are compared with a tolerance and not for
// equality.
void ExpectNear(const sf::Vector2f& actual, const sf::Vector2f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Face and depth share the height: 220 / (1 + 1/7) = 192.5 for the face and 27.5 for the depth,
// and 192.5 * 9/14 = 123.75 for the width. Layers are about three outline widths apart, so
// trunc(27.5 / 3) = 9 steps make ten layers, spread evenly so that the last one lands exactly on
// the offset.
TEST(RelativeCubeBox, DeckSizedCubeHasTenLayersStraightDown)
{
    CubeWithPart box;
    box.SetRegion(At(0.f, 0.f, 140.f, 220.f));
    const sf::RoundedCube& cube = box.GetCube();
    ASSERT_EQ(cube.layers.size(), 10u);
    ExpectNear(cube.layers[0].getSize(), {123.75f, 192.5f});
    ExpectNear(cube.offset, {0.f, 27.5f});
    ExpectNear(cube.layers[0].getPosition(), {0.f, 0.f});
    ExpectNear(cube.layers[1].getPosition(), {0.f, 27.5f / 9.f});
    ExpectNear(cube.layers[9].getPosition(), {0.f, 27.5f});
    EXPECT_EQ(cube.getPosition(), sf::Vector2f(0.f, 0.f));
    for (const sf::RoundedRectangleShape& layer : cube.layers) {
        EXPECT_EQ(layer.getSize(), cube.layers[0].getSize());
        EXPECT_EQ(layer.getOutlineThickness(), -1.f);
        EXPECT_EQ(layer.getFillColor(), sf::Color::White);
    }
    const sf::FloatRect bounds = box.GetBounds();
    EXPECT_NEAR(bounds.width, 123.75f, 1e-3);
    EXPECT_NEAR(bounds.height, 220.f, 1e-3);

    // Parts lie on the front face, inside its one-pixel outline.
    const Region part = box.part.getLastRegion();
    EXPECT_EQ(part.border.left, 1.f);
    EXPECT_EQ(part.border.top, 1.f);
    // The outline of 1 px lies inside the face and is taken off on both sides: 123.75 - 2.
    EXPECT_NEAR(part.border.width, 121.75f, 1e-3);
    EXPECT_NEAR(part.border.height, 190.5f, 1e-3);
}

// At 90 degrees the width is the tight side: height * (9/14 + 1/7) = 140 gives a height of about
// 178.2, a width of about 114.5 and a depth of about 25.5, which makes nine layers.
TEST(RelativeCubeBox, DepthToTheRightDividesTheWidth)
{
    CubeWithPart box(90.f);
    box.SetRegion(At(0.f, 0.f, 140.f, 220.f));
    const sf::RoundedCube& cube = box.GetCube();
    const sf::Vector2f face = cube.layers[0].getSize();
    EXPECT_NEAR(face.x / face.y, deckAspect, 1e-6);
    EXPECT_NEAR(cube.offset.y, 0.f, 1e-4);
    EXPECT_NEAR(cube.offset.x, face.y * deckDepth, 1e-3);
    // Face and depth together take the whole width.
    EXPECT_NEAR(face.x + cube.offset.x, 140.f, 1e-3);
    EXPECT_EQ(cube.layers.size(), static_cast<std::size_t>(cube.offset.x / 3.f) + 1);
}

// Angles such as -90 and 180 send the back layers to the left or upwards, so the front face has to
// move away from the region's corner to make room for them.
TEST(RelativeCubeBox, FaceAndDepthFitTheRegionAtEveryAngle)
{
    for (float angle : {0.f, 45.f, -45.f, 90.f, -90.f, 180.f, 30.f}) {
        for (sf::Vector2f size : {sf::Vector2f(140.f, 220.f), sf::Vector2f(300.f, 120.f)}) {
            SCOPED_TRACE(::testing::Message()
                         << "angle " << angle << " box " << size.x << " x " << size.y);
            RelativeCubeBox box(deckAspect, deckDepth, angle);
            box.SetRegion(At(10.f, 20.f, size.x, size.y, 0.f, 4));
            const sf::FloatRect b = box.GetRotatedBounds(0.f);
            EXPECT_GE(b.left, 10.f - 1e-3f);
            EXPECT_GE(b.top, 20.f - 1e-3f);
            EXPECT_LE(b.left + b.width, 10.f + size.x + 1e-3f);
            EXPECT_LE(b.top + b.height, 20.f + size.y + 1e-3f);
            // The largest such face: one of the two extents is used up.
            EXPECT_TRUE(std::abs(b.width - size.x) < 1e-3f || std::abs(b.height - size.y) < 1e-3f)
                << b.width << " x " << b.height;
        }
    }
}

TEST(RelativeCubeBox, LayerCountFollowsTheOutlineThickness)
{
    struct {
        float thickness;
        std::size_t layers;
        sf::Vector2f cubePos;
    } const cases[] = {
        {-1.f, 10, {0.f, 0.f}},
        {-3.f, 4, {0.f, 0.f}},  // trunc(27.5 / 9) = 3
        {-20.f, 2, {0.f, 0.f}}, // less than one step: still a back face
        {0.f, 2, {0.f, 0.f}},   // no outline to space the layers by
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thickness);
        RelativeCubeBox box(deckAspect, deckDepth, 0.f);
        // Setting the front layer is enough, as the others are made from it.
        box.GetCube().layers[0].setOutlineThickness(c.thickness);
        box.ResetRegion();
        box.SetRegion(At(0.f, 0.f, 140.f, 220.f));
        EXPECT_EQ(box.GetCube().layers.size(), c.layers);
        EXPECT_EQ(box.GetCube().getPosition(), c.cubePos);
        // Whatever the number of layers, the last one lies at the full depth.
        ExpectNear(box.GetCube().layers.back().getPosition(), {0.f, 27.5f});
    }
}

// A positive outline is drawn outside the face, so 2 px on each side come off first: 144 x 224
// leaves 140 x 220 and the same face as in the first test. Parts then get the full face, and the
// total height is 192.5 + 27.5 + 4 = 224.
TEST(RelativeCubeBox, PositiveOutlineShrinksTheBudget)
{
    CubeWithPart box;
    box.GetCube().layers[0].setOutlineThickness(2.f);
    box.SetRegion(At(0.f, 0.f, 144.f, 224.f));
    EXPECT_EQ(box.GetCube().getPosition(), sf::Vector2f(2.f, 2.f));
    ExpectNear(box.GetCube().layers[0].getSize(), {123.75f, 192.5f});
    EXPECT_EQ(box.part.getLastRegion().border.left, 2.f);
    EXPECT_NEAR(box.part.getLastRegion().border.width, 123.75f, 1e-3);
    const sf::FloatRect b = box.GetRotatedBounds(0.f);
    EXPECT_NEAR(b.left, 0.f, 1e-3);
    EXPECT_NEAR(b.top, 0.f, 1e-3);
    EXPECT_NEAR(b.height, 224.f, 1e-3);
}

TEST(RelativeCubeBox, EmptyBoxIsOneEmptyLayer)
{
    CubeWithPart box;
    box.SetRegion(At(5.f, 5.f, 140.f, 220.f));
    // The first region built ten layers, so this also shows that they are removed again when the
    // box becomes empty.
    box.SetRegion(At(5.f, 5.f, 0.f, 0.f));
    EXPECT_EQ(box.GetCube().layers.size(), 1u);
    EXPECT_EQ(box.GetCube().offset, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(box.GetCube().layers[0].getSize(), sf::Vector2f(0.f, 0.f));
    // The outline still shifts the part by 1 px, but its size stops at zero and does not become
    // -2.
    EXPECT_EQ(box.part.getLastRegion().border, sf::FloatRect(1.f, 1.f, 0.f, 0.f));
}

TEST(RelativeCubeBox, RotatedRegionShrinksTheCubeToFit)
{
    RelativeCubeBox box(deckAspect, deckDepth, 0.f);
    box.SetRegion(At(0.f, 0.f, 220.f, 140.f, 90.f, 4));
    const sf::FloatRect b = box.GetRotatedBounds(0.f);
    EXPECT_GE(b.left, -1e-3f);
    EXPECT_GE(b.top, -1e-3f);
    EXPECT_LE(b.left + b.width, 220.f + 1e-3f);
    EXPECT_LE(b.top + b.height, 140.f + 1e-3f);
    // The turn belongs to the box; the cube inside it stays unturned.
    EXPECT_EQ(box.GetCube().getRotation(), 0.f);
}

TEST(RoundedCube, LayersCopyTheFrontFace)
{
    sf::RoundedCube cube;
    cube.layers[0].setSize({90.f, 140.f});
    cube.layers[0].setFillColor(sf::Color::Red);
    cube.layers[0].setOutlineThickness(-1.f);
    cube.layers[0].setPosition(3.f, 4.f);
    // The depth is 0.1 of the height, 14, and at 45 degrees both parts of the offset are 14 *
    // sqrt(0.5), about 9.9. The offset is added to the front layer's own position.
    cube.SetDepth(45.f, 0.1f);
    ASSERT_EQ(cube.layers.size(), 5u); // trunc(14 / 3) + 1
    ExpectNear(cube.offset, {9.899495f, 9.899495f});
    ExpectNear(cube.layers.back().getPosition(), {3.f + 9.899495f, 4.f + 9.899495f});
    for (const sf::RoundedRectangleShape& layer : cube.layers) {
        EXPECT_EQ(layer.getFillColor(), sf::Color::Red);
        EXPECT_EQ(layer.getSize(), sf::Vector2f(90.f, 140.f));
    }
    cube.SetDepth(0.f, 0.f);
    EXPECT_EQ(cube.layers.size(), 1u);

    // With no front layer there is nothing to copy from, which must be reported and not read past
    // the end.
    cube.layers.clear();
    EXPECT_THROW(cube.SetDepth(0.f, 0.1f), std::out_of_range);
}

TEST(RelativeCubeBox, CopiesInAVectorKeepTheirLayers)
{
    std::vector<CubeWithPart> boxes(1);
    boxes[0].SetRegion(At(0.f, 0.f, 140.f, 220.f));
    // Growing from one element to five makes the vector reallocate, so the laid out box is copied
    // or moved here.
    boxes.resize(5);
    boxes.push_back(boxes[0]);
    EXPECT_EQ(boxes.back().GetCube().layers.size(), 10u);
    EXPECT_EQ(boxes.back().part.getLastRegion().border.left, 1.f);
}

// Green is the part, red the outlines and blue the fill of the layers, so a pixel's colour tells
// what lies on top.
TEST(RelativeCubeBoxPixels, FrontFaceIsDrawnOverTheBackLayers)
{
    CubeWithPart box;
    box.GetCube().layers[0].setFillColor(sf::Color::Blue);
    box.GetCube().layers[0].setOutlineColor(sf::Color::Red);
    box.part.GetShape().setFillColor(sf::Color::Green);
    box.part.GetShape().setOutlineThickness(0.f);
    box.part.ResetRegion();
    box.ResetRegion();
    box.SetRegion(At(0.f, 0.f, 140.f, 220.f));
    const sf::Image image = RenderToImage(box, {150, 230});
    // The top edges of the back layers lie under the front face.
    for (unsigned y = 3; y < 30; ++y)
        ASSERT_EQ(image.getPixel(60, y), sf::Color::Green) << y;
    // Below the front face the edge of the pile shows, closed by the back face.
    EXPECT_EQ(image.getPixel(60, 219), sf::Color::Red);
    EXPECT_EQ(image.getPixel(0, 210), sf::Color::Red);
    EXPECT_EQ(image.getPixel(60, 221), sf::Color::White);
    EXPECT_EQ(image.getPixel(130, 100), sf::Color::White);
    EXPECT_EQ(image.getPixel(0, 100), sf::Color::Red); // the front face's own outline
}

} // namespace
