/*
 * Declares one maker function for each kind of event the tests send, each returning a finished
 * sf::Event by value to hand to the client.
 */
#pragma once
// Synthetic window events, as the window system would deliver them.

#include <SFML/Window/Event.hpp>

namespace ev {

sf::Event MousePress(sf::Mouse::Button button, int x, int y);
sf::Event MouseRelease(sf::Mouse::Button button, int x, int y);
sf::Event MouseMove(int x, int y);
sf::Event MouseLeft();
sf::Event MouseEntered();
sf::Event TouchBegin(unsigned finger, int x, int y);
sf::Event TouchMove(unsigned finger, int x, int y);
sf::Event TouchEnd(unsigned finger, int x, int y);
sf::Event Wheel(float delta, int x, int y, sf::Mouse::Wheel wheel = sf::Mouse::VerticalWheel);
sf::Event Text(sf::Uint32 code);
sf::Event Key(sf::Keyboard::Key code, bool alt = false, bool control = false);
sf::Event Resize(unsigned width, unsigned height);
sf::Event Closed();
// Enough by itself for types without data; for others the caller fills in the matching union
// member.
sf::Event Plain(sf::Event::EventType type);

} // namespace ev
