// The table's procedure: construction, the steps the decks and the End key
// take, the settings a new deal carries over, and the table's links.

#include "table/Table.h"

#include "support/Render.h"
#include "support/TableSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> States(const Table& table)
{
    std::vector<int> states;
    for (const Deck& d : table.decks)
        states.push_back(d.state);
    return states;
}

TEST(TableConstruction, OpensOnTheFirstDealWithTheSecondDeckWaiting)
{
    ::testing::internal::CaptureStderr();
    Table table(ProgramFont());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("viewer=West\n"), std::string::npos);
    ASSERT_EQ(table.decks.size(), 2u);
    ASSERT_EQ(table.deals.size(), 1u);
    EXPECT_EQ(States(table), (std::vector<int>{STATE_DEALT, STATE_SHUFFLED}));
    EXPECT_EQ(table.decks[0].dealer, 0);
    EXPECT_EQ(table.decks[1].dealer, 1);
    EXPECT_EQ(table.decks[0].style, (CardStyle{4, 3, 1, 2}));
    EXPECT_EQ(table.decks[1].style, (CardStyle{2, 3, 1, 2}));
    EXPECT_EQ(table.CurrentDeal().dealer, 0u);
    EXPECT_EQ(table.viewer, 3);
    // The dealt cards are face up, the waiting deck's are not.
    for (const Hand& h : table.CurrentDeal().hands)
        for (unsigned index : h.cardIndexes)
            EXPECT_TRUE(table.decks[0].cards.at(index).faceUp);
    EXPECT_FALSE(table.decks[1].cards.at(0).faceUp);
    EXPECT_EQ(table.GetChildCount(), 10u);
    EXPECT_EQ(&table.GetChild(5), static_cast<Box*>(&table.deals[0]));
    EXPECT_EQ(&table.GetChild(6), static_cast<Box*>(&table.decks[1]));
    table.Check();
}

TEST(TableConstruction, EightDealsAreDealtRoundTheTableWithAlternatingBacks)
{
    Table table(ProgramFont());
    for (int k = 1; k < 8; ++k) {
        table.FinishDeal();
        table.CutDeck(false);
    }
    ASSERT_EQ(table.deals.size(), 8u);
    ASSERT_EQ(table.decks.size(), 9u);
    for (unsigned k = 0; k < 8; ++k) {
        EXPECT_EQ(table.deals[k].dealer, k % 4) << k;
        EXPECT_EQ(table.deals[k].deckIndex, k);
        EXPECT_EQ(table.decks[k].dealer, static_cast<int>(k % 4));
    }
    const int styleIndex[] = {0, 1, 1, 0, 1, 0, 1, 0, 1};
    for (unsigned k = 0; k < 9; ++k)
        EXPECT_EQ(table.decks[k].style, table.styles[styleIndex[k]]) << "deck " << k;
    // Every deal still points at its own hands' cards after all the copies.
    table.CheckAll();
    for (const Deal& d : table.deals)
        for (const Hand& h : d.hands)
            for (unsigned index : h.cardIndexes)
                EXPECT_EQ(d.GetCard(index).myHand, &h);
}

TEST(TableProcedure, EndKeyDuringTheFirstBidding)
{
    Table table(ProgramFont());
    Deal& first = table.deals[0];
    first.auction.heightBar.fract = first.auction.heightBar.savedFract = 0.7f;
    first.auction.widthBar.fract = first.auction.widthBar.savedFract = 0.6f;
    table.FinishDeal();
    EXPECT_EQ(States(table), (std::vector<int>{STATE_PLAYED, STATE_SHUFFLED, STATE_SHUFFLED}));
    EXPECT_EQ(table.decks[2].dealer, 2);
    EXPECT_EQ(table.deals.size(), 1u);
    table.CutDeck(false);
    ASSERT_EQ(table.deals.size(), 2u);
    EXPECT_EQ(States(table), (std::vector<int>{STATE_PLAYED, STATE_DEALT, STATE_SHUFFLED}));
    EXPECT_EQ(table.deals[1].dealer, 1u);
    // Neither auction is done: the bars keep the viewer's values.
    EXPECT_FLOAT_EQ(table.deals[1].auction.heightBar.fract, 0.7f);
    EXPECT_FLOAT_EQ(table.deals[1].auction.widthBar.savedFract, 0.6f);
}

TEST(TableProcedure, FourPassesEndTheDealAtOnce)
{
    Table table(ProgramFont());
    PassOut(table);
    EXPECT_EQ(States(table), (std::vector<int>{STATE_PLAYED, STATE_SHUFFLED, STATE_SHUFFLED}));
    EXPECT_EQ(table.deals.size(), 1u);
    EXPECT_TRUE(table.CurrentDeck().IsSelectable());
    EXPECT_FALSE(table.NextDeck().IsSelectable());
    // The current deck is shown as a deck again, not as the finished deal.
    EXPECT_EQ(&table.GetChild(5), static_cast<Box*>(&table.decks[1]));
}

