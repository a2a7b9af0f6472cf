#pragma once
// One cell of an auction: a seat header of the call table, a call made, a
// blank filler, or a choice of the bidding box.

#include "box/Clickable.h"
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
// The gesture is ClickableBox's; "live" means `selectable` and a position
// over the call (inside its area, so that a release after sliding off the
// choice makes no call). The release asks the deal for the call; the
// bidding box is rebuilt only after the event has been handled.
//
// A call made, while its auction shows meanings (Auction::ShowMeaningsOnHold),
// is held instead:
//
//   event          | made call, meanings shown                | otherwise
//   ---------------+------------------------------------------+-----------
//   PressPointer   | held, lit: the auction shows its meaning | as above
//   DragPointer    | still held; to noPos: the hold ends      | as above
//   ReleasePointer | the hold ends                            | as above
//   CancelPointer  | the hold ends                            | as above
//   cursor         | arrow                                    | as above
// A made call is lit while any pointer holds it, whatever hovers over it.
class Call : public ClickableBox<RectangleTextBox> {
public:
    Call(Auction& auction, const sf::Font& font, int level, int strain, bool selectable);

    Auction& getAuction() const { return *myAuction; }
    bool IsHighlighted() const { return shape.getFillColor() == sf::Color::Yellow; }

    bool IsSelectable() const override { return selectable; }

    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;
    void PressPointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void CancelPointer(PointerId pointer) override;

    Auction* myAuction; // not owned
    int level;          // 0 pass/double/redouble/blank, 1..7 bids, 8 seat header
    int strain;         // see level
    bool selectable;
    bool isMade = false; // a call of the auction, not a header or a choice

protected:
    // A press would show the call's meaning.
    bool MayShowMeaning() const;
    // Ends the pointer's hold.
    void LetGo(PointerId pointer);
    bool IsLive(const sf::Vector2f& pos) const override;
    // Yellow while lit (a made call: while held), white otherwise.
    void Light(bool isLit) override;
    void Click() override;
    const char* GestureName() const override { return "Call"; }
};
