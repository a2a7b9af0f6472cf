#pragma once
// The control with which the viewer chooses how the hands of a deal are
// sorted: a caption and five tiles, one per suit and one for the rank. The
// sequence of the tiles is the sequence of sort keys; dragging a tile moves its
// key, clicking the rank tile turns the rank direction.

#include "model/Rules.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <vector>

class Deal;
class HandSorter;

// The sort keys of a new deal: spades, hearts, clubs, diamonds, then the rank.
extern const std::vector<int> defaultStrainOrder;
// The sort key that stands for the rank.
constexpr int rankKey = 4;

// What the hand sort compares of a card.
struct SortCard {
    int value; // 0 two .. 12 ace
    int suit;  // 0 clubs .. 3 spades
    bool faceUp;
};

// Whether x goes before y in a hand sorted by `order` (NUM_STRAINS keys: the
// suits 0..3 and rankKey, each once): a face-up card before a face-down one,
// then the first key that tells them apart decides; on the rank key the higher
// card goes first when `descending`. Stops the program unless order holds
// NUM_STRAINS keys.
bool SortsBefore(const SortCard& x, const SortCard& y, const std::vector<int>& order,
                 bool descending);

// `order` with `key` moved to position `index`; unchanged when the key is
// already there or missing. Throws std::out_of_range for an index past the end.
std::vector<int> MoveKey(std::vector<int> order, int key, unsigned index);

// The caption of a tile for sort key `key` (the suit symbol, or for the rank
// an arrow pointing where the high cards are), and its colour.
sf::String StrainCaption(int key, bool descending, bool isWide);
sf::Color StrainColor(int key);

// One key of the sorter.
//
//   event          | gesture under way                       | idle
//   ---------------+-----------------------------------------+-------------------------
//   PressPointer   | starts again at the pointer              | starts at the pointer
//   DragPointer    | follows along the axis: reset_region;    | starts at the pointer
//                  | off the strip or to noPos: cancel        |
//   ReleasePointer | moved whole pitches: the key moves;      | nothing
//                  | not moved: the rank tile turns direction |
//   CancelPointer  | forgotten                                | nothing
//
// A release that moves the key rebuilds the sorter's tiles, this one included.
class StrainTile : public RectangleTextBox {
public:
    StrainTile(HandSorter& sorter, const sf::Font& font, const sf::String& caption,
               sf::Color color);

    HandSorter& getSorter() const { return *mySorter; }
    // dragPos - pressPos, or zero2f while either is noPos.
    sf::Vector2f GetDragOffset() const;
    // pos is local to the tile, or noPos when the pointer left it.
    void HandleEvent(const sf::Vector2f& pos, bool isPress, bool isRelease);

    // Horizontal resize cursor in a wide sorter, vertical in a tall one.
    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;
    // The tile answers for its whole area, never its caption.
    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;
    // A tile has no hover look.
    void MovePointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void PressPointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void CancelPointer(PointerId pointer) override;

    HandSorter* mySorter;  // not owned
    sf::Vector2f pressPos; // in the sorter's coordinates; noPos when idle
    sf::Vector2f dragPos;  // in the sorter's coordinates; noPos when idle
};

class HandSorter : public RectangleBox {
public:
    HandSorter(Deal& deal, const sf::Font& font);
    // The tiles point at the sorter: it stays where it is.
    HandSorter(const HandSorter&) = delete;
    HandSorter& operator=(const HandSorter&) = delete;
    ~HandSorter() override = default;

    Deal& getDeal() const { return *myDeal; }

    // Makes the tiles anew from `order` and sorts the deal's hands. Does not
    // lay the sorter out: callers see to that.
    void Rebuild();
    // Moves key `strain` to position `index` of order, then Rebuild().
    void MoveStrain(int strain, unsigned index);
    // Sorts the four hands of the deal again (none while the deal is built).
    void SortHands();

    // Wide when at least as wide as high (by the last size).
    bool IsWide() const { return lastSize.x >= lastSize.y; }
    // The pitch of the tiles along the axis.
    float GetPitch() const;
    // The length of the strip of tiles along the axis.
    float GetLength() const { return IsWide() ? lastSize.x : lastSize.y; }

    // Every tile names this sorter.
    void Check() const;

    // Puts a displaced tile back in its place.
    void CancelPointer(PointerId pointer) override;
    unsigned GetChildCount() const override { return static_cast<unsigned>(tiles.size()) + 1; }
    // 0 the caption, then the tiles, the one being dragged last (on top).
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;
    // Lays the parts out, then turns the rank arrow to the sorter's shape and direction.
    void SetSize(const sf::Vector2f& size) override;

    Deal* myDeal; // not owned
    bool descending = true;
    std::vector<int> order;
    AutoTextBox orderLabel;
    std::vector<StrainTile> tiles;

private:
    // The index in `tiles` of child k >= 1.
    unsigned TileOfChild(unsigned k) const;
};
