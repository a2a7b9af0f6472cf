#pragma once
// A frame as a list: every text, shape and picture the boxes draw, in drawing
// order, each with the target's pixels it can touch and a fingerprint of
// everything that decides those pixels. Drawing the list is drawing the
// boxes. Two lists of the same tree, one from the frame before, tell where
// the pixels can have changed (ChangedAreas), so that a frame can paint again
// only there and keep the rest.

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

struct DrawItem {
    enum Kind : unsigned char { text, shape, sprite };
    const sf::Drawable* drawable = nullptr;
    Kind kind = shape;
    // The transform it is drawn with; its own transform comes on top.
    sf::Transform transform;
    // The target's pixels it can touch, rounded out, in target coordinates.
    sf::IntRect reach;
    // Which box drew it and which of that box's drawables it is.
    std::uint64_t owner = 0;
    // A hash of its look: kind, placement, geometry, colours, texture.
    std::uint64_t look = 0;
};

class DrawList {
public:
    void Clear() { items.clear(); }
    // `owner` must tell the item apart from every other of the frame and
    // stay the same from frame to frame while the drawable does.
    void Add(std::uint64_t owner, const sf::Text& text, const sf::Transform& transform);
    void Add(std::uint64_t owner, const sf::Shape& shape, const sf::Transform& transform);
    void Add(std::uint64_t owner, const sf::Sprite& sprite, const sf::Transform& transform);

    const std::vector<DrawItem>& Items() const { return items; }

    // Draws every item in order, each with `states` and its own transform.
    // Pieces with the same texture go to the target in one call where that
    // draws the same pixels (see Batcher in DrawList.cpp); `states` gives
    // the blend mode and shader of all.
    void Draw(sf::RenderTarget& target, sf::RenderStates states) const;
    // Draws, in order, only the items that reach into `area`: the target
    // must clip to it, as nothing else of these items lands there.
    void Draw(sf::RenderTarget& target, sf::RenderStates states, const sf::IntRect& area) const;

    // Draw calls the last Draw made on the target.
    std::size_t DrawCalls() const { return drawCalls; }

    // Whether Draw joins pieces into runs at all (on unless turned off), for
    // every list of the process: off, every piece is drawn alone as before,
    // which the tests and the benchmark compare with.
    static void SetJoining(bool isOn);

private:
    void DrawItems(sf::RenderTarget& target, sf::RenderStates states, const sf::IntRect* area) const;

    std::vector<DrawItem> items;
    mutable std::size_t drawCalls = 0;
};

// The smallest rectangle holding both.
template <typename T> sf::Rect<T> Enclose(const sf::Rect<T>& a, const sf::Rect<T>& b)
{
    const T left = std::min(a.left, b.left);
    const T top = std::min(a.top, b.top);
    const T right = std::max(a.left + a.width, b.left + b.width);
    const T bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}
// The pixels of a rectangle.
long long Area(const sf::IntRect& r);

// Where a frame drawing `now` can differ from one that drew `before`, on a
// target of `size` pixels: the old and the new reach of every item added,
// removed, changed in look or reach, or drawn in another order among the
// items it shares the frame with. Overlapping areas are merged; the areas
// returned do not overlap and lie within the target.
std::vector<sf::IntRect> ChangedAreas(const DrawList& before, const DrawList& now,
                                      const sf::Vector2u& size);
