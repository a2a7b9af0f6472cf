// A call of the auction held: its meaning in the robots' system shows over
// the row above it while the pointer stays down.

#include "Scene.h"

#include "shell/Client.h"
#include "support/GameDriver.h"
#include "support/Render.h"

namespace {

sf::Image RenderMeaningHeld(sf::Vector2u size)
{
    Client client;
    GameDriver driver(client);
    driver.ResizeWindow(size.x, size.y);
    driver.ClickCalls({{1, 4}, passCall, {2, 0}, passCall});
    Auction& auction = client.table.CurrentDeal().auction;
    auction.ShowMeaningsOnHold(true);
    driver.Press(driver.VisiblePoint(auction.calls.at(2)));
    return RenderToImage(client.table, size);
}

const SceneRegistration meaningHeld{
    {"bidding-meaning",
     "after 1NT, pass, 2 clubs, pass: the 2 clubs held shows Stayman",
     {1536, 864},
     RenderMeaningHeld}};

} // namespace
