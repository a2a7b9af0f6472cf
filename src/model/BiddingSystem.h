#pragma once
// The robots' bidding system: Standard American with five-card majors, a
// 15–17 no-trump, a strong artificial 2♣, weak twos, Stayman, Jacoby
// transfers and Blackwood. One table in BiddingSystem.cpp says what each call
// means in its context; the same table chooses a robot's call and reads the
// calls of every seat (a person's calls are read as if they played it too).

#include "model/DealRecord.h"
#include "model/HandRange.h"

#include <array>
#include <string>
#include <vector>

struct CallMeaning {
    HandRange range; // what the call tells of its caller's hand (the whole hand of thirteen)
    bool isForcing = false;
    bool isKnown = false; // the system's table gives this call a meaning (not a generic reading)
    std::string text;     // e.g. "1NT: 15–17 points, balanced" (en dash, as here)
};

// What call `index` of `calls` means, the dealer opening, the calls before it as its context.
// Every entry of the table that makes the call there counts: the range admits a hand of any of
// them, and the text gives the first entry's meaning, then the others' after "; or ".
CallMeaning MeaningOf(const std::vector<CallCode>& calls, int dealer, std::size_t index);

// What the auction so far tells of each seat's hand: each seat's calls' ranges narrowed together
// (an empty narrowing falls back to the widest of them, never to an empty range: people do not
// always follow the system).
std::array<HandRange, 4> AuctionRanges(const std::vector<CallCode>& calls, int dealer);

// The call the robot at the seat to call makes: reads deal.dealer, deal.vulnerable, deal.calls and
// ONLY deal.hands[seat] of the hands. Always a legal call (IsLegalCall); a pass once the auction is
// done.
CallCode ChooseCall(const DealRecord& deal, int seat);

// A call as the meanings write it: "Pass", "Double", "Redouble", "1NT", "2♥".
std::string CallName(const CallCode& call);
