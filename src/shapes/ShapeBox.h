#pragma once
// Boxes that draw one filled, outlined shape and lay their parts out inside it,
// the program's own rounded-rectangle and star shapes, the invisible resize
// handles, and the rounded cube drawn for deck piles.
//
// Every shape box keeps its outline inside the box: a positive outline
// thickness t shrinks the shape by 2t and moves it by (t, t); a negative one
// is drawn inside the edge. Parts get the area |t| in from every side.

#include "box/Box.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Shape.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace sf {

// A rectangle with arcs of cornerPointCount points at its corners. The corner
// radius is min(width, height) * cornerFactor * 0.5; a count of 0 or 1 gives
// square corners. Points run from the top-right arc over the top-left and the
// bottom-left to the bottom-right arc.
class RoundedRectangleShape : public Shape {
public:
    explicit RoundedRectangleShape(const Vector2f& size = Vector2f(0.f, 0.f),
                                   float cornerFactor = 0.1f, std::uint32_t cornerPointCount = 7);

    void setSize(const Vector2f& size);
    const Vector2f& getSize() const { return size; }
    void setCornerFactor(float factor);
    float getCornerFactor() const { return cornerFactor; }
    void setCornerPointCount(std::uint32_t count);
    std::uint32_t getCornerPointCount() const { return cornerPointCount; }

    // 4 * cornerPointCount.
    std::size_t getPointCount() const override;
    // Any index: it wraps around, so getPoint(getPointCount()) == getPoint(0).
    Vector2f getPoint(std::size_t index) const override;

private:
    Vector2f size;
    float cornerFactor;
    std::uint32_t cornerPointCount;
};

// A star of tipCount tips: even points lie at firstRadius, odd points at
// secondRadius from the centre (m, m), m the larger radius, so the star fits
// the square (0, 0)-(2m, 2m). Point 0 is straight above the centre; the points
// follow clockwise on the screen.
class StarShape : public Shape {
public:
    explicit StarShape(float firstRadius = 0.f, float secondRadius = 0.f,
                       std::uint32_t tipCount = 5);

    void setRadii(float first, float second);
    float getFirstRadius() const { return firstRadius; }
    float getSecondRadius() const { return secondRadius; }
    void setTipCount(std::uint32_t count);
    std::uint32_t getTipCount() const { return tipCount; }

    // 2 * tipCount.
    std::size_t getPointCount() const override;
    // Any index: it wraps around.
    Vector2f getPoint(std::size_t index) const override;

private:
    float firstRadius;
    float secondRadius;
    std::uint32_t tipCount;
};

} // namespace sf

// A box that draws one shape (fill white, outline black, thickness -1 to
// start with). Owners change colours and thickness through GetShape() and
// must then call ResetRegion().
class ShapeBox : public BoxWithOutline {
public:
    float GetOutlineThickness() const override;
    // The one shape the box draws, positioned inside the box.
    virtual const sf::Shape& GetShape() const = 0;
    virtual sf::Shape& GetShape() = 0;

    // The shape first, then the parts on top.
    void Collect(DrawList& list, const sf::Transform& transform) const override;
    // The shape's local bounds, outline included.
    sf::FloatRect GetBounds() const override;
    sf::FloatRect GetRotatedBounds(float angle) const override;

protected:
    // Lays the parts out in `inner`, shifted |t| in from the box's top-left.
    void SetPartRegions(const sf::Vector2f& inner, float thickness);
};

// The shape box that holds a shape of type S.
template <class S> class ShapeBoxOf : public ShapeBox {
public:
    // The shape is made from `args`.
    template <class... Args>
    explicit ShapeBoxOf(Args&&... args) : shape(std::forward<Args>(args)...)
    {
    }

    const S& GetShape() const override { return shape; }
    S& GetShape() override { return shape; }

protected:
    S shape;
};

class RectangleBox : public ShapeBoxOf<sf::RectangleShape> {
public:
    RectangleBox();

    void SetSize(const sf::Vector2f& boxSize) override;
};

// The base of cards and the score sheet: corner radius 5 percent of the
// shorter side, seven points per corner.
class RoundedRectangleBox : public ShapeBoxOf<sf::RoundedRectangleShape> {
public:
    RoundedRectangleBox();

