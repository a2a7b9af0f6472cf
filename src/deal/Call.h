#pragma once
// One cell of an auction: a seat header of the call table, a call made, a
// blank filler, or a choice of the bidding box.

#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

class Auction;

// The caption of a cell: "NORTH" .. "WEST" for level 8; the level digit and
// the suit symbol or "N" for a bid; "Pass", "x2", "x4" or "." for level 0
// with strain 0 to 3. A level-0 strain beyond 3 stops the program.
sf::String CallCaption(int level, int strain);

// A white rectangle without outline and a centred caption: red for bids in
// diamonds and hearts, white for a blank (an empty cell), black otherwise.
//
// Gestures; "live" means `selectable` and a position over the call (not
// noPos, and inside the call's area, so that a release after sliding off the
// choice makes no call):
//
//   event          | live                            | otherwise
//   ---------------+---------------------------------+------------------------
//   MovePointer    | yellow (hover)                  | white
//   PressPointer   | yellow                          | white, cancel_pointer
//   DragPointer    | yellow                          | white, cancel_pointer
//   ReleasePointer | white, the auction makes a copy | white, cancel_pointer
//                  | of this call (AddCall)          |
//   CancelPointer  | white                           | white
//
// Making the call rebuilds the bidding box, which destroys the choice that
// was released: nothing of it may be used once AddCall has begun.
class Call : public RectangleTextBox {
public:
    Call(Auction& auction, const sf::Font& font, int level, int strain, bool selectable);

    Auction& getAuction() const { return *myAuction; }
    bool IsHighlighted() const { return shape.getFillColor() == sf::Color::Yellow; }

    // The call answers for its whole area; its caption never takes the pointer.
    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;
    // Arrow when selectable, not-allowed otherwise.
    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;
    void MovePointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void PressPointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void CancelPointer(PointerId pointer) override;

    Auction* myAuction; // not owned; the auction re-points it when it is copied
    int level;          // 0 pass/double/redouble/blank, 1..7 bids, 8 seat header
    int strain;         // see level
    bool selectable;

private:
    bool IsLive(const sf::Vector2f& pos) const;
    // Yellow while live at `pos`, white otherwise; returns whether live.
    bool Light(const sf::Vector2f& pos);
};
