/*
 * Shows the auction as a grid of calls with the bidding choices below it, and shrinks it to a
 * resizable panel once it is over. The calls vector is the record: the end of the auction, the
 * multiplier, the contract and the choices are all derived from it through GetCallCodes. AddCall
 * appends a call, rebuilds the choices and lays the box out again. GetChildCount, GetChild and
 * GetChildRegion share one child order and must change together. Pointers resting on calls are
 * kept in meaningHolds, which adds the meaning panel as the last child.
 */
#include "deal/Auction.h"

#include "deal/Deal.h"
#include "deal/Trick.h"
#include "model/BiddingSystem.h"

#include <algorithm>
#include <cmath>

CallMeaningPanel::CallMeaningPanel(Auction& auction, const sf::Font& font)
    : myAuction(&auction), message(font, "", sf::Color::Black, 0.02f, 10, 1.15f)
{
    shape.setFillColor(sf::Color(250, 250, 240));
    shape.setOutlineColor(sf::Color::Black);
    shape.setOutlineThickness(-2.f);
}

// A cancelled gesture also ends its hold, so the panel does not stay behind.
void CallMeaningPanel::CancelPointer(PointerId pointer)
{
    myAuction->LetGoMeaning(pointer);
}

Region CallMeaningPanel::GetChildRegion(unsigned, const sf::Vector2f& size) const
{
    const float m = 0.1f * std::min(size.x, size.y);
    return Region({m, m, std::max(0.f, size.x - 2.f * m), std::max(0.f, size.y - 2.f * m)}, 0.f, 4);
}

Auction::Auction(Deal& deal, const sf::Font& font)
    : myDeal(&deal), turnMarker(font, "?", sf::Color::Black, 0.f), heightBar(1.f, true, false),
      widthBar(1.f, false, false), meaningPanel(*this, font)
{
    // The headers start at the dealer: dealer 2 gives seats 2, 3, 0, 1. Call k therefore belongs
    // under header k % 4.
    for (unsigned k = 0; k < 4; ++k)
        seatHeaders.emplace_back(*this, font, 8, static_cast<int>((deal.dealer + k) % 4), false);
    background.GetShape().setFillColor(sf::Color::Black);
    background.ResetRegion();
    // Needs the headers to exist, because it takes the font from the first one.
    RebuildChoices();
    Check();
}

// Keeps the order of calls, so an index into the codes is also an index into calls. GetMeaningText
// relies on that.
std::vector<CallCode> Auction::GetCallCodes() const
{
    std::vector<CallCode> codes;
    codes.reserve(calls.size());
    for (const Call& c : calls)
        codes.emplace_back(c.level, c.strain);
    return codes;
}

bool Auction::IsDone() const
{
    return AuctionIsDone(GetCallCodes());
}

bool Auction::IsPassedOut() const
{
    return AuctionIsPassedOut(GetCallCodes());
}

int Auction::GetMultiplier() const
{
    return AuctionMultiplier(GetCallCodes());
}

// The tab parts two columns, one for each side. An even declarer's contract stands before it and
// an odd one's after it: declarer 2, doubled, gives the caption, "x2", then the tab. An unfinished
// auction gives a lone tab.
std::string ContractText(const std::vector<CallCode>& codes, int dealer)
{
    if (!AuctionIsDone(codes))
        return "\t";
    const CallCode bid = LastBid(codes);
    // Leaves before the declarer is looked up, as an auction without a bid has none.
    if (AuctionIsPassedOut(codes) || bid.level == 0)
        return "All\tPass";
    const int declarer = AuctionDeclarer(codes, dealer);
    sf::String text;
    if (declarer % 2 == 1)
        text += "\t";
    text += CallCaption(bid.level, bid.strain);
    const int multiplier = AuctionMultiplier(codes);
    if (multiplier == 4)
        text += "x4";
    else if (multiplier == 2)
        text += "x2";
    if (declarer % 2 == 0)
        text += "\t";
    const std::basic_string<sf::Uint8> utf8 = text.toUtf8();
    return std::string(utf8.begin(), utf8.end());
}

std::string Auction::GetContractText() const
{
    return ContractText(GetCallCodes(), static_cast<int>(myDeal->dealer));
}

// Appending may move the calls, and the rebuild destroys the choice boxes. A caller must not use a
// reference to either afterwards.
void Auction::AddCall(int level, int strain)
{
    const sf::Font& font = *seatHeaders.at(0).textBox.text.getFont();
    calls.emplace_back(*this, font, level, strain, false);
    calls.back().isMade = true;
    RebuildChoices();
    if (!IsDone())
        return;
    // The finished auction starts at half the height and half the width of its box; the two bars
    // hold these fractions.
    heightBar.ResetFraction(0.5f);
    widthBar.ResetFraction(0.5f);
    background.GetShape().setFillColor(sf::Color::White);
    ResetRegion();
}

