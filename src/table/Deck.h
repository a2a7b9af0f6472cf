#pragma once
// One physical pack and the record of what has been done with it, and the
// pile it is drawn as while it waits to be dealt.

#include "cards/Card.h"
#include "game/Game.h"
#include "shapes/ShapeBox.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <string>
#include <vector>

class Deck;
class Table;

// What a deck's caption shows in a state normally, and what a click would do.
// state 0..6; a larger one throws std::out_of_range.
const std::string& DeckLabel(int state);
const std::string& DeckHint(int state);

// The pile: a rounded cube of card-shaped layers whose front face carries the
// deck's top card (one of the deck's own cards, shown in place) and a caption
// kept level on the screen. Normally white text on the card back; highlighted,
// black text on a yellow card.
class DeckView : public RelativeCubeBox {
public:
    DeckView(Deck& deck, const sf::Font& font);

    Deck& getDeck() const { return *myDeck; }
    // The deck's card at index 0; a deck without cards throws std::out_of_range.
    Card& GetCard() const;

    // Yellow top card with the hint in black.
    void Highlight();
    // The top card's own colours with the label in white.
    void Unhighlight();

    // The top card belongs to this view's deck.
    void Check() const;

    unsigned GetChildCount() const override { return 2; }
    // 0 the top card, any other index the caption.
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const override;

    Deck* myDeck; // not owned: the deck whose view this is
    TextBox labelBox;
    std::string label; // the state's caption
    std::string hint;  // what a click does now

private:
    void Show(const std::string& text, sf::Color color);
};

// A deck owns its 55 cards (52 then 3 jokers, which never move) for the whole
// run; hands and tricks name them by index. A click moves the table's
// procedure on; without a table the deck never takes a click.
//
//   event          | IsSelectable() and a position  | otherwise
//   ---------------+--------------------------------+--------------------------------------
//   MovePointer    | view highlighted (hover)       | view normal
//   PressPointer   | view highlighted               | view normal, cancel_pointer
//   DragPointer    | view highlighted               | view normal, cancel_pointer
//   ReleasePointer | view normal, the state's step  | view normal, cancel_pointer
//   CancelPointer  | view normal                    | view normal
//
// Decks live by value in the table's growing list: a copy or a move points
// its cards and its view at itself.
class Deck : public Box {
public:
    // `table` may be none for a deck shown outside a table; `font` is required.
    Deck(Table* table, const sf::Font* font, int dealer, const CardStyle& style);
    Deck(const Deck& other);
    Deck(Deck&& other);
    Deck& operator=(const Deck& other);
    Deck& operator=(Deck&& other);
    ~Deck() override = default;

    // Enters state s: STATE_CREATED (needs `font`) lays out 55 new cards in
    // order, STATE_SHUFFLED shuffles the 52, the others only change the texts.
    // Any other step than one forward, or back to STATE_CREATED, stops the program.
    void SetState(int s, const sf::Font* font = nullptr);

    // Whether a click would do something now; never without a table.
    bool IsSelectable() const;

    // The owning table; a deck without one stops the program.
    Table& getTable() const;

    // Links of the cards and the view, then the geometry.
    void Check() const;

    sf::Cursor::Type GetCursor(PointerId pointer, const sf::Vector2f& position) const override;
    // The deck answers for its whole area; the pile is never searched.
    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;
    void MovePointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void PressPointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void DragPointer(PointerId pointer, const sf::Vector2f& from, const sf::Vector2f& to) override;
    void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos) override;
    void CancelPointer(PointerId pointer) override;

    // The pile while the deck is not dealt (1), nothing from then on (0).
    unsigned GetChildCount() const override;
    Box& GetChild(unsigned index) override;
    // Turns the pile's depth with the deck, so that its edge points down on
    // the screen however the deck lies, then lays the pile out.
    void SetSize(const sf::Vector2f& boxSize) override;

    Table* myTable; // not owned
    std::vector<Card> cards;
    CardStyle style;
    int dealer; // 0 North .. 3 West
    int state;  // a DeckState; 7 until the first SetState
    DeckView view;

private:
    void Relink();
    // The parts of IsSelectable and of the release that ask the table; only
    // called with a table.
    bool IsSelectableAtTable() const;
    void ActAtTable();
};
