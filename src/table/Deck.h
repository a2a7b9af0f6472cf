#pragma once
// One physical pack and the record of what has been done with it, and the
// pile it is drawn as while it waits to be dealt.

#include "box/Clickable.h"
#include "cards/Card.h"
#include "model/Game.h"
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
// The caption of a deck whose click deals the next hand once a deal has
// ended: the players' next step, at rest and under a pointer alike.
extern const std::string nextHandCaption;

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

// A deck owns its 55 cards (52 then 3 jokers, which never move) and draws
// one pack of the game: its cards in the pack's order, its state on the
// pile's caption. Hands and tricks name the cards by index. A click asks the
// game for the pack's next step (ClickableBox's gesture); without a table the
// deck never takes a click.
class Deck : public ClickableBox<Box> {
public:
    // `table` may be none for a deck shown outside a table; `font` is required.
    // Shows `pack` at once.
    Deck(Table* table, const sf::Font* font, const Pack& pack, const CardStyle& style);
    // The cards and the view point at the deck: it stays where it is.
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;
    ~Deck() override = default;

    // Puts the cards in the pack's order and shows its state.
    void ShowPack(const Pack& pack);
    // Which of the table's two packs this deck draws (the waiting one or
    // the current one) and whether the game takes a click on it now.
    void ShowStep(bool isNext, bool isOffered);
    // Marks the deck as the next step after a deal has ended (its click
    // deals the next hand) with nextHandCaption, or shows its state again.
    void ShowNextHand(bool isNextHand);
    bool IsNextHand() const { return isNextHand; }

    // Whether a click would do something now, as last shown; never without
    // a table.
    bool IsSelectable() const override;

    // The owning table; a deck without one stops the program. The deck
    // reaches nothing of the game through it.
    Table& getTable() const;

    // The view and the geometry.
    void Check() const;

    // The pile while the deck is not dealt (1), nothing from then on (0).
    unsigned GetChildCount() const override;
    Box& GetChild(unsigned index) override;
    // Turns the pile's depth with the deck, so that its edge points down on
    // the screen however the deck lies, then lays the pile out.
    void SetSize(const sf::Vector2f& boxSize) override;

    Table* myTable;     // not owned
    CommandSink* sink;  // where a click goes: the table, or none
    std::vector<Card> cards;
    CardStyle style;
    int dealer; // 0 North .. 3 West
    int state;  // a DeckState
    DeckView view;

protected:
    void Light(bool isLit) override;
    void Click() override;
    const char* GestureName() const override { return "Deck"; }

private:
    // Shows the caption of `state`.
    void ShowState();

    bool isNext = false;
    bool isStepOffered = false;
    bool isNextHand = false;
};
