/*
 * Keeps the sequence of sort keys and turns gestures on its tiles into a new sequence or rank
 * direction for the deal's hands. Pointer events reach StrainTile::HandleEvent(), which records
 * the drag, changes the sorter on release and reports by throwing reset_region or cancel_pointer.
 * A moved key goes through MoveStrain() to Rebuild(), which destroys and remakes the tiles and
 * sorts the hands. The order vector and the tiles run in parallel, so an index in one is valid in
 * the other.
 */
#include "deal/HandSorter.h"

#include "deal/Deal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

const std::vector<int> defaultStrainOrder = {3, 2, 0, 1, rankKey};

// With order {3, 2, 0, 1, rankKey}, a suit 3 card of value 2 goes before a suit 2 card of value
// 12, as key 3 decides before the rank is reached. With rankKey first and descending, the 12 goes
// first. Cards of one suit pass over the suit keys. Equal cards give false both ways, which
// std::sort requires.
bool SortsBefore(const SortCard& x, const SortCard& y, const std::vector<int>& order,
                 bool descending)
{
    VB_ASSERT(order.size() == NUM_STRAINS);
    if (x.faceUp != y.faceUp)
        return x.faceUp;
    for (int e : order) {
        if (e == rankKey && x.value != y.value)
            return descending ? x.value > y.value : x.value < y.value;
        if (e == x.suit && e != y.suit)
            return true;
        if (e == y.suit && e != x.suit)
            return false;
    }
    return false;
}

std::vector<int> MoveKey(std::vector<int> order, int key, unsigned index)
{
    if (order.empty())
        return order;
    const auto found = std::find(order.begin(), order.end(), key);
    if (found == order.end())
        return order;
    (void)order.at(index);
    if (static_cast<unsigned>(found - order.begin()) == index)
        return order;
    order.erase(found);
    // The index counts in the finished order. Moving key 3 of {3, 2, 0, 1, 4} to index 2 leaves
    // {2, 0, 1, 4} and then gives {2, 0, 3, 1, 4}.
    order.insert(order.begin() + index, key);
    return order;
}

sf::String StrainCaption(int key, bool descending, bool isWide)
{
    if (key >= 0 && key < rankKey)
        return sf::String(static_cast<sf::Uint32>(suitSymbols.at(static_cast<unsigned>(key))));
    // The arrow points to where the high cards are: the start of the row or column.
    const unsigned arrow = descending ? (isWide ? 3u : 0u) : (isWide ? 1u : 2u);
    return sf::String(static_cast<sf::Uint32>(arrowSymbols.at(arrow)));
}

sf::Color StrainColor(int key)
{
    switch (key) {
    case 0:
    case 3:
        return sf::Color::Black;
    case 1:
    case 2:
        return sf::Color::Red;
    default:
        return sf::Color::Blue;
    }
}

// ---------------------------------------------------------------- StrainTile

StrainTile::StrainTile(HandSorter& sorter, const sf::Font& font, const sf::String& caption,
                       sf::Color color)
    : RectangleTextBox(font, caption, color, 0.1f), mySorter(&sorter), pressPos(noPos),
      dragPos(noPos)
{
}

sf::Vector2f StrainTile::GetDragOffset() const
{
    if (pressPos == noPos || dragPos == noPos)
        return zero2f;
    return dragPos - pressPos;
}