void Auction::RebuildChoices()
{
    choices.clear();
    const std::vector<CallCode> codes = GetCallCodes();
    if (!AuctionIsDone(codes)) {
        const sf::Font& font = *seatHeaders.at(0).textBox.text.getFont();
        // Blank cells are added too, with false as their last argument, so that the others keep
        // their places in the grid.
        for (const CallCode& cell : BiddingBox(codes))
            choices.emplace_back(*this, font, cell.level, cell.strain, cell != blankCell);
    }
    ResetRegion();
}

void Auction::ShowMeaningsOnHold(bool isShown)
{
    showsMeanings = isShown;
    // Clearing the holds takes away a child, so the layout is redone, but not when nothing was
    // held.
    if (!isShown && !meaningHolds.empty()) {
        meaningHolds.clear();
        ResetRegion();
    }
}

void Auction::HoldMeaning(PointerId pointer, const Call& call)
{
    // The index comes from the call's address, so the call must be an element of calls, not a
    // header or a choice.
    const auto index = static_cast<std::size_t>(&call - calls.data());
    VB_ASSERT(index < calls.size());
    // An index stays valid when the vector moves its elements, where a pointer would not. A
    // pointer already holding a call switches to the new one.
    meaningHolds[pointer] = index;
    ShowHeldMeanings();
}

bool Auction::IsHoldingMeaning(const Call& call) const
{
    const auto index = static_cast<std::size_t>(&call - calls.data());
    return std::any_of(meaningHolds.begin(), meaningHolds.end(),
                       [&](const auto& hold) { return hold.second == index; });
}

void Auction::LetGoMeaning(PointerId pointer)
{
    // A pointer that holds nothing erases nothing and causes no new layout.
    if (meaningHolds.erase(pointer) != 0)
        ShowHeldMeanings();
}

std::string Auction::GetMeaningText() const
{
    const std::vector<CallCode> codes = GetCallCodes();
    std::vector<std::size_t> held;
    for (const auto& hold : meaningHolds)
        if (hold.second < codes.size())
            held.push_back(hold.second);
    // Puts the meanings in auction order and shows a call held by two pointers once: holds on 5, 2
    // and 5 become 2 and 5, two lines of text if each meaning is one line.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    std::string text;
    for (std::size_t index : held)
        text += (text.empty() ? "" : "\n") +
                MeaningOf(codes, static_cast<int>(myDeal->dealer), index).text;
    return text;
}

void Auction::ShowHeldMeanings()
{
    const std::string text = GetMeaningText();
    // The text must be set before the auction's layout is redone, because the panel's height
    // depends on its line count.
    meaningPanel.message.SetString(sf::String::fromUtf8(text.begin(), text.end()));
    meaningPanel.message.ResetRegion();
    meaningPanel.ResetRegion();
    ResetRegion();
}

// Cells and panel point back to their auction, so the program stops if one of them points to a
// different one.
void Auction::Check() const
{
    for (const std::vector<Call>* cells : {&seatHeaders, &calls, &choices})
        for (const Call& c : *cells)
            VB_ASSERT(&c.getAuction() == this);
    VB_ASSERT(meaningPanel.myAuction == this);
}

Box* Auction::FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target)
{
    // While the deal holds the auction, a position outside the background finds nothing here. A
    // search for a given target, or one at noPos, takes the usual path.
    if (myDeal->isAuctionHeld && target == nullptr && atPos != noPos &&
        !background.getLastRegion().border.contains(atPos)) {
        localPos = atPos;
        return nullptr;
    }
    return Box::FindItem(atPos, localPos, target);
}

unsigned Auction::GetChildCount() const
{
    const auto fixed = static_cast<unsigned>(1 + seatHeaders.size() + calls.size());
    // A finished auction has two bars; a running one has the turn marker and the choices. With 4
    // headers and 7 calls, a finished auction has 12 + 2 = 14 children, or 15 while a meaning is
    // shown.
    return fixed + (IsDone() ? 2u : 1u + static_cast<unsigned>(choices.size())) +
           (meaningHolds.empty() ? 0u : 1u);
}

Box& Auction::GetChild(unsigned index)
{
    // Tested first, as the panel's index comes after all the others in both states.
    if (!meaningHolds.empty() && index + 1 == GetChildCount())
        return meaningPanel;
    if (index == 0)
        return background;
    // From here k is the index within the group being tried, lowered by the size of each group
    // passed.
    unsigned k = index - 1;
    if (k < seatHeaders.size())
        return seatHeaders[k];
    k -= static_cast<unsigned>(seatHeaders.size());
    if (k < calls.size())
        return calls[k];
    k -= static_cast<unsigned>(calls.size());
    if (IsDone()) {
        if (k == 0)
            return heightBar;
        if (k == 1)
            return widthBar;
        AssertFail("0", __FILE__, __LINE__);
    }
    if (k == 0)
        return turnMarker;
    if (k - 1 >= choices.size())
        AssertFail("0", __FILE__, __LINE__);
    return choices[k - 1];
}

