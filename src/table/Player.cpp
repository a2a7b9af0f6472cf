#include "table/Player.h"

#include "model/Game.h"
#include "model/Names.h"

#include <algorithm>

Region PlayerPartRegion(unsigned index, const sf::Vector2f& size, int turn, bool isActive)
{
    const float w = size.x;
    const float h = size.y;
    float f = std::min(w, h);
    const float g = 0.5f * f;
    float o = 1.2f * f;
    const bool isVertical = turn % 2 == 1;
    // A strip too short for the picture and its gap keeps half a picture for the name.
    if (isVertical && g > h - o) {
        o = h - g;
        f = o / 1.2f;
    } else if (!isVertical && g > w - o) {
        o = w - g;
        f = o / 1.2f;
    }
    switch (index) {
    case 0:
        return isVertical ? Region({0.f, o, w, h - o}, 0.f, 1) : Region({o, 0.f, w - o, h}, 0.f, 3);
    case 1:
        return isVertical ? Region({0.f, 0.f, w, f}, 0.f, isActive ? 4 : 7)
                          : Region({0.f, 0.f, f, h}, 0.f, isActive ? 4 : 5);
    case 2:
        return isVertical ? Region({0.f, 0.f, w, 0.f}, 0.f, 4) : Region({0.f, 0.f, 0.f, h}, 0.f, 4);
    default:
        return isVertical ? Region({0.f, -o, w, f}, 0.f, 7) : Region({-o, 0.f, f, h}, 0.f, 5);
    }
}

Player::Player(Table& table, const sf::Font& font, int seat_, std::string name_,
               std::string pictureName)
    : myTable(&table), seat(seat_), name(std::move(name_)),
      nameBox(font, "junk", sf::Color::Black, 0.05f, 4, 0.8f), picture(font, pictureName)
{
    spacer.GetShape().setFillColor(sf::Color::Transparent);
    spacer.GetShape().setOutlineColor(sf::Color::Transparent);
    spacer.GetShape().setOutlineThickness(0.f);
    spacer.ResetRegion();
    turnDot.GetShape().setRadius(0.f);
    turnDot.GetShape().setPointCount(30);
    turnDot.GetShape().setFillColor(sf::Color::White);
    turnDot.GetShape().setOutlineColor(sf::Color::Black);
    turnDot.GetShape().setOutlineThickness(-1.f);
    turnDot.ResetRegion();
    turnDot.GetShape().setFillColor(sf::Color::Green);
    turnDot.GetShape().setOutlineThickness(0.f);
    turnDot.ResetRegion();
}

std::string Player::MakeLabel() const
{
    const std::string seatName = names::seats.at(static_cast<unsigned>(seat));
    return name.empty() ? seatName : name + "-" + seatName;
}

bool Player::ShowActive(bool isActive_)
{
    if (isActive_ == isActive)
        return false;
    isActive = isActive_;
    return true;
}

bool Player::ShowViewer(int viewer)
{
    const int seen = (seat - viewer + 4) % 4;
    if (seen == turn)
        return false;
    turn = seen;
    return true;
}

Box& Player::GetChild(unsigned index)
{
    switch (index) {
    case 0:
        return nameBox;
    case 1:
        return picture;
    case 2:
        return spacer;
    default:
        return turnDot;
    }
}

Region Player::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    return PlayerPartRegion(index, size, turn, isActive);
}
