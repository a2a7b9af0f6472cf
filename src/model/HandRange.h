#pragma once
// What a hand is, as bidding describes it: its high-card points (ace 4, king
// 3, queen 2, jack 1) and the length of each suit; and what a player may know
// of a hand they cannot see, as a range of both. The robots' system says
// what each call tells of its caller's hand as a HandRange; the robots'
// card play deals only hands that fit what the auction said.

#include "model/DealRecord.h"

#include <array>
#include <vector>

constexpr int mostPoints = 37; // four aces, four kings, four queens and a jack

struct HandFeatures {
    int points = 0;                 // high-card points
    std::array<int, 4> length{};    // by suit, 0 clubs .. 3 spades
};

// The features of any set of cards (a hand of thirteen or the cards still held).
HandFeatures FeaturesOf(const std::vector<CardId>& cards);
HandFeatures FeaturesOf(const std::array<CardId, cardsPerHand>& hand);

// Points and suit lengths, each from a least to a most, both included.
struct HandRange {
    int minPoints = 0;
    int maxPoints = mostPoints;
    std::array<int, 4> minLength{0, 0, 0, 0};
    std::array<int, 4> maxLength{13, 13, 13, 13};

    // Whether a hand of thirteen with `features` fits the range.
    bool Admits(const HandFeatures& features) const;
    // No hand of thirteen fits: a least above its most, or suit lengths that
    // cannot make thirteen.
    bool IsEmpty() const;
    // Narrowed to what both ranges admit (possibly an empty range).
    HandRange& Narrow(const HandRange& other);

    friend bool operator==(const HandRange& a, const HandRange& b);
    friend bool operator!=(const HandRange& a, const HandRange& b) { return !(a == b); }
};
