#pragma once
// The widget framework. Every widget on the table is a Box: a drawable,
// transformable rectangle that lays its parts out and routes pointer gestures
// to them. A box keeps no child list; subclasses expose their parts through
// GetChildCount / GetChild / GetChildRegion and hold them by value.
//
// Layout always flows SetRegion -> SetSize -> each part's SetRegion -> Align.
// Unchanged arguments return at once, so a content change (new string, colour,
// card) must be followed by ResetRegion() to lay the box out again in place.
//
// Pointer gestures, as seen by the box that routes them (the root):
//
//   event            | idle (no dragItem entry)        | pressed / dragging (entry)
//   -----------------+---------------------------------+--------------------------------------
//   PressPointer     | deepest box takes it, or refuse | old target released, then refuse
//   DragPointer      | refuse                          | forwarded; to == noPos ends gesture
//   ReleasePointer   | refuse                          | entry erased, forwarded
//   MovePointer      | leave / enter / move hover      | entry erased, then as idle
//   CancelPointer    | handed to every child           | handed to every child
//
// Refusals are cancel_pointer exceptions; a control that changed its value
// throws reset_region and the routing box lays itself out again.
//
// Several pointers (mouse buttons, fingers) may hold boxes at once, each its
// own gesture. The routing box ends one pointer's gesture with CancelGesture,
// which spares the boxes other pointers hold, and after an event that may
// have rebuilt part of the tree, DropVanishedGestures ends only the gestures
// whose box is no longer in it.

#include "box/Globals.h"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/Window/Cursor.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <cstdint>
#include <map>
#include <vector>

class DrawList;

// A box's placement: `border` in the parent's coordinates, `angle` in degrees,
// `align` a code 0..12 (horizontal = code % 3, vertical = code / 3 % 3 for
// codes 0..8; 9..11 align horizontally only; 12 and above not at all).
struct Region {
    sf::FloatRect border;
    float angle = 0.f;
    int align = 12;

    Region() = default;
    Region(const sf::FloatRect& border_, float angle_, int align_)
        : border(border_), angle(angle_), align(align_)
    {
    }
};

bool operator==(const Region& a, const Region& b);
bool operator!=(const Region& a, const Region& b);

// The desktop video mode, read once per process: every geometry assertion
// bounds sizes and positions by it in both directions.
const sf::VideoMode& DesktopVideoMode();

// Union of two bounds, extent by extent: an extent of length 0 is empty and
// never pulls the result towards the origin. Negative lengths are allowed.
sf::FloatRect UniteBounds(const sf::FloatRect& a, const sf::FloatRect& b);

// `position` rotated about (0, 0) by `angle` degrees, as sf::Transform does it.
sf::Vector2f RotatePosition(const sf::Vector2f& position, float angle);

// `bounds` moved by (dx, dy).
sf::FloatRect ShiftBounds(const sf::FloatRect& bounds, const sf::Vector2f& by);

// A number no other box of this process has had. A copy or an assignment
// takes a new one: a box rebuilt in the memory of an old one (a vector filled
// again) is a different box, although its address is the same.
class BoxIdentity {
public:
    BoxIdentity() : value(Next()) {}
    BoxIdentity(const BoxIdentity&) : value(Next()) {}
    BoxIdentity& operator=(const BoxIdentity&)
    {
        value = Next();
        return *this;
    }

    std::uint64_t Value() const { return value; }

private:
    static std::uint64_t Next();

    std::uint64_t value;
};

class Box : public sf::Drawable, protected sf::Transformable {
public:
    Box() = default;
    Box(const Box&) = default;
    Box(Box&&) = default;
    Box& operator=(const Box&) = default;
    Box& operator=(Box&&) = default;
    ~Box() override = default;

    // Draws what Collect lists, in its order.
    void draw(sf::RenderTarget& target, sf::RenderStates states) const final;
    // Adds to `list` what the box draws of its own (if anything), placed by
    // `transform` times the box's transform, and then what every child
    // adds, in index order, so higher indexes are on top.
    virtual void Collect(DrawList& list, const sf::Transform& transform) const;

    virtual const sf::Vector2f& getLastSize() const { return lastSize; }
    virtual const Region& getLastRegion() const { return lastRegion; }

    virtual sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const;

