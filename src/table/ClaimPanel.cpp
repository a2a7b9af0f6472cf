/*
 * Puts a pending claim into words on a card and passes a tap on it to the sink. Show keeps both
 * the text and whether the claim is doubtful; that flag then decides whether the card can be
 * selected, lights up when pressed and answers a tap.
 */
#include "table/ClaimPanel.h"

#include "table/AnalysisPanel.h"

#include <algorithm>

std::string ClaimText(const PendingClaim& claim)
{
    // Short lines: the panel is often a tall column beside the table.
    const Contract contract = ContractOf(claim.deal);
    // Even declarers are North and South, so declarer 2 gives "NS claim" and declarer 3 "EW
    // claim".
    std::string text = contract.declarer % 2 == 0 ? "NS claim\n" : "EW claim\n";
    text += claim.remaining == 1 ? "the last trick"
                                 : "all " + std::to_string(claim.remaining) + " tricks left";
    if (claim.kind == PendingClaim::CHECKING)
        return text + "\nChecking";
    return text + "\nDoubtful:\nthe solver finds " + std::to_string(claim.sure) +
           "\nTap to accept\nor play on";
}

ClaimPanel::ClaimPanel(TableSink& sink_, const sf::Font& font)
    : sink(&sink_), message(font, "", sf::Color::Black, 0.05f, 10, 1.2f)
{
    shape.setOutlineColor(sf::Color::Black);
    shape.setOutlineThickness(-2.f);
    Light(false);
}

bool ClaimPanel::Show(const PendingClaim& claim)
{
    // Set before the early return, so what a tap does follows the claim even when the text is
    // unchanged. NONE gives an empty text, equal to the initial one.
    isDoubtful = claim.kind == PendingClaim::DOUBTFUL;
    const std::string text = claim.kind == PendingClaim::NONE ? std::string() : ClaimText(claim);
    if (text == shown)
        return false;
    shown = text;
    message.SetString(sf::String::fromUtf8(text.begin(), text.end()));
    message.ResetRegion();
    return true;
}

bool ClaimPanel::IsSelectable() const
{
    return isDoubtful;
}

unsigned ClaimPanel::GetChildCount() const
{
    const sf::Vector2f minimum = AnalysisPanel::minimumTextSize;
    return lastSize.x < minimum.x || lastSize.y < minimum.y ? 0u : 1u;
}

Region ClaimPanel::GetChildRegion(unsigned, const sf::Vector2f& size) const
{
    const float m = 0.04f * std::min(size.x, size.y);
    return Region({m, m, std::max(0.f, size.x - 2.f * m), std::max(0.f, size.y - 2.f * m)}, 0.f, 4);
}

void ClaimPanel::Light(bool isLit)
{
    // A press lights the card only while a tap would accept the claim.
    shape.setFillColor(isLit && IsSelectable() ? sf::Color(255, 255, 200)
                                               : sf::Color(250, 250, 240));
}

void ClaimPanel::Click()
{
    if (IsSelectable())
        sink->SendClaim();
}
