#pragma once
// Deals written as text for the robots' tests.

#include "model/DealRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace robotdeals {

constexpr int N = 0, E = 1, S = 2, W = 3;
constexpr int CL = 0, DI = 1, HE = 2, SP = 3;

// "SA", "H7", "DT", "C2".
inline CardId Card(const std::string& text)
{
    const std::string suits = "CDHS", ranks = "23456789TJQKA";
    return MakeCardId(static_cast<int>(ranks.find(text.at(1))),
                      static_cast<int>(suits.find(text.at(0))));
}

// A hand as "spades.hearts.diamonds.clubs", ranks AKQJT98765432.
inline std::array<CardId, cardsPerHand> Hand(const std::string& text)
{
    const std::string ranks = "23456789TJQKA";
    std::array<CardId, cardsPerHand> hand{};
    unsigned count = 0;
    int suit = 3;
    for (char c : text) {
        if (c == '.') {
            --suit;
            continue;
        }
        const auto value = ranks.find(c);
        if (value == std::string::npos || count >= cardsPerHand) {
            ADD_FAILURE() << "not a hand: " << text;
            break;
        }
        hand[count++] = MakeCardId(static_cast<int>(value), suit);
    }
    EXPECT_EQ(count, cardsPerHand) << text;
    return hand;
}

// The deal with `calls` made from `dealer` on and `cards` played, each
// checked against the rules as it goes.
inline DealRecord Played(const std::array<std::string, 4>& hands, int dealer,
                         const std::vector<CallCode>& calls, const std::vector<std::string>& cards)
{
    DealRecord deal;
    deal.dealer = dealer;
    for (unsigned s = 0; s < 4; ++s)
        deal.hands[s] = Hand(hands[s]);
    deal.calls = calls;
    for (const std::string& text : cards) {
        const CardId card = Card(text);
        EXPECT_TRUE(CanPlay(deal, card)) << text << " after " << deal.played.size() << " cards";
        deal.played.push_back(card);
    }
    EXPECT_TRUE(IsConsistent(deal));
    return deal;
}

inline std::vector<CallCode> Bid(CallCode contract)
{
    return {contract, passCall, passCall, passCall};
}

} // namespace robotdeals