    // Hit test. Without a target: the deepest box under atPos (this box when
    // no child is hit), or none at noPos. With a target: the target if it lies
    // on the hit path, else none. localPos receives atPos in the coordinates of
    // the box returned (region coordinates: the parent subtracts the child's
    // border left and top).
    virtual Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target);

    // Positions are local to this box; from or to may be noPos (enter / leave).
    virtual void MovePointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to);
    virtual void PressPointer(PointerId pointer, const sf::Vector2f& atPos);
    virtual void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to);
    virtual void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos);
    virtual void ScrollPointer(PointerId pointer, const sf::Vector2f& atPos, sf::Mouse::Wheel wheel,
                               float delta);
    virtual void EnterText(PointerId pointer, const sf::Vector2f& atPos, sf::Uint32 code);
    // Drops transient gesture state; never throws. The default hands it down.
    virtual void CancelPointer(PointerId pointer);
    // Ends `pointer`'s gesture as a refusal does: its entry is forgotten and
    // CancelPointer reaches every box of the tree except the boxes that other
    // pointers hold, whose gestures go on. A box above a held one hands the
    // cancel to its parts in place of running its own CancelPointer.
    void CancelGesture(PointerId pointer);
    // Ends the gestures whose box is no longer in the tree under this one
    // (destroyed, moved, or rebuilt in its place), without calling into that
    // box: each is cancelled as by CancelGesture. Gestures on boxes still in
    // the tree go on. Returns the pointers whose gestures ended.
    std::vector<PointerId> DropVanishedGestures();
    // The pointers whose gestures this box routes, in increasing order.
    std::vector<PointerId> HeldPointers() const;

    virtual unsigned GetChildCount() const { return 0; }
    // index < GetChildCount(); a leaf stops the program.
    virtual Box& GetChild(unsigned index);
    // The region of child `index` for a box of size boxSize, in this box's
    // coordinates. Default: the whole box, align 12.
    virtual Region GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const;

    // Places the box so that `bounds` (measured with the position at (0, 0))
    // sits in region.border as `code` asks.
    virtual void Align(const Region& region, const sf::FloatRect& bounds, int code);
    // Lays the content out for boxSize; returns at once when it is unchanged.
    virtual void SetSize(const sf::Vector2f& boxSize);
    // Rotates, sizes (shrinking a rotated box until it fits) and aligns the
    // box; returns at once when the region is unchanged.
    virtual void SetRegion(const Region& region);
    // What the box draws, in its parent's coordinates for an unrotated box.
    virtual sf::FloatRect GetBounds() const;
    // What the box draws, rotated by `angle` more than its own rotation.
    virtual sf::FloatRect GetRotatedBounds(float angle) const;

    // Forces a complete layout in the same region (an empty region, then the
    // old one again).
    void ResetRegion();
    // Reaction to a caught reset_region: lay out again, then throw the carried
    // cancel_pointer if its message is not empty.
    void HandleReset(const reset_region& e);
    // Geometry invariants, bounded by the desktop size.
    void Check() const;

    using sf::Transformable::getPosition;
    using sf::Transformable::getRotation;
    using sf::Transformable::getTransform;
    using sf::Transformable::getScale;
    using sf::Transformable::getOrigin;

protected:
    const Box& ChildAt(unsigned index) const { return const_cast<Box*>(this)->GetChild(index); }
    // The box's drawable number `index` (below 2^16) as a DrawList knows it.
    std::uint64_t DrawOwner(unsigned index = 0) const { return identity.Value() << 16 | index; }

    // The box that took a pointer's press (not owned) and its identity then.
    struct HeldBox {
        Box* box;
        std::uint64_t identity;
    };

    sf::Vector2f lastSize = zero2f;
    Region lastRegion;
    std::map<PointerId, HeldBox> dragItem;
    BoxIdentity identity;

private:
    // CancelPointer(pointer) on `box` and below, sparing the boxes in `held`
    // and running it only below the boxes in `aboveHeld`.
    static void CancelSparing(Box& box, PointerId pointer, const std::vector<const Box*>& held,
                              const std::vector<const Box*>& aboveHeld);
};

// A box with nothing added; the root of the tree until the table exists.
class MainBox : public Box {};

// A box that draws an outline of some thickness t. Align keeps a rotated
// outlined shape inside its region.
class BoxWithOutline : public Box {
public:
    virtual float GetOutlineThickness() const = 0;
    void Align(const Region& region, const sf::FloatRect& bounds, int code) override;
};
