// The table's procedure: construction, the steps the decks and the End key
// take, the settings a new deal carries over, and the table's links.

#include "table/Table.h"

#include "support/PlayDriver.h"
#include "support/Render.h"
#include "support/TableSetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The states of the current and the waiting deck, as the widgets show them.
std::vector<int> States(const Table& table)
{
    std::vector<int> states;
    for (const auto& d : table.decks)
        states.push_back(d->state);
    return states;
}

// The same states as the game has them: the widgets must agree.
std::vector<int> PackStates(const Table& table)
{
    std::vector<int> states;
    for (const Pack& p : table.game.GetEvening().packs)
        states.push_back(p.state);
    return states;
}

unsigned FaceUpCount(const Deck& deck)
{
    unsigned count = 0;
    for (const Card& c : deck.cards)
        count += c.faceUp ? 1u : 0u;
    return count;
}

TEST(TableConstruction, OpensOnTheFirstDealWithTheSecondDeckWaiting)
{
    ::testing::internal::CaptureStderr();
    Table table(ProgramFont());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("viewer=West\n"), std::string::npos);
    ASSERT_NE(table.decks[0], nullptr);
    ASSERT_NE(table.decks[1], nullptr);
    ASSERT_TRUE(table.HasDeal());
    EXPECT_EQ(table.game.GetEvening().deals.size(), 1u);
    EXPECT_TRUE(table.game.GetEvening().rows.empty());
    EXPECT_EQ(States(table), (std::vector<int>{STATE_DEALT, STATE_SHUFFLED}));
    EXPECT_EQ(PackStates(table), States(table));
    EXPECT_EQ(table.CurrentDeck().dealer, 0);
    EXPECT_EQ(table.NextDeck().dealer, 1);
    EXPECT_EQ(table.CurrentDeck().style, (CardStyle{4, 3, 1, 2}));
    EXPECT_EQ(table.NextDeck().style, (CardStyle{2, 3, 1, 2}));
    EXPECT_EQ(table.CurrentDeal().dealer, 0u);
    EXPECT_EQ(table.viewer, 3);
    // The dealt cards are face up, the waiting deck's are not.
    for (const Hand& h : table.CurrentDeal().hands)
        for (unsigned index : h.cardIndexes)
            EXPECT_TRUE(table.CurrentDeck().cards.at(index).faceUp);
    EXPECT_EQ(FaceUpCount(table.NextDeck()), 0u);
    EXPECT_EQ(table.GetChildCount(), 11u);
    EXPECT_EQ(&table.GetChild(5), static_cast<Box*>(&table.CurrentDeal()));
    EXPECT_EQ(&table.GetChild(6), static_cast<Box*>(&table.NextDeck()));
    EXPECT_EQ(&table.GetChild(10), static_cast<Box*>(&table.handsButton));
    table.Check();
}

// Each End brings the waiting deck in and a new one, dealt by the next seat
// with the other back, to wait: nine packs for eight deals.
TEST(TableConstruction, EightDealsAreDealtRoundTheTableWithAlternatingBacks)
{
    Table table(ProgramFont());
    const int styleIndex[] = {0, 1, 1, 0, 1, 0, 1, 0, 1}; // by pack of the evening
    for (unsigned k = 0; k < 8; ++k) {
        if (k > 0)
            EndDeal(table);
        EXPECT_EQ(table.CurrentDeck().dealer, static_cast<int>(k % 4)) << k;
        EXPECT_EQ(table.NextDeck().dealer, static_cast<int>((k + 1) % 4)) << k;
        EXPECT_EQ(table.CurrentDeck().style, table.styles[styleIndex[k]]) << "deck " << k;
        EXPECT_EQ(table.NextDeck().style, table.styles[styleIndex[k + 1]]) << "deck " << k + 1;
        ASSERT_TRUE(table.HasDeal());
        const Deal& d = table.CurrentDeal();
        EXPECT_EQ(d.dealer, k % 4) << k;
        EXPECT_EQ(d.GetRecord().board, k + 1);
        // The deal on screen points at its own hands' cards.
        for (const Hand& h : d.hands)
            for (unsigned index : h.cardIndexes)
                EXPECT_EQ(d.GetCard(index).player, &d);
        table.Check();
    }
    const Evening& evening = table.game.GetEvening();
    ASSERT_EQ(evening.deals.size(), 8u);
    EXPECT_EQ(evening.rows.size(), 7u);
    EXPECT_EQ(evening.packsMade, 9u);
    for (unsigned k = 0; k < 8; ++k) {
        EXPECT_EQ(evening.deals[k].dealer, static_cast<int>(k % 4)) << k;
        EXPECT_EQ(evening.deals[k].board, k + 1);
    }
}

