#pragma once
// The robots' card play: the card a seat plays now, chosen by dealing the
// hands it cannot see many times as they may lie (robots/Sampler.h),
// solving each deal double dummy (ScoreCards, analysis/Analysis.h) and
// taking the card that does best over them. For rubber bridge the contract
// comes first: the card that makes it (declarer) or defeats it (defenders)
// on the most deals, then the one that takes the most tricks over them all.

#include "model/DealRecord.h"
#include "model/HandRange.h"

#include <array>
#include <cstdint>

struct PlayOptions {
    // Deals solved for each card chosen in the second to fourth tricks; two
    // thirds as many in the first trick and three times as many after the
    // fourth (docs/performance.md, "Robots' card play").
    unsigned samples = 24;
    std::uint64_t seed = 0;
    // The opening lead by sampling too, instead of StandardLead: as good
    // over random deals and many times slower (docs/performance.md).
    bool isLeadSampled = false;
};

// The card the robot at `seat` plays now; `seat` is the seat deciding (the
// declarer also decides dummy's cards: then SeatToAct(deal) is dummy). Reads
// only what that seat may know from the record (its hand, dummy's once
// faced, the cards played); `ranges` by seat say what the auction told of
// each hand as dealt. The deal must be in play with `seat` to decide.
CardId ChooseCard(const DealRecord& deal, int seat, const std::array<HandRange, 4>& ranges,
                  const PlayOptions& options);

// The opening lead by the book, from the leader's hand alone: the top of two
// touching honours (jack or higher); against a trump contract a singleton in
// a side suit; else from the longest suit (against trumps a side suit not
// headed by the ace without the king, when there is one) the fourth best,
// the top of a doubleton, low from three with an honour, top from three small.
CardId StandardLead(const DealRecord& deal);

// A robot declarer claims: on every sample the declaring side takes every
// trick left, and with the same card played now (so that a guess, right on
// each sample alone, is not taken for a sure thing). Asked on the declaring
// side's turn; false at the defenders' turn and when the deal is not in play.
bool ClaimIsSure(const DealRecord& deal, int seat, const std::array<HandRange, 4>& ranges,
                 const PlayOptions& options);
