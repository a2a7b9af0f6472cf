/*
 * Gives its text box the whole area, unturned, whichever child index is asked for.
 */
#include "text/TextBox.h"

RectangleTextBox::RectangleTextBox(const sf::Font& font, const sf::String& string, sf::Color fill,
                                   float margin)
    : textBox(font, string, fill, margin)
{
}

Region RectangleTextBox::GetChildRegion(unsigned, const sf::Vector2f& size) const
{
    return Region({0.f, 0.f, size.x, size.y}, 0.f, 4);
}
