#include "deal/Trick.h"

#include "cards/Card.h"
#include "deal/Deal.h"

Trick::Trick(Play& play) : myPlay(&play), cardIndexes(cardsPerTrick, noCard) {}

Trick::Trick(const Trick& other)
    : Box(other), myPlay(other.myPlay), cardIndexes(other.cardIndexes), leader(other.leader),
      winner(other.winner)
{
    Relink();
}

Trick& Trick::operator=(const Trick& other)
{
    if (this != &other) {
        Box::operator=(other);
        myPlay = other.myPlay;
        cardIndexes = other.cardIndexes;
        leader = other.leader;
        winner = other.winner;
        Relink();
    }
    return *this;
}

void Trick::Relink()
{
    for (unsigned index : cardIndexes)
        if (index != noCard)
            myPlay->getDeal().GetCard(index).myTrick = this;
}

unsigned Trick::GetCardCount() const
{
    unsigned n = 0;
    for (unsigned index : cardIndexes)
        n += index != noCard ? 1u : 0u;
    return n;
}

void Trick::Check() const
{
    VB_ASSERT(cardIndexes.size() <= cardsPerTrick);
    for (unsigned index : cardIndexes) {
        if (index == noCard)
            continue;
        const Trick* t = myPlay->getDeal().GetCard(index).myTrick;
        VB_ASSERT(t == this);
    }
}
