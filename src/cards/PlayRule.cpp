/*
 * Asks the deal behind a card's hand about playing; without a hand, nothing is playable.
 */
#include "cards/Card.h"
#include "deal/Deal.h"

bool IsPlayableInHand(const Card& card)
{
    return card.myHand != nullptr && card.myHand->getDeal().play.IsPlayable(card);
}

void PlayCardFromHand(Card& card)
{
    VB_ASSERT(card.myHand != nullptr);
    card.myHand->getDeal().PlayCard(card);
}
