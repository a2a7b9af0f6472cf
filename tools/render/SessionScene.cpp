// A short evening played through the client's own event handling from a
// fixed seed: a contract played to the last trick, a deal passed out, a deal
// ended by End in the middle of the play, and the start of the next auction.
// Every step is a click or a key press where a person would make it, so the
// picture at the end shows whatever the whole path leaves on the table.

#include "Scene.h"

#include "shell/Client.h"
#include "support/GameDriver.h"
#include "support/PlayDriver.h"
#include "support/Render.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr unsigned sessionSeed = 20250611;

void Require(bool holds, const std::string& what)
{
    if (!holds)
        throw std::runtime_error("session scene: " + what);
}

// Clicks legal cards (the first the hand on turn may play) `count` times.
void ClickLegalCards(GameDriver& driver, unsigned count)
{
    for (unsigned k = 0; k < count; ++k) {
        const Card* card = LegalCard(driver.GetTable());
        Require(card != nullptr, "no legal card to click");
        driver.ClickCard(card->value, card->suit);
    }
}

// After a deal has ended, a click on the waiting deck while the current deck
// is still to be dealt.
void DealIfWaiting(GameDriver& driver)
{
    if (driver.GetTable().CurrentDeck().state < STATE_DEALT)
        driver.ClickWaitingDeck();
    Require(driver.GetTable().CurrentDeck().state == STATE_DEALT, "no deal in its bidding");
}

sf::Image RenderSession(sf::Vector2u size)
{
    std::srand(sessionSeed);
    Client client;
    GameDriver driver(client);
    driver.ResizeWindow(size.x, size.y);

    // North deals: 1 heart, pass, 2 hearts, pass, 4 hearts, double, three
    // passes; then all 52 cards and the waiting deck for the next deal.
    driver.ClickCalls(
        {{1, 2}, passCall, {2, 2}, passCall, {4, 2}, doubleCall, passCall, passCall, passCall});
    Require(driver.CurrentDeal().auction.calls.size() == 9, "the first auction is not over");
    ClickLegalCards(driver, 4 * cardsPerHand);
    Require(driver.CurrentDeal().play.IsComplete(), "the first deal is not played out");
    driver.ClickWaitingDeck();
    DealIfWaiting(driver);

    // Four passes, then a click on the deck that waits to be dealt.
    driver.ClickCalls({passCall, passCall, passCall, passCall});
    Require(driver.GetTable().CurrentDeck().state < STATE_DEALT, "four passes did not pass out");
    driver.ClickWaitingDeck();
    DealIfWaiting(driver);

    // 1 club, pass, 1 spade, pass, 3 no-trump, three passes; five tricks and
    // a lead, then End.
    driver.ClickCalls({{1, 0}, passCall, {1, 3}, passCall, {3, 4}, passCall, passCall, passCall});
    ClickLegalCards(driver, 21);
    driver.PressKey(sf::Keyboard::End);
    DealIfWaiting(driver);

    // The next auction under way: 1 diamond, double, 2 clubs.
    driver.ClickCalls({{1, 1}, doubleCall, {2, 0}});
    Require(driver.CurrentDeal().auction.calls.size() == 3, "the last calls were not made");
    return RenderToImage(client.table, size);
}

const SceneRegistration session{
    {"session",
     "a seeded evening by clicks: a doubled game played out, a pass-out, End during the play, "
     "and three calls of the next deal",
     {1600, 900},
     RenderSession}};

} // namespace
