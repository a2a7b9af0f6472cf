#pragma once
// Deals as one seat may imagine them: every deal that agrees with what the
// player at that seat knows. That is their own hand, dummy's once the
// opening lead is faced, every card played and by whom, the suits a seat
// has shown out of, and what the auction told of each hand (a HandRange by
// seat, of the hand as dealt). The robots' card play solves such deals and
// plays what does best over them.

#include "model/DealRecord.h"
#include "model/HandRange.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

// What a seat knows of a deal from its record, read without looking at the
// hands it cannot see: only the dealer, the calls and the cards played.
struct SeatKnowledge {
    std::array<bool, 4> isKnown{};    // hands the seat sees (its own, dummy's once faced)
    std::array<unsigned, 4> played{}; // cards each seat has played
    // By seat, the suits it has shown out of (bit 1 << suit).
    std::array<unsigned, 4> voids{};
    // By card, the seat that played it; noSeat for a card not played.
    std::array<int, cardsPerDeck> playedBy{};
};
SeatKnowledge KnowledgeOf(const DealRecord& deal, int seat);

class Sampler {
public:
    // `seat` is the one whose knowledge the deals agree with. The deal's
    // auction may run or be done; `ranges` are by seat (those of hands the
    // seat sees are not used). The same seed gives the same deals.
    Sampler(const DealRecord& deal, int seat, const std::array<HandRange, 4>& ranges,
            std::uint64_t seed);

    // The next deal: four hands as dealt, the hands the seat sees as they
    // are. Always one: when the ranges cannot be met in a reasonable number
    // of tries they are widened, then dropped (never the cards known).
    DealtHands Next();

    // How far the ranges are relaxed by now: 0 as given, 1 widened, 2 dropped.
    int Relaxation() const { return relaxation; }

private:
    bool TryDeal(DealtHands& hands);
    bool FitsRanges(const DealtHands& hands) const;

    DealtHands known{};               // the hands the seat sees; the played cards of the others
    std::array<unsigned, 4> toDeal{}; // cards still to place in each unknown hand
    std::array<unsigned, 4> voids{};
    std::array<bool, 4> isKnown{};
    std::vector<CardId> unseen; // cards nobody has shown the seat
    std::array<HandRange, 4> given;
    std::array<HandRange, 4> widened;
    int relaxation = 0;
    unsigned failures = 0; // tries that failed since the last deal found
    std::mt19937_64 random;
};