TEST(TableProcedure, AfterACompletedAuctionTheBarsStartAtOne)
{
    Table table(ProgramFont());
    BidOneClub(table);
    EXPECT_EQ(table.CurrentDeck().state, STATE_BID);
    Auction& done = table.deals[0].auction;
    EXPECT_TRUE(done.IsDone());
    done.heightBar.fract = done.heightBar.savedFract = 0.5f;
    done.widthBar.fract = done.widthBar.savedFract = 0.5f;
    EXPECT_FALSE(table.NextDeck().IsSelectable());
    CompleteTricks(table, 0);
    EXPECT_TRUE(table.NextDeck().IsSelectable());
    table.FinishDeal();
    table.CutDeck(false);
    EXPECT_FLOAT_EQ(table.deals[1].auction.heightBar.fract, 1.f);
    EXPECT_FLOAT_EQ(table.deals[1].auction.widthBar.savedFract, 1.f);
}

TEST(TableProcedure, TheViewersOrderAndHandSizeCarryOver)
{
    Table table(ProgramFont());
    Deal& first = table.deals[0];
    first.handSorter.MoveStrain(rankKey, 0);
    first.handSorter.descending = false;
    first.sizeHandle.fract = first.sizeHandle.savedFract = 0.3f;
    table.FinishDeal();
    table.CutDeck(false);
    const Deal& second = table.deals[1];
    EXPECT_EQ(second.handSorter.order, (std::vector<int>{4, 3, 2, 0, 1}));
    EXPECT_TRUE(second.handSorter.descending);
    EXPECT_FLOAT_EQ(second.sizeHandle.fract, 0.3f);
    EXPECT_FLOAT_EQ(second.sizeHandle.savedFract, 0.3f);
    // The new hands are sorted by rank first, high cards first.
    for (const Hand& h : second.hands)
        for (unsigned k = 1; k < h.cardIndexes.size(); ++k)
            EXPECT_GE(h.GetCard(h.cardIndexes[k - 1]).value, h.GetCard(h.cardIndexes[k]).value);
    // The tiles follow the order.
    ASSERT_EQ(second.handSorter.tiles.size(), 5u);
    EXPECT_EQ(second.handSorter.tiles[0].textBox.text.getString(),
              StrainCaption(rankKey, true, true));
}

TEST(TableDeathTest, ChildBeyondTheLastStops)
{
    Table table(ProgramFont());
    EXPECT_DEATH(table.GetChild(10), "Assertion failed: 0, file Table, line [0-9]+");
}

TEST(TableDeathTest, CheckFindsABrokenPlayerLink)
{
    Table table(ProgramFont());
    Table other(ProgramFont());
    table.players[2].myTable = &other;
    EXPECT_DEATH(table.Check(), "Assertion failed: &p.getTable\\(\\) == this, file Table");
}

// Played-out decks and deals are no parts of the table: the check before every
// event and frame passes them by, so its cost does not grow with the evening.
TEST(TableCheck, PlayedOutDealsLeaveTheTablesParts)
{
    Table table(ProgramFont());
    EXPECT_EQ(table.FinishedCount(), 0u);
    PassOut(table); // ends at once, through EndAuction
    EXPECT_EQ(table.FinishedCount(), 1u);
    table.CutDeck(false);
    for (int k = 0; k < 3; ++k) { // ended in the bidding by End
        table.FinishDeal();
        table.CutDeck(false);
    }
    ASSERT_EQ(table.deals.size(), 5u);
    EXPECT_EQ(table.FinishedCount(), 4u);
    for (std::size_t k = 0; k < table.FinishedCount(); ++k)
        EXPECT_EQ(table.decks[k].state, STATE_PLAYED) << k;
    EXPECT_EQ(&table.GetChild(5), static_cast<Box*>(&table.deals[4]));
    EXPECT_EQ(&table.GetChild(6), static_cast<Box*>(&table.decks[5]));
    table.CheckAll();
}

TEST(TableCheckDeathTest, ABrokenLinkIsFoundWhereverItIs)
{
    Table table(ProgramFont());
    Table other(ProgramFont());
    for (int k = 0; k < 2; ++k) {
        table.FinishDeal();
        table.CutDeck(false);
    }
    ASSERT_EQ(table.FinishedCount(), 2u);
    // In a played-out deal: the full check finds it, the frame's passes by.
    table.deals[0].myTable = &other;
    table.Check();
    EXPECT_DEATH(table.CheckAll(), "Assertion failed: &d.getTable\\(\\) == this, file Table");
    table.deals[0].myTable = &table;
    // In the deal being played: both find it.
    table.CurrentDeal().myTable = &other;
    EXPECT_DEATH(table.Check(), "Assertion failed: &d.getTable\\(\\) == this, file Table");
    EXPECT_DEATH(table.CheckAll(), "Assertion failed: &d.getTable\\(\\) == this, file Table");
    table.CurrentDeal().myTable = &table;
}

} // namespace
