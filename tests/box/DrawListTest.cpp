// Where two frames' draw lists say the pixels can differ: every change of an
// item's look, place, presence or order shows in the areas, an unchanged
// frame has none, and the areas stay inside the target without overlapping.
// And how the list draws (below).

#include "box/DrawList.h"

#include "support/Render.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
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

// Drawing the list: pieces joined into runs draw the very pixels of the same
// pieces drawn one by one, in fewer calls, and a run never takes a piece
// past another that touches it.
namespace {

const sf::Vector2u canvas(320, 240);

struct Drawn {
    sf::Image pixels;
    std::size_t calls = 0;
};

// `list` drawn into a fresh white target under `view` (the target's own if
// none), its pieces joined or each alone, whole or only what reaches `area`.
Drawn DrawOnce(const DrawList& list, bool isJoining, const sf::View* view = nullptr,
               const sf::IntRect* area = nullptr)
{
    sf::RenderTexture texture;
    if (!texture.create(canvas.x, canvas.y)) {
        ADD_FAILURE() << "no render texture";
        return {};
    }
    if (view != nullptr)
        texture.setView(*view);
    const sf::Transform viewBefore = texture.getView().getTransform();
    texture.clear(sf::Color::White);
    DrawList::SetJoining(isJoining);
    if (area != nullptr)
        list.Draw(texture, sf::RenderStates::Default, *area);
    else
        list.Draw(texture, sf::RenderStates::Default);
    DrawList::SetJoining(true);
    // Runs are drawn under a view of their own; the target's comes back.
    const float* now = texture.getView().getTransform().getMatrix();
    EXPECT_TRUE(std::equal(now, now + 16, viewBefore.getMatrix())) << "the target's view changed";
    texture.display();
    return {texture.getTexture().copyToImage(), list.DrawCalls()};
}

int DifferingPixels(const sf::Image& a, const sf::Image& b)
{
    if (a.getSize() != b.getSize())
        return -1;
    int count = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x)
            count += a.getPixel(x, y) != b.getPixel(x, y) ? 1 : 0;
    return count;
}

sf::Texture Checkers(sf::Color a, sf::Color b, bool isSmooth)
{
    sf::Image image;
    image.create(8, 8);
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x)
            image.setPixel(x, y, (x + y) % 2 == 0 ? a : b);
    sf::Texture texture;
    texture.loadFromImage(image);
    texture.setSmooth(isSmooth);
    return texture;
}

// The drawables of a case, kept in place while the list points at them.
struct Scene {
    std::deque<sf::Text> texts;
    std::deque<sf::RectangleShape> rects;
    std::deque<sf::CircleShape> circles;
    std::deque<sf::Sprite> sprites;
    sf::Texture red = Checkers(sf::Color::Red, sf::Color::Yellow, true);
    sf::Texture blue = Checkers(sf::Color::Blue, sf::Color::Cyan, false);
    sf::Texture none;
    DrawList list;
    std::uint64_t owner = 0;

    sf::Text& Text(const sf::String& s, unsigned size, sf::Vector2f at, float angle = 0.f,
                   const sf::Transform& parent = sf::Transform::Identity)
    {
        texts.emplace_back(s, ProgramFont(), size);
        sf::Text& t = texts.back();
        t.setFillColor(sf::Color(20, 40, 160));
        t.setPosition(at);
        t.setRotation(angle);
        list.Add(++owner, t, parent);
        return t;
    }
    void Rect(sf::FloatRect r, sf::Color fill, float outline = 0.f, float angle = 0.f)
    {
        rects.emplace_back(sf::Vector2f(r.width, r.height));
        sf::RectangleShape& s = rects.back();
        s.setPosition(r.left, r.top);
        s.setFillColor(fill);
        s.setOutlineColor(sf::Color(0, 120, 0, 200));
        s.setOutlineThickness(outline);
        s.setRotation(angle);
        list.Add(++owner, s, sf::Transform::Identity);
    }
    void Circle(sf::Vector2f at, float radius, float outline, float angle,
                sf::Color fill = sf::Color(200, 30, 90, 180))
    {
        circles.emplace_back(radius, 17);
        sf::CircleShape& c = circles.back();
        c.setPosition(at);
        c.setFillColor(fill);
        c.setOutlineColor(sf::Color::Black);
        c.setOutlineThickness(outline);
        c.setRotation(angle);
        list.Add(++owner, c, sf::Transform::Identity);
    }
    void Sprite(const sf::Texture& texture, sf::Vector2f at, float scale, float angle = 0.f)
    {
        sprites.emplace_back(texture);
        sf::Sprite& s = sprites.back();
        s.setPosition(at);
        s.setScale(scale, scale);
        s.setRotation(angle);
        list.Add(++owner, s, sf::Transform::Identity);
    }
};

