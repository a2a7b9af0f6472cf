#include "box/DrawList.h"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <cstdio>
#include <cstdlib>

namespace {

// FNV-1a over the bytes of each value fed in, in order.
class LookHash {
public:
    template <typename T> LookHash& operator<<(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash ^= b;
            hash *= 1099511628211ull;
        }
        return *this;
    }
    LookHash& operator<<(const sf::Color& c) { return *this << c.toInteger(); }
    LookHash& operator<<(const sf::Transform& t)
    {
        const float* m = t.getMatrix();
        for (int k : {0, 1, 4, 5, 12, 13})
            *this << m[k];
        return *this;
    }
    LookHash& operator<<(const sf::IntRect& r) { return *this << r.left << r.top << r.width << r.height; }
    LookHash& operator<<(const sf::Texture* texture)
    {
        *this << static_cast<const void*>(texture);
        if (texture != nullptr)
            *this << texture->getNativeHandle() << texture->getSize().x << texture->getSize().y;
        return *this;
    }

    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 14695981039346656037ull;
};

enum Kind : unsigned char { textKind = 1, shapeKind, spriteKind };

// Beyond this many changed items a frame is painted whole.
constexpr std::size_t maxAreasMerged = 4096;

// The pixels a drawable with `local` bounds can touch once drawn with
// `transform`. Texture smoothing and a text's glyph quads reach `grow` local
// units past the bounds; rounding the corners out and a pixel more covers
// any rasteriser's choice of edge pixels.
sf::IntRect Reach(const sf::Transform& transform, sf::FloatRect local, float grow)
{
    local.left -= grow;
    local.top -= grow;
    local.width += 2.f * grow;
    local.height += 2.f * grow;
    const sf::FloatRect r = transform.transformRect(local);
    const int left = static_cast<int>(std::floor(r.left)) - 1;
    const int top = static_cast<int>(std::floor(r.top)) - 1;
    const int right = static_cast<int>(std::ceil(r.left + r.width)) + 1;
    const int bottom = static_cast<int>(std::ceil(r.top + r.height)) + 1;
    return {left, top, right - left, bottom - top};
}

bool Touches(const sf::IntRect& a, const sf::IntRect& b)
{
    return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height &&
           b.top <= a.top + a.height;
}

sf::IntRect Enclose(const sf::IntRect& a, const sf::IntRect& b)
{
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

long long Area(const sf::IntRect& r)
{
    return static_cast<long long>(r.width) * r.height;
}

} // namespace

void DrawList::Add(std::uint64_t owner, const sf::Text& text, const sf::Transform& transform)
{
    const sf::Transform full = transform * text.getTransform();
    LookHash look;
    look << textKind << full << static_cast<const void*>(text.getFont()) << text.getCharacterSize()
         << text.getStyle() << text.getLetterSpacing() << text.getLineSpacing()
         << text.getFillColor() << text.getOutlineColor() << text.getOutlineThickness();
    for (const sf::Uint32 c : text.getString())
        look << c;
    // Glyph quads reach a pixel of padding past the glyphs, and the outline
    // its thickness.
    const float grow = 1.f + std::abs(text.getOutlineThickness());
    items.push_back({&text, transform, Reach(full, text.getLocalBounds(), grow), owner, look.Value()});
}

void DrawList::Add(std::uint64_t owner, const sf::Shape& shape, const sf::Transform& transform)
{
    const sf::Transform full = transform * shape.getTransform();
    LookHash look;
    look << shapeKind << full << shape.getFillColor() << shape.getOutlineColor()
         << shape.getOutlineThickness() << shape.getTexture() << shape.getTextureRect();
    const std::size_t count = shape.getPointCount();
    look << count;
    for (std::size_t k = 0; k < count; ++k) {
        const sf::Vector2f p = shape.getPoint(k);
        look << p.x << p.y;
    }
    items.push_back({&shape, transform, Reach(full, shape.getLocalBounds(), 1.f), owner, look.Value()});
}

void DrawList::Add(std::uint64_t owner, const sf::Sprite& sprite, const sf::Transform& transform)
{
    const sf::Transform full = transform * sprite.getTransform();
    LookHash look;
    look << spriteKind << full << sprite.getTexture() << sprite.getTextureRect() << sprite.getColor();
    items.push_back({&sprite, transform, Reach(full, sprite.getLocalBounds(), 1.f), owner, look.Value()});
}

void DrawList::Draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    for (const DrawItem& item : items) {
        states.transform = item.transform;
        target.draw(*item.drawable, states);
    }
}

void DrawList::Draw(sf::RenderTarget& target, sf::RenderStates states, const sf::IntRect& area) const
{
    for (const DrawItem& item : items) {
        if (!item.reach.intersects(area))
            continue;
        states.transform = item.transform;
        target.draw(*item.drawable, states);
    }
}

std::vector<sf::IntRect> ChangedAreas(const DrawList& before, const DrawList& now,
                                      const sf::Vector2u& size)
{
    const sf::IntRect whole(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    std::vector<sf::IntRect> areas;
    const auto add = [&](const sf::IntRect& reach) {
        sf::IntRect clipped;
        if (reach.intersects(whole, clipped) && clipped.width > 0 && clipped.height > 0)
            areas.push_back(clipped);
    };

    const std::vector<DrawItem>& old = before.Items();
    std::unordered_map<std::uint64_t, std::size_t> oldIndex;
    oldIndex.reserve(old.size());
    std::unordered_set<std::uint64_t> doubled;
    for (std::size_t i = 0; i < old.size(); ++i)
        if (!oldIndex.emplace(old[i].owner, i).second)
            doubled.insert(old[i].owner);
    std::vector<bool> isMatched(old.size(), false);
    // The old index of the latest item matched so far: an item matched
    // below it was drawn before that item and now comes after.
    std::size_t latest = 0;
    bool isAnyMatched = false;
    for (const DrawItem& item : now.Items()) {
        const auto found = oldIndex.find(item.owner);
        // New, or not to be matched safely: an owner the old frame drew
        // twice, or one this frame draws again. Painted where it is now (its
        // old places are painted as unmatched).
        if (found == oldIndex.end() || doubled.count(item.owner) != 0 || isMatched[found->second]) {
            add(item.reach);
            continue;
        }
        const std::size_t i = found->second;
        isMatched[i] = true;
        const DrawItem& was = old[i];
        const bool isReordered = isAnyMatched && i < latest;
        if (was.look != item.look || was.reach != item.reach || isReordered) {
            add(was.reach);
            add(item.reach);
        }
        if (!isAnyMatched || i > latest)
            latest = i;
        isAnyMatched = true;
    }
    for (std::size_t i = 0; i < old.size(); ++i)
        if (!isMatched[i])
            add(old[i].reach);

    // Merged until no two touch: each area is then painted once. Past a
    // point one rectangle is cheaper than many.
    if (areas.size() > maxAreasMerged)
        return {whole};
    std::vector<sf::IntRect> merged;
    for (sf::IntRect area : areas) {
        // Each area swallows the merged ones it touches, growing as it goes.
        for (std::size_t k = 0; k < merged.size();)
            if (Touches(merged[k], area)) {
                area = Enclose(merged[k], area);
                merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(k));
                k = 0;
            } else {
                ++k;
            }
        merged.push_back(area);
    }
    areas = std::move(merged);
    long long total = 0;
    for (const sf::IntRect& area : areas)
        total += Area(area);
    if (total * 4 >= Area(whole) * 3)
        return {whole};
    return areas;
}
