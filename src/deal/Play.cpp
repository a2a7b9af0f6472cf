#include "deal/Play.h"

#include "deal/Deal.h"

Play::Play(Deal& deal, const sf::Font& font) : myDeal(&deal), tricksWon(2, 0u)
{
    for (int side = 0; side < 2; ++side) {
        trickLabels.emplace_back(font, "", sf::Color::Black, 0.f);
        trickLabels.back().text.setFillColor(sf::Color::Yellow);
    }
    Check();
}

Play::Play(const Play& other)
    : Box(other), myDeal(other.myDeal), tricksWon(other.tricksWon), tricks(other.tricks),
      trickLabels(other.trickLabels)
{
    Relink();
}

Play::Play(Play&& other)
    : Box(std::move(other)), myDeal(other.myDeal), tricksWon(std::move(other.tricksWon)),
      tricks(std::move(other.tricks)), trickLabels(std::move(other.trickLabels))
{
    Relink();
}

Play& Play::operator=(const Play& other)
{
    if (this != &other) {
        Play copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Play& Play::operator=(Play&& other)
{
    if (this != &other) {
        Box::operator=(std::move(other));
        myDeal = other.myDeal;
        tricksWon = std::move(other.tricksWon);
        tricks = std::move(other.tricks);
        trickLabels = std::move(other.trickLabels);
        Relink();
    }
    return *this;
}

void Play::Relink()
{
    for (Trick& t : tricks)
        t.myPlay = this;
}

bool Play::IsComplete() const
{
    return tricks.size() >= cardsPerHand && tricks.back().IsDone();
}

void Play::Check() const
{
    for (const Trick& t : tricks) {
        VB_ASSERT(&t.getPlay() == this);
        t.Check();
    }
}
