/*
 * Fits rectangles, rounded rectangles, circles and stars into a box with their outlines inside it,
 * and generates the points of the rounded and star shapes. Each SetSize here returns early for an
 * unchanged size, then takes a positive outline off the box, resizes the shape and shifts it by
 * OutlinePad. The rectangle boxes also lay out their children within the outline through
 * SetPartRegions. The layout reads the outline thickness, so the constructors set the look before
 * they call ResetRegion.
 */
#include "shapes/ShapeBox.h"

#include "box/DrawList.h"

#include <algorithm>
#include <cmath>

namespace {

const double pi = 3.14159265358979323846;

// The offset that keeps an outline of thickness t inside the box.
float OutlinePad(float t)
{
    // SFML draws a positive outline outside the shape, so the shape moves in by t; a negative one
    // already lies inside.
    return std::max(t, 0.f);
}

} // namespace

namespace sf {

RoundedRectangleShape::RoundedRectangleShape(const Vector2f& size_, float cornerFactor_,
                                             std::uint32_t cornerPointCount_)
    : size(size_), cornerFactor(cornerFactor_), cornerPointCount(cornerPointCount_)
{
    // SFML rebuilds a shape's vertices only on update, so every change to a value that getPoint
    // uses must end with it.
    update();
}

void RoundedRectangleShape::setSize(const Vector2f& newSize)
{
    size = newSize;
    update();
}

void RoundedRectangleShape::setCornerFactor(float factor)
{
    cornerFactor = factor;
    update();
}

void RoundedRectangleShape::setCornerPointCount(std::uint32_t count)
{
    cornerPointCount = count;
    update();
}

std::size_t RoundedRectangleShape::getPointCount() const
{
    return 4 * static_cast<std::size_t>(cornerPointCount);
}

Vector2f RoundedRectangleShape::getPoint(std::size_t index) const
{
    const std::size_t n = cornerPointCount;
    if (n == 0)
        return {0.f, 0.f}; // no points at all; avoids the modulo by zero
    // Each corner spreads n points over a quarter turn, from the top right counter-clockwise.
    // Subtracting q below starts a corner at the angle where the last one ended: with n = 7, k = 6
    // and k = 7 both give 90 degrees, around different centres.
    const std::size_t k = index % (4 * n);
    const std::size_t q = k / n;
    double r = 0.0;
    double step = 0.0;
    // With one point per corner the radius stays 0, which gives a plain rectangle and avoids
    // dividing by n - 1 = 0. Otherwise 100 by 60 with factor 0.5 gives r = 15.
    if (n > 1) {
        r = static_cast<double>(std::min(size.x, size.y)) * cornerFactor * 0.5;
        step = 1.0 / static_cast<double>(n - 1);
    }
    const double theta = static_cast<double>(k - q) * step * pi * 0.5;
    const double cx = (q == 1 || q == 2) ? r : size.x - r;
    const double cy = (q == 0 || q == 1) ? r : size.y - r;
    return {static_cast<float>(cx + r * std::cos(theta)),
            static_cast<float>(cy - r * std::sin(theta))};
}

StarShape::StarShape(float firstRadius_, float secondRadius_, std::uint32_t tipCount_)
    : firstRadius(firstRadius_), secondRadius(secondRadius_), tipCount(tipCount_)
{
    update();
}

void StarShape::setRadii(float first, float second)
{
    firstRadius = first;
    secondRadius = second;
    update();
}

void StarShape::setTipCount(std::uint32_t count)
{
    tipCount = count;
    update();
}

std::size_t StarShape::getPointCount() const
{
    return 2 * static_cast<std::size_t>(tipCount);
}

Vector2f StarShape::getPoint(std::size_t index) const
{
    const std::size_t count = 2 * static_cast<std::size_t>(tipCount);
    if (count == 0)
        return {0.f, 0.f};
    const std::size_t k = index % count;
    // Point 0 is straight up on the screen, at -90 degrees; with 5 tips the points follow 36
    // degrees apart.
    const float theta = static_cast<float>(
        (2.0 * static_cast<double>(k) * pi) / static_cast<double>(count) - pi / 2.0);
    const float radius = k % 2 == 0 ? firstRadius : secondRadius;
    // Centring at the larger radius sets the star's bounding circle against the left and top
    // edges.
    const float m = std::max(firstRadius, secondRadius);
    return {m + radius * std::cos(theta), m + radius * std::sin(theta)};
}

} // namespace sf

float ShapeBox::GetOutlineThickness() const
{
    return GetShape().getOutlineThickness();
}

void ShapeBox::Collect(DrawList& list, const sf::Transform& transform) const
{
    list.Add(DrawOwner(), GetShape(), transform * getTransform());
    Box::Collect(list, transform);
}

sf::FloatRect ShapeBox::GetBounds() const
{
    return GetShape().getLocalBounds();
}

sf::FloatRect ShapeBox::GetRotatedBounds(float angle) const
{
    const sf::Shape& shape = GetShape();
    const float a = getRotation() + angle;
    sf::FloatRect bounds;
    if (a != 0.f) {
        // Only the placement is copied: the drawn shape keeps its own rotation.
        sf::Transformable turned(shape);
        turned.setRotation(a);
        bounds = turned.getTransform().transformRect(shape.getLocalBounds());
    } else {
        bounds = shape.getGlobalBounds();
    }
    return ShiftBounds(bounds, RotatePosition(getPosition(), angle));
}

void ShapeBox::SetPartRegions(const sf::Vector2f& inner, float thickness)
{
    // The caller has already taken the outline off inner on both sides; only the shift past the
    // left and top outline is added here.
    const float inset = std::abs(thickness);
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        Region r = GetChildRegion(i, inner);
        r.border.left += inset;
        r.border.top += inset;
        GetChild(i).SetRegion(r);
    }
}

