#pragma once
// The bidding of one deal: the calls made so far under four seat headers,
// starting with the dealer's, and the answers the rest of the game reads from
// them (done, passed out, multiplier, contract line). Call k is made by seat
// (dealer + k) mod 4; its bidding box offers exactly the legal calls.

#include "deal/Call.h"
#include "model/Rules.h"
#include "shapes/ShapeBox.h"
#include "text/TextBox.h"

#include <map>
#include <string>
#include <vector>

class Auction;
class Deal;

// The meanings of the calls held in an auction, one line each, over the row
// above the topmost call held.
class CallMeaningPanel : public RoundedRectangleBox {
public:
    CallMeaningPanel(Auction& auction, const sf::Font& font);

    // The panel takes no pointer: a press beside a call goes to what lies under it.
    Box* FindItem(const sf::Vector2f&, sf::Vector2f& localPos, const Box*) override
    {
        localPos = noPos;
        return nullptr;
    }
    // A cancel the routing hands down (the held call may have left the tree) ends the hold.
    void CancelPointer(PointerId pointer) override;

    unsigned GetChildCount() const override { return 1; }
    Box& GetChild(unsigned) override { return message; }
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Auction* myAuction; // not owned
    TextLineBox message;
};

// The contract of an auction as one score-sheet line, "We" cell tab "They"
// cell: a lone tab while the bidding runs, "All\tPass" for a passed-out deal.
std::string ContractText(const std::vector<CallCode>& calls, int dealer);

class Auction : public Box {
public:
    Auction(Deal& deal, const sf::Font& font);
    // The cells point at the auction: it stays where it is.
    Auction(const Auction&) = delete;
    Auction& operator=(const Auction&) = delete;
    ~Auction() override = default;

    Deal& getDeal() const { return *myDeal; }

    // The calls made, as (level, strain) pairs.
    std::vector<CallCode> GetCallCodes() const;
    // At least four calls and the last three passes.
    bool IsDone() const;
    // Exactly four passes.
    bool IsPassedOut() const;
    // 4 redoubled, 2 doubled, 1 otherwise.
    int GetMultiplier() const;
    // The contract as one score-sheet line, "We" cell tab "They" cell: a lone
    // tab while the bidding runs, "All\tPass" for a passed-out deal.
    std::string GetContractText() const;

    // Shows the call (level, strain), one the game has accepted, after the
    // others and rebuilds the bidding box, which destroys every choice. When
    // that call ends the bidding, the panel bars go to 0.5 and the panel
    // turns white.
    void AddCall(int level, int strain);

    // Makes the bidding box anew for the next call (empty once the auction is
    // done) and lays the auction out again.
    void RebuildChoices();

    // Whether pressing and holding a call made shows what it means in the
    // robots' bidding system (off: such a press is refused, as on a header).
    void ShowMeaningsOnHold(bool isShown);
    // Shows the meaning of the call made `call` (a cell of `calls`) while
    // `pointer` holds it; every pointer holds on its own.
    void HoldMeaning(PointerId pointer, const Call& call);
    bool IsHoldingMeaning(PointerId pointer) const { return meaningHolds.count(pointer) != 0; }
    // Whether any pointer holds `call`.
    bool IsHoldingMeaning(const Call& call) const;
    // Ends `pointer`'s hold, if any; the panel goes once no pointer holds a call.
    void LetGoMeaning(PointerId pointer);
    // The meanings shown, one line each (empty while no call is held).
    std::string GetMeaningText() const;

    // Every cell names this auction.
    void Check() const;

    // While the players hold the auction up during the play, a point beside
    // its panel finds what lies under it (a pile another finger holds up).
    Box* FindItem(const sf::Vector2f& atPos, sf::Vector2f& localPos, const Box* target) override;

    // background, the seat headers, the calls; then while bidding the turn
    // marker and the choices, once done the two bars; last, while a call is
    // held, its meaning.
    unsigned GetChildCount() const override;
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Deal* myDeal; // not owned
    std::vector<Call> seatHeaders;
    std::vector<Call> calls;
    TextBox turnMarker;
    RectangleBox background;
    std::vector<Call> choices;
    // Share of the height used by the panel, from the bottom; once the auction
    // is done, the panel reaches no higher than below the first trick's side
    // cards.
    ResizeBar heightBar;
    ResizeBar widthBar; // share of the width used by the panel, from the left
    bool showsMeanings = false;
    CallMeaningPanel meaningPanel;

private:
    // Writes the held calls' meanings into the panel and lays the auction out again.
    void ShowHeldMeanings();

    std::map<PointerId, std::size_t> meaningHolds; // the index in `calls` each pointer holds
};
