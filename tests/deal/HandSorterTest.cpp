// The hand sorter: its tiles, their places, and moving a key.

#include "deal/HandSorter.h"
#include "table/Table.h"

#include "support/RegionMatch.h"
#include "support/Render.h"

#include <gtest/gtest.h>

namespace {

// Checks the sorter that sets the order of the cards in a hand: moving one key, the caption and
// colour of each key, and the layout of the tiles. The order is a permutation of the keys 0 to 4,
// four suits and then the rank, and starts as 3, 2, 0, 1, 4. MoveKey and the caption functions are
// tested on plain values, while the fixture takes its sorter from a real table's deal.
TEST(MoveKey, MovesOneKeyAndShiftsTheOthers)
{
    // The index is the key's place in the result: taking 2 out leaves 3, 0, 1, 4, and putting it
    // back at 2 gives 3, 0, 2, 1, 4.
    struct Case {
        int key;
        unsigned index;
        std::vector<int> order;
    } const cases[] = {
        {2, 2, {3, 0, 2, 1, 4}}, // heart one place right
        {4, 0, {4, 3, 2, 0, 1}}, // rank to the front
        {3, 4, {2, 0, 1, 4, 3}}, // spades to the end
        {0, 2, {3, 2, 0, 1, 4}}, // already there
        {7, 1, {3, 2, 0, 1, 4}}, // not a key
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveKey(defaultStrainOrder, c.key, c.index), c.order) << c.key << " " << c.index;
    // Five keys fill the indexes 0 to 4, so 5 throws, whereas an unknown key just leaves the order
    // unchanged.
    EXPECT_THROW(MoveKey(defaultStrainOrder, 2, 5), std::out_of_range);
}

TEST(StrainCaption, SymbolsColoursAndArrows)
{
    EXPECT_EQ(StrainCaption(3, true, true), sf::String(sf::Uint32(0x2660)));
    EXPECT_EQ(StrainCaption(1, true, true), sf::String(sf::Uint32(0x2666)));
    EXPECT_EQ(StrainColor(1), sf::Color::Red);
    EXPECT_EQ(StrainColor(0), sf::Color::Black);
    EXPECT_EQ(StrainColor(4), sf::Color::Blue);
    // For the rank, the third argument chooses a sideways or an upright arrow and the second which
    // way it points.
    EXPECT_EQ(StrainCaption(4, true, true), sf::String(sf::Uint32(0x2190)));
    EXPECT_EQ(StrainCaption(4, true, false), sf::String(sf::Uint32(0x2191)));
    EXPECT_EQ(StrainCaption(4, false, true), sf::String(sf::Uint32(0x2192)));
    EXPECT_EQ(StrainCaption(4, false, false), sf::String(sf::Uint32(0x2193)));
}

class SorterAtTable : public ::testing::Test {
protected:
    Table table{ProgramFont()};
    HandSorter& sorter = table.CurrentDeal().handSorter;
};

TEST_F(SorterAtTable, NewTilesAndTheirPlaces)
{
    const unsigned symbols[] = {0x2660, 0x2665, 0x2663, 0x2666, 0x2190};
    const sf::Color colours[] = {sf::Color::Black, sf::Color::Red, sf::Color::Black, sf::Color::Red,
                                 sf::Color::Blue};
    ASSERT_EQ(sorter.tiles.size(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_EQ(sorter.tiles[i].textBox.text.getString(), sf::String(sf::Uint32(symbols[i])));
        EXPECT_EQ(sorter.tiles[i].textBox.text.getFillColor(), colours[i]);
    }
    // Child 0 takes half of the thickness and the five tiles share the other half: 200 / 5 = 40
    // wide and 60 / 2 = 30 high.
    EXPECT_TRUE(RegionNear(sorter.GetChildRegion(0, {200, 60}), R(0, 0, 200, 30, 0, 4)));
    for (unsigned k = 1; k <= 5; ++k)
        EXPECT_TRUE(RegionNear(sorter.GetChildRegion(k, {200, 60}),
                               R(40.f * float(k - 1), 30, 40, 30, 0, 4)));
    EXPECT_TRUE(RegionNear(sorter.GetChildRegion(0, {40, 150}), R(0, 0, 20, 150, 0, 4)));
    for (unsigned k = 1; k <= 5; ++k)
        EXPECT_TRUE(RegionNear(sorter.GetChildRegion(k, {40, 150}),
                               R(20, 30.f * float(k - 1), 20, 30, 0, 4)));
}

TEST_F(SorterAtTable, ATallSorterShowsAnUpArrowAndTheVerticalCursor)
{
    sorter.SetRegion(Region({0.f, 0.f, 40.f, 150.f}, 0.f, 12));
    EXPECT_EQ(sorter.tiles[4].textBox.text.getString(), sf::String(sf::Uint32(0x2191)));
    EXPECT_EQ(sorter.tiles[0].GetCursor(0, zero2f), sf::Cursor::SizeVertical);
    // The pitch runs along the longer side: 150 / 5 = 30.
    EXPECT_FLOAT_EQ(sorter.GetPitch(), 30.f);
}

} // namespace
