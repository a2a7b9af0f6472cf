#pragma once
// Drives the client the way a user does: finds where a widget is on the
// screen from the laid-out regions and sends the window events of a click, a
// drag or a window resize through Client::HandleEvent.

#include "shell/Client.h"

#include <SFML/Graphics/Rect.hpp>

#include <string>

class TableDriver {
public:
    explicit TableDriver(Client& client_) : client(client_) {}

    // The rectangle of `box`'s region in window coordinates, as the hit test
    // sees it (a turned region counts as unturned). False when the box is not
    // in the tree now.
    bool FindOnScreen(const Box& box, sf::FloatRect& rect) const;
    // As FindOnScreen; a box not in the tree throws std::runtime_error.
    sf::FloatRect ScreenRect(const Box& box) const;
    // The window pixel nearest to the centre of `box`'s region.
    sf::Vector2i Centre(const Box& box) const;

    void Press(sf::Vector2i at);
    void Release(sf::Vector2i at);
    void MoveTo(sf::Vector2i to);
    void Click(sf::Vector2i at);
    void Click(const Box& box) { Click(Centre(box)); }
    // Press at `from`, move in `steps` equal steps, release at `to`.
    void Drag(sf::Vector2i from, sf::Vector2i to, int steps = 8);
    void Drag(const Box& box, sf::Vector2i by, int steps = 8);

    // Resizes the window and delivers the Resized event.
    void ResizeWindow(unsigned width, unsigned height);

    Client& client;
};
