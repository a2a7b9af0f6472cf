/*
 * Counts a hand's high-card points and suit lengths and tests them against inclusive bounds on
 * both. Narrowing intersects two ranges and may leave one that no hand fits, which the emptiness
 * test detects.
 */
#include "model/HandRange.h"

#include <algorithm>

namespace {

// Ace 4, king 3, queen 2, jack 1; values are 0 two .. 12 ace.
int PointsOf(CardId card)
{
    const int value = CardValue(card);
    // The jack (9) gives 1 and the ace (12) gives 4; a ten (8) or lower gives 0.
    return value >= 9 ? value - 8 : 0;
}

template <typename Cards>
HandFeatures Features(const Cards& cards)
{
    HandFeatures features;
    for (CardId card : cards) {
        // An id outside the deck would index no real suit, so it adds neither points nor length.
        if (card >= cardsPerDeck)
            continue;
        features.points += PointsOf(card);
        ++features.length[CardSuit(card)];
    }
    return features;
}

} // namespace

HandFeatures FeaturesOf(const std::vector<CardId>& cards)
{
    return Features(cards);
}

HandFeatures FeaturesOf(const std::array<CardId, cardsPerHand>& hand)
{
    return Features(hand);
}

bool HandRange::Admits(const HandFeatures& features) const
{
    if (features.points < minPoints || features.points > maxPoints)
        return false;
    for (int suit = 0; suit < 4; ++suit)
        if (features.length[suit] < minLength[suit] || features.length[suit] > maxLength[suit])
            return false;
    return true;
}

bool HandRange::IsEmpty() const
{
    if (minPoints > maxPoints)
        return true;
    int least = 0, most = 0;
    for (int suit = 0; suit < 4; ++suit) {
        if (minLength[suit] > maxLength[suit])
            return true;
        least += minLength[suit];
        most += maxLength[suit];
    }
    // Lengths must be able to total 13: minimums 5, 5, 4 and 0 need 14 cards, so nothing fits.
    // Points are not weighed against lengths here.
    return least > static_cast<int>(cardsPerHand) || most < static_cast<int>(cardsPerHand);
}

HandRange& HandRange::Narrow(const HandRange& other)
{
    // The higher minimum and lower maximum win, so bounds only tighten and may cross.
    minPoints = std::max(minPoints, other.minPoints);
    maxPoints = std::min(maxPoints, other.maxPoints);
    for (int suit = 0; suit < 4; ++suit) {
        minLength[suit] = std::max(minLength[suit], other.minLength[suit]);
        maxLength[suit] = std::min(maxLength[suit], other.maxLength[suit]);
    }
    return *this;
}

bool operator==(const HandRange& a, const HandRange& b)
{
    return a.minPoints == b.minPoints && a.maxPoints == b.maxPoints &&
           a.minLength == b.minLength && a.maxLength == b.maxLength;
}
