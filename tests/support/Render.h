#pragma once
// Rendering a box (or any drawable) off screen, for pixel checks and PNGs.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>

#include <string>

// Draws `drawable` with default states into a fresh render texture of `size`
// cleared to `background`, and returns the pixels.
sf::Image RenderToImage(const sf::Drawable& drawable, sf::Vector2u size,
                        sf::Color background = sf::Color::White);

// The font the program uses, loaded once.
const sf::Font& ProgramFont();
