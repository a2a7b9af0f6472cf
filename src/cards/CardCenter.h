#pragma once
// The middle of a card face: pips in their traditional places, court
// pictures, the special aces, and the joker's notice and flag; and the two
// decorations of the jokers, the joker pip and the flag.

#include "shapes/ShapeBox.h"
#include "text/SpriteBox.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <string>
#include <vector>

// The one line shown on the jokers and on the ace of spades.
const sf::String& MakerNotice();

// A white disc ringed in the joker's colour with a star of that colour on it;
// disc and star each fill the whole box.
class JokerPip : public Box {
public:
    explicit JokerPip(sf::Color color);

    unsigned GetChildCount() const override { return 2; }
    // 0 the disc, any other index the star.
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    CircleBox disc;
    StarBox star;
};

// A flag of 3:2 with a blue band, a white and a red stripe and a white star,
// centred in its box; upright (band on top) when the box is taller than wide.
class TexasFlag : public Box {
public:
    TexasFlag();

    unsigned GetChildCount() const override { return 4; }
    // 0 red stripe, 1 white stripe, 2 blue band, 3 and above the star.
    Box& GetChild(unsigned index) override;
    // index <= 3; a larger one stops the program.
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    RectangleBox redStripe;
    RectangleBox whiteStripe;
    RectangleBox blueBand;
    StarBox star;
};

// The area inside a card's corner labels. Children: 0 the picture (empty for
// all but jacks, queens and kings), then the pips (the notice counts as one),
// then the flags. The card sets the rectangle's fill for its highlight.
class CardCenter : public RectangleBox {
public:
    // value 0..12 two to ace, 13 joker; suit 0..3 clubs to spades, or the
    // joker's colour variant. A court card whose picture cannot be shown
    // without remark gets no pips, so the picture box's text is seen alone.
    CardCenter(const sf::Font& font, int value, int suit);

    unsigned GetChildCount() const override;
    // Throws std::out_of_range past the last flag.
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const override;

    // The pip table: (row 0..8, column 0..2) of pip m of a card with `value`.
    struct PipPlace {
        int row;
        int column;
    };
    static PipPlace PipAt(int value, unsigned m);
    // Whether pip m of `count` is drawn upside down.
    static bool IsTurned(int value, int suit, unsigned m, unsigned count);

    bool IsJoker() const { return value == 13; }
    bool IsAceOfSpades() const { return value == 12 && suit == 3; }

    int value;
    int suit;
    PictureBox picture;
    std::vector<TextBox> pips;
    std::vector<TexasFlag> flags;
};
