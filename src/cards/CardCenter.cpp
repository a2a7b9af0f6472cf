/*
 * Works out what fills the middle of a card and where each piece goes. The CardCenter constructor
 * decides the number and kind of pips from value and suit, and GetChildRegion later places them by
 * looking up the pip table with the same index. The constructor's order of creation must therefore
 * match the table's order. The joker decorations are boxes of the same kind, with fixed children
 * and a layout computed from the size they are given.
 */
#include "cards/CardCenter.h"

#include "cards/CardStyle.h"
#include "box/Globals.h"
#include "model/Names.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const sf::Color pipRed(255, 0, 0);

// Row positions of the pip table as fractions of the height, rows 0 to 8.
constexpr std::array<float, 9> pipRows = {0.125f, 0.25f,   0.3125f, 0.375f, 0.5f,
                                          0.625f, 0.6875f, 0.75f,   0.875f};

// Size factors of the four nested pips of the ace of spades.
constexpr std::array<float, 4> aceOfSpadesScale = {3.f, 1.5f, 0.75f, 0.375f};

// (row, column) of every pip, per card: two to ten, then the court cards
// (the two corner pips) and the aces (every pip in the middle).
const std::vector<std::vector<CardCenter::PipPlace>>& PipTable()
{
    // The line is the value for two to ten, then 9 for court cards and 10 for aces. Within a line
    // the pips run from top to bottom, and IsTurned depends on that: it turns the pips from a
    // certain position onwards.
    static const std::vector<std::vector<CardCenter::PipPlace>> table = {
        {{0, 1}, {8, 1}},
        {{0, 1}, {4, 1}, {8, 1}},
        {{0, 0}, {0, 2}, {8, 0}, {8, 2}},
        {{0, 0}, {0, 2}, {4, 1}, {8, 0}, {8, 2}},
        {{0, 0}, {0, 2}, {4, 0}, {4, 2}, {8, 0}, {8, 2}},
        {{0, 0}, {0, 2}, {2, 1}, {4, 0}, {4, 2}, {8, 0}, {8, 2}},
        {{0, 0}, {0, 2}, {2, 1}, {4, 0}, {4, 2}, {6, 1}, {8, 0}, {8, 2}},
        {{0, 0}, {0, 2}, {3, 0}, {3, 2}, {4, 1}, {5, 0}, {5, 2}, {8, 0}, {8, 2}},
        {{0, 0}, {0, 2}, {1, 1}, {3, 0}, {3, 2}, {5, 0}, {5, 2}, {7, 1}, {8, 0}, {8, 2}},
        {{0, 0}, {8, 2}},
        {{4, 1}, {4, 1}, {4, 1}, {4, 1}},
    };
    return table;
}

sf::String SuitSymbol(int suit)
{
    return sf::String(static_cast<sf::Uint32>(suitSymbols.at(static_cast<unsigned>(suit))));
}

bool IsRedSuit(int suit)
{
    return suit == 1 || suit == 2;
}

} // namespace

const sf::String& MakerNotice()
{
    static const sf::String notice = "Vellimor Bridge";
    return notice;
}

JokerPip::JokerPip(sf::Color color)
{
    disc.ResetRegion();
    star.ResetRegion();
    star.GetShape().setFillColor(color);
    star.GetShape().setOutlineThickness(0.f);
    star.ResetRegion();
    disc.GetShape().setOutlineColor(color);
    disc.ResetRegion();
}

Box& JokerPip::GetChild(unsigned index)
{
    if (index == 0)
        return disc;
    return star;
}

Region JokerPip::GetChildRegion(unsigned, const sf::Vector2f& size) const
{
    return Region({0.f, 0.f, size.x, size.y}, 0.f, 12);
}

TexasFlag::TexasFlag()
{
    const std::array<std::pair<RectangleBox*, sf::Color>, 3> rectangles = {{
        {&redStripe, JokerColor(1)},
        {&whiteStripe, sf::Color(255, 255, 255, 255)},
        {&blueBand, JokerColor(2)},
    }};
    for (const auto& [box, color] : rectangles) {
        box->GetShape().setFillColor(color);
        box->GetShape().setOutlineThickness(0.f);
        box->ResetRegion();
    }
    star.GetShape().setFillColor(sf::Color(255, 255, 255, 255));
    star.GetShape().setOutlineThickness(0.f);
    star.ResetRegion();
}

