#pragma once
// A claim during the play: the declaring side says it takes every trick not
// yet won. The solver checks the claim with the hands as they stand; a claim
// that holds against any defence ends the play at once. One that does not is
// shown over the score sheet as doubtful, with the tricks the solver finds:
//
//   NS claim
//   all 5 tricks left
//   Doubtful:
//   the solver finds 3
//   Tap to accept
//   or play on
//
// A tap on the panel accepts it for the defenders; a card played instead
// (or an undo) withdraws it.

#include "box/Clickable.h"
#include "model/DealRecord.h"
#include "shapes/ShapeBox.h"
#include "table/TableSink.h"
#include "text/TextBox.h"

#include <cstddef>
#include <string>

// A claim made and not yet settled.
struct PendingClaim {
    enum Kind { NONE, CHECKING, DOUBTFUL };
    Kind kind = NONE;
    DealRecord deal;        // as it stood when claimed
    std::size_t key = 0;    // of the solver's check
    unsigned remaining = 0; // tricks claimed
    unsigned sure = 0;      // DOUBTFUL: what the claiming side takes against any defence
};

// The panel's text for `claim` (not NONE).
std::string ClaimText(const PendingClaim& claim);

class ClaimPanel : public ClickableBox<RoundedRectangleBox> {
public:
    // A tap that accepts the claim goes to `sink`.
    ClaimPanel(TableSink& sink, const sf::Font& font);

    // Shows `claim`: its text, and whether a tap accepts it; false when the
    // text is the one shown. The owner lays the panel out again after a true.
    bool Show(const PendingClaim& claim);

    // A tap accepts a doubtful claim (as last shown).
    bool IsSelectable() const override;

    // The text; none in a panel too small to write in (smaller than the
    // analysis panel's minimumTextSize), which stays a blank card.
    unsigned GetChildCount() const override;
    Box& GetChild(unsigned) override { return message; }
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    TableSink* sink; // not owned
    TextLineBox message;

protected:
    void Light(bool isLit) override;
    void Click() override;
    const char* GestureName() const override { return "ClaimPanel"; }

private:
    std::string shown;
    bool isDoubtful = false;
};
