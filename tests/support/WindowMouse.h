#pragma once
// Mouse input for the program's real window through the window system, as
// the server delivers it, on a display connection of the test's own.

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/WindowHandle.hpp>

// Sends a press of `button` at `at` (window pixels) to `window` and waits
// until the server has passed it on. False when the display cannot be opened.
bool SendMousePress(sf::WindowHandle window, sf::Mouse::Button button, sf::Vector2i at);
