#pragma once
// The deck shuffle, drawing from the C library generator that start-up seeds
// once with srand.

#include "model/Rules.h"
#include "core/Assert.h"

#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

// A number from 0 to n - 1, each equally likely, from rand(). Results of rand()
// in the incomplete block at the top of its range are drawn again rather than
// folded by the modulo, which would favour the small numbers.
// Requires 1 <= n <= RAND_MAX + 1.
inline unsigned RandomBelow(unsigned n)
{
    const unsigned range = static_cast<unsigned>(RAND_MAX) + 1u;
    VB_ASSERT(n >= 1 && n <= range);
    const unsigned limit = range - range % n;
    unsigned r = 0;
    do {
        r = static_cast<unsigned>(std::rand());
    } while (r >= limit);
    return r % n;
}

// Puts items 0 to count - 1 in an order drawn uniformly from all count! orders
// (Fisher-Yates: each position takes one of the items not yet placed). Items
// from count on stay where they are.
template <typename T> void ShufflePrefix(std::vector<T>& items, std::size_t count)
{
    VB_ASSERT(count <= items.size());
    for (std::size_t i = count; i > 1; --i) {
        const std::size_t j = RandomBelow(static_cast<unsigned>(i));
        if (j != i - 1) {
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }
}

// Shuffles the 52 cards at the front of a deck; the jokers behind them stay in place.
template <typename T> void ShuffleCards(std::vector<T>& items)
{
    ShufflePrefix(items, cardsPerDeck);
}
