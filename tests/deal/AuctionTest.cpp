// The auction widget: its bidding box against the rules, the call table and
// panel layout, and what it answers once calls are made through its choices.

#include "deal/Auction.h"
#include "table/Table.h"

#include "support/RegionMatch.h"
#include "support/Render.h"
#include "support/TableSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<CallCode>;

// Plays auctions on a real Table and checks the widget against the rule functions and the game's
// own record. MakeCalls looks up each call among the offered choices, asks the deal for it and
// lets the table apply it, so a sequence works only if every call in it is on offer at its turn.
// Layout tests then call SetRegion and read the regions back from the children. Calls are written
// as level and strain, with strains from 0 for clubs to 4 for no trump, so {1, 2} is one heart.
const CallCode P = passCall;
const CallCode X = doubleCall;
const CallCode XX = redoubleCall;

// It sits in the unnamed namespace, so the helper of the same name in the card tests does not
// clash with it when both are linked into one program.
std::string Utf8(const sf::String& text)
{
    const std::basic_string<sf::Uint8> bytes = text.toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

// Makes each call on the table's current deal as a click on the offered
// choice does: the deal asks for the call, and the table applies it once the
// event has been handled.
::testing::AssertionResult MakeCalls(Table& table, const Calls& sequence)
{
    for (const CallCode& code : sequence) {
        // Looked up afresh for each call, because applying one may end the deal: after four passes
        // the table has none.
        Deal& deal = table.CurrentDeal();
        // Points into the auction's choices, which change with the call, so it is not used once
        // ApplyPending has run.
        const Call* choice = nullptr;
        for (const Call& c : deal.auction.choices)
            if (c.level == code.level && c.strain == code.strain && c.selectable)
                choice = &c;
        // Blank cells and calls against the rules end here. The failure is returned, not raised,
        // so that the caller can add the name of its case.
        if (!choice)
            return ::testing::AssertionFailure()
                   << "(" << code.level << ", " << code.strain << ") is not offered";
        deal.RequestCall(choice->level, choice->strain);
        table.ApplyPending();
        // Read from the game's record and not from the widgets, so it still holds the final pass
        // of a deal whose widgets are already gone.
        const std::vector<CallCode>& made = table.game.GetEvening().deals.back().calls;
        if (made.empty() || made.back() != code)
            return ::testing::AssertionFailure()
                   << "(" << code.level << ", " << code.strain << ") was not made";
    }
    return ::testing::AssertionSuccess();
}

// GoogleTest builds a new fixture for each test, so each starts with a new table whose first deal
// is dealt by North. Every NextDeal moves the dealer on one seat, to East and then South.
class AuctionAtTable : public ::testing::Test {
protected:
    Table table{ProgramFont()};

    // Asks the table each time, so it follows NextDeal; a reference taken earlier belongs to the
    // deal that was ended.
    Auction& Current() { return table.CurrentDeal().auction; }
    ::testing::AssertionResult Make(const Calls& sequence) { return MakeCalls(table, sequence); }

    // Ends the deal in progress and deals the next, as the End key does.
    void NextDeal() { EndDeal(table); }
};

// Column of a choice from where the layout put it.
int ColumnOf(const Call& c, float panelWidth)
{
    // A choice starts a tenth of a column in: at width 500 the third one has left 210, and 210 /
    // 100 - 0.1 = 2. Rounding is needed because a float result just under 2 would be cut to 1.
    return static_cast<int>(std::lround(c.getLastRegion().border.left / (panelWidth / 5.f) - 0.1f));
}

TEST_F(AuctionAtTable, BiddingBoxHoldsExactlyTheRulesCellsEachInItsColumn)
{
    // The opening box holds 35 bids and one more row of five for the pass. After 1H, 32 higher
    // bids, pass and double leave one blank among 35 cells, and the double stands in the heart
    // column. After 7NT no bid is left, and one row is enough.
    const struct {
        const char* name;
        Calls calls;
        std::size_t cells;
    } cases[] = {
        {"opening", {}, 40},
        {"after 1H", {{1, 2}}, 35},
        {"after 1H X: redouble in the 1H cell", {{1, 2}, X}, 35},
        {"after 1H X P: the 1H cell blank", {{1, 2}, X, P}, 35},
        {"after 1H P P: double for the fourth seat", {{1, 2}, P, P}, 35},
        {"after P 1C P: no double for the bidder's partner", {P, {1, 0}, P}, 35},
        {"after 7NT X XX: pass and blanks", {{7, 4}, X, XX}, 5},
        {"after 7NT P P", {{7, 4}, P, P}, 5},
    };
    for (const auto& c : cases) {
        // The case before leaves its auction under way, so each one needs a new deal to start from
        // no calls.
        NextDeal();
        ASSERT_TRUE(Make(c.calls)) << c.name;
        Auction& auction = Current();
        // ColumnOf reads the regions set here, and the width must be the 500 passed to it below.
        auction.SetRegion(Region({0.f, 0.f, 500.f, 400.f}, 0.f, 12));
        const Calls box = BiddingBox(c.calls);
        // Stops the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(auction.choices.size(), box.size()) << c.name;
        EXPECT_EQ(box.size(), c.cells) << c.name;
        // Its strain is read only where the box holds a double or redouble, which takes an earlier
        // bid, so the opening case never uses it.
        const CallCode last = LastBid(c.calls);
        Calls offered;
        for (std::size_t q = 0; q < box.size(); ++q) {
            const Call& cell = auction.choices[q];
            EXPECT_EQ(CallCode(cell.level, cell.strain), box[q]) << c.name << " cell " << q;
            EXPECT_EQ(cell.selectable, box[q] != blankCell) << c.name << " cell " << q;
            if (cell.selectable)
                offered.emplace_back(cell.level, cell.strain);
            // A bid stands in its strain's column; a double or redouble in the bid's.
            const int column = ColumnOf(cell, 500.f);
            // The box fills row by row with five cells each, which is why blanks must keep their
            // places: dropping one would shift each later bid out of its column.
            EXPECT_EQ(column, static_cast<int>(q % 5)) << c.name << " cell " << q;
            if (cell.level >= 1) {
                EXPECT_EQ(column, cell.strain) << c.name << " cell " << q;
            }
            if (box[q] == X || box[q] == XX) {
                EXPECT_EQ(column, last.strain) << c.name << " cell " << q;
            }
        }
        // Vectors compare in order, so the selectable cells must not only be the legal calls but
        // also follow the sequence LegalCalls gives them.
        EXPECT_EQ(offered, LegalCalls(c.calls)) << c.name;
        auction.Check();
    }
}

TEST(AuctionAnswers, FollowTheCallsMade)
{
    const std::string heart = Utf8(sf::String(sf::Uint32(0x2665)));
    const std::string spade = Utf8(sf::String(sf::Uint32(0x2660)));
    const std::string club = Utf8(sf::String(sf::Uint32(0x2663)));
    // The first deal is dealt by North.
    const struct {
        const char* name;
        Calls calls;
        bool passedOut;
        int multiplier;
        // A seat number, from 0 for North to 3 for West. The declarer is the first of the winning
        // side to name the strain: in 1H, pass, 4H it is North, though South bid last. A
        // passed-out deal gives 0.
        int declarer;
        // A tab parts two columns: a contract of North or South stands before it, one of East or
        // West after it. Doubling adds x2 and redoubling x4.
        std::string contract;
    } cases[] = {
        {"four passes", {P, P, P, P}, true, 1, 0, "All\tPass"},
        {"1C by East after a pass", {P, {1, 0}, P, P, P}, false, 1, 1, "\t1" + club},
        {"North bid hearts first", {{1, 2}, P, {4, 2}, P, P, P}, false, 1, 0, "4" + heart + "\t"},
        {"3NT by East", {P, {3, 4}, P, P, P}, false, 1, 1, "\t3N"},
        {"4H by South doubled", {P, P, {4, 2}, X, P, P, P}, false, 2, 2, "4" + heart + "x2\t"},
        {"2S doubled", {{2, 3}, X, P, P, P}, false, 2, 0, "2" + spade + "x2\t"},
        {"2S redoubled", {{2, 3}, X, XX, P, P, P}, false, 4, 0, "2" + spade + "x4\t"},
        {"West's 7NT redoubled", {P, P, P, {7, 4}, X, XX, P, P, P}, false, 4, 3, "\t7Nx4"},
    };
    for (const auto& c : cases) {
        Table table(ProgramFont());
        // The last call is held back so that the widget can be seen just before and just after the
        // auction ends. Every case needs at least one call for this.
        const Calls allButLast(c.calls.begin(), c.calls.end() - 1);
        ASSERT_TRUE(MakeCalls(table, allButLast)) << c.name;
        // Valid only while the deal is on the table. The passed-out case removes the deal, so its
        // branch below leaves the loop before this reference is used again.
        Auction& auction = table.CurrentDeal().auction;
        EXPECT_FALSE(auction.IsDone()) << c.name;
        EXPECT_EQ(auction.GetContractText(), "\t") << c.name;
        EXPECT_EQ(auction.background.GetShape().getFillColor(), sf::Color::Black) << c.name;

        // Copied as a number before the final call, because that call may raise the count.
        const unsigned packs = table.game.GetEvening().packsMade;
        ASSERT_TRUE(MakeCalls(table, {c.calls.back()})) << c.name;
        const Evening& evening = table.game.GetEvening();
        ASSERT_EQ(evening.deals.size(), 1u) << c.name;
        const DealRecord& record = evening.deals[0];
        EXPECT_EQ(record.calls, c.calls) << c.name;
        // The rule functions work on the record alone, so they are checked for all cases,
        // including the one whose widget no longer exists.
        EXPECT_EQ(ContractText(record.calls, record.dealer), c.contract) << c.name;
        EXPECT_EQ(IsPassedOut(record), c.passedOut) << c.name;
        EXPECT_EQ(ContractOf(record).multiplier, c.multiplier) << c.name;
        EXPECT_EQ(ContractOf(record).declarer, c.declarer) << c.name;
        if (c.passedOut) {
            // A passed-out deal ends at once: it is scored, its widgets go,
            // and a new pack is made while the waiting one is to be cut.
            EXPECT_FALSE(table.HasDeal()) << c.name;
            EXPECT_EQ(evening.rows.size(), 1u) << c.name;
            EXPECT_EQ(evening.packs[0].state, STATE_SHUFFLED) << c.name;
            EXPECT_EQ(table.CurrentDeck().state, STATE_SHUFFLED) << c.name;
            EXPECT_EQ(evening.packsMade, packs + 1) << c.name;
            // Everything after this reads the auction widget, which went with the passed-out deal.
            continue;
        }
        // A contract goes to play with the same deal on the table.
        ASSERT_TRUE(table.HasDeal()) << c.name;
        // The address must be unchanged: the widget that took the bids is the one kept for play,
        // and the reference from before the last call stays good.
        ASSERT_EQ(&table.CurrentDeal().auction, &auction) << c.name;
        EXPECT_TRUE(auction.IsDone()) << c.name;
        EXPECT_EQ(auction.IsPassedOut(), c.passedOut) << c.name;
        EXPECT_EQ(auction.GetMultiplier(), c.multiplier) << c.name;
        EXPECT_EQ(auction.GetContractText(), c.contract) << c.name;
        EXPECT_TRUE(auction.choices.empty()) << c.name;
        EXPECT_EQ(auction.background.GetShape().getFillColor(), sf::Color::White) << c.name;
        // Both bars begin play at the middle, in the fraction in use and in the saved one.
        for (const ResizeBar* bar : {&auction.heightBar, &auction.widthBar}) {
            EXPECT_FLOAT_EQ(bar->fract, 0.5f) << c.name;
            EXPECT_FLOAT_EQ(bar->savedFract, 0.5f) << c.name;
        }
        for (const Call& made : auction.calls) {
            EXPECT_FALSE(made.selectable) << c.name;
            // Each call keeps a pointer to its auction, which must still lead to this one after
            // the list has grown.
            EXPECT_EQ(&made.getAuction(), &auction) << c.name;
        }
        EXPECT_EQ(table.CurrentDeck().state, STATE_BID) << c.name;
        EXPECT_TRUE(evening.rows.empty()) << c.name;
        EXPECT_EQ(evening.packsMade, packs) << c.name;
    }
}

TEST_F(AuctionAtTable, DeclarerCountsFromTheDealer)
{
    NextDeal(); // East deals
    ASSERT_EQ(table.CurrentDeal().dealer, 1u);
    ASSERT_TRUE(Make({P, {1, 0}, P, P, P}));
    // The result is a seat at the table, not a distance from the dealer: the bid was the second
    // call, so it is dealer 1 plus 1, seat 2. North dealing would hide the difference, as both
    // numbers are then equal.
    EXPECT_EQ(ContractOf(Current().getDeal().GetRecord()).declarer, 2); // the dealer's left-hand neighbour, South
    // South's contract goes in the first column, so nothing follows the tab.
    EXPECT_EQ(Current().GetContractText().back(), '\t');
}

TEST_F(AuctionAtTable, SeatHeadersStartWithTheDealer)
{
    NextDeal();
    NextDeal(); // South deals
    const Auction& auction = Current();
    ASSERT_EQ(auction.seatHeaders.size(), 4u);
    const char* names[] = {"SOUTH", "WEST", "NORTH", "EAST"};
    for (unsigned j = 0; j < 4; ++j) {
        // A header is built as a Call with level 8, above the seven levels of bids, and its strain
        // holds the seat. With South dealing, seats run 2, 3, 0, 1.
        EXPECT_EQ(auction.seatHeaders[j].level, 8);
        EXPECT_EQ(auction.seatHeaders[j].strain, static_cast<int>((2 + j) % 4));
        EXPECT_EQ(auction.seatHeaders[j].textBox.text.getString().toAnsiString(), names[j]);
        EXPECT_FALSE(auction.seatHeaders[j].selectable);
    }
}

TEST_F(AuctionAtTable, BiddingLayoutOfCallTableMarkerAndBox)
{
    Auction& auction = Current();
    ASSERT_TRUE(Make({{1, 2}, X}));
    auction.SetRegion(Region({0.f, 0.f, 500.f, 400.f}, 0.f, 12));
    // Headers and a row for two calls and the marker; 35 choices in 7 rows.
    ASSERT_EQ(auction.choices.size(), 35u);
    // The strip takes 4 of the 400, and the rest is shared by two rows of the call table and seven
    // of the box: 396 / 9 = 44.
    const float r = (400.f - 4.f) / 9.f;
    // In child order: the background, four headers, the calls made, the marker, the choices. With
    // two calls the marker is therefore child 7 and the first choice child 8.
    ASSERT_EQ(auction.GetChildCount(), 1u + 4 + 2 + 1 + 35);
    // The cast turns the member's address into a pointer to its Box base, the type GetChild's
    // result is compared as.
    EXPECT_EQ(&auction.GetChild(0), static_cast<Box*>(&auction.background));
    EXPECT_TRUE(RegionNear(auction.background.getLastRegion(), R(0, 2 * r, 500, 4, 0, 4)));
    EXPECT_TRUE(RegionNear(auction.seatHeaders[2].getLastRegion(),
                           R(2.1f * 125, 0.1f * r, 100, 0.8f * r, 0, 4)));
    EXPECT_TRUE(
        RegionNear(auction.calls[1].getLastRegion(), R(1.1f * 125, 1.1f * r, 100, 0.8f * r, 0, 4)));
    EXPECT_EQ(&auction.GetChild(7), static_cast<Box*>(&auction.turnMarker));
    // The marker takes the cell the next call will fill: after two calls that is the third column.
    // The call table has four columns of 125, the box five of 100.
    EXPECT_TRUE(RegionNear(auction.turnMarker.getLastRegion(),
                           R(2.1f * 125, 1.1f * r, 100, 0.8f * r, 0, 4)));
    EXPECT_EQ(auction.turnMarker.text.getString().toAnsiString(), "?");
    // Choice 7: second row, third column, below the strip.
    EXPECT_EQ(&auction.GetChild(8 + 7), static_cast<Box*>(&auction.choices[7]));
    // With rows of 44 the left is 210 and the top 88 + 4 + 48.4 = 140.4.
    EXPECT_TRUE(RegionNear(auction.choices[7].getLastRegion(),
                           R(2.1f * 100, 2 * r + 4 + 1.1f * r, 80, 0.8f * r, 0, 4)));
}

TEST_F(AuctionAtTable, DoneLayoutIsAPanelWithTwoBars)
{
    Auction& auction = Current();
    ASSERT_TRUE(Make({{1, 0}, P, P, P}));
    auction.SetRegion(Region({0.f, 0.f, 500.f, 400.f}, 0.f, 12));
    // B1 = B2 = 0.5: the left half, but below the first trick's side cards
    // (cards 200 high, from 100 to 300) and the bar's grip: from 310 down,
    // two grid rows of 45.
    ASSERT_EQ(auction.GetChildCount(), 1u + 4 + 4 + 2);
    EXPECT_TRUE(RegionNear(auction.background.getLastRegion(), R(0, 310, 250, 90, 0, 4)));
    // The fourth call is in the last of four columns of 62.5 and in the second row: 310 + 45 + 4.5
    // = 359.5, with 0.8 * 45 = 36 as its height.
    EXPECT_TRUE(
        RegionNear(auction.calls[3].getLastRegion(), R(3.1f * 62.5f, 359.5f, 50, 36, 0, 4)));
    EXPECT_EQ(&auction.GetChild(9), static_cast<Box*>(&auction.heightBar));
    EXPECT_EQ(&auction.GetChild(10), static_cast<Box*>(&auction.widthBar));
    // Each bar is 20 thick and centred on the edge it moves: 300 to 320 around the panel's top at
    // 310, and 240 to 260 around its right side at 250.
    EXPECT_TRUE(RegionNear(auction.heightBar.getLastRegion(), R(0, 300, 250, 20, 0, 4)));
    EXPECT_TRUE(RegionNear(auction.widthBar.getLastRegion(), R(240, 310, 20, 90, 0, 4)));
    // A lower panel than that follows its bar: B1 = 0.2, two rows of 40.
    auction.heightBar.fract = 0.2f;
    // Writing the fraction moves nothing by itself. Going through an empty region makes the next
    // SetRegion bring one that differs from the last.
    auction.SetRegion(Region({0.f, 0.f, 0.f, 0.f}, 0.f, 12));
    auction.SetRegion(Region({0.f, 0.f, 500.f, 400.f}, 0.f, 12));
    // 0.2 * 400 = 80, so the panel starts at 320, below the limit of 310 that held before. The
    // second row's call is then at 320 + 40 + 4 = 364.
    EXPECT_TRUE(RegionNear(auction.background.getLastRegion(), R(0, 320, 250, 80, 0, 4)));
    EXPECT_TRUE(RegionNear(auction.calls[3].getLastRegion(), R(3.1f * 62.5f, 364, 50, 32, 0, 4)));
}

using AuctionWidgetDeathTest = AuctionAtTable;

TEST_F(AuctionWidgetDeathTest, ChildBeyondTheBiddingBoxStops)
{
    Auction& auction = Current();
    // The count is one past the last valid index, the smallest one that must be refused; GetChild
    // and GetChildRegion have to agree on that limit.
    const unsigned count = auction.GetChildCount();
    EXPECT_DEATH(auction.GetChild(count), "Assertion failed: 0, file Auction, line [0-9]+");
    EXPECT_DEATH(auction.GetChildRegion(count, {500.f, 400.f}),
                 "Assertion failed: 0, file Auction, line [0-9]+");
}

TEST_F(AuctionWidgetDeathTest, CheckFindsACellOfAnotherAuction)
{
    Auction& auction = Current();
    // A second table supplies an auction that really exists, so the pointer set below is valid and
    // wrong only in its owner. It has to live until Check has run.
    Table second{ProgramFont()};
    auction.choices[0].myAuction = &second.CurrentDeal().auction;
    // The pattern is a regular expression, hence the escaped brackets, and the line number is left
    // open so that edits to the source do not break the test.
    EXPECT_DEATH(auction.Check(),
                 "Assertion failed: &c.getAuction\\(\\) == this, file Auction, line [0-9]+");
}

} // namespace
