/*
 * Lays out a tree of boxes, gathers it for drawing and routes pointer events to the box under the
 * pointer. Sizes flow down, as SetRegion calls SetSize, which gives each child its region; bounds
 * flow back up for Align to place the content. A press goes to the deepest box FindItem finds and
 * is noted in dragItem, and later drags and the release go to that box. A handler throws
 * reset_region to have the layout done again and cancel_pointer to give up the gesture.
 */
#include "box/Box.h"

#include "box/DrawList.h"

#include <SFML/Graphics/Transform.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

bool operator==(const Region& a, const Region& b)
{
    return a.border.left == b.border.left && a.border.width == b.border.width &&
           a.border.top == b.border.top && a.border.height == b.border.height &&
           a.angle == b.angle && a.align == b.align;
}

bool operator!=(const Region& a, const Region& b)
{
    return !(a == b);
}

const sf::VideoMode& DesktopVideoMode()
{
    static const sf::VideoMode video = sf::VideoMode::getDesktopMode();
    return video;
}

namespace {

// One extent (start, length) of the union rule; a zero length is empty.
void UniteExtent(float aStart, float aLength, float bStart, float bLength, float& start,
                 float& length)
{
    // Empty extents are skipped, so the default rectangle that GetBounds starts from does not pull
    // the result to 0: 0/0 with 30/20 gives 30/20, not 0/50.
    if (aLength == 0.f && bLength == 0.f) {
        start = 0.f;
        length = 0.f;
    } else if (aLength == 0.f) {
        start = bStart;
        length = bLength;
    } else if (bLength == 0.f) {
        start = aStart;
        length = aLength;
    } else {
        // Lengths may be negative, so both ends of each extent count: 50/-20 with 10/10 gives
        // 10/40.
        const float lo = std::min({aStart, aStart + aLength, bStart, bStart + bLength});
        const float hi = std::max({aStart, aStart + aLength, bStart, bStart + bLength});
        start = lo;
        length = hi - lo;
    }
}

bool ReportRotatedHitTestOnce()
{
    static bool reported = false;
    if (!reported) {
        reported = true;
        LogLine("NOT IMPLEMENTED: non-zero angle in Box::FindItem()");
    }
    return true;
}

std::string FormatPos(const sf::Vector2f& pos)
{
    std::ostringstream out;
    out << "{x=" << pos.x << ",y=" << pos.y << "}";
    return out.str();
}

} // namespace

sf::FloatRect UniteBounds(const sf::FloatRect& a, const sf::FloatRect& b)
{
    sf::FloatRect result;
    UniteExtent(a.left, a.width, b.left, b.width, result.left, result.width);
    UniteExtent(a.top, a.height, b.top, b.height, result.top, result.height);
    return result;
}

sf::Vector2f RotatePosition(const sf::Vector2f& position, float angle)
{
    if (angle == 0.f)
        return position;
    return sf::Transform().rotate(angle).transformPoint(position);
}

sf::FloatRect ShiftBounds(const sf::FloatRect& bounds, const sf::Vector2f& by)
{
    return {bounds.left + by.x, bounds.top + by.y, bounds.width, bounds.height};
}

void Box::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    DrawList list;
    Collect(list, states.transform);
    list.Draw(target, states);
}

void Box::Collect(DrawList& list, const sf::Transform& transform) const
{
    const sf::Transform own = transform * getTransform();
    for (unsigned i = 0; i < GetChildCount(); ++i)
        ChildAt(i).Collect(list, own);
}

sf::Cursor::Type Box::GetCursor(PointerId, const sf::Vector2f&) const
{
    return sf::Cursor::NotAllowed;
}

