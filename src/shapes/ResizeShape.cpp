/*
 * Turns pointer drags on a handle 20 units thick into a fraction of its owner's area, held in
 * fract, with savedFract as the value to fall back to. Press, drag, release and move all pass
 * through HandleEvent, which works out the area the current layout implies, then the limits and
 * the new fraction. The first position seen while pressPos is noPos only sets anchor and pressPos;
 * later ones are measured from them. A changed layout is reported by throwing reset_region, with a
 * cancel text when the drag ran past a limit.
 */
#include "shapes/ShapeBox.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The single-precision value next above 1: a fraction that misses a limit
// only by rounding is clamped without ending the drag.
const float nextAboveOne = 1.f + 1.f / 8388608.f;

const sf::Cursor::Type precisionCursor = static_cast<sf::Cursor::Type>(10);

} // namespace

ResizeShape::ResizeShape(float fraction) : fract(fraction), savedFract(fraction) {}

void ResizeShape::PressPointer(PointerId, const sf::Vector2f& pos)
{
    HandleEvent(pos, true, false);
}

void ResizeShape::DragPointer(PointerId, const sf::Vector2f&, const sf::Vector2f& to)
{
    HandleEvent(to, false, false);
}

void ResizeShape::ReleasePointer(PointerId, const sf::Vector2f& pos)
{
    HandleEvent(pos, false, true);
}

void ResizeShape::MovePointer(PointerId, const sf::Vector2f&, const sf::Vector2f&)
{
    HandleEvent(noPos, false, false);
}

void ResizeShape::CancelPointer(PointerId)
{
    fract = savedFract;
    anchor = zero2f;
    pressPos = noPos;
}

sf::Cursor::Type ResizeShape::GetCursor(PointerId, const sf::Vector2f&) const
{
    return precisionCursor;
}

void ResizeShape::ResetFraction(float fraction)
{
    // Both values change together, so no later event rolls the new fraction back. A drag in
    // progress is forgotten: its next position takes a fresh grip in HandleEvent.
    fract = fraction;
    savedFract = fraction;
    anchor = zero2f;
    pressPos = noPos;
}

bool ResizeShape::IsMovable(const sf::Vector2f& range) const
{
    // In an area too small for the handle the limits are negative or cross,
    // and clamping to them would give a fraction that lays the owner out
    // beyond its area: the handle then stays where it is.
    const float lo = GetMinFraction(range);
    return 0.f < lo && lo <= GetMaxFraction(range);
}

// Folds a press at v, along a side of length size, onto a handle 20 thick. Near the far end v is
// counted from size - 20; between the ends it takes the inner edge of the nearer one. With size
// 100, 10 gives 10, 40 gives 19.75, 60 gives 0.25 and 90 gives 10.
float ResizeShape::Grip(float v, float size)
{
    if (v <= 0.25f)
        return 0.25f;
    if (v < 19.75f)
        return v;
    if (v <= size * 0.5f)
        return 19.75f;
    if (v <= size - 19.75f)
        return 0.25f;
    if (v < size - 0.25f)
        return v - (size - 20.f);
    return 19.75f;
}

void ResizeShape::HandleEvent(const sf::Vector2f& toPos, bool isPress, bool isRelease)
{
    // Must be read before fract changes: the range is worked back from the current position and
    // the fraction that gave it.
    const sf::Vector2f range = GetRange();
    if (isPress) {
        anchor = zero2f;
        pressPos = noPos;
    }
    std::string relayout;
    std::string cancel;
    if (toPos == noPos) {
        if (fract != savedFract) {
            pressPos = noPos;
            fract = savedFract;
            relayout = "toPos == noPos in ResizeShape::HandleEvent()";
        }
    } else if (pressPos == noPos) {
        // The anchor belongs to the fraction now laid out, so it is taken before fract is rolled
        // back below.
        anchor = GetAnchor();
        const sf::Vector2f p = getPosition();
        pressPos = {Grip(toPos.x, lastSize.x) + p.x, Grip(toPos.y, lastSize.y) + p.y};
        if (fract != savedFract) {
            fract = savedFract;
            relayout = "pressPos == noPos in ResizeShape::HandleEvent()";
        }
    } else if (range != zero2f && IsMovable(range)) {
        fract = GetFraction(range, toPos);
        const float lo = GetMinFraction(range);
        const float hi = GetMaxFraction(range);
        if (lo > fract) {
            // Past the limit by more than rounding. The limit is saved too, so a CancelPointer
            // that follows keeps the handle there instead of returning it to where the drag began.
            if (fract <= lo / nextAboveOne) {
                savedFract = lo;
                cancel = "fract too low in ResizeShape::HandleEvent()";
            }
            fract = lo;
        } else if (fract > hi) {
            if (fract >= hi * nextAboveOne) {
                savedFract = hi;
                cancel = "fract too high in ResizeShape::HandleEvent()";
            }
            fract = hi;
        }
        relayout = "range != zero2f in ResizeShape::HandleEvent()";
    }
    if (isRelease) {
        anchor = zero2f;
        pressPos = noPos;
        // Release makes the dragged fraction the new value to fall back to.
        if (fract != savedFract) {
            savedFract = fract;
            relayout = "isRelease in ResizeShape::HandleEvent()";
        }
    }
    if (!relayout.empty()) {
        reset_region e(relayout);
        e.SetCancel(cancel);
        throw e;
    }
    if (!cancel.empty())
        throw cancel_pointer(cancel);
}

ResizeBar::ResizeBar(float fraction, bool reversed, bool limited)
    : ResizeShape(fraction), isReversed(reversed), isLimited(limited)
{
}

