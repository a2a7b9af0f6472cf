#pragma once
// One playing card: its identity, the deck that owns it, where it lies (a
// hand, a trick), its face or back, and the widget that draws it and takes a
// play gesture.

#include "cards/CardCenter.h"
#include "cards/CardStyle.h"
#include "game/Rules.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <vector>

class Deck;
class Hand;
class Trick;

// A deck holds cardsPerDeck cards and these jokers behind them.
constexpr unsigned jokersPerDeck = 3;

// The value of a joker; 0..12 are the two to the ace.
constexpr int jokerValue = 13;

// The corner text of a value: "2".."9", "l0" for the ten (it reads as one
// narrow index), "J", "Q", "K", "A", a smiling face for the joker.
sf::String ValueText(int value);
// The corner text of a suit 0..3 (its symbol), or for 4 "JOKER" one letter a line.
sf::String SuitText(int suit);

// A card is a rounded rectangle whose children are the face (labels 0 and 1
// the value, or the joker pips; labels 2 and 3 the suit; the centre) or the
// back (a grid of pattern characters). After changing faceUp, call
// Unhighlight() and then ResetRegion().
//
// Gestures, all decided by IsSelectable(): a card is played by a press, any
// movement and a release on it; it never follows the pointer.
//
//   event          | selectable and a position      | otherwise
//   ---------------+--------------------------------+---------------------------------------
//   MovePointer    | yellow (hover)                 | normal colours
//   PressPointer   | yellow                         | normal colours, cancel_pointer
//   DragPointer    | yellow                         | normal colours, cancel_pointer
//   ReleasePointer | normal colours, the card plays | normal colours, cancel_pointer
//   CancelPointer  | normal colours                 | normal colours
class Card : public RoundedRectangleBox {
public:
    // `deck` may be none only for a card shown outside any deck (the start-up screen).
    Card(Deck* deck, const sf::Font& font, int value, int suit, const CardStyle& style,
         bool faceUp);

    bool IsEqual(int otherValue, int otherSuit) const
    {
        return value == otherValue && suit == otherSuit;
    }
    bool IsJoker() const { return value == jokerValue; }

    // The owning deck; a card without one stops the program.
    Deck* getDeck() const;

    // Whether the card may be played now: it lies in a hand and the play rule
    // of that hand's deal allows it.
    bool IsSelectable() const;

    // Card and centre yellow.
    void Highlight();
    // The face's white or the back's colour, and a white centre.
    void Unhighlight();
    bool IsHighlighted() const { return shape.getFillColor() == sf::Color::Yellow; }

    // Face up: the four corners and the centre (5). Face down: the back cells.
    unsigned GetChildCount() const override;
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const override;

    // The card answers for its whole area; its parts never take the pointer.
    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;
    // Arrow when selectable, not-allowed otherwise.
    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;
    void MovePointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void PressPointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void CancelPointer(PointerId pointer) override;

    Deck* myDeck;   // not owned
    Hand* myHand;   // not owned; none unless a hand holds the card
    Trick* myTrick; // not owned; none until the card is played
    int value;      // 0..12 two to ace, 13 joker
    int suit;       // 0 clubs, 1 diamonds, 2 hearts, 3 spades; a joker's colour variant 0..2
    CardStyle style;
    bool faceUp;
    CardCenter centre;
    std::vector<TextLineBox> labels; // 0, 1 the value; 2, 3 the suit
    std::vector<TextBox> backCells;  // columns x rows, row by row
    std::vector<JokerPip> jokerPips; // a joker's two value corners; empty otherwise
};

// The play rule of the card's deal for a card that lies in a hand (the deal's
// Play::IsPlayable); false for a card in no hand.
bool IsPlayableInHand(const Card& card);

// Hands the card to its deal to be played (the deal's PlayCard); called on
// the release of a selectable card.
void PlayCardFromHand(Card& card);
