// Where two frames' draw lists say the pixels can differ: every change of an
// item's look, place, presence or order shows in the areas, an unchanged
// frame has none, and the areas stay inside the target without overlapping.

#include "box/DrawList.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace {

const sf::Vector2u target(800, 600);

sf::RectangleShape Rect(float x, float y, float w, float h, sf::Color fill = sf::Color::Red)
{
    sf::RectangleShape shape({w, h});
    shape.setPosition(x, y);
    shape.setFillColor(fill);
    return shape;
}

bool Covers(const std::vector<sf::IntRect>& areas, const sf::FloatRect& r)
{
    // Every corner pixel of r lies in some area.
    const auto inside = [&](int x, int y) {
        for (const sf::IntRect& a : areas)
            if (a.contains(x, y))
                return true;
        return false;
    };
    const int l = static_cast<int>(r.left), t = static_cast<int>(r.top);
    const int rr = static_cast<int>(r.left + r.width) - 1, b = static_cast<int>(r.top + r.height) - 1;
    return inside(l, t) && inside(rr, t) && inside(l, b) && inside(rr, b);
}

long long Area(const std::vector<sf::IntRect>& areas)
{
    long long total = 0;
    for (const sf::IntRect& a : areas)
        total += static_cast<long long>(a.width) * a.height;
    return total;
}

void ExpectDisjointInside(const std::vector<sf::IntRect>& areas)
{
    const sf::IntRect whole(0, 0, static_cast<int>(target.x), static_cast<int>(target.y));
    for (std::size_t a = 0; a < areas.size(); ++a) {
        sf::IntRect clipped;
        ASSERT_TRUE(areas[a].intersects(whole, clipped));
        EXPECT_EQ(clipped, areas[a]) << "area " << a << " leaves the target";
        for (std::size_t b = a + 1; b < areas.size(); ++b)
            EXPECT_FALSE(areas[a].intersects(areas[b])) << "areas " << a << " and " << b << " overlap";
    }
}

// Three shapes; the second frame changes them as a case says.
struct Case {
    std::string name;
    std::function<void(std::deque<sf::RectangleShape>&)> change;
    // The rectangles whose pixels must be painted again.
    std::vector<sf::FloatRect> mustCover;
    // At most this many pixels painted (a change must not paint the frame).
    long long mostPixels;
};