Box& TexasFlag::GetChild(unsigned index)
{
    switch (index) {
    case 0:
        return redStripe;
    case 1:
        return whiteStripe;
    case 2:
        return blueBand;
    default:
        return star;
    }
}

Region TexasFlag::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    // The flag is the largest 3:2 shape that fits. A box of 300 by 100 gives len 150, ht 100 and
    // band 50, with a = 75 centring it lengthwise and b = 0. A box of 120 by 100 gives len 120 and
    // ht 80, with a = 0 and b = 10.
    const float longSide = std::max(size.x, size.y);
    const float shortSide = std::min(size.x, size.y);
    const float len = std::min(longSide, 1.5f * shortSide);
    const float ht = len * 2.f / 3.f;
    const float band = len / 3.f;
    const float a = (longSide - len) / 2.f;
    const float b = (shortSide - ht) / 2.f;
    const bool isWide = size.x >= size.y;

    // Each part as a rectangle along the flag's length and across it; the
    // tall form is the wide one transposed, with the star turned back upright.
    float along = 0.f, across = 0.f, alongLength = 0.f, acrossLength = 0.f;
    int align = 12;
    switch (index) {
    case 0:
        along = band, across = ht / 2.f, alongLength = 2.f * len / 3.f, acrossLength = ht / 2.f;
        break;
    case 1:
        along = band, across = 0.f, alongLength = 2.f * len / 3.f, acrossLength = ht / 2.f;
        break;
    case 2:
        along = 0.f, across = 0.f, alongLength = band, acrossLength = ht;
        break;
    case 3:
        // The star takes three quarters of the band's width, so an eighth is left on either side.
        along = band / 8.f, across = 0.f, alongLength = 0.75f * band, acrossLength = ht;
        align = 4;
        break;
    default:
        VB_ASSERT(0);
    }
    // A square box counts as wide.
    if (isWide)
        return Region({a + along, b + across, alongLength, acrossLength}, 0.f, align);
    return Region({b + across, a + along, acrossLength, alongLength}, index == 3 ? -90.f : 0.f,
                  align);
}

// The range test comes before the lookup because a joker's 13 would be past the end of valueNames
// and throw. All values but 9 to 11 give the picture an empty name.
CardCenter::CardCenter(const sf::Font& font, int value_, int suit_)
    : value(value_), suit(suit_),
      picture(font, value_ >= 9 && value_ <= 11 ? valueNames.at(static_cast<unsigned>(value_)) +
                                                      names::suitLetters[suit_]
                                                : std::string())
{
    // The order of the tests matters, since joker and ace would also pass value >= 9. The ace of
    // spades counts four nested suits and the notice. A court card gets its two corner pips when
    // the picture box holds no text. A number card has value + 2 pips, so value 3, the five, has
    // 5.
    unsigned count = 0;
    if (IsJoker())
        count = 2;
    else if (value == 12)
        count = suit == 3 ? 5 : 1;
    else if (value >= 9)
        count = picture.textBox.text.getString().isEmpty() ? 2 : 0;
    else
        count = static_cast<unsigned>(value) + 2;

    for (unsigned i = 0; i < count; ++i) {
        if (IsJoker()) {
            if (i == 0)
                pips.emplace_back(font, MakerNotice(), sf::Color::Black, 0.f);
            else
                flags.emplace_back();
        } else if (IsAceOfSpades() && i == 4) {
            pips.emplace_back(font, MakerNotice(), sf::Color::Black, 0.f);
        } else {
            // The ace of spades nests all suits, from spade at i = 0 down to club at i = 3, in
            // black, white, black, white. Other cards repeat their own suit.
            const int pipSuit = IsAceOfSpades() ? 3 - static_cast<int>(i) : suit;
            sf::Color color = IsRedSuit(suit) ? pipRed : sf::Color::Black;
            if (IsAceOfSpades() && (i == 1 || i == 3))
                color = sf::Color::White;
            pips.emplace_back(font, SuitSymbol(pipSuit), color, 0.f);
        }
    }
}

