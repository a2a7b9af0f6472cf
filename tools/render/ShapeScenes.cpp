// The shape boxes side by side, each over a light grey patch that shows the
// region it was given, so an outline or a depth that leaves its box shows.

#include "Scene.h"

#include "shapes/ShapeBox.h"
#include "support/Render.h"

#include <array>
#include <vector>

namespace {

// This grey marks the region each box was given; black or coloured outlines and fills stand out
// against it.
const sf::Color patchGrey(225, 225, 225);
const sf::Color skyBlue(120, 170, 230);
const sf::Color leafGreen(90, 180, 100);
const sf::Color gold(240, 200, 60);

// Each shape is a member, and two lists drive the layout: shapes points at the boxes, and patches
// holds one grey rectangle for each of them. The same position in both lists means the same cell
// of the grid.
class ShapeGallery : public MainBox {
public:
    ShapeGallery()
        : cubes{RelativeCubeBox(9.f / 14.f, 1.f / 7.f, 0.f),
                RelativeCubeBox(9.f / 14.f, 1.f / 7.f, 45.f),
                RelativeCubeBox(9.f / 14.f, 1.f / 7.f, -45.f),
                RelativeCubeBox(9.f / 14.f, 1.f / 7.f, 90.f)}
    {
        rounded.GetShape().setFillColor(skyBlue);
        circle.GetShape().setFillColor(gold);
        star.GetShape().setFillColor(sf::Color::Red);
        hexagon.GetShape().setTipCount(6);
        // Joining each of the six tips to the next one makes the star box a plain hexagon.
        hexagon.SetStep(1);
        hexagon.GetShape().setFillColor(leafGreen);
        thickOutside.GetShape().setFillColor(skyBlue);
        thickOutside.GetShape().setOutlineColor(sf::Color::Red);
        // SFML grows a positive outline outwards from the shape's edge and a negative one inwards,
        // so this 8 and the -8 below test both sides of the edge.
        thickOutside.GetShape().setOutlineThickness(8.f);
        thickInside.GetShape().setFillColor(skyBlue);
        thickInside.GetShape().setOutlineColor(sf::Color::Red);
        thickInside.GetShape().setOutlineThickness(-8.f);
        thickStar.GetShape().setFillColor(gold);
        thickStar.GetShape().setOutlineThickness(6.f);
        shapes = {&rectangle,   &rounded,   &circle,   &star,     &hexagon,  &thickOutside,
                  &thickInside, &thickStar, &cubes[0], &cubes[1], &cubes[2], &cubes[3]};
        for (Box* shape : shapes)
            shape->ResetRegion();
        // The patches are counted from the shapes, so this must come after the list is filled; the
        // child numbering relies on equal lengths.
        patches.resize(shapes.size());
        for (RectangleBox& patch : patches) {
            patch.GetShape().setFillColor(patchGrey);
            patch.GetShape().setOutlineThickness(0.f);
            patch.ResetRegion();
        }
    }

    unsigned GetChildCount() const override { return static_cast<unsigned>(2 * shapes.size()); }
    // With twelve shapes, children 0 to 11 are patches and 12 to 23 are the shapes in list order,
    // so child 19 is shapes[7].
    Box& GetChild(unsigned index) override
    {
        if (index < patches.size())
            return patches[index];
        return *shapes[index - patches.size()];
    }
    Region GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const override
    {
        // The remainder gives a patch and its shape the same cell: children 7 and 19 both land in
        // column 1 of row 1. At 1200 by 560 a cell is 200 by 280, so their border starts at (216,
        // 296) and measures 168 by 248.
        const unsigned cell = index % shapes.size();
        const float width = boxSize.x / columns;
        const float height = boxSize.y / rows;
        const float margin = 16.f;
        const sf::FloatRect border((cell % columns) * width + margin,
                                   (cell / columns) * height + margin, width - 2 * margin,
                                   height - 2 * margin);
        return Region(border, 0.f, index < patches.size() ? 12 : 4);
    }

private:
    // The grid has exactly one cell for each of the twelve shapes. A thirteenth would fall in a
    // third row, below the bottom edge, unless rows grows too.
    static constexpr unsigned columns = 6;
    static constexpr unsigned rows = 2;

    RectangleBox rectangle;
    RoundedRectangleBox rounded;
    CircleBox circle;
    StarBox star;
    StarBox hexagon;
    RectangleBox thickOutside;
    RoundedRectangleBox thickInside;
    StarBox thickStar;
    std::array<RelativeCubeBox, 4> cubes;
    std::vector<RectangleBox> patches;
    // These point into this same object and own nothing, so the gallery has to stay where it was
    // built.
    std::vector<Box*> shapes;
};

sf::Image RenderShapes(sf::Vector2u size)
{
    ShapeGallery gallery;
    gallery.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 12));
    return RenderToImage(gallery, size, sf::Color::White);
}

const SceneRegistration shapes{
    {"shapes",
     "every shape box over a grey patch of its region: rectangle, rounded rectangle, circle, "
     "star, hexagon, outlines of +8 and -8, an outlined star, cubes at depth angles 0, 45, -45, 90",
     {1200, 560},
     RenderShapes}};

} // namespace
