/*
 * Turns a box into window coordinates and gestures into the events the client handles. The
 * position comes from adding up the last laid-out regions from the root down to the box, so a
 * layout must have taken place before a box is looked up. Events go straight to the client, one
 * call after another, and a click or drag is built from the same press, move and release steps.
 */
#include "support/TableDriver.h"

#include "support/Events.h"

#include <cmath>
#include <stdexcept>

namespace {

bool Search(Box& box, const Box& target, sf::Vector2f origin, sf::FloatRect& rect)
{
    const sf::FloatRect border = box.getLastRegion().border;
    if (&box == &target) {
        rect = {origin.x + border.left, origin.y + border.top, border.width, border.height};
        return true;
    }
    // A child's border is relative to its parent's corner: a parent at (100, 50) and a child
    // border at (10, 5) give (110, 55).
    const sf::Vector2f inside(origin.x + border.left, origin.y + border.top);
    for (unsigned k = box.GetChildCount(); k-- > 0;)
        if (Search(box.GetChild(k), target, inside, rect))
            return true;
    return false;
}

} // namespace

bool TableDriver::FindOnScreen(const Box& box, sf::FloatRect& rect) const
{
    // The root's own region starts at the window origin.
    Box& root = client.table;
    if (&root == &box) {
        rect = root.getLastRegion().border;
        return true;
    }
    for (unsigned k = root.GetChildCount(); k-- > 0;)
        if (Search(root.GetChild(k), box, zero2f, rect))
            return true;
    return false;
}

sf::FloatRect TableDriver::ScreenRect(const Box& box) const
{
    sf::FloatRect rect;
    if (!FindOnScreen(box, rect))
        throw std::runtime_error("box not on the screen");
    return rect;
}

sf::Vector2i TableDriver::Centre(const Box& box) const
{
    const sf::FloatRect r = ScreenRect(box);
    return {static_cast<int>(std::floor(r.left + r.width / 2.f)),
            static_cast<int>(std::floor(r.top + r.height / 2.f))};
}

void TableDriver::Press(sf::Vector2i at)
{
    // The pointer is moved first, so the client has seen it at this place before the button goes
    // down.
    MoveTo(at);
    client.HandleEvent(ev::MousePress(sf::Mouse::Left, at.x, at.y));
}

void TableDriver::Release(sf::Vector2i at)
{
    client.HandleEvent(ev::MouseRelease(sf::Mouse::Left, at.x, at.y));
}

void TableDriver::MoveTo(sf::Vector2i to)
{
    client.HandleEvent(ev::MouseMove(to.x, to.y));
}

void TableDriver::Click(sf::Vector2i at)
{
    Press(at);
    Release(at);
}

void TableDriver::Drag(sf::Vector2i from, sf::Vector2i to, int steps)
{
    Press(from);
    for (int s = 1; s <= steps; ++s) {
        // Multiplying before dividing makes the last step land exactly on `to`: from 10 to 31 in 8
        // steps, x goes to 12 first and 31 last.
        const sf::Vector2i at(from.x + (to.x - from.x) * s / steps,
                              from.y + (to.y - from.y) * s / steps);
        MoveTo(at);
    }
    Release(to);
}

void TableDriver::Drag(const Box& box, sf::Vector2i by, int steps)
{
    const sf::Vector2i from = Centre(box);
    Drag(from, from + by, steps);
}

void TableDriver::ResizeWindow(unsigned width, unsigned height)
{
    client.window.setSize({width, height});
    client.HandleEvent(ev::Resize(width, height));
}
