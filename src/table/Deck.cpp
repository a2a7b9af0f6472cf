#include "table/Deck.h"

#include "game/Shuffle.h"
#include "table/Table.h"

#include <utility>

namespace {

// A deck's state texts: the caption at rest, and the caption under a pointer
// that may click.
const std::vector<std::string> deckLabels = {
    "New\nDeck", "Shuffled", "Cut\nRequested", "Cut\nDone", "Deck", "Deck", "Deck"};
const std::vector<std::string> deckHints = {"click to\nshuffle",
                                            "click to\nrequest cut",
                                            "click\nto cut",
                                            "click\nto deal",
                                            "Deck",
                                            "Deck",
                                            "Deck"};

// No state yet: between the construction of the members and the first SetState.
constexpr int noState = STATE_PLAYED + 1;

const sf::Font& RequireFont(const sf::Font* font)
{
    VB_ASSERT(font != 0);
    return *font;
}

} // namespace

const std::string& DeckLabel(int state)
{
    return deckLabels.at(static_cast<unsigned>(state));
}

const std::string& DeckHint(int state)
{
    return deckHints.at(static_cast<unsigned>(state));
}

Deck* Card::getDeck() const
{
    VB_ASSERT(myDeck != 0);
    return myDeck;
}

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
    VB_ASSERT(GetCard().getDeck() == myDeck);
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

Deck::Deck(Table* table, const sf::Font* font, int dealer_, const CardStyle& style_)
    : myTable(table), cards(1, Card(this, RequireFont(font), 12, 0, style_, false)), style(style_),
      dealer(dealer_), state(noState), view(*this, *font)
{
    view.Unhighlight();
    SetState(STATE_CREATED, font);
    Check();
}

Deck::Deck(const Deck& other)
    : Box(other), myTable(other.myTable), cards(other.cards), style(other.style),
      dealer(other.dealer), state(other.state), view(other.view)
{
    Relink();
    Check();
}

Deck::Deck(Deck&& other)
    : Box(std::move(other)), myTable(other.myTable), cards(std::move(other.cards)),
      style(other.style), dealer(other.dealer), state(other.state), view(std::move(other.view))
{
    Relink();
    Check();
}

Deck& Deck::operator=(const Deck& other)
{
    if (this != &other) {
        Box::operator=(other);
        myTable = other.myTable;
        cards = other.cards;
        style = other.style;
        dealer = other.dealer;
        state = other.state;
        view = other.view;
        Relink();
        Check();
    }
    return *this;
}

Deck& Deck::operator=(Deck&& other)
{
    if (this != &other) {
        Box::operator=(std::move(other));
        myTable = other.myTable;
        cards = std::move(other.cards);
        style = other.style;
        dealer = other.dealer;
        state = other.state;
        view = std::move(other.view);
        Relink();
        Check();
    }
    return *this;
}

void Deck::Relink()
{
    for (Card& c : cards)
        c.myDeck = this;
    view.myDeck = this;
}

void Deck::SetState(int s, const sf::Font* font)
{
    VB_ASSERT(state == s - 1 || s == STATE_CREATED);
    switch (s) {
    case STATE_CREATED:
        VB_ASSERT(font != 0);
        cards.clear();
        cards.reserve(cardsPerDeck + jokersPerDeck);
        for (int v = 0; v <= 12; ++v)
            for (int u = 0; u <= 3; ++u)
                cards.emplace_back(this, *font, v, u, style, false);
        for (int variant = 0; variant < static_cast<int>(jokersPerDeck); ++variant)
            cards.emplace_back(this, *font, jokerValue, variant, style, false);
        VB_ASSERT(cards.size() == cardsPerDeck + jokersPerDeck);
        break;
    case STATE_SHUFFLED:
        ShuffleCards(cards);
        break;
    case STATE_REQUESTED_CUT:
    case STATE_ACCEPTED_CUT:
    case STATE_DEALT:
    case STATE_BID:
    case STATE_PLAYED:
        break;
    default:
        VB_ASSERT(0);
    }
    state = s;

    // Under a hovering pointer the hint is on screen; otherwise the label.
    view.label = DeckLabel(s);
    if (!view.GetCard().IsHighlighted()) {
        view.labelBox.text.setString(view.label);
        view.labelBox.ResetRegion();
        view.ResetRegion();
    }
    view.hint = DeckHint(s);
    if (view.GetCard().IsHighlighted()) {
        view.labelBox.text.setString(view.hint);
        view.labelBox.ResetRegion();
        view.ResetRegion();
    }
    ResetRegion();
}