TEST(TableProcedure, EndKeyDuringTheFirstBidding)
{
    Table table(ProgramFont());
    Deal& first = table.CurrentDeal();
    first.auction.heightBar.fract = first.auction.heightBar.savedFract = 0.7f;
    first.auction.widthBar.fract = first.auction.widthBar.savedFract = 0.6f;
    EndDeal(table);
    // The first deal is a record now; the waiting deck was cut and dealt,
    // and South's new deck waits.
    const Evening& evening = table.game.GetEvening();
    ASSERT_EQ(evening.deals.size(), 2u);
    EXPECT_EQ(evening.rows.size(), 1u);
    EXPECT_EQ(States(table), (std::vector<int>{STATE_DEALT, STATE_SHUFFLED}));
    EXPECT_EQ(PackStates(table), States(table));
    EXPECT_EQ(table.CurrentDeck().dealer, 1);
    EXPECT_EQ(table.NextDeck().dealer, 2);
    ASSERT_TRUE(table.HasDeal());
    EXPECT_EQ(table.CurrentDeal().dealer, 1u);
    // Neither auction is done: the bars keep the viewer's values.
    EXPECT_FLOAT_EQ(table.CurrentDeal().auction.heightBar.fract, 0.7f);
    EXPECT_FLOAT_EQ(table.CurrentDeal().auction.widthBar.savedFract, 0.6f);
}

TEST(TableProcedure, FourPassesEndTheDealAtOnce)
{
    Table table(ProgramFont());
    PassOut(table);
    // East's deck is current and waits to be cut; South's waits behind it.
    EXPECT_EQ(States(table), (std::vector<int>{STATE_SHUFFLED, STATE_SHUFFLED}));
    EXPECT_EQ(PackStates(table), States(table));
    EXPECT_EQ(table.CurrentDeck().dealer, 1);
    EXPECT_EQ(table.NextDeck().dealer, 2);
    EXPECT_EQ(table.game.GetEvening().deals.size(), 1u);
    EXPECT_EQ(table.game.GetEvening().rows.size(), 1u);
    EXPECT_FALSE(table.HasDeal());
    EXPECT_TRUE(table.CurrentDeck().IsSelectable());
    EXPECT_FALSE(table.NextDeck().IsSelectable());
    // The current deck is shown as a deck again, not as the finished deal.
    EXPECT_EQ(&table.GetChild(5), static_cast<Box*>(&table.CurrentDeck()));
    table.Check();
}

// Whether the deal is ended by End or by the click on the waiting deck once
// the play is complete, the next deal bids with the whole panel.
TEST(TableProcedure, AfterACompletedAuctionTheBarsStartAtOne)
{
    const struct {
        const char* name;
        std::function<void(Table&)> end;
    } endings[] = {
        {"End key", [](Table& t) { EndDeal(t); }},
        {"waiting deck", [](Table& t) { StepDeck(t, true); }},
    };
    for (const auto& e : endings) {
        Table table(ProgramFont());
        Auction& bidding = table.CurrentDeal().auction;
        bidding.heightBar.fract = bidding.heightBar.savedFract = 0.7f;
        bidding.widthBar.fract = bidding.widthBar.savedFract = 0.6f;
        BidOneClub(table);
        EXPECT_EQ(table.CurrentDeck().state, STATE_BID) << e.name;
        Auction& done = table.CurrentDeal().auction;
        EXPECT_TRUE(done.IsDone()) << e.name;
        done.heightBar.fract = done.heightBar.savedFract = 0.5f;
        done.widthBar.fract = done.widthBar.savedFract = 0.5f;
        EXPECT_FALSE(table.NextDeck().IsSelectable()) << e.name;
        PlayLegalCards(table, cardsPerDeck);
        EXPECT_TRUE(table.NextDeck().IsSelectable()) << e.name;
        e.end(table);
        ASSERT_EQ(table.game.GetEvening().deals.size(), 2u) << e.name;
        ASSERT_TRUE(table.HasDeal()) << e.name;
        EXPECT_FLOAT_EQ(table.CurrentDeal().auction.heightBar.fract, 1.f) << e.name;
        EXPECT_FLOAT_EQ(table.CurrentDeal().auction.widthBar.savedFract, 1.f) << e.name;
    }
}

TEST(TableProcedure, TheViewersOrderAndHandSizeCarryOver)
{
    Table table(ProgramFont());
    Deal& first = table.CurrentDeal();
    first.handSorter.MoveStrain(rankKey, 0);
    first.handSorter.descending = false;
    first.sizeHandle.fract = first.sizeHandle.savedFract = 0.3f;
    EndDeal(table);
    ASSERT_EQ(table.game.GetEvening().deals.size(), 2u);
    const Deal& second = table.CurrentDeal();
    EXPECT_EQ(second.GetRecord().board, 2u);
    EXPECT_EQ(second.handSorter.order, (std::vector<int>{4, 3, 2, 0, 1}));
    EXPECT_FALSE(second.handSorter.descending);
    EXPECT_FLOAT_EQ(second.sizeHandle.fract, 0.3f);
    EXPECT_FLOAT_EQ(second.sizeHandle.savedFract, 0.3f);
    // The new hands are sorted by rank first, low cards first.
    for (const Hand& h : second.hands)
        for (unsigned k = 1; k < h.cardIndexes.size(); ++k)
            EXPECT_LE(h.GetCard(h.cardIndexes[k - 1]).value, h.GetCard(h.cardIndexes[k]).value);
    // The tiles follow the order and the direction.
    ASSERT_EQ(second.handSorter.tiles.size(), 5u);
    EXPECT_EQ(second.handSorter.tiles[0].textBox.text.getString(),
              StrainCaption(rankKey, false, true));
}

