/*
 * Builds a playing card as a box with two sets of children, the face and the back, both made once
 * in the constructor. The faceUp flag picks the set that GetChildCount, GetChild and
 * GetChildRegion describe, so these three must agree on what an index means. Highlighting changes
 * fill colours and leaves the children alone. Permission to play and the play itself are passed on
 * to the card's player.
 */
#include "cards/Card.h"

#include "fonts/Fonts.h"

#include <algorithm>

namespace {

// The character repeated over the back of a card, the eternity sign. The
// program font may lack it, so the cells take a font that has it.
constexpr sf::Uint32 backPattern = 0x058E;

// The joker is tested first because its suit is a colour variant: variant 2 must give the joker's
// blue, not the red of hearts.
sf::Color LabelColor(int value, int suit)
{
    if (value == jokerValue)
        return JokerColor(suit);
    return suit == 1 || suit == 2 ? sf::Color(255, 0, 0) : sf::Color::Black;
}

} // namespace

sf::String ValueText(int value)
{
    if (value == jokerValue)
        return sf::String(static_cast<sf::Uint32>(0x263A));
    if (value == 8)
        return "l0";
    // A value outside 0 to 12 other than the joker's throws std::out_of_range.
    return valueNames.at(static_cast<unsigned>(value));
}

sf::String SuitText(int suit)
{
    if (suit == 4)
        return VerticalText("JOKER");
    return sf::String(static_cast<sf::Uint32>(suitSymbols.at(static_cast<unsigned>(suit))));
}

Card::Card(const sf::Font& font, int value_, int suit_, const CardStyle& style_, bool faceUp_)
    : value(value_), suit(suit_), style(style_), faceUp(faceUp_), centre(font, value_, suit_)
{
    const sf::Color color = LabelColor(value, suit);
    // The tall "JOKER" column reads better a little tighter.
    const float spacing = IsJoker() ? 0.9f : 1.f;
    for (unsigned i = 0; i < 4; ++i) {
        // Labels 0 and 1 take the value, 2 and 3 the suit. A joker passes 4 to get the "JOKER"
        // column, since its own suit would give a suit symbol.
        const sf::String text = i < 2 ? ValueText(value) : SuitText(IsJoker() ? 4 : suit);
        labels.emplace_back(font, text, color, 0.f, 10, spacing);
    }
    // The pips stand in for labels 0 and 1 in GetChild. Those labels are still created, so that
    // indexes 2 and 3 keep meaning the suit corners.
    if (IsJoker()) {
        jokerPips.emplace_back(JokerColor(suit));
        jokerPips.emplace_back(JokerColor(suit));
    }
    ResetRegion();

    // Clamping each side keeps two negative sides from multiplying to a positive count.
    const int cellCount = std::max(style.columns, 0) * std::max(style.rows, 0);
    backCells.reserve(static_cast<unsigned>(cellCount));
    for (int i = 0; i < cellCount; ++i)
        backCells.emplace_back(GlyphFont(backPattern, font), sf::String(backPattern),
                               StyleColor(style.patternColor), 0.f);
    if (!faceUp)
        shape.setFillColor(StyleColor(style.backColor));
    ResetRegion();
}

void Card::Highlight()
{
    shape.setFillColor(sf::Color::Yellow);
    centre.GetShape().setFillColor(sf::Color::Yellow);
}

void Card::Unhighlight()
{
    shape.setFillColor(faceUp ? sf::Color::White : StyleColor(style.backColor));
    centre.GetShape().setFillColor(sf::Color::White);
}

unsigned Card::GetChildCount() const
{
    if (faceUp)
        return 1 + static_cast<unsigned>(labels.size());
    return static_cast<unsigned>(backCells.size());
}

Box& Card::GetChild(unsigned index)
{
    if (!faceUp)
        return backCells.at(index);
    // Tested before the joker pips: with four labels, index 4 and above is the centre.
    if (index >= labels.size())
        return centre;
    if (IsJoker() && index < jokerPips.size())
        return jokerPips[index];
    return labels[index];
}

Region Card::GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const
{
    const float w = boxSize.x;
    const float h = boxSize.y;
    if (!faceUp) {
        const float cw = w / static_cast<float>(style.columns);
        const float ch = h / static_cast<float>(style.rows);
        const unsigned columns = static_cast<unsigned>(style.columns);
        // Cells run row by row: with 4 columns, index 6 is column 2 of row 1. Each cell leaves a
        // tenth free on every side.
        const float column = static_cast<float>(index % columns);
        const float row = static_cast<float>(index / columns);
        return Region({cw * (column + 0.1f), ch * (row + 0.1f), 0.8f * cw, 0.8f * ch}, 0.f, 4);
    }

    // The layout unit is a quarter of the width. At a width of 100, d is 25, a corner label is 20
    // by 20 and sits 2.5 from the edges, and the centre starts at (25, 25) and is 50 wide.
    const float d = w / 4.f;
    // The index test must come first, because the centre's index 4 lies past the end of labels.
    const bool isTall = (index == 2 || index == 3) && labels[index].GetString().getSize() > 1;
    const float labelHeight = isTall ? 2.8f * d : 0.8f * d;
    switch (index) {
    case 0:
        return Region({0.1f * d, 0.1f * d, 0.8f * d, 0.8f * d}, 0.f, 4);
    case 1:
        return Region({w - 0.9f * d, h - 0.9f * d, 0.8f * d, 0.8f * d}, 180.f, 4);
    case 2:
        return Region({0.1f * d, 1.1f * d, 0.8f * d, labelHeight}, 0.f, 4);
    case 3:
        return Region({w - 0.9f * d, h - 1.1f * d - labelHeight, 0.8f * d, labelHeight}, 180.f, 4);
    default:
        return Region({d, d, w - 2.f * d, h - 2.f * d}, 0.f, 12);
    }
}

bool Card::IsSelectable() const
{
    return player != nullptr && player->MayPlay(*this);
}

void Card::Light(bool isLit)
{
    if (isLit)
        Highlight();
    else
        Unhighlight();
}

void Card::Click()
{
    // PlayCard needs a player; a card outside a hand has none and stops the program here.
    VB_ASSERT(player != nullptr);
    player->PlayCard(*this);
}