unsigned CardCenter::GetChildCount() const
{
    return 1 + static_cast<unsigned>(pips.size() + flags.size());
}

Box& CardCenter::GetChild(unsigned index)
{
    if (index == 0)
        return picture;
    // Index 0 has already returned, so index - 1 cannot wrap around.
    if (index - 1 < pips.size())
        return pips[index - 1];
    return flags.at(index - 1 - pips.size());
}

// Throws std::out_of_range when m is past the card's pips. The ace of spades has four places for
// its five pips, which is why GetChildRegion places the notice before asking here.
CardCenter::PipPlace CardCenter::PipAt(int value, unsigned m)
{
    const unsigned row = value <= 8 ? static_cast<unsigned>(value) : value <= 11 ? 9u : 10u;
    return PipTable().at(row).at(m);
}

bool CardCenter::IsTurned(int value, int suit, unsigned m, unsigned count)
{
    // In the ace of spades just the heart, pip 1, is upside down. Any other ace has one pip, and m
    // >= 1 leaves it upright.
    if (value == 12)
        return suit == 3 ? m == 1 : m >= (count + 1) / 2;
    // Six, seven and eight have a pair in the middle row that must stay upright, so their turning
    // point moves on by one. The six turns from (6 + 3) / 2 = 4, its bottom pair; with k = 1 it
    // would turn from 3 and split the middle pair. The nine turns from (9 + 1) / 2 = 5, just after
    // its centre pip.
    const unsigned k = value >= 4 && value <= 6 ? 3 : 1;
    return m >= (count + k) / 2;
}

Region CardCenter::GetChildRegion(unsigned index, const sf::Vector2f& boxSize) const
{
    const float w = boxSize.x;
    const float h = boxSize.y;
    const Region whole({0.f, 0.f, w, h}, 0.f, 4);
    if (index == 0)
        return whole;
    const unsigned m = index - 1;
    if (IsJoker()) {
        if (m < pips.size())
            return Region({0.f, 1.f, w, h}, 0.f, 1);
        return Region({0.f, 0.f, w, h}, 0.f, 7);
    }
    // The notice is the last pip and fills the whole box. It must leave here, because both the
    // scale table and the pip table end at four entries.
    if (IsAceOfSpades() && m + 1 == pips.size())
        return Region({0.f, 0.f, w, h}, 0.f, 7);

    // Side columns keep an eighth of the height from the edges.
    const float c = w == 0.f ? 0.f : 0.125f * h / w;
    // For a box of 100 by 160, c is 0.2 and the columns lie at 20, 50 and 80. The left column is
    // then 20 from the side, as far as the first row is from the top. The zero test on the width
    // avoids a division by zero.
    const std::array<float, 3> columns = {c, 0.5f, 1.f - c};
    // Combines the gap between a side column and the middle with an eighth. In the same box it is
    // the root of 0.09 + 0.015625, or 0.325, so a plain pip is 32.5 wide and 40 high.
    const float a = std::sqrt((0.5f - c) * (0.5f - c) + 0.125f * 0.125f);
    const float scale = IsAceOfSpades() ? aceOfSpadesScale.at(m) : 1.f;
    const float width = scale * a * w;
    const float height = scale * 0.25f * h;
    const PipPlace place = PipAt(value, m);
    // The table gives the pip's middle, so half its size is taken off: the top left pip of that
    // box starts at (3.75, 0).
    const float left = w * columns.at(static_cast<unsigned>(place.column)) - width / 2.f;
    const float top = h * pipRows.at(static_cast<unsigned>(place.row)) - height / 2.f;
    const bool turned = IsTurned(value, suit, m, static_cast<unsigned>(pips.size()));
    return Region({left, top, width, height}, turned ? 180.f : 0.f, 4);
}
