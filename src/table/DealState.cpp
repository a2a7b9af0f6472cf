/*
 * Places the panel with the deal's state, breaks its text into lines and has the auction shown
 * while pointers hold it. DealStateBorder and DealStateLines work from their arguments alone. The
 * panel keeps a set of holding pointers: PressPointer adds to it, and release and cancel both end
 * in LetGo, so the holder hears of the first hold and the last let-go.
 */
#include "table/DealState.h"

#include "deal/Deal.h"

#include <algorithm>

sf::FloatRect DealStateBorder(const sf::Vector2f& size, float handFraction, unsigned lineCount,
                              bool isCentred)
{
    const float lines = static_cast<float>(std::max(1u, lineCount));
    if (isCentred) {
        const float width = 0.4f * size.x;
        // One line in a 1000 by 600 area gives width 400 and height 400 * 0.15 = 60, at left 300
        // and top 270. Many lines stop at 0.6 of the area's height.
        const float height = std::min(0.6f * size.y, width * (0.1f * lines + 0.05f));
        return {(size.x - width) / 2.f, (size.y - height) / 2.f, width, height};
    }
    // The play's frame (as the play lays its tricks out): the centre, the
    // strip a pile takes along each edge, and the largest card a trick in
    // progress can have.
    const sf::FloatRect p = DealCentreBorder(size, handFraction);
    const float pile = 0.19565217f * std::min(p.height, cardAspect * p.width) / cardAspect;
    // The card width c leaves room for two card heights down the frame and three card widths
    // across it.
    const float c = std::min(p.height / 2.f / cardAspect, p.width / 3.f);
    const float h = c * cardAspect;
    const float gap = 0.15f * pile;
    // Right of the trick in progress wherever the side piles put it, in the
    // upper half (the trick just won and the auction lie in the lower left).
    sf::FloatRect right;
    right.left = p.left + p.width / 2.f + pile / 2.f + 1.5f * c + gap;
    right.top = p.top + pile + gap;
    right.width = p.left + p.width - pile - gap - right.left;
    right.height = p.top + p.height / 2.f - right.top;
    // Above the trick in progress, below the top pile.
    sf::FloatRect above;
    above.left = p.left + pile + gap;
    above.top = right.top;
    above.width = p.width - 2.f * (pile + gap);
    above.height = p.top + (p.height - 2.f * pile) / 2.f - h - gap - above.top;
    // A room can come out negative in a tight frame, so both sides are clamped at zero. Three
    // lines in a tall room 100 wide take a height of 100 * 0.76 = 76.
    const auto fit = [&](const sf::FloatRect& room) {
        sf::FloatRect panel = room;
        panel.width = std::max(0.f, room.width);
        panel.height = std::max(0.f, std::min(room.height, panel.width * (0.22f * lines + 0.1f)));
        return panel;
    };
    const sf::FloatRect a = fit(right);
    const sf::FloatRect b = fit(above);
    // The candidate with the longer short side wins: 100 by 76 beats 300 by 60, and a tie goes to
    // the right.
    return std::min(a.width, a.height) >= std::min(b.width, b.height) ? a : b;
}

std::string DealStateLines(const std::string& text)
{
    std::string lines = text;
    for (const char* separator : {": ", ", "}) {
        // Two characters replace two and the new pair no longer matches, so searching again from
        // the same place moves on. "a: b, c" becomes the lines "a:", "b," and "c".
        for (std::size_t at = lines.find(separator); at != std::string::npos;
             at = lines.find(separator, at))
            lines.replace(at, 2, std::string(1, separator[0]) + "\n");
    }
    return lines;
}

DealStatePanel::DealStatePanel(AuctionHolder& holder_, const sf::Font& font)
    : holder(&holder_), message(font, "", sf::Color::Black, 0.02f, 10, 1.15f)
{
    shape.setFillColor(sf::Color(250, 250, 240));
    shape.setOutlineColor(sf::Color::Black);
    shape.setOutlineThickness(-2.f);
}

bool DealStatePanel::Show(const std::string& text, bool isHoldable_)
{
    const bool isChanged = text != shown || isHoldable_ != isHoldable;
    isHoldable = isHoldable_;
    if (text != shown) {
        shown = text;
        const std::string lines = DealStateLines(text);
        message.SetString(sf::String::fromUtf8(lines.begin(), lines.end()));
    }
    return isChanged;
}

Box* DealStatePanel::FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos,
                              const Box* target)
{
    localPos = atPos;
    if (atPos == noPos)
        return nullptr;
    return !target || target == this ? this : nullptr;
}

sf::Cursor::Type DealStatePanel::GetCursor(PointerId, const sf::Vector2f&) const
{
    return isHoldable ? sf::Cursor::Arrow : sf::Cursor::NotAllowed;
}

void DealStatePanel::PressPointer(PointerId pointer, const sf::Vector2f&)
{
    if (!isHoldable)
        throw cancel_pointer("not selectable in DealStatePanel::PressPointer()");
    // Read before the insert, so a second pointer joins the hold without telling the holder again.
    const bool wasHeld = IsHeld();
    holders.insert(pointer);
    if (!wasHeld)
        holder->HoldAuction(true);
}

void DealStatePanel::DragPointer(PointerId pointer, const sf::Vector2f&, const sf::Vector2f&)
{
    // The auction stays up while the finger stays down, wherever it slides.
    if (holders.count(pointer) == 0)
        throw cancel_pointer("not selectable in DealStatePanel::DragPointer()");
}

void DealStatePanel::ReleasePointer(PointerId pointer, const sf::Vector2f&)
{
    LetGo(pointer);
}

void DealStatePanel::CancelPointer(PointerId pointer)
{
    LetGo(pointer);
}

void DealStatePanel::LetGo(PointerId pointer)
{
    // A pointer that never held, or that ForgetHolds dropped, erases nothing and so sends no
    // let-go. With two pointers down, the first release is silent and the second lowers the
    // auction.
    if (holders.erase(pointer) != 0 && holders.empty())
        holder->HoldAuction(false);
}

Region DealStatePanel::GetChildRegion(unsigned, const sf::Vector2f& size) const
{
    const float m = 0.06f * std::min(size.x, size.y);
    return Region({m, m, std::max(0.f, size.x - 2.f * m), std::max(0.f, size.y - 2.f * m)}, 0.f, 4);
}
