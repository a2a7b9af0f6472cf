#pragma once
// One playing card: its identity, its face or back, and the widget that
// draws it and takes a play gesture for the deal whose hand holds it.

#include "box/Clickable.h"
#include "cards/CardCenter.h"
#include "cards/CardStyle.h"
#include "model/Rules.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <vector>

class Card;

// What a card in a hand asks of the deal that shows it: whether the game lets
// it be played now, and the request to play it.
class CardPlayer {
public:
    virtual bool MayPlay(const Card& card) const = 0;
    virtual void PlayCard(const Card& card) = 0;

protected:
    ~CardPlayer() = default;
};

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
// A card is played by a press, any movement and a release on it while its
// player allows it (the gesture of ClickableBox); it never follows the pointer.
class Card : public ClickableBox<RoundedRectangleBox> {
public:
    Card(const sf::Font& font, int value, int suit, const CardStyle& style, bool faceUp);

    bool IsEqual(int otherValue, int otherSuit) const
    {
        return value == otherValue && suit == otherSuit;
    }
    bool IsJoker() const { return value == jokerValue; }

    // Whether the card may be played now: it lies in a hand whose deal allows it.
    bool IsSelectable() const override;

    // Card and centre yellow.
    void Highlight();
    // The face's white or the back's colour, and a white centre.
    void Unhighlight();
    bool IsHighlighted() const { return shape.getFillColor() == sf::Color::Yellow; }

    // Face up: the four corners and the centre (5). Face down: the back cells.
    unsigned GetChildCount() const override;
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const override;

    CardPlayer* player = nullptr; // not owned; the deal while the card is in a hand
    int value;                    // 0..12 two to ace, 13 joker
    int suit; // 0 clubs, 1 diamonds, 2 hearts, 3 spades; a joker's colour variant 0..2
    CardStyle style;
    bool faceUp;
    CardCenter centre;
    std::vector<TextLineBox> labels; // 0, 1 the value; 2, 3 the suit
    std::vector<TextBox> backCells;  // columns x rows, row by row
    std::vector<JokerPip> jokerPips; // a joker's two value corners; empty otherwise

protected:
    void Light(bool isLit) override;
    void Click() override;
    const char* GestureName() const override { return "Deck"; }
};
