/*
 * Holds one trick as deck indexes by seat and works out where its cards are drawn. AddCard fills
 * the seats from the deal's record, and the winner set with the fourth card switches the trick
 * from played to complete. The cards themselves are looked up through the play, which also decides
 * whether a complete trick is still shown.
 */
#include "deal/Trick.h"

#include "cards/Card.h"
#include "deal/Deal.h"

#include <algorithm>
#include <array>

sf::FloatRect TrickCardBorder(int screenPos, const sf::Vector2f& size, bool isShown)
{
    const float width = isShown ? size.x / 2.f : size.x;
    const float height = isShown ? size.y / 2.f : size.y;
    const float offset = isShown ? size.y / 2.f : 0.f;
    // The figure is three card widths wide and two card heights high, so the tighter of the two
    // limits sets the card width; m and t centre what is left over. For a width of 300 with ample
    // height, c is 100 and m is 0.
    const float c = std::min(height / 2.f / cardAspect, width / 3.f);
    const float h = c * cardAspect;
    const float m = (width - 3.f * c) / 2.f;
    const float t = (height - 2.f * h) / 2.f;
    switch (screenPos) {
    case 0:
        return {m + c, offset + t, c, h};
    case 1:
        return {m + 2.f * c, offset + t + h / 2.f, c, h};
    case 2:
        return {m + c, offset + t + h, c, h};
    default:
        return {m, offset + t + h / 2.f, c, h};
    }
}

Trick::Trick(Play& play) : myPlay(&play), cardIndexes(cardsPerTrick, noCard) {}

Card& Trick::CardOf(unsigned seat) const
{
    return myPlay->GetTrickCard(cardIndexes.at(seat));
}

unsigned Trick::GetCardCount() const
{
    return static_cast<unsigned>(std::count_if(cardIndexes.begin(), cardIndexes.end(),
                                               [](unsigned i) { return i != noCard; }));
}

int Trick::GetLedSuit() const
{
    // The leader is tested first, so that noSeat is not used as an index.
    if (leader == noSeat || IsDone() || cardIndexes.at(static_cast<unsigned>(leader)) == noCard)
        return noSuit;
    return CardOf(static_cast<unsigned>(leader)).suit;
}

void Trick::AddCard(unsigned seat, unsigned cardIndex, const TrickRecord& trick)
{
    Check();
    VB_ASSERT(!IsDone());
    // Stored before CardOf, which finds the card through this entry.
    cardIndexes.at(seat) = cardIndex;
    const Card& card = CardOf(seat);
    VB_ASSERT(trick.cards[seat] == MakeCardId(card.value, card.suit));
    leader = trick.leader;
    if (GetCardCount() == cardsPerTrick)
        winner = trick.winner;
    VB_ASSERT(cardIndexes.size() <= cardsPerTrick);
    // The card must have left its hand before AddCard is called, or this check fails.
    Check();
}

void Trick::Check() const
{
    VB_ASSERT(cardIndexes.size() <= cardsPerTrick);
    for (unsigned index : cardIndexes) {
        if (index == noCard)
            continue;
        const Card& c = myPlay->getDeal().GetCard(index);
        VB_ASSERT(c.player == nullptr);
    }
}

Box& Trick::GetChild(unsigned index)
{
    // Starts at the leader and wraps round: with leader 3 the children are seats 3, 0, 1, 2.
    return CardOf((static_cast<unsigned>(leader) + index) % 4);
}

Region Trick::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    const bool isShown = IsDone() && myPlay->IsShown(*this);
    // All cards get the same full box, which makes the trick a single pile card.
    if (IsDone() && !isShown)
        return Region({0.f, 0.f, size.x, size.y}, 0.f, 12);
    const int seat = (leader + static_cast<int>(index)) % 4;
    const int viewer = myPlay->getDeal().viewer;
    // Adding 2 puts the viewer at the bottom and adding 4 keeps the sum from going negative:
    // viewer 3 gets position 2, and seat 0 gets (0 - 3 + 6) % 4 = 3, the left.
    return Region(TrickCardBorder((seat - viewer + 6) % 4, size, isShown), 0.f, 12);
}