struct DrawCase {
    std::string name;
    std::function<void(Scene&)> build;
    std::size_t callsJoined;
    std::size_t callsAlone;
};

TEST(DrawList, JoinedPiecesDrawTheSamePixelsInFewerCalls)
{
    const std::vector<DrawCase> cases = {
        {"texts of one size apart, at fractions of pixels",
         [](Scene& s) {
             s.Text("Pass", 20, {10.3f, 10.7f});
             s.Text("7NT", 20, {120.25f, 40.5f});
             s.Text("x2", 20, {30.6f, 150.1f});
         },
         1, 3},
        {"a text of another size over both is not jumped",
         [](Scene& s) {
             s.Text("AAAA", 20, {10.f, 10.f});
             s.Text("BBB", 40, {12.5f, 8.5f});
             s.Text("CCCC", 20, {14.25f, 16.75f});
         },
         3, 3},
        {"a text of another size over the first only is jumped",
         [](Scene& s) {
             s.Text("AAAA", 20, {10.f, 10.f});
             s.Text("BBB", 40, {12.5f, 8.5f});
             s.Text("CCCC", 20, {150.f, 150.f});
         },
         2, 3},
        {"a picture over two texts cuts them apart",
         [](Scene& s) {
             s.Text("one", 20, {10.f, 10.f});
             s.Sprite(s.red, {5.5f, 5.5f}, 6.f);
             s.Text("two", 20, {20.f, 20.f});
         },
         3, 3},
        {"turned, upside down and scaled texts, shapes with outlines beside them",
         [](Scene& s) {
             for (int k = 0; k < 8; ++k)
                 s.Text("K10", 24,
                        {40.3f + 70.f * static_cast<float>(k % 4), 40.6f + 90.f * static_cast<float>(k / 4)},
                        static_cast<float>(k) * 45.f + 7.5f);
             const sf::Transform scaled = sf::Transform().translate(0.37f, 200.5f).scale(1.3f, 0.9f);
             s.Text("scaled", 24, {3.f, 1.f}, 0.f, scaled);
             s.Circle({250.2f, 190.4f}, 14.f, 2.5f, 33.f);
             s.Rect({120.3f, 190.6f, 40.f, 20.f}, sf::Color::Green, 1.5f, 180.f);
         },
         2, 13},
        {"shapes without texture share one call",
         [](Scene& s) {
             s.Rect({10.f, 10.f, 100.f, 60.f}, sf::Color(250, 240, 200), 2.f);
             s.Rect({30.5f, 30.25f, 100.f, 60.f}, sf::Color(100, 100, 250, 128), 0.f, 10.f);
             s.Circle({80.7f, 50.1f}, 30.f, 0.f, 0.f);
         },
         1, 4},
        {"pictures of one texture join, another texture over them cuts the run",
         [](Scene& s) {
             s.Sprite(s.red, {10.f, 10.f}, 5.f);
             s.Sprite(s.red, {100.5f, 20.25f}, 3.3f, 30.f);
             s.Sprite(s.blue, {30.f, 30.f}, 4.f, 180.f);
             s.Sprite(s.red, {40.f, 20.f}, 5.f);
             s.Sprite(s.red, {200.f, 150.f}, 5.f);
         },
         3, 5},
        {"a text's outline goes under its fill, a shape over it keeps the next text apart",
         [](Scene& s) {
             s.Text("Outline", 30, {10.f, 10.f}).setOutlineThickness(2.f);
             s.Rect({20.f, 20.f, 120.f, 40.f}, sf::Color(255, 255, 255, 160));
             s.Text("On top", 30, {25.f, 25.f});
         },
         3, 4},
        {"a text a million pixels away joins as any other",
         [](Scene& s) {
             s.Text("here", 20, {10.f, 10.f});
             s.Text("far", 20, {1.0e6f, 1.0e6f});
             s.Text("there", 20, {-2.0e5f, 50.f});
         },
         1, 3},
        {"an empty text draws nothing and cuts no run",
         [](Scene& s) {
             s.Text("left", 20, {10.f, 10.f});
             s.Text("", 40, {10.f, 10.f});
             s.Text("right", 20, {12.f, 14.f});
         },
         1, 2},
        {"a picture box without a picture draws nothing and cuts no run",
         [](Scene& s) {
             s.Text("left", 20, {10.f, 10.f});
             s.Sprite(s.none, {12.f, 12.f}, 1.f);
             s.Text("right", 20, {12.f, 14.f});
         },
         1, 3},
        // Left out under an opaque shape drawn later: the pixels are the
        // same, and what is left joins across.
        {"a text wholly under a later opaque rectangle is left out",
         [](Scene& s) {
             s.Text("hid", 20, {20.5f, 20.25f});
             s.Rect({10.f, 10.f, 100.f, 60.f}, sf::Color(250, 240, 200));
         },
         1, 2},
        {"under a rectangle turned by a quarter, or a circle's middle",
         [](Scene& s) {
             s.Text("hid", 20, {180.f, 30.f});
             s.Rect({250.f, 10.f, 60.f, 100.f}, sf::Color(250, 240, 200), 0.f, 90.f);
             s.Text("on", 20, {170.f, 20.f});
             s.Text("o", 20, {60.f, 150.f});
             s.Circle({20.f, 110.f}, 50.f, 0.f, 0.f, sf::Color(30, 90, 200));
             s.Text("on", 20, {50.f, 140.f});
         },
         // Both shapes in one run, the texts on them in another (one size,
         // one page): drawn, a text under a shape would cut them.
         2, 6},
        {"not under a translucent, a turned, a textured or an earlier shape, nor one only partly over it",
         [](Scene& s) {
             s.Text("a", 20, {20.f, 20.f});
             s.Rect({10.f, 10.f, 60.f, 60.f}, sf::Color(250, 240, 200, 254));
             s.Text("b", 20, {110.f, 20.f});
             s.Rect({100.f, 10.f, 60.f, 60.f}, sf::Color(250, 240, 200), 0.f, 30.f);
             s.Text("c", 20, {200.f, 20.f});
             s.Sprite(s.blue, {190.f, 10.f}, 8.f);
             s.Rect({10.f, 120.f, 60.f, 60.f}, sf::Color(250, 240, 200));
             s.Text("d", 20, {20.f, 130.f});
             s.Text("edge", 20, {100.f, 130.f});
             s.Rect({120.f, 120.f, 60.f, 60.f}, sf::Color(250, 240, 200));
         },
         // All drawn: the texts no shape lies on (a, b, c, "edge") in one
         // run, the four shapes in another, the picture, then d on the
         // third rectangle.
         4, 10},
        {"a fan of cards: the hidden corners left out, faces and the corners seen join",
         [](Scene& s) {
             for (int k = 0; k < 4; ++k) {
                 const float x = 10.f + 40.f * static_cast<float>(k);
                 s.Rect({x, 40.f, 100.f, 150.f}, sf::Color(252, 252, 248));
                 s.Text("A", 20, {x + 4.f, 44.f});
                 s.Text("A", 20, {x + 80.f, 160.f});
             }
         },
         // The faces, then the corners at the top and the last card's
         // bottom one.
         2, 12},
        {"a fan whose middles show in part: faces and middles in turn, the corners together last",
         [](Scene& s) {
             for (int k = 0; k < 3; ++k) {
                 const float x = 10.f + 40.f * static_cast<float>(k);
                 s.Rect({x, 40.f, 100.f, 150.f}, sf::Color(252, 252, 248));
                 s.Text("A", 20, {x + 4.f, 44.f});
                 s.Text("P", 30, {x + 30.f, 90.f});
             }
         },
         // Each face lies on the middle before it; no face touches a
         // corner, so the corners wait for the last run.
         7, 9},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        c.build(scene);
        const Drawn alone = DrawOnce(scene.list, false);
        const Drawn joined = DrawOnce(scene.list, true);
        EXPECT_EQ(DifferingPixels(alone.pixels, joined.pixels), 0);
        EXPECT_EQ(alone.calls, c.callsAlone);
        EXPECT_EQ(joined.calls, c.callsJoined);
    }
}