Region Auction::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    const float grip = 10.f; // half the thickness of a panel bar
    const bool isDone = IsDone();
    const float b1 = heightBar.fract;
    const float b2 = widthBar.fract;
    // The panel hangs from the bottom edge: a height of 600 with b1 at 0.5 gives a top of 300.
    float t0 = (1.f - b1) * size.y;
    float height = size.y * b1;
    if (isDone) {
        // The done panel shares the centre with the first trick, whose box is
        // the centre too: it stays below the side cards, its grip included.
        const sf::FloatRect side = TrickCardBorder(3, size, false);
        const float below = side.top + side.height + grip;
        if (t0 < below) {
            // Moving the top down shortens the panel by as much, so its bottom stays on the edge.
            // With side cards ending at 320, the top becomes 330 and the height 270.
            t0 = below;
            height = std::max(0.f, size.y - below);
        }
    }
    const float p = b2 * size.x;
    const float gap = choices.empty() ? 0.f : 4.f;
    const auto headerCount = static_cast<unsigned>(seatHeaders.size());
    const auto callCount = static_cast<unsigned>(calls.size());
    // Both divisions round up, and a running auction counts one more cell for the turn marker.
    // With 4 headers and 5 calls that is 1 + 2 = 3 rows. The header row keeps the divisor of r
    // above zero.
    const unsigned gridRows = (headerCount + 3) / 4 + (callCount + (isDone ? 0u : 1u) + 3) / 4;
    const unsigned choiceRows = (static_cast<unsigned>(choices.size()) + 4) / 5;
    const float r = (height - gap) / static_cast<float>(gridRows + choiceRows);
    // Places cell k in four columns with a tenth of the cell free around it. The offset of 1 puts
    // the calls below the header row, so call 5 lands in column 1 of row 2.
    const auto cell = [&](unsigned k, float rowOffset) {
        return Region({(static_cast<float>(k % 4) + 0.1f) * p / 4.f,
                       t0 + (static_cast<float>(k / 4) + rowOffset + 0.1f) * r, 0.8f * p / 4.f,
                       0.8f * r},
                      0.f, 4);
    };
    if (!meaningHolds.empty() && index + 1 == GetChildCount()) {
        // Over the rows above the topmost call held, a row a line, as far as the top.
        std::size_t topmost = calls.size();
        for (const auto& hold : meaningHolds)
            topmost = std::min(topmost, hold.second);
        // With call 9 as the topmost, this is the top of row 1 + 9 / 4 = 3. Two lines of text then
        // reach two rows further up, cut off at the top of the box.
        const float rowTop =
            t0 +
            static_cast<float>((headerCount + 3) / 4 + std::min(topmost, calls.size()) / 4) * r;
        const float lines = static_cast<float>(std::max(1u, meaningPanel.message.GetLineCount()));
        const float top = std::max(0.f, rowTop - lines * r);
        return Region({0.f, top, p, std::max(0.f, rowTop - top)}, 0.f, 4);
    }
    if (index == 0) {
        // The background fills the whole finished panel; before that it is just the strip between
        // calls and choices.
        if (isDone)
            return Region({0.f, t0, p, height}, 0.f, 4);
        return Region({0.f, t0 + static_cast<float>(gridRows) * r, p, gap}, 0.f, 4);
    }
    unsigned k = index - 1;
    if (k < headerCount)
        return cell(k, 0.f);
    k -= headerCount;
    // The turn marker takes the cell where the next call will appear.
    if (k < callCount || (!isDone && k == callCount))
        return cell(k, 1.f);
    if (isDone) {
        // The bars straddle the panel's top and right edges, half of their thickness on either
        // side.
        if (k == callCount)
            return Region({0.f, t0 - grip, p, 2.f * grip}, 0.f, 4);
        return Region({p - grip, t0, 2.f * grip, height}, 0.f, 4);
    }
    // Skips the calls and the turn marker. Choice 7 is then in column 2 of row 1 of the
    // five-column grid, below the calls and the gap.
    const unsigned q = k - callCount - 1;
    if (q >= choices.size())
        AssertFail("0", __FILE__, __LINE__);
    return Region(
        {(static_cast<float>(q % 5) + 0.1f) * p / 5.f,
         t0 + static_cast<float>(gridRows) * r + gap + (static_cast<float>(q / 5) + 0.1f) * r,
         0.8f * p / 5.f, 0.8f * r},
        0.f, 4);
}
