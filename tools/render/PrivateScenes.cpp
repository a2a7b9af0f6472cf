// Private hands as the client shows them after the players' own events: the
// bidding with every hand face down, the play with dummy's hand faced, and
// a hand held by the player whose turn it is, a finger on a card to play.

#include "Scene.h"

#include "shell/Client.h"
#include "support/Events.h"
#include "support/GameDriver.h"
#include "support/PlayDriver.h"
#include "support/Render.h"

namespace {

// A client at `size` with private hands (key H), in its first deal.
struct PrivateTable {
    explicit PrivateTable(sf::Vector2u size) : driver(client)
    {
        driver.ResizeWindow(size.x, size.y);
        driver.PressKey(sf::Keyboard::H);
    }

    Client client;
    GameDriver driver;
};

// The middle of the part of card k of `hand` that no later card covers.
sf::Vector2i CardPoint(const GameDriver& driver, const Hand& hand, unsigned k)
{
    const sf::FloatRect r = driver.ScreenRect(hand.GetCard(hand.cardIndexes.at(k)));
    sf::Vector2f at(r.left + r.width / 2.f, r.top + r.height / 2.f);
    if (k + 1 < hand.cardIndexes.size()) {
        const sf::FloatRect next = driver.ScreenRect(hand.GetCard(hand.cardIndexes.at(k + 1)));
        if (next.left > r.left)
            at.x = (r.left + next.left) / 2.f;
        else
            at.y = (r.top + next.top) / 2.f;
    }
    return {static_cast<int>(at.x), static_cast<int>(at.y)};
}

sf::Image RenderBidding(sf::Vector2u size)
{
    PrivateTable t(size);
    t.driver.ClickCalls({{1, 2}, doubleCall});
    return RenderToImage(t.client.table, size);
}

// Four spades by North, the first legal card of each seat played: the
// first trick and on into the second until it is West's turn. Dummy's hand
// lies face up.
void PlayToWest(PrivateTable& t)
{
    Table& table = t.client.table;
    ArrangeHands(table, {});
    BidContract(table, 0, 4, 3);
    PlayLegalCards(table, 5);
    while (table.CurrentDeal().GetSeatToAct() != 3)
        PlayLegalCards(table, 1);
}

sf::Image RenderPlay(sf::Vector2u size)
{
    PrivateTable t(size);
    PlayToWest(t);
    return RenderToImage(t.client.table, size);
}

sf::Image RenderHeld(sf::Vector2u size)
{
    PrivateTable t(size);
    PlayToWest(t);
    // West's finger down on the hand and slid onto a card that may be
    // played: the hand shows, the card is lit.
    const Hand& hand = t.client.table.CurrentDeal().hands.at(3);
    unsigned k = 0;
    while (k + 1 < hand.cardIndexes.size() && !hand.GetCard(hand.cardIndexes[k]).IsSelectable())
        ++k;
    const sf::Vector2i from = CardPoint(t.driver, hand, k == 0 ? 1 : 0);
    const sf::Vector2i to = CardPoint(t.driver, hand, k);
    t.client.HandleEvent(ev::TouchBegin(0, from.x, from.y));
    t.client.HandleEvent(ev::TouchMove(0, (from.x + to.x) / 2, (from.y + to.y) / 2));
    t.client.HandleEvent(ev::TouchMove(0, to.x, to.y));
    return RenderToImage(t.client.table, size);
}

const SceneRegistration bidding{{"private-bidding",
                                 "private hands after 1 heart, double: every hand face down",
                                 {960, 540},
                                 RenderBidding}};
const SceneRegistration play{{"private-play",
                              "private hands in the play of 4 spades: dummy's hand faced",
                              {960, 540},
                              RenderPlay}};
const SceneRegistration held{{"private-held",
                              "West holds the hand to play, a finger on a card to lift over",
                              {960, 540},
                              RenderHeld}};

} // namespace