    void SetSize(const sf::Vector2f& boxSize) override;
};

// A circle of diameter min(width, height) in the top-left square of the box.
class CircleBox : public ShapeBoxOf<sf::CircleShape> {
public:
    CircleBox();

    // Sizes beyond the desktop in either direction stop the program.
    void SetSize(const sf::Vector2f& boxSize) override;
};

// The regular star polygon {tipCount / step} in the top-left square of the box:
// five tips with step 2 by default; step 1 gives a plain polygon. Flipped, the
// odd points are the tips. After changing the tip count through GetShape(),
// call ResetRegion().
class StarBox : public ShapeBoxOf<sf::StarShape> {
public:
    StarBox();

    // Both lay the box out again.
    void SetStep(std::uint32_t newStep);
    std::uint32_t GetStep() const { return step; }
    void SetFlipped(bool flipped);
    bool IsFlipped() const { return isFlipped; }

    // Inner over outer radius of the star polygon {tipCount / step}; 0 when
    // it has no inner points (step a multiple of, or half, the tip count).
    static float StarRatio(std::uint32_t tipCount, std::uint32_t step);

    // Sizes beyond the desktop in either direction stop the program.
    void SetSize(const sf::Vector2f& boxSize) override;

protected:
    std::uint32_t step = 2;
    bool isFlipped = false;
};

// Draws nothing: transparent fill and outline, thickness 0. A spacer, and
// the base of the resize handles.
class TransparentBox : public RectangleBox {
public:
    TransparentBox();
};

// An invisible handle, 20 pixels thick, that turns a drag into a fraction
// kept within limits. The owner places the handle from `fract` and lays
// itself out again whenever the handle throws reset_region.
//
// clang-format off
//   event          | what happens to the fraction                   | thrown
//   ---------------+------------------------------------------------+-------------------------------
//   PressPointer   | grip and anchor taken; unsaved value dropped   | reset_region if one was dropped
//   DragPointer    | follows the pointer, clamped to the limits     | reset_region, with a cancel
//                  | (a limit passed also saves the limit)          |   when a limit was passed
//   ReleasePointer | the value reached is saved                     | reset_region
//   MovePointer    | unsaved value dropped (hover)                  | reset_region if one was dropped
//   CancelPointer  | unsaved value dropped, gesture forgotten       | nothing
// clang-format on
class ResizeShape : public TransparentBox {
public:
    explicit ResizeShape(float fraction);

    void PressPointer(PointerId pointer, const sf::Vector2f& pos) override;
    void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void ReleasePointer(PointerId pointer, const sf::Vector2f& pos) override;
    void MovePointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void CancelPointer(PointerId pointer) override;
    unsigned GetChildCount() const override { return 0; }
    // The precision (cross) cursor.
    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;

    // The extent of the whole area the handle divides, implied by the handle's
    // position in its owner and its fraction; zero2f when no drag is possible.
    virtual sf::Vector2f GetRange() const = 0;
    // The reference position stored in `anchor` when a drag starts.
    virtual sf::Vector2f GetAnchor() const = 0;
    virtual float GetMinFraction(const sf::Vector2f& range) const = 0;
    virtual float GetMaxFraction(const sf::Vector2f& range) const = 0;
    // The fraction for the pointer at `pointerPos`, local to the handle.
    virtual float GetFraction(const sf::Vector2f& range, const sf::Vector2f& pointerPos) const = 0;
    // Whether some fraction lies between the limits of `range` (both
    // positive); a drag moves the handle only then.
    bool IsMovable(const sf::Vector2f& range) const;

    // The gesture logic of the table above. toPos is local to the handle, or
    // noPos for a hover or a pointer that left.
    void HandleEvent(const sf::Vector2f& toPos, bool isPress, bool isRelease);

    // Sets both the value and the saved value and forgets any gesture; the
    // owner lays itself out afterwards.
    void ResetFraction(float fraction);

    // The press point's offset inside the 20-pixel band nearest to it, kept
    // 0.25 away from the band's edges; v is local, size the handle's extent.
    static float Grip(float v, float size);