sf::Cursor::Type ResizeBar::GetCursor(PointerId, const sf::Vector2f&) const
{
    if (GetMinFraction(GetRange()) / nextAboveOne > fract)
        return precisionCursor;
    if (lastSize.x > lastSize.y)
        return sf::Cursor::SizeVertical;
    if (lastSize.x < lastSize.y)
        return sf::Cursor::SizeHorizontal;
    return precisionCursor;
}

sf::Vector2f ResizeBar::GetRange() const
{
    // The bar's middle lies 10 past its position: at 190 with fraction 0.5 the area is 200 / 0.5 =
    // 400 long. A reversed bar counts its fraction from the far end, hence 1 - fract.
    const float a = isReversed ? 1.f - fract : fract;
    // At the very start of its area the bar implies no area at all.
    if (!(a > 0.f))
        return zero2f;
    const sf::Vector2f p = getPosition();
    if (IsHorizontal())
        return {lastSize.x, (p.y + 10.f) / a};
    return {(p.x + 10.f) / a, lastSize.y};
}

sf::Vector2f ResizeBar::GetAnchor() const
{
    const sf::Vector2f range = GetRange();
    const sf::Vector2f p = getPosition();
    if (IsHorizontal())
        return {p.x, fract * range.y - 10.f};
    return {fract * range.x - 10.f, p.y};
}

float ResizeBar::GetMinFraction(const sf::Vector2f& range) const
{
    return 10.25f / (IsHorizontal() ? range.y : range.x);
}

float ResizeBar::GetMaxFraction(const sf::Vector2f& range) const
{
    float limit = 1.f;
    // A limited bar's share is at most as long as the area is across: 200 across and 400 long
    // gives 0.5.
    if (isLimited)
        limit = IsHorizontal() ? lastSize.x / range.y : lastSize.y / range.x;
    return std::min(limit, 1.f - GetMinFraction(range));
}

float ResizeBar::GetFraction(const sf::Vector2f& range, const sf::Vector2f& pointerPos) const
{
    // Adding p to the pointer's position cancels out the bar's own movement during the drag. With
    // range 400, anchor 190 and 40 of travel the result is 240 / 400 = 0.6, or 0.4 when reversed.
    const float s = isReversed ? -1.f : 1.f;
    const sf::Vector2f p = getPosition();
    if (IsHorizontal())
        return (anchor.y + 10.f + s * (p.y + pointerPos.y - pressPos.y)) / range.y;
    return (anchor.x + 10.f + s * (p.x + pointerPos.x - pressPos.x)) / range.x;
}

ResizeDonut::ResizeDonut(float fraction, float aspect) : ResizeShape(fraction), ratio(aspect) {}

Box* ResizeDonut::FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target)
{
    // Positions more than 20 inside every edge are in the hole and find nothing; a ring 40 or less
    // across has no hole.
    const sf::Vector2f size = lastSize;
    if (20.f < atPos.x && atPos.x < size.x - 20.f && 20.f < atPos.y && atPos.y < size.y - 20.f) {
        localPos = atPos;
        return nullptr;
    }
    return Box::FindItem(atPos, localPos, target);
}

sf::Cursor::Type ResizeDonut::GetCursor(PointerId, const sf::Vector2f&) const
{
    if (fract < GetMinFraction(GetRange()) / nextAboveOne)
        return precisionCursor;
    return sf::Cursor::SizeAll;
}

sf::Vector2f ResizeDonut::GetRange() const
{
    const float w = lastSize.x;
    const float h = lastSize.y;
    const float f = fract;
    const float r = ratio;
    // A margin of half the area or more leaves no ring to measure from.
    if (!(1.f - 2.f * f > 0.f))
        return zero2f;
    sf::Vector2f range;
    // The tighter direction fixes the margin. With ratio 1, fraction 0.1 and a ring of 180 by 260,
    // range.x is 160 / 0.8 = 200, the margin 20 and range.y 240 + 40 = 280.
    if (h / r >= w) {
        range.x = (w - 20.f) / (1.f - 2.f * f);
        range.y = h - 20.f + r * 2.f * f * range.x;
    } else {
        range.y = (h - 20.f) / (1.f - 2.f * f);
        range.x = w - 20.f + 2.f * f * range.y / r;
    }
    return range;
}

sf::Vector2f ResizeDonut::GetAnchor() const
{
    const sf::Vector2f p = getPosition();
    const float c = std::min(p.x + 10.f, (p.y + 10.f) / ratio);
    return {c - 10.f, ratio * c - 10.f};
}

float ResizeDonut::GetMinFraction(const sf::Vector2f& range) const
{
    return 10.25f / std::min(range.x, range.y / ratio);
}

float ResizeDonut::GetMaxFraction(const sf::Vector2f& range) const
{
    return 0.5f - GetMinFraction(range);
}

float ResizeDonut::GetFraction(const sf::Vector2f& range, const sf::Vector2f& pointerPos) const
{
    const sf::Vector2f p = getPosition();
    // Each axis measures to the nearer edge, so any side can be dragged, and the smaller margin
    // wins. With range.x 200 and the ring at 10, a grip at 170 on the right side of a ring 180
    // wide stores 20; t is then 180, mirrored to 20, and the fraction stays 0.1.
    const float big = std::min(range.x, range.y / ratio);
    float t = p.x + pointerPos.x - pressPos.x + anchor.x + 10.f;
    t = std::min(t, range.x - t) / big;
    float u = p.y + pointerPos.y - pressPos.y + anchor.y + 10.f;
    u = std::min(u, range.y - u) / ratio / big;
    return std::min(t, u);
}