// Finds the deepest box at atPos or, given a target, only that box, and sets localPos to the point
// in the found box's coordinates. Without a target a box answers with itself when no child takes
// the point, so callers compare the result with `this`. When a target is not found, the result is
// null and localPos is atPos again.
Box* Box::FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target)
{
    localPos = atPos;
    if (atPos == noPos)
        return nullptr;
    if (target == this)
        return this;
    // Collect gathers children first to last, so the search runs backwards and the later of two
    // overlapping children gets the point.
    for (unsigned k = GetChildCount(); k-- > 0;) {
        Box& child = GetChild(k);
        const Region& r = child.getLastRegion();
        if (r.angle != 0.f)
            ReportRotatedHitTestOnce();
        const sf::FloatRect& b = r.border;
        // The edges are sorted because sizes may be negative. The far edge is excluded, so of two
        // boxes covering 0 to 50 and 50 to 100, x = 50 belongs to the second only.
        const float x0 = std::min(b.left, b.left + b.width);
        const float x1 = std::max(b.left, b.left + b.width);
        const float y0 = std::min(b.top, b.top + b.height);
        const float y1 = std::max(b.top, b.top + b.height);
        if (x0 <= atPos.x && atPos.x < x1 && y0 <= atPos.y && atPos.y < y1) {
            Box* result = child.FindItem({atPos.x - b.left, atPos.y - b.top}, localPos, target);
            if (result)
                return result;
            localPos = atPos;
        }
    }
    return target ? nullptr : this;
}

void Box::MovePointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to)
{
    dragItem.erase(pointer);
    sf::Vector2f localFrom;
    sf::Vector2f localTo;
    Box* fromItem = FindItem(from, localFrom, nullptr);
    Box* toItem = FindItem(to, localTo, nullptr);
    try {
        // Between two items, the old one gets noPos as its end and the new one noPos as its start,
        // which tells them that the pointer left or entered. The tests against `this` keep the
        // base method from calling itself without end.
        if (fromItem == toItem) {
            if (fromItem && fromItem != this)
                fromItem->MovePointer(pointer, localFrom, localTo);
            return;
        }
        if (fromItem && fromItem != this)
            fromItem->MovePointer(pointer, localFrom, noPos);
        if (toItem && toItem != this)
            toItem->MovePointer(pointer, noPos, localTo);
    } catch (const reset_region& e) {
        HandleReset(e);
    }
}

void Box::PressPointer(PointerId pointer, const sf::Vector2f& atPos)
{
    const auto existing = dragItem.find(pointer);
    if (existing != dragItem.end()) {
        Box* old = existing->second.box;
        // Erased first, so the hold is gone even if the old box throws. The new press is not
        // delivered; the caller gets cancel_pointer instead.
        dragItem.erase(existing);
        try {
            old->ReleasePointer(pointer, atPos);
        } catch (const reset_region& e) {
            HandleReset(e);
        }
        throw cancel_pointer("dragItem already exists for pointer in Box::PressPointer()");
    }
    sf::Vector2f local;
    Box* item = FindItem(atPos, local, nullptr);
    if (!item || item == this)
        throw cancel_pointer("item ignored in Box::PressPointer()");
    try {
        item->PressPointer(pointer, local);
    } catch (const reset_region& e) {
        HandleReset(e);
    }
    // Noted only after the item took the press: a cancel thrown from it, or passed on by
    // HandleReset, leaves no hold.
    dragItem[pointer] = HeldBox{item, item->identity.Value()};
}

void Box::DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to)
{
    const auto entry = dragItem.find(pointer);
    if (entry == dragItem.end())
        throw cancel_pointer("pointer not found in dragItem in Box::DragPointer()");
    Box* item = entry->second.box;
    sf::Vector2f local;
    // `from` must lie inside the item and the regions above it, so once a drag has left the item,
    // the next one is cancelled here.
    if (!FindItem(from, local, item)) {
        dragItem.erase(pointer);
        throw cancel_pointer(
            "item not found with FindItem() [maybe dragged outside of range] in Box::DragPointer()");
    }
    // `to` may lie outside the item, so it is shifted by the offset found for `from`: from (120,
    // 40), local (20, 10) and to (300, 45) give (200, 15). noPos is a marker and must not be
    // shifted.
    const sf::Vector2f localTo = to == noPos ? noPos : to + (local - from);
    try {
        item->DragPointer(pointer, local, localTo);
    } catch (const reset_region& e) {
        // HandleReset is not used because the hold has to go before a cancel is thrown on. A reset
        // with an empty text keeps the gesture alive.
        ResetRegion();
        if (*e.cancel.what() != '\0') {
            dragItem.erase(pointer);
            throw cancel_pointer(e.cancel);
        }
    } catch (const cancel_pointer&) {
        dragItem.erase(pointer);
        throw;
    }
    if (to == noPos)
        dragItem.erase(pointer);
}

