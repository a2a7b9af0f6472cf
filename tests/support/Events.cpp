/*
 * Builds sf::Event values by hand, so that tests can feed a client input without a window system
 * behind it. Each function sets the type through Plain and, where the type carries data, fills the
 * one union member that belongs to it.
 */
#include "support/Events.h"

namespace ev {

sf::Event Plain(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

namespace {

sf::Event Button(sf::Event::EventType type, sf::Mouse::Button button, int x, int y)
{
    sf::Event event = Plain(type);
    event.mouseButton = {button, x, y};
    return event;
}

sf::Event Touch(sf::Event::EventType type, unsigned finger, int x, int y)
{
    sf::Event event = Plain(type);
    event.touch = {finger, x, y};
    return event;
}

} // namespace

sf::Event MousePress(sf::Mouse::Button button, int x, int y)
{
    return Button(sf::Event::MouseButtonPressed, button, x, y);
}

sf::Event MouseRelease(sf::Mouse::Button button, int x, int y)
{
    return Button(sf::Event::MouseButtonReleased, button, x, y);
}

sf::Event MouseMove(int x, int y)
{
    sf::Event event = Plain(sf::Event::MouseMoved);
    event.mouseMove = {x, y};
    return event;
}

sf::Event MouseLeft()
{
    return Plain(sf::Event::MouseLeft);
}

sf::Event MouseEntered()
{
    return Plain(sf::Event::MouseEntered);
}

sf::Event TouchBegin(unsigned finger, int x, int y)
{
    return Touch(sf::Event::TouchBegan, finger, x, y);
}

sf::Event TouchMove(unsigned finger, int x, int y)
{
    return Touch(sf::Event::TouchMoved, finger, x, y);
}

sf::Event TouchEnd(unsigned finger, int x, int y)
{
    return Touch(sf::Event::TouchEnded, finger, x, y);
}

sf::Event Wheel(float delta, int x, int y, sf::Mouse::Wheel wheel)
{
    sf::Event event = Plain(sf::Event::MouseWheelScrolled);
    // The wheel comes first in SFML's struct, while this function takes it last so that it can
    // have a default.
    event.mouseWheelScroll = {wheel, delta, x, y};
    return event;
}

sf::Event Text(sf::Uint32 code)
{
    sf::Event event = Plain(sf::Event::TextEntered);
    event.text.unicode = code;
    return event;
}

sf::Event Key(sf::Keyboard::Key code, bool alt, bool control)
{
    sf::Event event = Plain(sf::Event::KeyPressed);
    // The last two fields are shift and system. A caller who needs Shift sets key.shift on the
    // returned event.
    event.key = {code, alt, control, false, false};
    return event;
}

sf::Event Resize(unsigned width, unsigned height)
{
    sf::Event event = Plain(sf::Event::Resized);
    // This only reports a size; a real window has to be resized separately.
    event.size = {width, height};
    return event;
}

sf::Event Closed()
{
    return Plain(sf::Event::Closed);
}

} // namespace ev
