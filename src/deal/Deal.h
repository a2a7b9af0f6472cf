#pragma once
// The deal in progress on the table, drawn from the game's record of it: the
// four hands dealt from one deck, the auction, the card play, the suit-order
// control and the handle that sets how large the hands are drawn. Its phase
// is never stored: it follows from the record. Gestures on its cards and
// calls ask the game for a change; the table applies it and then has the
// deal show the new calls and cards.

#include "cards/Card.h"
#include "deal/Auction.h"
#include "deal/Hand.h"
#include "deal/HandSorter.h"
#include "deal/Play.h"
#include "model/Game.h"
#include "model/Visibility.h"
#include "shapes/ShapeBox.h"

#include <SFML/Graphics/Font.hpp>

#include <vector>

// A card's height over its width (14 / 9).
constexpr float cardAspect = 1.5555556f;

// Where the deal's parts go in a deal of `size` seen by `viewer`, with the
// card height `handFraction` of the deal. `screenPos` of a hand is
// (seat - viewer + 2) mod 4: 0 top, 1 right, 2 bottom, 3 left. The strips
// that reach the sorter's corner end before it.
sf::FloatRect DealHandBorder(int screenPos, const sf::Vector2f& size, float handFraction);
// The centre, shared by the auction and the play.
sf::FloatRect DealCentreBorder(const sf::Vector2f& size, float handFraction);
sf::FloatRect DealSorterBorder(const sf::Vector2f& size, float handFraction);
sf::FloatRect DealSizeHandleBorder(const sf::Vector2f& size, float handFraction);

// How the players set up the view of their deals; it outlives each deal.
// The panel bars keep one pair of fractions while bidding and one while
// playing; the card size and the suit order carry over from deal to deal.
struct DealView {
    float bars[2][2] = {{1.f, 1.f}, {0.5f, 0.5f}}; // [auction done][height, width]
    float handFraction = 0.2f;
    std::vector<int> order = defaultStrainOrder;
    bool descending = true; // the rank tile's direction: high cards first
};

class Deal : public Box, public CardPlayer {
public:
    // Deals the cards of `cards` (a deck in pack order: positions 13 * seat
    // on go to seat) face up into four hands, set up as `view` says, then
    // shows the record's calls and cards. `game` and `sink` are the game the
    // deal's gestures ask and send their commands to.
    Deal(const DealRecord& record, std::vector<Card>& cards, const sf::Font& font, const Game& game,
         CommandSink& sink, int viewer, const DealView& view);
    // The cards and the parts point at the deal: it stays where it is.
    Deal(const Deal&) = delete;
    Deal& operator=(const Deal&) = delete;
    ~Deal() override;

    // The card with deck index `index` of the deal's deck (range-tested).
    Card& GetCard(unsigned index) const;
    // The deck index of the card `id`; stops the program for a card not in the deck.
    unsigned IndexOf(CardId id) const;
    // The card height as a fraction of the deal's size: the size handle's value.
    float GetHandFraction() const { return sizeHandle.fract; }
    // The game's record of this deal: the deal in progress, which the table
    // keeps this deal showing (it stops the program for another deal).
    const DealRecord& GetRecord() const;
    // The seat to act while the deal is bid or played (the record's SeatToAct).
    int GetSeatToAct() const;
    // Whether the auction is on screen: until the viewer has played to the
    // first trick, and while the players hold it up once it is bid out.
    bool IsAuctionShown() const;
    // Holds the auction up during the play (the key B, a hold on the
    // contract) or lets it go; true when that changed the deal's parts (the
    // deal must then be laid out again).
    bool HoldAuction(bool isHeld);

    // Whether the widgets can be brought to `record`: the same dealing, and
    // the calls and cards on screen the first of the record's.
    bool CanShow(const DealRecord& record) const;
    // Brings the widgets to `record` (CanShow must hold): the calls and cards
    // not yet on screen, the tricks won. Returns whether the deal's parts
    // changed and it must be laid out again; a call alone lays out the
    // auction itself.
    bool Show(const DealRecord& record);
    // Writes the players' settings of this deal's view into `view`.
    void KeepView(DealView& view) const;

    // Private hands (or the open table) and a claim pending, as the table
    // has them; then ShowFaces. Returns whether a card was turned.
    bool ShowPrivacy(bool isPrivate, bool isClaimPending);
    // Turns the hands' cards as FaceUpHands says for the record, the privacy,
    // the claim and the hand held by the seat that may hold it, and marks
    // the hands that lie face down to the table (Hand::isHidden). Cards
    // turned are laid out again in place. Returns whether a card was turned.
    bool ShowFaces();
    // Whether the player of `seat` may hold the hand to see it now: private
    // hands, the hand face down to the table, and the seat's HoldingSeat.
    bool MayHold(unsigned seat) const;

    // Asks the game for the call (level, strain) from the bidding box.
    void RequestCall(int level, int strain);
    bool MayPlay(const Card& card) const override;
    void PlayCard(const Card& card) override;

    // The links of hands, cards, auction, play and sorter.
    void Check() const;

    // The hands, the play once the auction is done, the auction while shown,
    // the sorter and the size handle.
    unsigned GetChildCount() const override;
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    const Game* game;         // not owned
    CommandSink* sink;        // not owned
    std::vector<Card>* cards; // not owned: the deck's cards, in pack order
    int viewer;
    unsigned board; // which of the evening's deals it shows
    unsigned dealer;
    std::vector<Hand> hands; // by seat
    Auction auction;
    Play play;
    HandSorter handSorter;
    ResizeDonut sizeHandle;
    bool isPrivate = false;      // private hands; false: the open table
    bool isClaimPending = false; // a claim made and not settled
    bool isAuctionHeld = false;

private:
    enum Part { PART_HAND, PART_PLAY, PART_AUCTION, PART_SORTER, PART_HANDLE };
    // What child `index` is; a hand's seat in `seat`.
    Part PartOf(unsigned index, unsigned& seat) const;
    // The deck indexes of the cards in the tricks, in the order played.
    std::vector<unsigned> PlayedIndexes() const;
    void ShowCard(const DealRecord& record, const TrickRecord& trick, CardId id);
};
