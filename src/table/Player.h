#pragma once
// A player strip, and who is to act: the strip shows what the table gives it.

#include "shapes/ShapeBox.h"
#include "text/SpriteBox.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <string>

class Table;

// A player strip's parts: 0 the name, 1 the picture, 2 the spacer, 3 the turn
// dot. `turn` is (seat - viewer + 4) mod 4: odd turns give a vertical strip.
Region PlayerPartRegion(unsigned index, const sf::Vector2f& size, int turn, bool isActive);

// The strip that stands for one seat: picture, name and seat, and a green dot
// while the seat is to act. Takes no input. It shows what the table gives it
// (whether the seat is to act) and reads nothing of the game itself.
class Player : public Box {
public:
    Player(Table& table, const sf::Font& font, int seat, std::string name, std::string pictureName);

    Table& getTable() const { return *myTable; }
    // "Name-Seat", or the seat name alone without a name.
    std::string MakeLabel() const;
    // Whether this seat is the one to act, as last shown.
    bool IsActive() const { return isActive; }
    // Shows the seat as to act or not; true when that changed (the strip must
    // then be laid out again: the dot comes or goes and the parts move).
    bool ShowActive(bool isActive);
    // Where the strip lies, seen by `viewer`; true when that changed.
    bool ShowViewer(int viewer);

    // The dot only while active.
    unsigned GetChildCount() const override { return IsActive() ? 4u : 3u; }
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Table* myTable; // not owned
    int seat;
    int turn = 0; // (seat - viewer + 4) mod 4
    bool isActive = false;
    std::string name;
    AutoTextBox nameBox;
    PictureBox picture;
    TransparentBox spacer;
    CircleBox turnDot;
};