    float fract;      // the value the owner reads when it lays out
    float savedFract; // restored by a cancel, updated by a release
    sf::Vector2f anchor = zero2f;
    sf::Vector2f pressPos = noPos; // grip point in the owner's coordinates; noPos when idle
};

// A straight handle between two areas: horizontal (moved up and down) when
// wider than high, otherwise vertical. Its centre line lies at the fraction
// of the area, counted from the far end when reversed.
class ResizeBar : public ResizeShape {
public:
    ResizeBar(float fraction, bool reversed, bool limited);

    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;
    sf::Vector2f GetRange() const override;
    sf::Vector2f GetAnchor() const override;
    float GetMinFraction(const sf::Vector2f& range) const override;
    float GetMaxFraction(const sf::Vector2f& range) const override;
    float GetFraction(const sf::Vector2f& range, const sf::Vector2f& pointerPos) const override;

    bool IsHorizontal() const { return lastSize.x > lastSize.y; }

    bool isReversed; // the fraction counts from the right or bottom end
    bool isLimited;  // the area cut off may not be longer than the bar
};

// A rectangular ring, 20 pixels wide, along the edges of its box: the
// fraction is the margin around a central area, `ratio` times as high as wide.
// Its hollow middle lets the pointer through to the boxes below.
class ResizeDonut : public ResizeShape {
public:
    ResizeDonut(float fraction, float aspect);

    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;
    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;
    sf::Vector2f GetRange() const override;
    sf::Vector2f GetAnchor() const override;
    float GetMinFraction(const sf::Vector2f& range) const override;
    float GetMaxFraction(const sf::Vector2f& range) const override;
    float GetFraction(const sf::Vector2f& range, const sf::Vector2f& pointerPos) const override;

    float ratio; // height margin divided by width margin
};

namespace sf {

// A rounded slab drawn as a stack of equal rounded-rectangle layers, each a
// little further along the depth, back to front. Layer 0 is the front face;
// the last layer lies `offset` behind it.
class RoundedCube : public Drawable, public Transformable {
public:
    RoundedCube();

    // Makes every layer after the first a copy of layer 0 and spreads them
    // evenly from layer 0's position to that position + offset.
    void ArrangeLayers();
    // Depth of depthRatio times the face's longer side towards `angle` degrees
    // (0 straight down the screen, 90 to the right); about one layer per three
    // outline thicknesses. Throws std::out_of_range without layer 0.
    void SetDepth(float angle, float depthRatio);

    // The last layer first, so the front face is on top.
    void draw(RenderTarget& target, RenderStates states) const override;

    std::vector<RoundedRectangleShape> layers; // never empty in the program
    Vector2f offset;
};

} // namespace sf

// A rounded cube fitted into the box: the front face keeps `aspect` (width
// over height) and takes the largest size for which face and depth fit. Parts
// of subclasses are laid out on the front face, inside its outline. Change
// layer 0's colours or thickness through GetCube(), then call ResetRegion().
class RelativeCubeBox : public BoxWithOutline {
public:
    RelativeCubeBox(float faceAspect, float depth, float angle);

    // The cube, then the parts on top of the front face.
    void Collect(DrawList& list, const sf::Transform& transform) const override;
    void SetSize(const sf::Vector2f& boxSize) override;
    // Front face and back layer, without the cube's or the box's position.
    sf::FloatRect GetBounds() const override;
    sf::FloatRect GetRotatedBounds(float angle) const override;
    // Layer 0's outline thickness.
    float GetOutlineThickness() const override;

    const sf::RoundedCube& GetCube() const { return cube; }
    sf::RoundedCube& GetCube() { return cube; }
    float GetAspect() const { return aspect; }
    float GetDepthRatio() const { return depthRatio; }
    float GetDepthAngle() const { return depthAngle; }
    // Lays the box out again.
    void SetDepthAngle(float angle);

protected:
    float aspect;     // width over height of the front face
    float depthRatio; // depth as a fraction of the face's longer side
    float depthAngle; // degrees: 0 straight down, 90 to the right
    sf::RoundedCube cube;
};