void StrainTile::HandleEvent(const sf::Vector2f& pos, bool isPress, bool isRelease)
{
    HandSorter& sorter = *mySorter;
    const std::vector<StrainTile>& all = sorter.tiles;
    // The tile finds its own index from its address, which works for elements of the sorter's
    // vector and not for a copy elsewhere.
    if (all.empty() || this < &all.front() || this > &all.back())
        throw std::out_of_range("StrainTile not in its sorter");
    const auto i = static_cast<unsigned>(this - &all.front());
    const bool isWide = sorter.IsWide();
    const float pitch = sorter.GetPitch();
    const float length = sorter.GetLength();

    // The outcome is kept in locals and thrown at the end, when the state is settled. They also
    // outlive this tile if the release rebuilds the vector.
    std::string relayout;
    std::string cancel;
    const auto abandon = [&] {
        if (pressPos != noPos || dragPos != noPos) {
            pressPos = dragPos = noPos;
            cancel = "StrainTile::HandleEvent() noPos";
        }
    };

    if (pos == noPos) {
        abandon();
    } else {
        // The tile moves along with the drag, so positions local to it would shift under the
        // pointer; the sorter's coordinates stay put.
        const sf::Vector2f p = pos + getPosition();
        bool isOffStrip = false;
        if (pressPos != noPos) {
            const float moved = isWide ? p.x - pressPos.x : p.y - pressPos.y;
            // The leading edge of the dragged tile along the axis. With pitch 40, length 200 and i
            // = 1, a move of -80 gives -40 and is off the strip, as is a move of 160, which gives
            // 200. What remains keeps the index computed on release within the order.
            const float edge = static_cast<float>(i) * pitch + moved;
            isOffStrip = edge <= -pitch || edge >= length;
        }
        if (isOffStrip) {
            pressPos = dragPos = noPos;
            cancel = "StrainTile::HandleEvent() noPos";
        } else if (pressPos == noPos || isPress) {
            pressPos = dragPos = p;
        } else if (p != dragPos) {
            dragPos = p;
            relayout = "StrainTile::HandleEvent() drag";
        }
        if (!isOffStrip && isRelease && dragPos != noPos) {
            const sf::Vector2f offset = GetDragOffset();
            pressPos = dragPos = noPos;
            const float d = isWide ? offset.x : offset.y;
            // Movement across the axis does not count, so a click may drift sideways and still
            // turn the direction.
            if (std::fabs(d) < 0.25f) {
                if (sorter.order.at(i) == rankKey) {
                    sorter.descending = !sorter.descending;
                    sorter.SortHands();
                    relayout = "StrainTile::HandleEvent() drag"; // the arrow and the hands
                }
            } else {
                // The cast drops the fraction towards zero, so less than a full pitch moves
                // nothing. With pitch 40 and i = 1, d = -79 gives s = -1 and index 0, and d = 159
                // gives s = 3 and index 4, the last.
                const int s = static_cast<int>(d / pitch);
                // Rebuilds the tiles: this object is gone afterwards.
                if (s != 0) {
                    sorter.MoveStrain(sorter.order.at(i), static_cast<unsigned>(int(i) + s));
                    relayout = "StrainTile::HandleEvent() drag"; // the hands sorted anew
                }
            }
        }
    }
    if (!relayout.empty())
        throw reset_region(relayout);
    if (!cancel.empty())
        throw cancel_pointer(cancel);
}

sf::Cursor::Type StrainTile::GetCursor(PointerId, const sf::Vector2f&) const
{
    return mySorter->IsWide() ? sf::Cursor::SizeHorizontal : sf::Cursor::SizeVertical;
}

Box* StrainTile::FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target)
{
    localPos = atPos;
    if (atPos == noPos)
        return nullptr;
    return !target || target == this ? this : nullptr;
}

void StrainTile::MovePointer(PointerId, const sf::Vector2f&, const sf::Vector2f&)
{
    shape.setFillColor(sf::Color::White);
}

void StrainTile::PressPointer(PointerId, const sf::Vector2f& atPos)
{
    HandleEvent(atPos, true, false);
}

void StrainTile::DragPointer(PointerId, const sf::Vector2f&, const sf::Vector2f& to)
{
    HandleEvent(to, false, false);
}

void StrainTile::ReleasePointer(PointerId, const sf::Vector2f& atPos)
{
    HandleEvent(atPos, false, true);
}

void StrainTile::CancelPointer(PointerId)
{
    pressPos = dragPos = noPos;
}

// ---------------------------------------------------------------- HandSorter

HandSorter::HandSorter(Deal& deal, const sf::Font& font)
    : myDeal(&deal), order(defaultStrainOrder),
      orderLabel(font, "Order", sf::Color::Black, 0.1f, 10, 1.f)
{
    Rebuild();
    VB_ASSERT(order.size() == NUM_STRAINS);
}

