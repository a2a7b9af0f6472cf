/*
 * Draws one pack as a pile with a caption and turns a click on it into a command. ShowPack puts
 * the card objects in the pack's order and takes over its state; ShowState then rewrites the label
 * and the hint, between which Highlight and Unhighlight switch. ShowStep and ShowNextHand store
 * what a click would mean, and Click sends it to the sink without changing the deck: the outcome
 * is shown by a later ShowPack.
 */
#include "table/Deck.h"

#include "table/Table.h"

#include <utility>

namespace {

// A deck's state texts: the caption at rest, and the caption under a pointer
// that may click.
const std::vector<std::string> deckLabels = {
    "New\nDeck", "Shuffled", "Cut\nRequested", "Cut\nDone", "Deck", "Deck", "Deck"};
// One state indexes both lists, so they must stay equally long. From index 4 on both texts are the
// same, and highlighting then changes colours only.
const std::vector<std::string> deckHints = {"click to\nshuffle",
                                            "click to\nrequest cut",
                                            "click\nto cut",
                                            "click\nto deal",
                                            "Deck",
                                            "Deck",
                                            "Deck"};

const sf::Font& RequireFont(const sf::Font* font)
{
    VB_ASSERT(font != 0);
    return *font;
}

} // namespace

const std::string nextHandCaption = "Tap to deal\nthe next hand";

const std::string& DeckLabel(int state)
{
    // A negative state throws too: -1 becomes a huge unsigned index, which at() rejects.
    return deckLabels.at(static_cast<unsigned>(state));
}

const std::string& DeckHint(int state)
{
    return deckHints.at(static_cast<unsigned>(state));
}

// The view is built in the deck's initialiser list, while the deck has no cards yet, so nothing
// here may call GetCard.
DeckView::DeckView(Deck& deck, const sf::Font& font)
    : RelativeCubeBox(9.f / 14.f, 1.f / 7.f, 0.f), myDeck(&deck),
      labelBox(font, "", sf::Color::Black, 0.f)
{
}

Card& DeckView::GetCard() const
{
    return myDeck->cards.at(0);
}

void DeckView::Show(const std::string& text, sf::Color color)
{
    labelBox.text.setString(text);
    labelBox.ResetRegion();
    labelBox.text.setFillColor(color);
}

void DeckView::Highlight()
{
    GetCard().Highlight();
    Show(hint, sf::Color::Black);
    if (hint != label)
        ResetRegion();
}

void DeckView::Unhighlight()
{
    GetCard().Unhighlight();
    Show(label, sf::Color::White);
    if (label != hint)
        ResetRegion();
}

void DeckView::Check() const
{
    VB_ASSERT(!myDeck->cards.empty());
}

Box& DeckView::GetChild(unsigned index)
{
    if (index == 0)
        return GetCard();
    return labelBox;
}

Region DeckView::GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const
{
    // The caption is turned back by the pile's turn, so it stays level.
    return Region({0.f, 0.f, boxSize.x, boxSize.y}, index == 0 ? 0.f : -depthAngle, 4);
}

Deck::Deck(Table* table, const sf::Font* font, const Pack& pack, const CardStyle& style_)
    : myTable(table), sink(table), style(style_), dealer(pack.dealer), state(pack.state),
      view(*this, RequireFont(font))
{
    // The jokers go in last, at 52 to 54, so ShowPack's loop over the first cardsPerDeck cards
    // leaves them in place.
    cards.reserve(cardsPerDeck + jokersPerDeck);
    for (CardId id : pack.order)
        cards.emplace_back(*font, CardValue(id), CardSuit(id), style, false);
    for (int variant = 0; variant < static_cast<int>(jokersPerDeck); ++variant)
        cards.emplace_back(*font, jokerValue, variant, style, false);
    VB_ASSERT(cards.size() == cardsPerDeck + jokersPerDeck);
    // Needs the cards to exist, and sets the caption's white, since ShowState changes only the
    // text.
    view.Unhighlight();
    ShowState();
    Check();
}

void Deck::ShowPack(const Pack& pack)
{
    VB_ASSERT(pack.dealer == dealer);
    // A shuffle (or taking one back) puts the same cards in another order.
    bool isReordered = false;
    // Slots before k are settled, so the search runs forward only. With cards C, A, B and the
    // order A, B, C: slot 0 swaps with 1, giving A, C, B; slot 1 swaps with 2, giving A, B, C.
    for (unsigned k = 0; k < cardsPerDeck; ++k) {
        const CardId id = pack.order[k];
        if (MakeCardId(cards[k].value, cards[k].suit) == id)
            continue;
        unsigned j = k + 1;
        while (j < cardsPerDeck && MakeCardId(cards[j].value, cards[j].suit) != id)
            ++j;
        // An id that is missing from the deck, or comes twice in the pack, ends the search here.
        VB_ASSERT(j < cardsPerDeck);
        std::swap(cards[k], cards[j]);
        isReordered = true;
    }
    // A pack not dealt (or dealt and taken back) lies face down.
    if (pack.state < STATE_DEALT) {
        for (Card& card : cards) {
            if (card.faceUp) {
                card.faceUp = false;
                card.Unhighlight();
                card.ResetRegion();
            }
        }
    }
    // ShowState resets the region itself, so a new order needs its own reset only when the state
    // stays the same.
    if (pack.state != state) {
        state = pack.state;
        ShowState();
    } else if (isReordered) {
        ResetRegion();
    }
}

void Deck::ShowState()
{
    // Under a hovering pointer the hint is on screen; otherwise the label.
    view.label = isNextHand ? nextHandCaption : DeckLabel(state);
    if (!view.GetCard().IsHighlighted()) {
        view.labelBox.text.setString(view.label);
        view.labelBox.ResetRegion();
        view.ResetRegion();
    }
    view.hint = isNextHand ? nextHandCaption : DeckHint(state);
    if (view.GetCard().IsHighlighted()) {
        view.labelBox.text.setString(view.hint);
        view.labelBox.ResetRegion();
        view.ResetRegion();
    }
    ResetRegion();
}

void Deck::ShowStep(bool isNext_, bool isOffered)
{
    isNext = isNext_;
    isStepOffered = isOffered;
}

void Deck::ShowNextHand(bool isNextHand_)
{
    if (isNextHand_ == isNextHand)
        return;
    isNextHand = isNextHand_;
    ShowState();
}

// Click uses the sink without testing it and relies on this null check.
bool Deck::IsSelectable() const
{
    return sink != nullptr && isStepOffered;
}

Table& Deck::getTable() const
{
    VB_ASSERT(myTable != 0);
    return *myTable;
}

void Deck::Check() const
{
    VB_ASSERT(&view.getDeck() == this);
    view.Check();
    Box::Check();
}

void Deck::Light(bool isLit)
{
    if (isLit)
        view.Highlight();
    else
        view.Unhighlight();
}

void Deck::Click()
{
    Command command;
    command.kind = CMD_DECK_STEP;
    command.isNext = isNext;
    sink->Send(command);
}

unsigned Deck::GetChildCount() const
{
    return state < STATE_DEALT ? 1 : 0;
}

Box& Deck::GetChild(unsigned)
{
    return view;
}

void Deck::SetSize(const sf::Vector2f& boxSize)
{
    // The pile is drawn inside the deck's turned frame: a depth turned as far
    // as the deck points the edge straight down on the screen.
    if (view.GetDepthAngle() != lastRegion.angle)
        view.SetDepthAngle(lastRegion.angle);
    // The depth is turned first so that this layout already uses it. With the deck at 90 degrees
    // the caption gets -90 and ends up level.
    Box::SetSize(boxSize);
}
