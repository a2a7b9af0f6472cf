/*
 * Draws one cell of an auction and turns pointer gestures on it into one of two things. A choice
 * follows the ClickableBox gesture, which ends in Click and a command sent through the deal. A
 * made call whose auction shows meanings is held: PressPointer registers the hold with the
 * auction, and drag, release or cancel ends it through LetGo. The holds are kept in the auction,
 * by pointer, so the colour of a made call is read back from there.
 */
#include "deal/Call.h"

#include "deal/Auction.h"
#include "deal/Deal.h"
#include "model/Rules.h"
#include "model/Names.h"

sf::String CallCaption(int level, int strain)
{
    if (level == 8) {
        sf::String name;
        for (char c : names::SeatUpper(static_cast<unsigned>(strain)))
            name += static_cast<sf::Uint32>(static_cast<unsigned char>(c));
        return name;
    }
    // A bid is its digit followed by its strain: level 3 in noTrump gives "3N". A strain outside
    // the suit symbols fails in at().
    if (level >= 1 && level <= 7) {
        sf::String bid(static_cast<sf::Uint32>('0' + level));
        if (strain == noTrump)
            bid += "N";
        else
            bid += static_cast<sf::Uint32>(suitSymbols.at(static_cast<unsigned>(strain)));
        return bid;
    }
    switch (strain) {
    case 0:
        return "Pass";
    case 1:
        return "x2";
    case 2:
        return "x4";
    case 3:
        return ".";
    default:
        AssertFail("0", __FILE__, __LINE__);
    }
}

Call::Call(Auction& auction, const sf::Font& font, int level_, int strain_, bool selectable_)
    : ClickableBox(font, "Call", sf::Color::Black, 0.f), myAuction(&auction), level(level_),
      strain(strain_), selectable(selectable_)
{
    shape.setOutlineColor(sf::Color::Transparent);
    shape.setOutlineThickness(0.f);
    ResetRegion();
    const bool isRedBid = level >= 1 && level <= 7 && (strain == 1 || strain == 2);
    const bool isBlank = level == 0 && strain == 3;
    textBox.text.setFillColor(isRedBid  ? sf::Color::Red
                              : isBlank ? sf::Color::White
                                        : sf::Color::Black);
    textBox.text.setString(CallCaption(level, strain));
    // The "." of a blank is white on a white shape, so the cell looks empty while still holding
    // text.
    if (isBlank)
        shape.setFillColor(sf::Color::White);
    textBox.ResetRegion();
    ResetRegion();
}

bool Call::IsLive(const sf::Vector2f& pos) const
{
    // The routing hands positions off the call on unchanged (not as noPos).
    return selectable && pos != noPos && pos.x >= 0.f && pos.y >= 0.f && pos.x < lastSize.x &&
           pos.y < lastSize.y;
}

void Call::Light(bool isLit)
{
    // The argument is overridden for a made call: with two fingers on it, lifting one calls
    // Light(false), yet the cell stays yellow for the other.
    if (isMade)
        isLit = myAuction->IsHoldingMeaning(*this);
    shape.setFillColor(isLit ? sf::Color::Yellow : sf::Color::White);
}

void Call::Click()
{
    myAuction->getDeal().RequestCall(level, strain);
}

bool Call::MayShowMeaning() const
{
    return isMade && myAuction->showsMeanings;
}

sf::Cursor::Type Call::GetCursor(PointerId pointer, const sf::Vector2f& position) const
{
    return MayShowMeaning() ? sf::Cursor::Arrow : ClickableBox::GetCursor(pointer, position);
}

void Call::PressPointer(PointerId pointer, const sf::Vector2f& atPos)
{
    if (!MayShowMeaning() || atPos == noPos)
        return ClickableBox::PressPointer(pointer, atPos);
    // The hold is registered before Light, which asks the auction about it and would otherwise
    // paint the cell white.
    myAuction->HoldMeaning(pointer, *this);
    Light(true);
}

void Call::DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to)
{
    // The test is on the hold, not on MayShowMeaning, so a press that went to ClickableBox also
    // gets its drags there.
    if (!myAuction->IsHoldingMeaning(pointer))
        return ClickableBox::DragPointer(pointer, from, to);
    // The meaning stays up wherever the finger slides, until it leaves the window.
    if (to == noPos)
        LetGo(pointer);
}

void Call::ReleasePointer(PointerId pointer, const sf::Vector2f& atPos)
{
    if (!myAuction->IsHoldingMeaning(pointer))
        return ClickableBox::ReleasePointer(pointer, atPos);
    LetGo(pointer);
}

void Call::CancelPointer(PointerId pointer)
{
    if (isMade && myAuction->IsHoldingMeaning(pointer))
        return LetGo(pointer);
    ClickableBox::CancelPointer(pointer);
}

void Call::LetGo(PointerId pointer)
{
    // The hold goes first, for Light reads what is left of the holds.
    myAuction->LetGoMeaning(pointer);
    Light(false);
}