void HandSorter::Rebuild()
{
    tiles.clear();
    tiles.reserve(order.size());
    // The sorter keeps no font of its own and borrows the one its caption was built with.
    const sf::Font& font = *orderLabel.GetLine(0).text.getFont();
    for (int key : order)
        tiles.emplace_back(*this, font, StrainCaption(key, descending, IsWide()), StrainColor(key));
    SortHands();
}

void HandSorter::MoveStrain(int strain, unsigned index)
{
    if (order.empty())
        return;
    (void)order.at(index);
    std::vector<int> moved = MoveKey(order, strain, index);
    // An unchanged order leaves the tiles alive, and with them any gesture under way.
    if (moved == order)
        return;
    order = std::move(moved);
    Rebuild();
}

void HandSorter::SortHands()
{
    for (Hand& h : myDeal->hands)
        h.Sort();
}

float HandSorter::GetPitch() const
{
    return GetLength() / static_cast<float>(order.size());
}

void HandSorter::Check() const
{
    for (const StrainTile& t : tiles)
        VB_ASSERT(&t.getSorter() == this);
}

void HandSorter::CancelPointer(PointerId)
{
    for (StrainTile& t : tiles)
        t.pressPos = t.dragPos = noPos;
    ResetRegion();
}

// Puts the first displaced tile last and closes the gap. With five tiles and tile 2 dragged,
// children 1 to 5 are tiles 0, 1, 3, 4 and 2. GetChild() and GetChildRegion() both go through
// here, so that each tile gets its own region.
unsigned HandSorter::TileOfChild(unsigned k) const
{
    const auto n = static_cast<unsigned>(tiles.size());
    unsigned dragged = n;
    for (unsigned j = 0; j < n; ++j) {
        if (tiles[j].GetDragOffset() != zero2f) {
            dragged = j;
            break;
        }
    }
    const unsigned t = k - 1;
    if (dragged == n || t < dragged)
        return t;
    if (t < n - 1)
        return t + 1;
    return dragged;
}

Box& HandSorter::GetChild(unsigned index)
{
    if (index == 0)
        return orderLabel;
    return tiles.at(TileOfChild(index));
}

// The shape comes from the size being laid out, not from lastSize. At 200 by 40 the caption takes
// the upper half, and tile 2 of five lies at x = 80, y = 20, 40 wide and 20 high. The drag offset
// is added in both directions, although the axis alone decides the new index.
Region HandSorter::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    const bool isWide = size.x >= size.y;
    if (index == 0)
        return isWide ? Region({0.f, 0.f, size.x, size.y / 2.f}, 0.f, 4)
                      : Region({0.f, 0.f, size.x / 2.f, size.y}, 0.f, 4);
    const unsigned t = TileOfChild(index);
    const float m = static_cast<float>(order.size());
    const sf::Vector2f offset = tiles.at(t).GetDragOffset();
    const float ft = static_cast<float>(t);
    if (isWide)
        return Region({ft * size.x / m + offset.x, size.y / 2.f, size.x / m, size.y / 2.f}, 0.f, 4);
    return Region({size.x / 2.f, ft * size.y / m + offset.y, size.x / 2.f, size.y / m}, 0.f, 4);
}

// A click on the rank tile changes descending but not the caption; the new arrow is set here, in
// the layout that follows. The parts are laid out first, since IsWide() reads the last size.
// Comparing the text first spares a reset when the arrow is right already.
void HandSorter::SetSize(const sf::Vector2f& size)
{
    RectangleBox::SetSize(size);
    for (unsigned i = 0; i < order.size() && i < tiles.size(); ++i) {
        if (order[i] != rankKey)
            continue;
        const sf::String arrow = StrainCaption(rankKey, descending, IsWide());
        StrainTile& tile = tiles[i];
        if (tile.textBox.text.getString() != arrow) {
            tile.textBox.text.setString(arrow);
            tile.textBox.ResetRegion();
            tile.ResetRegion();
        }
    }
}
