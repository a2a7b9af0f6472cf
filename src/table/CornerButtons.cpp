/*
 * Gives the corner buttons their look and turns a click on each into a call on the sink. The base
 * class sets the caption and press colour; the derived classes differ in caption and in what they
 * send.
 */
#include "table/CornerButtons.h"

CornerButton::CornerButton(TableSink& sink_, const sf::Font& font, const char* caption)
    : ClickableBox(font, caption, sf::Color::Black, 0.1f), sink(&sink_)
{
    shape.setOutlineColor(sf::Color::Black);
    shape.setOutlineThickness(-1.f);
    // Inside the constructor this virtual call runs CornerButton's own Light, whichever button is
    // being built.
    Light(false);
    ResetRegion();
}

void CornerButton::Light(bool isLit)
{
    shape.setFillColor(isLit ? sf::Color::Yellow : sf::Color::White);
}

StepButton::StepButton(TableSink& sink_, const sf::Font& font, bool isRedo_)
    : CornerButton(sink_, font, isRedo_ ? "Redo" : "Undo"), isRedo(isRedo_)
{
}

void StepButton::Click()
{
    sink->SendStep(isRedo);
}

void AnalysisButton::Click()
{
    sink->SendAnalysisToggle();
}

namespace {

// What a tap makes of the table.
const char* HandsCaption(bool isPrivate)
{
    return isPrivate ? "Open" : "Private";
}

} // namespace

HandsButton::HandsButton(TableSink& sink_, const sf::Font& font)
    : CornerButton(sink_, font, HandsCaption(false))
{
}

bool HandsButton::ShowPrivate(bool isPrivate)
{
    const sf::String caption = HandsCaption(isPrivate);
    // A repeated call with the same state returns false, which spares the owner a new layout.
    if (textBox.text.getString() == caption)
        return false;
    textBox.text.setString(caption);
    return true;
}

void HandsButton::Click()
{
    sink->SendHandsToggle();
}

void ClaimButton::Click()
{
    sink->SendClaim();
}
