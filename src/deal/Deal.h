#pragma once
// One deal of rubber bridge on the table: the four hands dealt from one deck,
// the auction, the card play, the suit-order control and the handle that sets
// how large the hands are drawn. Its phase is never stored: it follows from
// the auction and the play.

#include "deal/Auction.h"
#include "deal/Hand.h"
#include "deal/HandSorter.h"
#include "deal/Play.h"
#include "shapes/ShapeBox.h"

#include <SFML/Graphics/Font.hpp>

#include <vector>

class Card;
class Table;

// A card's height over its width (14 / 9).
constexpr float cardAspect = 1.5555556f;

// Where the deal's parts go in a deal of `size` seen by `viewer`, with the
// card height `handFraction` of the deal. `screenPos` of a hand is
// (seat - viewer + 2) mod 4: 0 top, 1 right, 2 bottom, 3 left.
sf::FloatRect DealHandBorder(int screenPos, const sf::Vector2f& size, float handFraction);
// The centre, shared by the auction and the play.
sf::FloatRect DealCentreBorder(const sf::Vector2f& size, float handFraction);
sf::FloatRect DealSorterBorder(const sf::Vector2f& size, float handFraction);
sf::FloatRect DealSizeHandleBorder(const sf::Vector2f& size, float handFraction);

class Deal : public Box {
public:
    // Builds the auction, the play, the sorter, the size handle and then the
    // hands from deck `deckIndex` of the table.
    Deal(Table& table, unsigned deckIndex, const sf::Font& font);
    // Copies re-point every link of their parts at themselves, then Check().
    Deal(const Deal& other);
    Deal(Deal&& other);
    Deal& operator=(const Deal& other);
    Deal& operator=(Deal&& other);
    ~Deal() override = default;

    Table& getTable() const { return *myTable; }
    // The card with deck index `index` of the deal's deck (range-tested).
    Card& GetCard(unsigned index) const;
    // The strain of the last bid; 0 without a bid.
    int GetTrump() const;
    // The card height as a fraction of the deal's size: the size handle's value.
    float GetHandFraction() const { return sizeHandle.fract; }
    // The seat to act while the deal is bid or played: the bidder to call,
    // then the opening leader, then the winner of the last trick or the next
    // seat to play to it.
    int GetSeatToAct() const;
    // Whether the auction is on screen: until the viewer has played to the
    // first trick.
    bool IsAuctionShown() const;

    // The one way a card leaves a hand: the play puts it into the trick in
    // progress for the hand's seat, then the card leaves its hand. The card
    // must lie in a hand of this deal and be playable.
    void PlayCard(Card& card);

    // The links of hands, cards, auction, play and sorter.
    void Check() const;

    // The hands, the play once the auction is done, the auction while shown,
    // the sorter and the size handle.
    unsigned GetChildCount() const override;
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Table* myTable; // not owned
    unsigned deckIndex;
    unsigned dealer;
    std::vector<Hand> hands; // by seat
    Auction auction;
    Play play;
    HandSorter handSorter;
    ResizeDonut sizeHandle;

private:
    enum Part { PART_HAND, PART_PLAY, PART_AUCTION, PART_SORTER, PART_HANDLE };
    // What child `index` is; a hand's seat in `seat`.
    Part PartOf(unsigned index, unsigned& seat) const;
    void Relink();
};
