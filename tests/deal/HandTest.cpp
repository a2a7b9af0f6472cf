// A hand: its cards, how they fan out and how they sort.

#include "deal/Hand.h"
#include "table/Table.h"

#include "support/Render.h"
#include "support/TableSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// Checks how a hand spreads its cards along a strip, how two cards compare under an order of keys,
// and that a dealt hand holds its own block of the deck, sorted. The layout and the comparison are
// plain functions tested on literal values; the table test applies the same comparison to
// neighbouring cards, using the sorter's current order and direction.
TEST(HandFan, ThirteenCardsOverlapAndOneIsCentred)
{
    // The strip's height sets the card's, so a card is 77.142857 wide. The last one ends flush at
    // 630 - 77.142857 = 552.857143, and the 12 steps before it are 552.857143 / 12 = 46.071429
    // each.
    const sf::Vector2f strip(630.f, 120.f);
    const sf::FloatRect last = FanCardBorder(12, 13, strip);
    EXPECT_NEAR(last.left, 552.857143f, 1e-3f);
    EXPECT_FLOAT_EQ(last.top, 0.f);
    EXPECT_NEAR(last.width, 77.142857f, 1e-4f);
    EXPECT_NEAR(FanCardBorder(1, 13, strip).left, 46.071429f, 1e-4f);
    const sf::FloatRect single = FanCardBorder(0, 1, strip);
    EXPECT_NEAR(single.left, (630.f - 77.142857f) / 2.f, 1e-3f);
    // Three cards fit side by side: no overlap, centred.
    EXPECT_NEAR(FanCardBorder(0, 3, strip).left, (630.f - 3.f * 77.142857f) / 2.f, 1e-3f);
    // A strip taller than a card fans the cards downwards.
    const sf::FloatRect column = FanCardBorder(12, 13, {77.142857f, 600.f});
    EXPECT_FLOAT_EQ(column.left, 0.f);
    // Here the strip's width sets the card's size, giving a height of 120 and a last top of 600 -
    // 120 = 480.
    EXPECT_NEAR(column.height, 120.f, 1e-3f);
    EXPECT_NEAR(column.top, 480.f, 1e-3f);
}

TEST(HandSort, KeysDecideInOrder)
{
    const SortCard aceSpades{12, 3, true}, aceClubs{12, 0, true}, kingSpades{11, 3, true};
    const SortCard twoHearts{0, 2, true}, aceDiamondsDown{12, 1, false};
    // Key 4 is the rank, so values decide first and suits only break ties.
    const std::vector<int> rankFirst = {4, 3, 2, 1, 0};
    EXPECT_TRUE(SortsBefore(aceSpades, aceClubs, rankFirst, true));
    EXPECT_TRUE(SortsBefore(aceClubs, kingSpades, rankFirst, true));
    EXPECT_FALSE(SortsBefore(kingSpades, aceSpades, rankFirst, true));
    // The default order: spades, hearts, clubs, diamonds, high cards first.
    EXPECT_TRUE(SortsBefore(kingSpades, twoHearts, defaultStrainOrder, true));
    // An earlier suit key outweighs any rank, so even a two precedes an ace.
    EXPECT_TRUE(SortsBefore(twoHearts, aceClubs, defaultStrainOrder, true));
    EXPECT_TRUE(SortsBefore(aceSpades, kingSpades, defaultStrainOrder, true));
    EXPECT_TRUE(SortsBefore(kingSpades, aceSpades, defaultStrainOrder, false));
    // Face-up cards before face-down ones, whatever their keys.
    EXPECT_TRUE(SortsBefore(twoHearts, aceDiamondsDown, rankFirst, true));
    // A card never precedes itself, as std::sort demands of a comparison.
    EXPECT_FALSE(SortsBefore(aceSpades, aceSpades, defaultStrainOrder, true));
}

TEST(HandSortDeathTest, OrderMustHoldFiveKeys)
{
    const SortCard a{1, 1, true}, b{2, 2, true};
    EXPECT_DEATH(SortsBefore(a, b, {3, 2, 1, 0}, true),
                 "Assertion failed: order.size\\(\\) == NUM_STRAINS, file HandSorter");
}

class HandAtTable : public ::testing::Test {
protected:
    Table table{ProgramFont()};
};

TEST_F(HandAtTable, TakesItsBlockSortedAndClaimed)
{
    const Hand& south = table.CurrentDeal().hands[2];
    // Sorts a copy, because the hand's own order is checked further down.
    std::vector<unsigned> indexes = south.cardIndexes;
    std::sort(indexes.begin(), indexes.end());
    std::vector<unsigned> block;
    // Seat 2 takes the third block of thirteen, from 2 * 13 = 26 to 38.
    for (unsigned k = 26; k <= 38; ++k)
        block.push_back(k);
    EXPECT_EQ(indexes, block);
    const HandSorter& sorter = table.CurrentDeal().handSorter;
    for (unsigned k = 1; k < south.cardIndexes.size(); ++k) {
        const Card& a = south.GetCard(south.cardIndexes[k - 1]);
        const Card& b = south.GetCard(south.cardIndexes[k]);
        EXPECT_TRUE(SortsBefore({a.value, a.suit, a.faceUp}, {b.value, b.suit, b.faceUp},
                                sorter.order, sorter.descending));
        EXPECT_EQ(a.player, &table.CurrentDeal());
    }
}

} // namespace
