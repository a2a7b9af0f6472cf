#include "robots/ProgramMind.h"

#include "model/BiddingSystem.h"
#include "robots/CardPlay.h"

#include <cstdint>

namespace {

// A robot's deals are drawn from a seed of what it knows of the position
// (its own hand, the board, the cards played so far), so that the same
// position gives the same card whenever it comes (a replay, a test) while
// every card gets deals of its own.
PlayOptions OptionsFor(const DealRecord& deal, int seat, unsigned samples)
{
    PlayOptions options;
    if (samples != 0)
        options.samples = samples;
    std::uint64_t seed = 0x9e3779b97f4a7c15ull;
    for (CardId card : deal.hands[static_cast<unsigned>(seat)])
        seed = seed * 1099511628211ull + card;
    seed = seed * 1099511628211ull + deal.board;
    seed = seed * 1099511628211ull + deal.played.size();
    options.seed = seed * 1099511628211ull + static_cast<std::uint64_t>(seat);
    return options;
}

} // namespace

RobotMind ProgramMind(unsigned samples)
{
    RobotMind mind;
    // The bidding system reads only the caller's own hand.
    mind.chooseCall = [](const DealRecord& deal, int seat) { return ChooseCall(deal, seat); };
    // The card play reads only what the seat may see; the auction, read by
    // the system, narrows the hands it deals.
    mind.chooseCard = [samples](const DealRecord& deal, int seat) {
        return ChooseCard(deal, seat, AuctionRanges(deal.calls, deal.dealer),
                          OptionsFor(deal, seat, samples));
    };
    // Asked as the declaring side leads to a trick, with at most seven tricks
    // left: where a claim comes at the table, and where the deals solve
    // quickly, so that the question does not double the time of every card.
    mind.claimIsSure = [samples](const DealRecord& deal, int seat) {
        if (deal.played.size() % cardsPerTrick != 0 || TricksRemaining(deal) > 7)
            return false;
        return ClaimIsSure(deal, seat, AuctionRanges(deal.calls, deal.dealer),
                           OptionsFor(deal, seat, samples));
    };
    return mind;
}
