#pragma once
// The card play of one deal: its tricks in the order played, the tricks won
// by each side, whose turn it is and which cards may be played. The trick in
// progress lies in the centre, the last completed trick stays face up beside
// it until the next trick has moved on, and older tricks lie face down in a
// pile per side with a count of the tricks won next to it.
//
// The last completed trick can be looked at again while a player holds a
// pile (a finger or a mouse button pressed on it) or the key L: it lies
// face up, as it lay, where a trick just won lies, and goes back on release.
// Each pointer holds on its own; the trick shows while any holds.

#include "deal/Trick.h"
#include "text/TextBox.h"

#include <array>
#include <set>
#include <string>
#include <vector>

class Card;
class Deal;

// A trick count as the labels show it: decimal with every digit one written
// as a lower-case l, so that 1, 10, 11 and 12 read l, l0, ll and l2.
std::string TrickCountText(unsigned count);

class Play : public Box {
public:
    Play(Deal& deal, const sf::Font& font);
    // The tricks point at the play: it stays where it is.
    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;
    ~Play() override = default;

    Deal& getDeal() const { return *myDeal; }
    // Thirteen tricks, the last one complete.
    bool IsComplete() const;

    // Puts the card into the trick in progress (opening one when needed),
    // with the leader and, once complete, the winner of `trick`, the record's
    // trick it belongs to, and turns the trick before face down once it is
    // no longer shown. Only the deal's Show calls this.
    void PlayCard(unsigned seat, unsigned cardIndex, const TrickRecord& trick);
    // Writes beside each side's pile the tricks `won` (declaring side,
    // defenders), the tricks claimed included (no card moves); a side that
    // has won none has no label. Returns whether a label changed.
    bool ShowTricksWon(const std::array<unsigned, 2>& won);
    // Whether `trick`, one of this play's tricks, is the completed trick still
    // shown face up.
    bool IsShown(const Trick& trick) const;
    // The card with deck index `index` played to a trick; noCard stops the program.
    Card& GetTrickCard(unsigned index) const;

    // The key that shows the last completed trick is down or up; true when
    // that changed what is shown (the play is then laid out again).
    bool HoldLastTrickByKey(bool isHeld);
    // Whether the last completed trick is shown because it is held.
    bool IsLastTrickHeld() const;
    // A point over a pile (a completed trick lying face down, or the
    // placeholder in its slot), in the play's coordinates.
    bool IsOnPile(const sf::Vector2f& pos) const;

    // A press on a pile holds the last completed trick up; elsewhere the
    // tricks and labels are found as usual.
    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;
    // Over a pile: the arrow while there is a completed trick to show.
    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;
    // Refused while no trick is complete.
    void PressPointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void CancelPointer(PointerId pointer) override;

    // Every trick names this play, and each trick's own check.
    void Check() const;

    // The tricks (the shown trick's place in its pile taken by the face-down
    // placeholder card and the shown trick drawn last), then the count label of
    // each side that has won a trick.
    unsigned GetChildCount() const override;
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Deal* myDeal;                    // not owned
    std::vector<Trick> tricks;
    std::vector<TextBox> trickLabels; // [0] declaring side, [1] defenders

private:
    enum Part { PART_TRICK, PART_PLACEHOLDER, PART_SHOWN, PART_LABEL };
    // What child `index` is; a trick's index or a label's side in `which`.
    Part PartOf(unsigned index, unsigned& which) const;
    bool IsShownAt(unsigned index) const;
    // Whether side's label shows a count.
    bool HasLabel(unsigned side) const;
    // The declarer of the contract shown.
    int Declarer() const;
    // 0 when the seat is on the declaring side, 1 otherwise.
    unsigned SideOf(int seat) const;
    // The pile slot of complete trick `index`.
    Region PileRegion(unsigned index, const sf::Vector2f& size) const;
    // The centre left free by the piles that hold a trick.
    sf::FloatRect CentreBorder(const sf::Vector2f& size) const;
    // The index of the most recent complete trick; tricks.size() for none.
    unsigned LastDoneIndex() const;
    // Shows the last completed trick held or not (holders and key); true
    // when the play changed and was laid out again.
    bool ShowHeld(bool wasHeld);

    std::set<PointerId> pileHolders; // pointers pressed on a pile
    bool isKeyHeld = false;          // the key L is down
};
