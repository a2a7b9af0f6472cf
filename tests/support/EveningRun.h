#pragma once
// A long evening at the table: deal after deal played through the client's
// event handling the way four people would, each deal ended one of four ways.
// The choices come from a seeded generator, so an evening can be replayed.

#include "support/GameDriver.h"

#include <cstdint>
#include <random>
#include <string>

class EveningRun {
public:
    enum class Ending {
        EndWhileBidding, // a few calls, then the End key
        PassedOut,       // four passes; the waiting deck is clicked
        EndWhilePlaying, // an auction to a contract, some tricks, End
        AllTricks,       // an auction to a contract, 52 cards, the deck clicked
    };

    EveningRun(Client& client, std::uint32_t seed);

    // Plays the deal in progress to an end chosen by the generator and brings
    // the next deal to its bidding. Returns how the deal ended.
    Ending PlayDeal();
    // The same with the ending given.
    void PlayDeal(Ending ending);

    static const char* Name(Ending ending);

private:
    // A window point where the hit test finds `box` itself.
    sf::Vector2i PointOn(const Box& box) const;
    void ClickOn(const Box& box) { driver.Click(PointOn(box)); }
    // Clicks a bid the bidding box offers (level 1 to 7), chosen at random.
    void ClickBid();
    void ClickPass() { driver.ClickCall(0, 0); }
    // Calls until the auction is done, opening with a bid, then mostly passes
    // with now and then another offered call (bids, doubles, redoubles).
    void BidToAContract();
    // Clicks `count` legal cards chosen at random, as long as the play lasts.
    void PlayCards(unsigned count);
    // Cuts and deals the waiting deck if the current one is not dealt.
    void DealIfWaiting();

    GameDriver driver;
    std::mt19937 random;
};
