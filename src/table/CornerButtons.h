#pragma once
// Small captioned buttons in the empty corners of the playing area, for
// fingers: undo and redo, the analysis panel, a claim, private hands. Each sends its
// gesture to the sink it is given; the table makes each a child only while
// it has something to do.

#include "box/Clickable.h"
#include "table/TableSink.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

// White with a black outline, yellow while a pointer presses it.
class CornerButton : public ClickableBox<RectangleTextBox> {
public:
    CornerButton(TableSink& sink, const sf::Font& font, const char* caption);

    TableSink* sink; // not owned

protected:
    void Light(bool isLit) override;
};

// Takes the last step back (or makes it again); there is something to take
// back (make again) while the owner says so. The step is taken once the
// release has been handled.
class StepButton : public CornerButton {
public:
    StepButton(TableSink& sink_, const sf::Font& font, bool isRedo);

    // Whether the game has a step to take back (make again), as the owner
    // last showed it.
    void ShowAvailable(bool isAvailable_) { isAvailable = isAvailable_; }
    bool IsSelectable() const override { return isAvailable; }

    bool isRedo;

protected:
    void Click() override;
    const char* GestureName() const override { return "StepButton"; }

private:
    bool isAvailable = false;
};

// Shows or hides the analysis panel; shown while there is an analysis to show.
class AnalysisButton : public CornerButton {
public:
    AnalysisButton(TableSink& sink_, const sf::Font& font) : CornerButton(sink_, font, "Analysis") {}

    bool IsSelectable() const override { return true; }

protected:
    void Click() override;
    const char* GestureName() const override { return "AnalysisButton"; }
};

// The switch between the open table and private hands, beside the undo
// button; always shown. Its caption names what a tap makes of the table.
class HandsButton : public CornerButton {
public:
    HandsButton(TableSink& sink_, const sf::Font& font);

    // Shows the caption for a table whose hands are private (or open); true
    // when it changed (the owner lays the button out again).
    bool ShowPrivate(bool isPrivate);
    bool IsSelectable() const override { return true; }

protected:
    void Click() override;
    const char* GestureName() const override { return "HandsButton"; }
};

// With it the declaring side claims the tricks left; shown while a claim
// can be made.
class ClaimButton : public CornerButton {
public:
    ClaimButton(TableSink& sink_, const sf::Font& font) : CornerButton(sink_, font, "Claim") {}

    bool IsSelectable() const override { return true; }

protected:
    void Click() override;
    const char* GestureName() const override { return "ClaimButton"; }
};
