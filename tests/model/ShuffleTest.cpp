/*
 * Tests the shuffle for correctness and for fairness. Simple checks cover what is moved, what
 * stays and the dependence on std::srand. The statistical ones count outcomes over many rounds,
 * reduce them to a chi-square sum and compare it with a critical value. A known biased shuffle
 * goes through the same measurement and must fail it, which shows that the test can tell the two
 * apart. All draws share rand()'s global state, so each test seeds it first.
 */
#include "model/Shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <vector>

namespace {

// Each item equals its starting index, so a value shows where it came from; 52 to 54 are the
// jokers.
std::vector<int> Deck55()
{
    std::vector<int> items(55);
    std::iota(items.begin(), items.end(), 0);
    return items;
}

// The well-known faulty shuffle: every position swapped with any of the n positions.
void SwapWithAnyShuffle(std::vector<int>& items, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        std::swap(items[i], items[static_cast<unsigned>(std::rand()) % n]);
}

// Upper critical value of the chi-square distribution with df degrees of freedom at
// the standard normal quantile z (Wilson-Hilferty approximation).
double ChiSquareCritical(double df, double z)
{
    const double a = 2.0 / (9.0 * df);
    return df * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

// A fair shuffle exceeds this quantile about once in ten thousand seeds.
constexpr double zOneIn10000 = 3.719;

template <typename Shuffle> double PositionChiSquare(Shuffle shuffle, unsigned rounds)
{
    std::vector<std::array<unsigned, 52>> counts(52);
    for (auto& row : counts)
        row.fill(0);
    for (unsigned round = 0; round < rounds; ++round) {
        std::vector<int> items = Deck55();
        shuffle(items);
        // The counts have 52 rows, so a shuffle passed in must keep the jokers out of the first 52
        // places.
        for (unsigned pos = 0; pos < 52; ++pos)
            ++counts[static_cast<unsigned>(items[pos])][pos];
    }
    const double expected = rounds / 52.0;
    double chi = 0;
    for (const auto& row : counts)
        for (unsigned c : row)
            chi += (c - expected) * (c - expected) / expected;
    return chi;
}

template <typename Shuffle> double ThreeItemChiSquare(Shuffle shuffle, unsigned rounds)
{
    std::map<std::vector<int>, unsigned> counts;
    for (unsigned round = 0; round < rounds; ++round) {
        std::vector<int> items{0, 1, 2, 3};
        shuffle(items);
        // The fourth item is a guard: a shuffle of three must not touch it.
        EXPECT_EQ(items[3], 3);
        ++counts[std::vector<int>(items.begin(), items.begin() + 3)];
    }
    // An order that never came up has no map entry and would be missing from the sum below, so its
    // absence is caught here.
    EXPECT_EQ(counts.size(), 6u);
    const double expected = rounds / 6.0;
    double chi = 0;
    for (const auto& entry : counts)
        chi += (entry.second - expected) * (entry.second - expected) / expected;
    return chi;
}

} // namespace

TEST(ShuffleCards, PermutesTheFirst52AndLeavesTheJokers)
{
    for (unsigned seed : {1u, 2u, 12345u}) {
        std::srand(seed);
        std::vector<int> items = Deck55();
        for (int round = 0; round < 20; ++round) {
            // Shuffles the previous result again, so a lost or doubled card would carry on into
            // later rounds.
            ShuffleCards(items);
            std::vector<int> front(items.begin(), items.begin() + 52);
            std::sort(front.begin(), front.end());
            std::vector<int> all(52);
            std::iota(all.begin(), all.end(), 0);
            ASSERT_EQ(front, all) << "seed " << seed << " round " << round;
            // Must stop the test on failure, because the joker places are read next.
            ASSERT_EQ(items.size(), 55u);
            EXPECT_EQ(items[52], 52);
            EXPECT_EQ(items[53], 53);
            EXPECT_EQ(items[54], 54);
        }
    }
}

TEST(ShuffleCards, FollowsTheSeededGenerator)
{
    std::vector<int> a = Deck55();
    std::vector<int> b = Deck55();
    std::vector<int> c = Deck55();
    std::srand(77);
    ShuffleCards(a);
    std::srand(77);
    ShuffleCards(b);
    std::srand(78);
    ShuffleCards(c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, Deck55());
}

TEST(ShuffleCardsDeathTest, NeedsAFullDeck)
{
    // One item short of the 52 that ShuffleCards needs.
    std::vector<int> short51(51);
    EXPECT_DEATH(ShuffleCards(short51),
                 "Assertion failed: count <= items.size\\(\\), file Shuffle");
}

// Each card lands at each position equally often. The swap-with-any shuffle fails this.
TEST(ShuffleCards, CardAtPositionFrequenciesAreUniform)
{
    constexpr unsigned rounds = 20000;
    const double critical = ChiSquareCritical(52.0 * 51.0, zOneIn10000);

    std::srand(2024);
    const double fair = PositionChiSquare([](std::vector<int>& v) { ShuffleCards(v); }, rounds);
    std::srand(2024);
    const double biased =
        PositionChiSquare([](std::vector<int>& v) { SwapWithAnyShuffle(v, 52); }, rounds);

    EXPECT_LT(fair, critical);
    EXPECT_GT(biased, critical);
}

// Three items have 6 orders; swapping each with any of three follows 27 equally
// likely paths, so some orders come 5 times in 27 and others 4.
TEST(ShuffleCards, AllOrdersOfThreeItemsEquallyLikely)
{
    constexpr unsigned rounds = 27000;
    // Six counts with a fixed total leave five degrees of freedom; the limit is about 26.3.
    const double critical = ChiSquareCritical(5.0, zOneIn10000);

    std::srand(99);
    const double fair =
        ThreeItemChiSquare([](std::vector<int>& v) { ShufflePrefix(v, 3); }, rounds);
    std::srand(99);
    const double biased =
        ThreeItemChiSquare([](std::vector<int>& v) { SwapWithAnyShuffle(v, 3); }, rounds);

    EXPECT_LT(fair, critical);
    // The biased orders expect 5000 or 4000 hits against 4500, which gives a sum near 333.
    EXPECT_GT(biased, critical);
}

// With n three quarters of rand()'s range, a plain modulo would put the lowest
// quarter of the results twice as often as each other quarter: 1/2 instead of 1/3.
TEST(RandomBelow, DoesNotFavourSmallNumbers)
{
    // Converted before adding, since RAND_MAX + 1 overflows an int where RAND_MAX is the largest
    // int.
    const unsigned range = static_cast<unsigned>(RAND_MAX) + 1u;
    const unsigned n = range / 4 * 3;
    std::srand(5);
    constexpr unsigned draws = 30000;
    unsigned low = 0;
    for (unsigned i = 0; i < draws; ++i) {
        const unsigned r = RandomBelow(n);
        ASSERT_LT(r, n);
        if (r < range / 4)
            ++low;
    }
    // The tolerance is about seven standard deviations, yet far from the 1/2 of a plain modulo.
    EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3.0, 0.02);
}

TEST(RandomBelow, CoversEveryNumberOfASmallRange)
{
    std::srand(11);
    std::array<unsigned, 7> seen{};
    // at() throws on a result of 7 or more instead of writing past the array.
    for (unsigned i = 0; i < 7000; ++i)
        ++seen.at(RandomBelow(7));
    for (unsigned count : seen)
        EXPECT_GT(count, 800u);
    // With n = 1 the only possible result is 0.
    for (unsigned i = 0; i < 100; ++i)
        EXPECT_EQ(RandomBelow(1), 0u);
}
