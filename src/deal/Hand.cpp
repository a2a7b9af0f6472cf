#include "deal/Hand.h"

#include "deal/Deal.h"

#include <algorithm>

sf::FloatRect FanCardBorder(unsigned i, unsigned n, const sf::Vector2f& size)
{
    const float fi = static_cast<float>(i);
    const float fn = static_cast<float>(n);
    if (size.x * cardAspect >= size.y) {
        const float w = size.y / cardAspect;
        const float s = n > 1 ? std::min(w, (size.x - w) / (fn - 1.f)) : w;
        const float left = s < w ? fi * s : (size.x - fn * s) / 2.f + fi * s;
        return {left, 0.f, w, size.y};
    }
    const float c = size.x * cardAspect;
    const float s = n > 1 ? std::min(c, (size.y - c) / (fn - 1.f)) : c;
    const float top = s < c ? fi * s : (size.y - fn * s) / 2.f + fi * s;
    return {0.f, top, size.x, c};
}

Hand::Hand(Deal& deal, unsigned seat_) : myDeal(&deal), seat(seat_)
{
    for (unsigned k = 0; k < cardsPerHand; ++k)
        cardIndexes.push_back(cardsPerHand * seat + k);
    VB_ASSERT(cardIndexes.size() == cardsPerHand);
    Sort();
}

Card& Hand::GetCard(unsigned index) const
{
    return myDeal->GetCard(index);
}

void Hand::Sort()
{
    const HandSorter& sorter = myDeal->handSorter;
    const auto key = [this](unsigned index) {
        const Card& c = GetCard(index);
        return SortCard{c.value, c.suit, c.faceUp};
    };
    std::sort(cardIndexes.begin(), cardIndexes.end(), [&](unsigned x, unsigned y) {
        return SortsBefore(key(x), key(y), sorter.order, sorter.descending);
    });
}

void Hand::Check() const
{
    for (unsigned index : cardIndexes) {
        const CardPlayer* p = GetCard(index).player;
        VB_ASSERT(p == myDeal);
    }
}

Box& Hand::GetChild(unsigned index)
{
    return GetCard(cardIndexes.at(index));
}

Region Hand::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    return Region(FanCardBorder(index, static_cast<unsigned>(cardIndexes.size()), size), 0.f, 12);
}