// Taking an End back brings the first deal's deck back to wait: it is the
// pack that End had dealt, and it must lie face down again as before.
TEST(TableProcedure, UndoingAnEndShowsTheWaitingDeckFaceDown)
{
    Table table(ProgramFont());
    EndDeal(table);
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(States(table), (std::vector<int>{STATE_DEALT, STATE_SHUFFLED}));
    EXPECT_EQ(table.NextDeck().dealer, 1);
    EXPECT_EQ(FaceUpCount(table.NextDeck()), 0u);
    table.Check();
}

TEST(TableDeathTest, ChildBeyondTheLastStops)
{
    Table table(ProgramFont());
    ASSERT_EQ(table.GetChildCount(), 11u);
    const char* const beyond =
        "Assertion failed: index < GetChildCount\\(\\), file Table, line [0-9]+";
    EXPECT_DEATH(table.GetChild(11), beyond);
    EXPECT_DEATH(table.GetChildRegion(11, {960.f, 540.f}), beyond);
    // With a step to take back the undo button is the last child.
    EndDeal(table);
    EXPECT_DEATH(table.GetChild(table.GetChildCount()), beyond);
    EXPECT_DEATH(table.GetChild(13), beyond); // the analysis button's place, empty
    EXPECT_DEATH(table.GetChild(16), beyond); // the claim panel's place, empty
    EXPECT_DEATH(table.GetChild(17), beyond); // the deal's state's place, empty while bidding
    EXPECT_DEATH(table.GetChild(18), beyond); // the note's place, empty without a text
    EXPECT_DEATH(table.GetChild(19), "Assertion failed: 0, file Table, line [0-9]+");
}

TEST(TableDeathTest, CheckFindsABrokenPlayerLink)
{
    Table table(ProgramFont());
    Table other(ProgramFont());
    table.players[2].myTable = &other;
    EXPECT_DEATH(table.Check(), "Assertion failed: &p.getTable\\(\\) == this, file Table");
}

// Played-out deals are the game's records, no parts of the table: the check
// before every event and frame sees only what is on screen, so its cost does
// not grow with the evening.
TEST(TableCheck, PlayedOutDealsLeaveTheTablesParts)
{
    Table table(ProgramFont());
    PassOut(table); // ends at once
    EXPECT_FALSE(table.HasDeal());
    EXPECT_EQ(table.game.GetEvening().rows.size(), 1u);
    StepDeck(table, false);
    for (int k = 0; k < 3; ++k) // ended in the bidding by End
        EndDeal(table);
    const Evening& evening = table.game.GetEvening();
    ASSERT_EQ(evening.deals.size(), 5u);
    EXPECT_EQ(evening.rows.size(), 4u);
    // The fifth pack is dealt, the sixth waits; no other deal or deck is on
    // the table.
    EXPECT_EQ(table.deckSerial[0], 4u);
    EXPECT_EQ(table.deckSerial[1], 5u);
    EXPECT_EQ(&table.GetChild(5), static_cast<Box*>(&table.CurrentDeal()));
    EXPECT_EQ(table.CurrentDeal().board, evening.deals.back().board);
    EXPECT_TRUE(table.CurrentDeal().CanShow(evening.deals.back()));
    EXPECT_EQ(&table.GetChild(6), static_cast<Box*>(&table.NextDeck()));
    std::vector<const Box*> dealsAndDecks;
    for (unsigned k = 0; k < table.GetChildCount(); ++k) {
        Box& child = table.GetChild(k);
        if (dynamic_cast<Deal*>(&child) != nullptr || dynamic_cast<Deck*>(&child) != nullptr)
            dealsAndDecks.push_back(&child);
    }
    EXPECT_EQ(dealsAndDecks, (std::vector<const Box*>{&table.CurrentDeal(), &table.NextDeck()}));
    table.Check();
}

TEST(TableCheckDeathTest, ABrokenLinkIsFoundWhereverItIs)
{
    Table table(ProgramFont());
    Table other(ProgramFont());
    for (int k = 0; k < 2; ++k)
        EndDeal(table);
    ASSERT_EQ(table.game.GetEvening().rows.size(), 2u);
    table.Check();
    // A deck of another table.
    for (unsigned k = 0; k < decksPerTable; ++k) {
        table.decks[k]->myTable = &other;
        EXPECT_DEATH(table.Check(), "Assertion failed: d != nullptr && &d->getTable\\(\\) == this, "
                                    "file Table")
            << k;
        table.decks[k]->myTable = &table;
    }
    // The deal in progress dealt from another deck.
    table.CurrentDeal().cards = &other.CurrentDeck().cards;
    EXPECT_DEATH(table.Check(),
                 "Assertion failed: deal->cards == &decks\\[0\\]->cards, file Table");
    table.CurrentDeal().cards = &table.CurrentDeck().cards;
    table.Check();
}

} // namespace
