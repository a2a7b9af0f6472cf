#pragma once
// What a window shows on the screen, read from the window system on a
// display connection of the test's own. Parts of the window that another
// window covers read as whatever the server has there: only a window alone
// on its display reads reliably.

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/WindowHandle.hpp>

// The `size` pixels of `window` from its top left corner, opaque; an empty
// image when the display cannot be opened or the window not read.
sf::Image ReadWindowPixels(sf::WindowHandle window, sf::Vector2u size);
