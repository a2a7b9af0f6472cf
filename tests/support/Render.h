#pragma once
// Rendering a box (or any drawable) off screen, for pixel checks and PNGs.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>

#include <functional>
#include <string>

// Draws `drawable` with default states into a fresh render texture of `size`
// cleared to `background`, and returns the pixels.
sf::Image RenderToImage(const sf::Drawable& drawable, sf::Vector2u size,
                        sf::Color background = sf::Color::White);

// Called by RenderToImage with each drawable it has drawn and the size; none
// by default. The renderer's pixel comparison learns from it where the table
// it drew put its parts.
using RenderWatcher = std::function<void(const sf::Drawable& drawable, sf::Vector2u size)>;
void WatchRenders(RenderWatcher watcher);

// The font the program uses, loaded once.
const sf::Font& ProgramFont();