void Box::ReleasePointer(PointerId pointer, const sf::Vector2f& atPos)
{
    const auto entry = dragItem.find(pointer);
    if (entry == dragItem.end())
        throw cancel_pointer("pointer not found in Box::ReleasePointer()");
    Box* item = entry->second.box;
    sf::Vector2f local;
    FindItem(atPos, local, item);
    // Erased before the item is told, so an exception from it cannot leave the hold behind.
    dragItem.erase(entry);
    try {
        item->ReleasePointer(pointer, local);
    } catch (const reset_region& e) {
        HandleReset(e);
    }
}

void Box::ScrollPointer(PointerId pointer, const sf::Vector2f& atPos, sf::Mouse::Wheel wheel,
                        float delta)
{
    std::ostringstream line;
    line << "Box::ScrollPointer this=" << static_cast<const void*>(this) << " pointer=" << pointer
         << " atPos=" << FormatPos(atPos) << " wheel=" << static_cast<int>(wheel)
         << " delta=" << delta;
    LogLine(line.str());
    sf::Vector2f local;
    Box* item = FindItem(atPos, local, nullptr);
    if (item && item != this)
        item->ScrollPointer(pointer, local, wheel, delta);
}

void Box::EnterText(PointerId pointer, const sf::Vector2f& atPos, sf::Uint32 code)
{
    std::ostringstream line;
    line << "Box::EnterText this=" << static_cast<const void*>(this) << " pointer=" << pointer
         << " atPos=" << FormatPos(atPos) << " unicode=" << code;
    LogLine(line.str());
    sf::Vector2f local;
    Box* item = FindItem(atPos, local, nullptr);
    if (item && item != this)
        item->EnterText(pointer, local, code);
}

void Box::CancelPointer(PointerId pointer)
{
    for (unsigned i = 0; i < GetChildCount(); ++i)
        GetChild(i).CancelPointer(pointer);
}

