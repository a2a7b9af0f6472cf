// The players' names on their strips: North named at length (cut to fit,
// with "..."), East with quotes and letters beyond ASCII, and South's name
// being typed (blue, with the caret), through taps and text as people give
// them.

#include "Scene.h"

#include "shell/Client.h"
#include "support/GameDriver.h"
#include "support/Render.h"

#include <string>

namespace {

void Type(Client& client, const sf::String& text)
{
    for (sf::Uint32 code : text) {
        sf::Event event{};
        event.type = sf::Event::TextEntered;
        event.text.unicode = code;
        client.HandleEvent(event);
    }
}

sf::Image RenderNames(sf::Vector2u size)
{
    Client client;
    GameDriver driver(client);
    driver.ResizeWindow(size.x, size.y);
    Table& table = client.table;
    const auto name = [&](int seat, const sf::String& text, bool isKept) {
        driver.ClickVisible(table.players[static_cast<unsigned>(seat)].nameBox);
        Type(client, text);
        if (isKept)
            driver.PressKey(sf::Keyboard::Enter);
    };
    const std::string east = u8"Zo\u00eb \"Ace\" \u0141ukasz";
    name(0, "Maximiliane Aurelia Winterbottom-Fairweather", true);
    name(1, sf::String::fromUtf8(east.begin(), east.end()), true);
    name(2, "Quentin", false);
    client.RelayoutToWindow();
    return RenderToImage(table, size);
}

const SceneRegistration names{{"names",
                               "players' names: North's long name cut to fit, East's with "
                               "quotes and accents, South's being typed",
                               {1536, 864},
                               RenderNames}};
const SceneRegistration namesSmall{
    {"names-small", "the same at 1024x600", {1024, 600}, RenderNames}};

} // namespace
