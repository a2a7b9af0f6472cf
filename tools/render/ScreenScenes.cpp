// The program's screen as the client lays it out, at a chosen window size.

#include "Scene.h"

#include "shell/Client.h"
#include "support/Events.h"
#include "support/Render.h"

namespace {

sf::Image RenderScreen(sf::Vector2u size)
{
    Client client;
    client.window.setSize(size);
    client.HandleEvent(ev::Resize(size.x, size.y));
    return RenderToImage(client.table, size);
}

const SceneRegistration screen{
    {"screen", "the root of the box tree laid out in a window of the given size", {1600, 900},
     RenderScreen}};

} // namespace
