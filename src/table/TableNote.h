#pragma once
// A short line the table shows about the program rather than the game (an
// evening that cannot be saved; a long one, which names a file, may take two
// lines where that gives larger letters): plain text on a small paper, right-aligned
// in the room the table gives it, where no card, call or button lies. It
// takes no gesture: a pointer on it reaches whatever lies under it.

#include "box/Box.h"
#include "shapes/ShapeBox.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <string>

class TableNote : public Box {
public:
    explicit TableNote(const sf::Font& font);

    // Shows `text` (UTF-8; empty: no note); false when it is the text shown
    // already. The owner lays the note out again after a true.
    bool Show(const std::string& text);
    bool IsShown() const { return !shown.empty(); }
    const std::string& GetText() const { return shown; }

    // Never hit: the boxes under the note take its pointers.
    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;

    // The text first, then the paper around it as the text came out.
    void SetSize(const sf::Vector2f& boxSize) override;
    unsigned GetChildCount() const override { return 2; }
    // 0 the paper, 1 the text.
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    RoundedRectangleBox paper;
    TextBox text;

private:
    std::string shown;
};
