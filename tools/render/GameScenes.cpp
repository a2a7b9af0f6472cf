// The start-up screen, and the bidding as the client shows it after clicks
// made through its own event handling.

#include "Scene.h"

#include "shell/Client.h"
#include "support/GameDriver.h"
#include "support/Render.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <vector>

namespace {

sf::Image RenderLoading(sf::Vector2u size)
{
    sf::RenderTexture texture;
    texture.create(size.x, size.y);
    DrawLoadingScreen(texture, ProgramFont());
    texture.display();
    return texture.getTexture().copyToImage();
}

// The client's screen at `size` after the calls are clicked, with the
// pointer resting on the cell (level, strain) of the box when there is one.
sf::Image RenderBidding(sf::Vector2u size, const std::vector<CallCode>& calls, CallCode hover)
{
    Client client;
    GameDriver driver(client);
    driver.ResizeWindow(size.x, size.y);
    driver.ClickCalls(calls);
    if (const Call* cell = driver.FindChoice(hover.level, hover.strain))
        driver.MoveTo(driver.VisiblePoint(*cell));
    return RenderToImage(client.table, size);
}

const SceneRegistration loading{{"loading",
                                 "the start-up screen: caption, the ace of spades and a joker",
                                 {1600, 900},
                                 RenderLoading}};

const SceneRegistration biddingStart{
    {"bidding-start",
     "the first auction before any call, the pointer on 1 no-trump",
     {1600, 900},
     [](sf::Vector2u size) {
         return RenderBidding(size, {}, {1, 4});
     }}};

const SceneRegistration bidding{
    {"bidding",
     "after 1 heart, double, 2 spades: the redouble is gone, the pointer on the pass",
     {1600, 900},
     [](sf::Vector2u size) {
         return RenderBidding(size, {{1, 2}, doubleCall, {2, 3}}, passCall);
     }}};

const SceneRegistration biddingDouble{
    {"bidding-double",
     "after 1 heart, double: the redouble in the 1 heart cell",
     {1600, 900},
     [](sf::Vector2u size) {
         return RenderBidding(size, {{1, 2}, doubleCall}, redoubleCall);
     }}};

const SceneRegistration biddingDone{
    {"bidding-done",
     "4 spades doubled by North: the call table on its panel",
     {1600, 900},
     [](sf::Vector2u size) {
         return RenderBidding(
             size, {{1, 3}, doubleCall, {4, 3}, doubleCall, passCall, passCall, passCall},
             passCall);
     }}};

} // namespace
