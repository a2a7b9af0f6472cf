#pragma once
// Which hands lie face up. At an open table every hand does (a way to teach
// and to look a deal over). With private hands the table is a real one: every
// hand lies face down but dummy's, which is faced for everyone once the
// opening lead is on the table; a claim faces the claimer's hand; when the
// deal is over every hand is faced for the review. The player whose turn it
// is sees their own hand while holding it.
//
// Robots keep their hands face down to the people until the deal is over
// (dummy's is faced as any dummy's), and holding one shows nothing. When only
// one seat is a person's, that person's hand lies face up for them all along.

#include "model/DealRecord.h"

#include <array>

// What besides the deal decides which hands are face up.
struct HandsShown {
    bool isPrivate = false; // false: the open table, every hand face up
    // The declaring side has claimed the tricks left and the claim is not
    // settled yet (being checked, or doubtful): the declarer's hand is faced.
    bool isClaimPending = false;
    // The deal was ended as it stood (its pack played out), as after End.
    bool isEnded = false;
    // The seat whose hand a player is holding to see it; noSeat for none.
    int heldSeat = noSeat;
    // By seat: a robot plays it (Evening::robots).
    std::array<bool, 4> robots{};
};

// The one seat a person plays when every other is a robot's; noSeat with
// two people or more, or none.
int LonePerson(const std::array<bool, 4>& robots);

// Whether the deal is over for the review: ended, passed out, all cards
// played or the rest claimed.
bool IsDealOver(const DealRecord& deal, bool isEnded);

// The dummy: the declarer's partner once the auction is done and not passed
// out; noSeat before that.
int DummyOf(const DealRecord& deal);

// The seat whose player may see their hand by holding it now: the seat to
// call, or the seat to play when it plays from its own hand; noSeat when
// dummy is to play (declarer plays from dummy's face-up hand) or the deal
// is over.
int HoldingSeat(const DealRecord& deal, bool isEnded);

// By seat, whether the hand lies face up. A hold counts only for the
// HoldingSeat; a hold by any other seat shows nothing.
std::array<bool, 4> FaceUpHands(const DealRecord& deal, const HandsShown& shown);