TEST(DrawList, ChangedAreasCoverEveryChangeAndLittleElse)
{
    const std::vector<Case> cases = {
        {"recoloured", [](auto& s) { s[1].setFillColor(sf::Color::Blue); }, {{300, 100, 50, 40}}, 60 * 50},
        {"moved apart",
         [](auto& s) { s[0].setPosition(600, 500); },
         {{10, 10, 40, 30}, {600, 500, 40, 30}},
         2 * 50 * 40},
        {"resized", [](auto& s) { s[2].setSize({90, 70}); }, {{100, 300, 90, 70}}, 100 * 80},
        {"turned", [](auto& s) { s[1].setRotation(30.f); }, {{300, 100, 50, 40}}, 100 * 100},
        {"outline thickened",
         [](auto& s) { s[1].setOutlineThickness(6.f); },
         {{294, 94, 62, 52}},
         72 * 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::deque<sf::RectangleShape> shapes = {Rect(10, 10, 40, 30), Rect(300, 100, 50, 40),
                                                 Rect(100, 300, 60, 40)};
        DrawList before;
        for (std::size_t k = 0; k < shapes.size(); ++k)
            before.Add(k, shapes[k], sf::Transform::Identity);
        c.change(shapes);
        DrawList now;
        for (std::size_t k = 0; k < shapes.size(); ++k)
            now.Add(k, shapes[k], sf::Transform::Identity);
        const std::vector<sf::IntRect> areas = ChangedAreas(before, now, target);
        for (const sf::FloatRect& r : c.mustCover)
            EXPECT_TRUE(Covers(areas, r)) << r.left << "," << r.top << " " << r.width << "x" << r.height;
        EXPECT_LE(Area(areas), c.mostPixels);
        ExpectDisjointInside(areas);
    }
}

TEST(DrawList, TheSameFrameChangesNothingAndAParentMoveChangesTheChild)
{
    const sf::RectangleShape a = Rect(10, 10, 40, 30), b = Rect(300, 100, 50, 40);
    DrawList before, same, moved;
    before.Add(1, a, sf::Transform::Identity);
    before.Add(2, b, sf::Transform::Identity);
    same.Add(1, a, sf::Transform::Identity);
    same.Add(2, b, sf::Transform::Identity);
    EXPECT_TRUE(ChangedAreas(before, same, target).empty());

    // The shape is unchanged; the box it is drawn in moved.
    moved.Add(1, a, sf::Transform::Identity);
    moved.Add(2, b, sf::Transform().translate(0.5f, 0.f));
    const std::vector<sf::IntRect> areas = ChangedAreas(before, moved, target);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_TRUE(Covers(areas, {300, 100, 51, 40}));
}

TEST(DrawList, AddedRemovedAndReorderedItemsArePainted)
{
    const sf::RectangleShape a = Rect(10, 10, 40, 30), b = Rect(20, 20, 40, 30), c = Rect(500, 400, 20, 20);
    DrawList before;
    before.Add(1, a, sf::Transform::Identity);
    before.Add(2, b, sf::Transform::Identity);

    // Gone: its pixels show what was under it.
    DrawList gone;
    gone.Add(1, a, sf::Transform::Identity);
    EXPECT_TRUE(Covers(ChangedAreas(before, gone, target), {20, 20, 40, 30}));

    // Added, far from the others: only its own pixels.
    DrawList added = before;
    added.Add(3, c, sf::Transform::Identity);
    const std::vector<sf::IntRect> areas = ChangedAreas(before, added, target);
    EXPECT_TRUE(Covers(areas, {500, 400, 20, 20}));
    EXPECT_LE(Area(areas), 30 * 30);

    // The same two shapes, the other one on top: where they overlap changes.
    DrawList swapped;
    swapped.Add(2, b, sf::Transform::Identity);
    swapped.Add(1, a, sf::Transform::Identity);
    EXPECT_TRUE(Covers(ChangedAreas(before, swapped, target), {20, 20, 30, 20}));

    // An owner that draws a second item: the second is new wherever it is,
    // and an owner drawn twice before has both old places painted.
    DrawList twice;
    twice.Add(1, a, sf::Transform::Identity);
    twice.Add(1, c, sf::Transform::Identity);
    twice.Add(2, b, sf::Transform::Identity);
    EXPECT_TRUE(Covers(ChangedAreas(before, twice, target), {500, 400, 20, 20}));
    EXPECT_TRUE(Covers(ChangedAreas(twice, before, target), {500, 400, 20, 20}));
}

TEST(DrawList, AreasAreClippedMergedOrWhole)
{
    // Half off the target: clipped to it.
    const sf::RectangleShape edge = Rect(780, 590, 40, 30);
    DrawList none, one;
    one.Add(1, edge, sf::Transform::Identity);
    const std::vector<sf::IntRect> clipped = ChangedAreas(none, one, target);
    ASSERT_EQ(clipped.size(), 1u);
    ExpectDisjointInside(clipped);
    EXPECT_TRUE(Covers(clipped, {780, 590, 20, 10}));

    // Overlapping changes become one area.
    const sf::RectangleShape p = Rect(100, 100, 50, 50), q = Rect(130, 130, 50, 50);
    DrawList two;
    two.Add(1, p, sf::Transform::Identity);
    two.Add(2, q, sf::Transform::Identity);
    const std::vector<sf::IntRect> merged = ChangedAreas(none, two, target);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_TRUE(Covers(merged, {100, 100, 80, 80}));

    // Changes over most of the target: the whole target, once.
    const sf::RectangleShape big = Rect(0, 0, 700, 550);
    DrawList most;
    most.Add(1, big, sf::Transform::Identity);
    const std::vector<sf::IntRect> whole = ChangedAreas(none, most, target);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0], sf::IntRect(0, 0, 800, 600));
}

} // namespace
