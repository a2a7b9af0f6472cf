/*
 * Draws off screen and hands back the pixels, telling the stored watcher about each completed
 * drawing.
 */
#include "support/Render.h"

#include "shell/Client.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <utility>

namespace {

RenderWatcher& Watcher()
{
    static RenderWatcher watcher;
    return watcher;
}

} // namespace

void WatchRenders(RenderWatcher watcher)
{
    Watcher() = std::move(watcher);
}

sf::Image RenderToImage(const sf::Drawable& drawable, sf::Vector2u size, sf::Color background)
{
    sf::RenderTexture texture;
    // When the texture cannot be created the caller gets an empty image, and the watcher is not
    // called.
    if (!texture.create(size.x, size.y))
        return {};
    texture.clear(background);
    texture.draw(drawable);
    texture.display();
    if (Watcher())
        Watcher()(drawable, size);
    return texture.getTexture().copyToImage();
}

const sf::Font& ProgramFont()
{
    static const TrackedFont font = LoadProgramFont("Arial");
    return font;
}