namespace {

// Shape size and the parts' area of a rectangle-like box, thickness t.
void RectangleGeometry(const sf::Vector2f& boxSize, float t, sf::Vector2f& shapeSize,
                       sf::Vector2f& inner)
{
    // A box of 100 by 60 with t = 2 gives 96 by 56 for both shape and inner; with t = -2 the shape
    // keeps 100 by 60 and only inner shrinks.
    const float f = t > 0.f ? 2.f * t : 0.f;
    shapeSize = {std::max(boxSize.x - f, 0.f), std::max(boxSize.y - f, 0.f)};
    const float twice = 2.f * std::abs(t);
    inner = {std::max(boxSize.x - twice, 0.f), std::max(boxSize.y - twice, 0.f)};
}

// Circles and stars, unlike rectangles, are bounded by the desktop size.
float SquareSide(const sf::Vector2f& boxSize, float t)
{
    const sf::VideoMode& video = DesktopVideoMode();
    // The expressions are the assertion texts, spacing included.
    // clang-format off
    VB_ASSERT(-1.f*video.width <= boxSize.x && boxSize.x <= video.width);
    VB_ASSERT(-1.f*video.height <= boxSize.y && boxSize.y <= video.height);
    // clang-format on
    return std::min(boxSize.x, boxSize.y) - (t > 0.f ? 2.f * t : 0.f);
}

void SetStartLook(sf::Shape& shape)
{
    shape.setFillColor(sf::Color::White);
    shape.setOutlineColor(sf::Color::Black);
    shape.setOutlineThickness(-1.f);
}

} // namespace

RectangleBox::RectangleBox()
{
    SetStartLook(shape);
    ResetRegion();
}

void RectangleBox::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    lastSize = boxSize;
    const float t = GetOutlineThickness();
    sf::Vector2f shapeSize;
    sf::Vector2f inner;
    RectangleGeometry(boxSize, t, shapeSize, inner);
    shape.setSize(shapeSize);
    shape.setPosition(OutlinePad(t), OutlinePad(t));
    SetPartRegions(inner, t);
}

RoundedRectangleBox::RoundedRectangleBox()
{
    SetStartLook(shape);
    ResetRegion();
}

void RoundedRectangleBox::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    lastSize = boxSize;
    const float t = GetOutlineThickness();
    sf::Vector2f shapeSize;
    sf::Vector2f inner;
    RectangleGeometry(boxSize, t, shapeSize, inner);
    if (shape.getSize() != shapeSize)
        shape.setSize(shapeSize);
    shape.setPosition(OutlinePad(t), OutlinePad(t));
    SetPartRegions(inner, t);
}

CircleBox::CircleBox() : ShapeBoxOf(0.f, 30)
{
    SetStartLook(shape);
    ResetRegion();
}

void CircleBox::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    const float t = GetOutlineThickness();
    const float s = SquareSide(boxSize, t);
    lastSize = boxSize;
    // SquareSide is negative when the outline needs more room than the box has, so the radius
    // stops at 0.
    shape.setRadius(s > 0.f ? s * 0.5f : 0.f);
    shape.setPosition(OutlinePad(t), OutlinePad(t));
}

StarBox::StarBox() : ShapeBoxOf(0.f, 0.f, 5)
{
    SetStartLook(shape);
    ResetRegion();
}

void StarBox::SetStep(std::uint32_t newStep)
{
    // The step changes the inner radius but not the box size, so SetSize with the same size would
    // skip it.
    step = newStep;
    ResetRegion();
}

void StarBox::SetFlipped(bool flipped)
{
    isFlipped = flipped;
    ResetRegion();
}

// Gives inner over outer radius for a star whose tips are joined by straight lines to the tip
// starStep further on. Five tips with step 2 give w = 108 degrees and cos 54 * (tan 54 - tan 36),
// about 0.382.
float StarBox::StarRatio(std::uint32_t tipCount, std::uint32_t starStep)
{
    const std::uint32_t p = tipCount;
    if (p == 0)
        return 0.f;
    std::uint32_t u = starStep % p;
    // Stepping p - u one way joins the same tips as u the other way, so step 3 of 5 counts as 2.
    if (u > p - u)
        u = p - u;
    // These steps join a tip to itself or straight through the centre, so the inner radius is 0.
    if (u == 0 || p == 2 * u)
        return 0.f;
    const double w = (p - 2.0) * pi / p;
    return static_cast<float>(std::cos(w / 2.0) *
                              (std::tan(w / 2.0) - std::tan((w - (p - 2.0 * u) * pi / p) / 2.0)));
}

void StarBox::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    const float t = GetOutlineThickness();
    const float s = SquareSide(boxSize, t);
    lastSize = boxSize;
    float outer = s > 0.f ? s * 0.5f : 0.f;
    float inner = StarRatio(shape.getTipCount(), step) * outer;
    // Swapped radii put an inner corner at the top, because getPoint starts upward with the first
    // radius.
    if (isFlipped)
        std::swap(inner, outer);
    if (shape.getFirstRadius() != outer || shape.getSecondRadius() != inner)
        shape.setRadii(outer, inner);
    shape.setPosition(OutlinePad(t), OutlinePad(t));
}

TransparentBox::TransparentBox()
{
    shape.setFillColor(sf::Color::Transparent);
    shape.setOutlineColor(sf::Color::Transparent);
    // Zero thickness keeps GetOutlineThickness from reserving room for an outline nobody sees.
    shape.setOutlineThickness(0.f);
    ResetRegion();
}
