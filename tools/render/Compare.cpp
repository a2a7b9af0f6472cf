/*
 * Compares a picture pixel by pixel with its reference and draws where they differ. ComparePixels
 * counts the differences inside and outside the masks apart and boxes those outside; DiffPicture
 * marks the same pixels in colour. Both decide through InAnyMask, so counts and colours agree.
 * Nothing is kept between calls.
 */
#include "Compare.h"

#include <algorithm>
#include <cmath>

namespace {

bool InAnyMask(const PixelRects& masks, unsigned x, unsigned y)
{
    return std::any_of(masks.begin(), masks.end(), [&](const sf::IntRect& mask) {
        return mask.contains(static_cast<int>(x), static_cast<int>(y));
    });
}

bool OnMaskEdge(const PixelRects& masks, unsigned x, unsigned y)
{
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    return std::any_of(masks.begin(), masks.end(), [&](const sf::IntRect& m) {
        // contains leaves out the right and bottom border, so the last column is left + width - 1:
        // a mask at 10 of width 5 covers 10 to 14.
        return m.contains(px, py) && (px == m.left || py == m.top || px == m.left + m.width - 1 ||
                                      py == m.top + m.height - 1);
    });
}

} // namespace

// Rounds outwards, so that a partly covered pixel counts: from 1.2 with a width of 2.5 the edges
// become 1 and 4, a width of 3. Floor also holds for negative edges, where a plain cast would
// round towards zero.
sf::IntRect TouchedPixels(const sf::FloatRect& rect)
{
    const int left = static_cast<int>(std::floor(rect.left));
    const int top = static_cast<int>(std::floor(rect.top));
    const int right = static_cast<int>(std::ceil(rect.left + rect.width));
    const int bottom = static_cast<int>(std::ceil(rect.top + rect.height));
    return {left, top, right - left, bottom - top};
}

PixelDiff ComparePixels(const sf::Image& actual, const sf::Image& expected, const PixelRects& masks)
{
    PixelDiff diff;
    const sf::Vector2u size = actual.getSize();
    if (size != expected.getSize()) {
        diff.sameSize = false;
        return diff;
    }
    // The limits start inverted, so the first difference sets all four. Right and bottom are one
    // past the last pixel: a single difference gives a box of 1 by 1.
    unsigned left = size.x, top = size.y, right = 0, bottom = 0;
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            if (actual.getPixel(x, y) == expected.getPixel(x, y))
                continue;
            if (InAnyMask(masks, x, y)) {
                ++diff.inside;
                continue;
            }
            ++diff.outside;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
            if (diff.first.size() < 5)
                diff.first.emplace_back(x, y);
        }
    }
    if (diff.outside > 0)
        diff.box = sf::IntRect(static_cast<int>(left), static_cast<int>(top),
                               static_cast<int>(right - left), static_cast<int>(bottom - top));
    return diff;
}

sf::Image DiffPicture(const sf::Image& actual, const sf::Image& expected, const PixelRects& masks)
{
    const sf::Vector2u size = expected.getSize();
    sf::Image picture;
    picture.create(size.x, size.y, sf::Color::White);
    // Pictures of different sizes are not paired; the result then shows the faded reference and
    // the mask edges alone.
    const bool comparable = actual.getSize() == size;
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Color e = expected.getPixel(x, y);
            // A quarter of the reference over white: the scene stays readable
            // behind the marks.
            sf::Color shown(static_cast<sf::Uint8>(191 + e.r / 4),
                            static_cast<sf::Uint8>(191 + e.g / 4),
                            static_cast<sf::Uint8>(191 + e.b / 4));
            // A difference goes before a mask's edge, so the blue outline does not hide one.
            if (comparable && actual.getPixel(x, y) != e)
                shown = InAnyMask(masks, x, y) ? sf::Color(255, 160, 0) : sf::Color::Red;
            else if (OnMaskEdge(masks, x, y))
                shown = sf::Color::Blue;
            picture.setPixel(x, y, shown);
        }
    }
    return picture;
}