namespace {

bool Contains(const std::vector<const Box*>& boxes, const Box* box)
{
    return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

} // namespace

std::uint64_t BoxIdentity::Next()
{
    // Numbers start at 1 and are not reused, so a new box at a destroyed box's address can be told
    // from it.
    static std::uint64_t last = 0;
    return ++last;
}

// Ends one pointer's gesture without disturbing boxes that other pointers hold. If no hold is
// left, the whole tree is cancelled. Otherwise, with children A and B and A held by another
// pointer, A goes into `held`, this box into `aboveHeld`, and only B is cancelled.
void Box::CancelGesture(PointerId pointer)
{
    dragItem.erase(pointer);
    if (dragItem.empty()) {
        CancelPointer(pointer);
        return;
    }
    // One walk finds the held boxes that are in the tree and the boxes above them.
    std::vector<const Box*> held;
    std::vector<const Box*> aboveHeld;
    std::vector<const Box*> path;
    const auto visit = [&](auto& self, Box& box) -> void {
        for (const auto& entry : dragItem) {
            // The stored address is compared but not followed, since the held box may no longer
            // exist.
            if (entry.second.box == &box && entry.second.identity == box.identity.Value()) {
                held.push_back(&box);
                for (const Box* above : path)
                    if (!Contains(aboveHeld, above))
                        aboveHeld.push_back(above);
            }
        }
        path.push_back(&box);
        for (unsigned i = 0; i < box.GetChildCount(); ++i)
            self(self, box.GetChild(i));
        path.pop_back();
    };
    visit(visit, *this);
    CancelSparing(*this, pointer, held, aboveHeld);
}

void Box::CancelSparing(Box& box, PointerId pointer, const std::vector<const Box*>& held,
                        const std::vector<const Box*>& aboveHeld)
{
    if (Contains(held, &box))
        return;
    // A box above a held one is not told itself: the base CancelPointer would pass the call to all
    // its children, the held one included.
    if (!Contains(aboveHeld, &box)) {
        box.CancelPointer(pointer);
        return;
    }
    for (unsigned i = 0; i < box.GetChildCount(); ++i)
        CancelSparing(box.GetChild(i), pointer, held, aboveHeld);
}

std::vector<PointerId> Box::DropVanishedGestures()
{
    std::vector<PointerId> dropped;
    if (dragItem.empty())
        return dropped;
    std::vector<PointerId> found;
    // Returns true once every held box has been found.
    const auto visit = [&](auto& self, Box& box) -> bool {
        for (const auto& entry : dragItem)
            if (entry.second.box == &box && entry.second.identity == box.identity.Value())
                found.push_back(entry.first);
        if (found.size() == dragItem.size())
            return true;
        for (unsigned i = 0; i < box.GetChildCount(); ++i)
            if (self(self, box.GetChild(i)))
                return true;
        return false;
    };
    visit(visit, *this);
    // Collected before cancelling, because CancelGesture erases from dragItem while this loop
    // walks it.
    for (const auto& entry : dragItem)
        if (std::find(found.begin(), found.end(), entry.first) == found.end())
            dropped.push_back(entry.first);
    for (PointerId pointer : dropped)
        CancelGesture(pointer);
    return dropped;
}

std::vector<PointerId> Box::HeldPointers() const
{
    std::vector<PointerId> pointers;
    for (const auto& entry : dragItem)
        pointers.push_back(entry.first);
    return pointers;
}

Box& Box::GetChild(unsigned)
{
    AssertFail("0", __FILE__, __LINE__); // a leaf has no children
}

Region Box::GetChildRegion(unsigned, const sf::Vector2f& boxSize) const
{
    return Region({0.f, 0.f, boxSize.x, boxSize.y}, 0.f, 12);
}

// Places the content by `code`: code % 3 picks left, centre or right, and code / 3 % 3 top, centre
// or bottom. Codes 9 to 11 align horizontally only, and higher ones just set the position.
// `bounds` must be measured with the box at (0, 0). With code 4, a region 100 wide and bounds of
// left 5 and width 40, the box moves by -5 and then by 30, which centres the content horizontally.
void Box::Align(const Region& region, const sf::FloatRect& bounds, int code)
{
    setPosition(region.border.left, region.border.top);
    if (code > 11)
        return;
    move(-bounds.left, 0.f);
    switch (code % 3) {
    case 1: move((region.border.width - bounds.width) * 0.5f, 0.f); break;
    case 2: move(region.border.width - bounds.width, 0.f); break;
    default: break;
    }
    if (code > 8)
        return;
    move(0.f, -bounds.top);
    switch (code / 3 % 3) {
    case 1: move(0.f, (region.border.height - bounds.height) * 0.5f); break;
    case 2: move(0.f, region.border.height - bounds.height); break;
    default: break;
    }
}

void Box::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    const sf::VideoMode& video = DesktopVideoMode();
    // The desktop sizes are unsigned and a plain minus would wrap; -1.f * 1920 gives -1920.
    VB_ASSERT(-1.f*video.width <= boxSize.x && boxSize.x <= video.width);
    VB_ASSERT(-1.f*video.height <= boxSize.y && boxSize.y <= video.height);
    lastSize = boxSize;
    for (unsigned i = 0; i < GetChildCount(); ++i)
        GetChild(i).SetRegion(GetChildRegion(i, boxSize));
}

