#pragma once
// Pixel by pixel comparison of two pictures of a scene, with rectangles left
// out (parts that are allowed to differ), and a picture of the differences.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <vector>

// Pixel rectangles [left, left + width) x [top, top + height).
using PixelRects = std::vector<sf::IntRect>;

// The pixels a rectangle in window coordinates touches, at least partly.
sf::IntRect TouchedPixels(const sf::FloatRect& rect);

struct PixelDiff {
    bool sameSize = true;
    unsigned outside = 0; // pixels that differ outside the masks
    unsigned inside = 0;  // pixels that differ inside a mask
    sf::IntRect box;      // the smallest rectangle around the differences outside
    // Up to five differing pixels outside the masks, in reading order.
    std::vector<sf::Vector2u> first;
};

// Compares every pixel (all four channels) of two pictures of one size;
// pixels inside a mask count apart.
PixelDiff ComparePixels(const sf::Image& actual, const sf::Image& expected,
                        const PixelRects& masks);

// `expected` faded, the differences outside the masks in red, those inside
// in orange, and the masks' edges in blue.
sf::Image DiffPicture(const sf::Image& actual, const sf::Image& expected, const PixelRects& masks);
