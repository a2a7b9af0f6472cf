// Hands as bidding sees them: points and suit lengths, and the ranges an
// auction gives them.

#include "model/HandRange.h"

#include <gtest/gtest.h>

namespace {

constexpr int D = 1, H = 2, S = 3;
constexpr int jack = 9, queen = 10, king = 11, ace = 12;

// AKQJ of spades, AKQ of hearts, six small diamonds (two to seven) = 4+3+2+1 + 4+3+2 = 19.
std::array<CardId, cardsPerHand> StrongHand()
{
    return {MakeCardId(ace, S), MakeCardId(king, S),  MakeCardId(queen, S), MakeCardId(jack, S),
            MakeCardId(ace, H), MakeCardId(king, H),  MakeCardId(queen, H), MakeCardId(0, D),
            MakeCardId(1, D),   MakeCardId(2, D),     MakeCardId(3, D),     MakeCardId(4, D),
            MakeCardId(5, D)};
}

TEST(HandFeatures, PointsAndLengthsOfAHandAndOfCardsStillHeld)
{
    const HandFeatures whole = FeaturesOf(StrongHand());
    EXPECT_EQ(whole.points, 19);
    EXPECT_EQ(whole.length, (std::array<int, 4>{0, 6, 3, 4}));

    // Ten cards still held (the spade ace and two diamonds played), and an
    // empty place among them counts for nothing.
    const std::vector<CardId> held = {MakeCardId(king, S), MakeCardId(queen, S), MakeCardId(jack, S),
                                      MakeCardId(ace, H),  MakeCardId(king, H),  MakeCardId(queen, H),
                                      MakeCardId(2, D),    MakeCardId(3, D),     MakeCardId(4, D),
                                      MakeCardId(5, D),    noCardId};
    const HandFeatures rest = FeaturesOf(held);
    EXPECT_EQ(rest.points, 15);
    EXPECT_EQ(rest.length, (std::array<int, 4>{0, 4, 3, 3}));
    EXPECT_EQ(FeaturesOf(std::vector<CardId>{}).points, 0);
}

TEST(HandRange, AdmitsOnlyWhatFitsEveryBound)
{
    HandRange opening; // 15-17, five or more spades
    opening.minPoints = 15;
    opening.maxPoints = 17;
    opening.minLength[S] = 5;
    const struct {
        int points;
        std::array<int, 4> length;
        bool admitted;
    } cases[] = {
        {15, {2, 3, 3, 5}, true},  {17, {0, 0, 0, 13}, true}, {14, {2, 3, 3, 5}, false},
        {18, {2, 3, 3, 5}, false}, {16, {3, 3, 3, 4}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(opening.Admits({c.points, c.length}), c.admitted)
            << c.points << " points, " << c.length[S] << " spades";
}

TEST(HandRange, NarrowingKeepsWhatBothAdmitAndCanLeaveNothing)
{
    HandRange notrump; // 15-17 with at most five of each suit
    notrump.minPoints = 15;
    notrump.maxPoints = 17;
    notrump.maxLength = {5, 5, 5, 5};
    HandRange hearts; // 12 or more, five hearts or more
    hearts.minPoints = 12;
    hearts.minLength[H] = 5;

    HandRange both = notrump;
    both.Narrow(hearts);
    EXPECT_EQ(both.minPoints, 15);
    EXPECT_EQ(both.maxPoints, 17);
    EXPECT_EQ(both.minLength[H], 5);
    EXPECT_EQ(both.maxLength[H], 5);
    EXPECT_FALSE(both.IsEmpty());

    HandRange weak; // at most 10
    weak.maxPoints = 10;
    EXPECT_TRUE(HandRange(both).Narrow(weak).IsEmpty());

    HandRange shortEverywhere; // at most three in each suit: twelve cards
    shortEverywhere.maxLength = {3, 3, 3, 3};
    EXPECT_TRUE(shortEverywhere.IsEmpty());
    HandRange longEverywhere; // four or more in each suit: sixteen cards
    longEverywhere.minLength = {4, 4, 4, 4};
    EXPECT_TRUE(longEverywhere.IsEmpty());
    EXPECT_FALSE(HandRange().IsEmpty());
    EXPECT_EQ(HandRange(hearts).Narrow(HandRange()), hearts);
}

} // namespace
