#include "cards/Card.h"

// Hands and the play do not exist yet: no card lies in a hand, so neither
// function is reached. The play replaces both with its rule and its PlayCard.

bool IsPlayableInHand(const Card&)
{
    return false;
}

void PlayCardFromHand(Card& card)
{
    VB_ASSERT(card.myHand != nullptr);
}