void Box::SetRegion(const Region& region)
{
    VB_ASSERT(getScale () == one2f);
    VB_ASSERT(getOrigin() == zero2f);
    if (region == lastRegion)
        return;
    const sf::VideoMode& video = DesktopVideoMode();
    VB_ASSERT(-1.f*video.width <= region.border.width && region.border.width <= video.width);
    VB_ASSERT(-1.f*video.height <= region.border.height && region.border.height <= video.height);
    VB_ASSERT(-1.f*video.width <= region.border.left && region.border.left <= video.width);
    VB_ASSERT(-1.f*video.height <= region.border.top && region.border.top <= video.height);
    lastRegion = region;
    // GetRotatedBounds includes the position, so it is zeroed before measuring; Align sets the
    // real one.
    setPosition(0.f, 0.f);
    setRotation(region.angle);
    SetSize({region.border.width, region.border.height});
    sf::FloatRect bounds = GetRotatedBounds(0.f);
    if (region.angle != 0.f) {
        // The first layout only measures. If a 100 x 50 region turned by 90 degrees measures 50 x
        // 100, the ratios are 2 and 0.5; the smaller one gives a second layout at 50 x 25, which
        // fits when turned. Empty bounds give 0 instead of a division by zero.
        const float kx = bounds.width != 0.f ? region.border.width / bounds.width : 0.f;
        const float ky = bounds.height != 0.f ? region.border.height / bounds.height : 0.f;
        const float k = std::min(kx, ky);
        SetSize({region.border.width * k, region.border.height * k});
        bounds = GetRotatedBounds(0.f);
    }
    Align(region, bounds, region.align);
}

sf::FloatRect Box::GetBounds() const
{
    sf::FloatRect result;
    for (unsigned i = 0; i < GetChildCount(); ++i)
        result = UniteBounds(result, ChildAt(i).GetBounds());
    return ShiftBounds(result, getPosition());
}

sf::FloatRect Box::GetRotatedBounds(float angle) const
{
    VB_ASSERT(getScale () == one2f);
    VB_ASSERT(getOrigin() == zero2f);
    sf::FloatRect result;
    for (unsigned i = 0; i < GetChildCount(); ++i)
        result = UniteBounds(result, ChildAt(i).GetRotatedBounds(angle + getRotation()));
    // The position is in the parent's coordinates, so it turns only by the angle from above, while
    // the children add this box's own rotation. At 90 degrees (10, 0) becomes (0, 10).
    return ShiftBounds(result, RotatePosition(getPosition(), angle));
}

void Box::ResetRegion()
{
    const Region remembered = lastRegion;
    // SetRegion returns early for an unchanged region, so a different one has to come between. The
    // copy is needed because this call overwrites lastRegion.
    SetRegion(Region());
    SetRegion(remembered);
}

void Box::HandleReset(const reset_region& e)
{
    ResetRegion();
    // An empty text means the layout was to be redone but the gesture goes on.
    if (*e.cancel.what() != '\0')
        throw e.cancel;
}

void Box::Check() const
{
    const sf::VideoMode& video = DesktopVideoMode();
    // Checks the same limits as SetSize and SetRegion, and also the position that Align arrived
    // at.
    VB_ASSERT(-1.f*video.width <= lastSize.x && lastSize.x <= video.width);
    VB_ASSERT(-1.f*video.height <= lastSize.y && lastSize.y <= video.height);
    VB_ASSERT(-1.f*video.width <= getPosition().x && getPosition().x <= video.width);
    VB_ASSERT(-1.f*video.height <= getPosition().y && getPosition().y <= video.height);
    VB_ASSERT(-1.f*video.width <= lastRegion.border.width && lastRegion.border.width <= video.width);
    VB_ASSERT(-1.f*video.height <= lastRegion.border.height && lastRegion.border.height <= video.height);
    VB_ASSERT(-1.f*video.width <= lastRegion.border.left && lastRegion.border.left <= video.width);
    VB_ASSERT(-1.f*video.height <= lastRegion.border.top && lastRegion.border.top <= video.height);
}

void BoxWithOutline::Align(const Region& region, const sf::FloatRect& bounds, int code)
{
    Box::Align(region, bounds, code);
    const float t = GetOutlineThickness();
    if (t > 0.f) {
        // The shift is (t, t) minus (t, t) turned by the box's rotation, so the outline's corner
        // offset stays in place: nothing at 0 degrees, (2t, 0) at 90 and (2t, 2t) at 180.
        const double a = getRotation() * 3.14159265358979323846 / 180.0;
        move(static_cast<float>(t * (1.0 + std::sin(a) - std::cos(a))),
             static_cast<float>(t * (1.0 - std::sin(a) - std::cos(a))));
    }
}