bool Deck::IsSelectable() const
{
    return myTable != nullptr && IsSelectableAtTable();
}

Table& Deck::getTable() const
{
    VB_ASSERT(myTable != 0);
    return *myTable;
}

void Deck::Check() const
{
    for (const Card& c : cards)
        VB_ASSERT(c.getDeck() == this);
    VB_ASSERT(&view.getDeck() == this);
    view.Check();
    Box::Check();
}

sf::Cursor::Type Deck::GetCursor(PointerId, const sf::Vector2f&) const
{
    return IsSelectable() ? sf::Cursor::Arrow : sf::Cursor::NotAllowed;
}

Box* Deck::FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target)
{
    localPos = atPos;
    if (atPos == noPos)
        return nullptr;
    return !target || target == this ? this : nullptr;
}

void Deck::MovePointer(PointerId, const sf::Vector2f&, const sf::Vector2f& to)
{
    if (IsSelectable() && to != noPos)
        view.Highlight();
    else
        view.Unhighlight();
}

void Deck::PressPointer(PointerId, const sf::Vector2f& atPos)
{
    if (!IsSelectable() || atPos == noPos) {
        view.Unhighlight();
        throw cancel_pointer("not selectable in Deck::PressPointer()");
    }
    view.Highlight();
}

void Deck::DragPointer(PointerId, const sf::Vector2f&, const sf::Vector2f& to)
{
    if (!IsSelectable() || to == noPos) {
        view.Unhighlight();
        throw cancel_pointer("not selectable in Deck::DragPointer()");
    }
    view.Highlight();
}

void Deck::ReleasePointer(PointerId, const sf::Vector2f& atPos)
{
    if (!IsSelectable() || atPos == noPos) {
        view.Unhighlight();
        throw cancel_pointer("not selectable in Deck::ReleasePointer()");
    }
    view.Unhighlight();
    ActAtTable();
}

void Deck::CancelPointer(PointerId)
{
    view.Unhighlight();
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
    Box::SetSize(boxSize);
}

// ---- What the deck asks of its table ----

bool Deck::IsSelectableAtTable() const
{
    const Table& table = getTable();
    const Deck& current = table.CurrentDeck();
    if (this == &current)
        return state <= STATE_ACCEPTED_CUT;
    if (this != &table.NextDeck())
        return false;
    if (state == STATE_CREATED)
        return true;
    // The waiting deck may be clicked once the deal in progress is complete.
    if (current.state < STATE_DEALT || table.deals.empty())
        return false;
    const Deal& deal = table.CurrentDeal();
    return deal.auction.IsPassedOut() || deal.play.IsComplete();
}

void Deck::ActAtTable()
{
    Table& table = getTable();
    const bool isNext = this == &table.NextDeck();
    switch (state) {
    case STATE_CREATED:
        table.ShuffleDeck(isNext);
        break;
    case STATE_SHUFFLED:
        table.CutDeck(isNext);
        break;
    case STATE_REQUESTED_CUT:
        table.CurrentDeck().SetState(STATE_ACCEPTED_CUT);
        table.DealDeck();
        break;
    case STATE_ACCEPTED_CUT:
        table.DealDeck();
        break;
    case STATE_DEALT:
        table.EndAuction();
        break;
    case STATE_BID:
        table.EndPlay();
        break;
    default:
        AssertFail("0", "Table", __LINE__);
    }
}
