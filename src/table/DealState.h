#pragma once
// The deal's state in words on the table: during the play the contract and
// its declarer ("4♥x2 by East"), once the deal has ended its result until
// the next deal is dealt. The panel lies in the corner of the centre that
// neither a trick, the trick just won, the piles nor the auction panel
// reach: to the right of the trick in progress (or above it on a tall
// table), below the top pile; after a passed-out deal, in the middle of the
// empty table.
//
// Pressing and holding the contract (or the result) shows the whole auction
// while held, as the key B does; every pointer holds on its own.

#include "shapes/ShapeBox.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <set>
#include <string>

// Where the panel lies in the deal's area of `size` with hands of
// `handFraction` (as the deal lays its parts out), for a text of
// `lineCount` lines; `isCentred` puts it in the middle of the area.
sf::FloatRect DealStateBorder(const sf::Vector2f& size, float handFraction, unsigned lineCount,
                              bool isCentred);

// The panel's lines for a text of the model's DealStateText: a result
// breaks after each ": " and ", ", a contract stays one line.
std::string DealStateLines(const std::string& text);

// Whoever shows the auction when the panel is held.
class AuctionHolder {
public:
    virtual void HoldAuction(bool isHeld) = 0;

protected:
    ~AuctionHolder() = default;
};

class DealStatePanel : public RoundedRectangleBox {
public:
    DealStatePanel(AuctionHolder& holder, const sf::Font& font);

    // Shows `text` (the model's DealStateText; empty: no panel) and whether a
    // hold shows the auction; false when neither changed. The owner lays the
    // panel out again after a true.
    bool Show(const std::string& text, bool isHoldable);
    bool IsShown() const { return !shown.empty(); }
    const std::string& GetText() const { return shown; }
    unsigned GetLineCount() const { return message.GetLineCount(); }
    // Whether a pointer holds the panel now.
    bool IsHeld() const { return !holders.empty(); }
    // Forgets the pointers that hold it, telling no one: the panel has left
    // the table, and their gestures with it.
    void ForgetHolds() { holders.clear(); }

    // The panel answers for its whole area.
    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;
    // The arrow while a hold shows the auction, else the not-allowed cursor.
    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;
    // A press holds the auction up (refused when there is none to show),
    // the release or a cancel lets it go once no pointer holds it.
    void PressPointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void CancelPointer(PointerId pointer) override;

    unsigned GetChildCount() const override { return 1; }
    Box& GetChild(unsigned) override { return message; }
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    AuctionHolder* holder; // not owned
    TextLineBox message;

private:
    void LetGo(PointerId pointer);

    std::string shown;
    bool isHoldable = false;
    std::set<PointerId> holders;
};
