#pragma once
// The card play of one deal: its tricks in the order played, the tricks won
// by each side, whose turn it is and which cards may be played. The trick in
// progress lies in the centre, the last completed trick stays face up beside
// it until the next trick has moved on, and older tricks lie face down in a
// pile per side with a count of the tricks won next to it.

#include "deal/Trick.h"
#include "text/TextBox.h"

#include <array>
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
};