TEST(DrawList, JoinedPiecesUnderAnotherViewAndInAnArea)
{
    Scene scene;
    for (int k = 0; k < 6; ++k)
        scene.Text("Q", 28, {20.5f + 45.f * static_cast<float>(k), 30.25f}, 20.f * static_cast<float>(k));
    scene.Rect({10.f, 100.f, 280.f, 30.f}, sf::Color(30, 200, 30, 120), 1.f);

    // Zoomed in and moved by fractions of a pixel: the view's matrix is part
    // of what the vertices are computed with.
    const sf::View zoomed(sf::FloatRect(5.5f, 3.25f, 250.f, 170.f));
    const Drawn alone = DrawOnce(scene.list, false, &zoomed);
    const Drawn joined = DrawOnce(scene.list, true, &zoomed);
    EXPECT_EQ(DifferingPixels(alone.pixels, joined.pixels), 0);
    EXPECT_EQ(alone.calls, 8u);
    EXPECT_EQ(joined.calls, 2u);

    // Only what reaches the area: the first two letters, joined.
    const sf::IntRect area(0, 0, 80, 70);
    const Drawn areaAlone = DrawOnce(scene.list, false, nullptr, &area);
    const Drawn areaJoined = DrawOnce(scene.list, true, nullptr, &area);
    EXPECT_EQ(DifferingPixels(areaAlone.pixels, areaJoined.pixels), 0);
    EXPECT_EQ(areaAlone.calls, 2u);
    EXPECT_EQ(areaJoined.calls, 1u);
}

} // namespace
