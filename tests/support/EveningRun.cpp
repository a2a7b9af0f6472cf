/*
 * Plays one deal after another by sending clicks and keys through the driver, and ends each deal
 * in one of four ways. PlayDeal makes sure a deal is in its bidding, makes calls and plays cards
 * up to the chosen end, then brings up the next deal, so that the next call starts where this one
 * stopped. The choices come from one generator in the order they are asked for, so one draw more
 * or less changes what follows for the same seed. A step without the expected effect throws
 * std::runtime_error.
 */
#include "support/EveningRun.h"

#include "support/PlayDriver.h"

#include <stdexcept>
#include <vector>

EveningRun::EveningRun(Client& client, std::uint32_t seed) : driver(client), random(seed) {}

const char* EveningRun::Name(Ending ending)
{
    switch (ending) {
    case Ending::EndWhileBidding:
        return "End while bidding";
    case Ending::PassedOut:
        return "passed out";
    case Ending::EndWhilePlaying:
        return "End while playing";
    case Ending::AllTricks:
        return "thirteen tricks";
    }
    return "?";
}

sf::Vector2i EveningRun::PointOn(const Box& box) const
{
    // The grid first; the pixel search only for a box mostly covered.
    sf::Vector2i point;
    // VisiblePoint throws when no pixel of the box can be hit, so no click goes to a made-up
    // point.
    return FindGridPoint(driver, box, point) ? point : driver.VisiblePoint(box);
}

void EveningRun::ClickBid()
{
    std::vector<const Call*> bids;
    for (const Call& c : driver.CurrentAuction().choices)
        if (c.level >= 1 && c.level <= 7)
            bids.push_back(&c);
    if (bids.empty())
        throw std::runtime_error("the bidding box offers no bid");
    // Low bids are the common ones: the lowest of two draws.
    std::uniform_int_distribution<std::size_t> pick(0, bids.size() - 1);
    // With 35 bids on offer the first is taken 69 times in 1225, about twice as often as with one
    // draw.
    ClickOn(*bids[std::min(pick(random), pick(random))]);
}

void EveningRun::BidToAContract()
{
    // Opening with a bid rules out four passes at the start, so the auction ends in a contract.
    ClickBid();
    std::uniform_int_distribution<int> percent(0, 99);
    while (!driver.CurrentAuction().IsDone()) {
        const int p = percent(random);
        const std::vector<Call>& choices = driver.CurrentAuction().choices;
        std::vector<const Call*> others;
        // Leaves out the pass (level 0, strain 0), level 0 with strain 3, and levels above 7.
        for (const Call& c : choices)
            if (c.level <= 7 && !(c.level == 0 && (c.strain == 0 || c.strain == 3)))
                others.push_back(&c);
        if (p < 75 || others.empty()) {
            ClickPass();
        } else {
            std::uniform_int_distribution<std::size_t> pick(0, others.size() - 1);
            ClickOn(*others[pick(random)]);
        }
    }
}

void EveningRun::PlayCards(unsigned count)
{
    Table& table = driver.GetTable();
    for (unsigned k = 0; k < count && !table.CurrentDeal().play.IsComplete(); ++k) {
        const Deal& deal = table.CurrentDeal();
        const Hand& hand = deal.hands.at(static_cast<unsigned>(deal.GetSeatToAct()));
        std::vector<const Card*> legal;
        for (unsigned index : hand.cardIndexes)
            if (hand.GetCard(index).IsSelectable())
                legal.push_back(&hand.GetCard(index));
        if (legal.empty())
            throw std::runtime_error("the seat on turn has no card to play");
        std::uniform_int_distribution<std::size_t> pick(0, legal.size() - 1);
        // `hand` is a reference, so its size after the click is the live one: 13 cards before must
        // be 12 after.
        const std::size_t before = hand.cardIndexes.size();
        ClickOn(*legal[pick(random)]);
        if (hand.cardIndexes.size() != before - 1)
            throw std::runtime_error("a click on a legal card played nothing");
    }
}

void EveningRun::DealIfWaiting()
{
    if (driver.GetTable().CurrentDeck().state < STATE_DEALT)
        driver.ClickWaitingDeck();
    if (driver.GetTable().CurrentDeck().state != STATE_DEALT)
        throw std::runtime_error("no deal in its bidding after the deal ended");
}

EveningRun::Ending EveningRun::PlayDeal()
{
    std::uniform_int_distribution<int> kind(0, 3);
    const auto ending = static_cast<Ending>(kind(random));
    PlayDeal(ending);
    return ending;
}

void EveningRun::PlayDeal(Ending ending)
{
    DealIfWaiting();
    // Counted once the deal is dealt, so only its successor may be added: 5 here must be 6 at the
    // end.
    const std::size_t deals = driver.GetTable().game.GetEvening().deals.size();
    switch (ending) {
    case Ending::EndWhileBidding: {
        // At most three calls: an auction needs four to end.
        std::uniform_int_distribution<int> calls(0, 3);
        // Counting down puts a bid last: 3 gives bid, pass, bid; 2 gives pass, bid; 0 leaves the
        // auction untouched.
        for (int k = calls(random); k > 0; --k) {
            if (k % 2 == 0)
                ClickPass();
            else
                ClickBid();
        }
        driver.PressKey(sf::Keyboard::End);
        break;
    }
    case Ending::PassedOut:
        for (int k = 0; k < 4; ++k)
            ClickPass();
        // A deal passed out ends at once: its widgets are gone, its record stays.
        if (driver.GetTable().HasDeal() ||
            !IsPassedOut(driver.GetTable().game.GetEvening().deals.back()))
            throw std::runtime_error("four passes did not pass the deal out");
        break;
    case Ending::EndWhilePlaying: {
        BidToAContract();
        // With 1 to 51 cards the play has begun but is not complete when End is pressed.
        std::uniform_int_distribution<unsigned> cards(1, 51);
        PlayCards(cards(random));
        driver.PressKey(sf::Keyboard::End);
        break;
    }
    case Ending::AllTricks:
        BidToAContract();
        PlayCards(52);
        if (!driver.CurrentDeal().play.IsComplete())
            throw std::runtime_error("52 cards did not complete the play");
        driver.ClickWaitingDeck();
        break;
    }
    // After a passed-out deal this clicks the waiting deck; if the next deal is already in its
    // bidding it does nothing.
    DealIfWaiting();
    if (driver.GetTable().game.GetEvening().deals.size() != deals + 1)
        throw std::runtime_error("the deal did not make way for exactly one new deal");
}
