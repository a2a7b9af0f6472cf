// The table under real input: window events at the screen positions of the
// laid-out widgets, through the client's event handling.

#include "shell/Client.h"

#include "support/PlayDriver.h"
#include "support/RegionMatch.h"
#include "support/TableDriver.h"
#include "support/TableSetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Fixture that drives a whole client through window events. The expected pixel values in the tests
// below hold only for the 1600 by 900 window that SetUp gives it, so a test that resizes has to
// use numbers of its own.
class TableInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resize comes before the hit test and the clicks because the driver aims at the
        // screen positions of the laid-out widgets.
        driver.ResizeWindow(1600, 900);
        // The one-time note about turned regions is written by the first hit test.
        sf::Vector2f local;
        client.table.FindItem({1.f, 1.f}, local, nullptr);
    }

    // Clicks the middle of a box and returns what the click wrote to stderr. The position is
    // worked out before the capture starts, so the returned text covers the click alone.
    std::string ClickLogged(const Box& box)
    {
        const sf::Vector2i at = driver.Centre(box);
        ::testing::internal::CaptureStderr();
        driver.Click(at);
        return ::testing::internal::GetCapturedStderr();
    }

    // The client is declared first because members are initialised in declaration order: the table
    // reference and the driver below are both bound to it.
    Client client;
    Table& table = client.table;
    TableDriver driver{client};
};

TEST_F(TableInput, StartUpRegionsOnScreen)
{
    // The numbers follow from the window size. The side panel takes 320 of 1600 pixels (0.2) and
    // the deck 225 of 900 (0.25). The bars are 20 pixels thick and centred on those edges: x 1270
    // to 1290 around 1280, and y 215 to 235 around 225. The last region reaches 10 pixels beyond
    // the deal's area on each side, 35 against 45.
    const struct {
        unsigned child;
        Region region;
    } expected[] = {
        {0, R(1280, 225, 320, 675)},      {1, R(0, 45, 45, 810, 0, 4)},
        {2, R(45, 0, 1190, 45, 0, 4)},    {3, R(1235, 45, 45, 810, 0, 4)},
        {4, R(45, 855, 1190, 45, 0, 4)},  {5, R(45, 45, 1190, 810)},
        {6, R(1280, 0, 320, 225, 45, 2)}, {7, R(1280, 215, 320, 20)},
        {8, R(1270, 0, 20, 900)},         {9, R(35, 35, 1210, 830)},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(RegionNear(table.GetChild(e.child).getLastRegion(), e.region)) << e.child;
    // The side bar's share belongs to the panel at the far, right-hand end, so it is reversed. The
    // deck lies at the near, top end, so its bar is not.
    EXPECT_TRUE(table.sideBar.isReversed);
    EXPECT_FALSE(table.deckBar.isReversed);
}

// Puts the game's current (false) or waiting (true) pack into `state`, as an
// evening read back could have it; a new pack lies in id order.
void SetPackState(Table& table, bool isNext, int state)
{
    // Works on a copy of the evening and hands it back through SetEvening, so that the table takes
    // over the change and not just the game's record.
    Evening evening = table.game.GetEvening();
    Pack& pack = evening.packs[isNext ? 1 : 0];
    pack.state = static_cast<DeckState>(state);
    if (state == STATE_CREATED)
        std::iota(pack.order.begin(), pack.order.end(), CardId{0});
    SetEvening(table, evening);
}

// Each click on a deck in each state, with the table's answer.
TEST_F(TableInput, DeckClicksMoveTheProcedure)
{
    // One row per click: the preparation, which deck is clicked, and the state expected
    // afterwards. A single click on the current deck takes it through to dealt, whether it starts
    // as created, shuffled, cut requested or cut. A click on the waiting deck shuffles it if it is
    // new, is refused if it is already shuffled during the bidding, and ends the deal once the
    // play is complete.
    struct Case {
        const char* name;
        std::function<void(Table&)> setUp;
        bool clickNext;
        std::vector<int> states; // of the current and the waiting deck after the click
        size_t deals;            // dealt so far
        size_t rows;             // ended so far
        unsigned dealer;         // of the deal on screen after the click
        const char* refusal;     // nullptr when the click is taken
    } const cases[] = {
        {"waiting deck while bidding",
         [](Table&) {},
         true,
         {STATE_DEALT, STATE_SHUFFLED},
         1,
         0,
         0,
         "not selectable in Deck::PressPointer()"},
        {"fresh waiting deck",
         [](Table& t) { SetPackState(t, true, STATE_CREATED); },
         true,
         {STATE_DEALT, STATE_SHUFFLED},
         1,
         0,
         0,
         nullptr},
        {"current deck created",
         [](Table& t) {
             // Passing the deal out leaves the new current pack undealt. That is why these rows
             // expect one ended row, a second deal and dealer 1 after the click.
             PassOut(t);
             SetPackState(t, false, STATE_CREATED);
         },
         false,
         {STATE_DEALT, STATE_SHUFFLED},
         2,
         1,
         1,
         nullptr},
        {"current deck shuffled",
         [](Table& t) { PassOut(t); },
         false,
         {STATE_DEALT, STATE_SHUFFLED},
         2,
         1,
         1,
         nullptr},
        {"current deck with the cut requested",
         [](Table& t) {
             PassOut(t);
             SetPackState(t, false, STATE_REQUESTED_CUT);
         },
         false,
         {STATE_DEALT, STATE_SHUFFLED},
         2,
         1,
         1,
         nullptr},
        {"current deck cut",
         [](Table& t) {
             PassOut(t);
             SetPackState(t, false, STATE_ACCEPTED_CUT);
         },
         false,
         {STATE_DEALT, STATE_SHUFFLED},
         2,
         1,
         1,
         nullptr},
        {"waiting deck once the play is complete",
         [](Table& t) {
             // With the 52 cards played, the click on the waiting deck both ends the deal and
             // deals the next one, so the rows go from 0 to 1 and the deals from 1 to 2.
             BidOneClub(t);
             PlayLegalCards(t, cardsPerDeck);
         },
         true,
         {STATE_DEALT, STATE_SHUFFLED},
         2,
         1,
         1,
         nullptr},
    };
    for (const Case& c : cases) {
        // A new client for each case, so that deals and rows count from the same start.
        Client fresh;
        TableDriver d(fresh);
        d.ResizeWindow(1600, 900);
        c.setUp(fresh.table);
        // The preparation changes the table without a window event, so the layout is brought up to
        // date before a screen position is read from it.
        fresh.RelayoutToWindow();
        // Chosen after the preparation, since ending a deal changes which deck is the current one
        // and which is waiting.
        const Deck& deck = c.clickNext ? fresh.table.NextDeck() : fresh.table.CurrentDeck();
        const sf::Vector2i at = d.Centre(deck);
        ::testing::internal::CaptureStderr();
        d.Click(at);
        const std::string log = ::testing::internal::GetCapturedStderr();
        std::vector<int> states;
        for (const auto& k : fresh.table.decks)
            states.push_back(k->state);
        EXPECT_EQ(states, c.states) << c.name;
        const Evening& evening = fresh.table.game.GetEvening();
        EXPECT_EQ(evening.deals.size(), c.deals) << c.name;
        EXPECT_EQ(evening.rows.size(), c.rows) << c.name;
        // The deal on screen is the last one dealt.
        ASSERT_TRUE(fresh.table.HasDeal()) << c.name;
        // Boards count from 1, so the last deal's board equals the number of deals.
        EXPECT_EQ(fresh.table.CurrentDeal().GetRecord().board, c.deals) << c.name;
        EXPECT_EQ(fresh.table.CurrentDeal().dealer, c.dealer) << c.name;
        // The log is searched and not compared whole, so other messages of a new client do not
        // matter. A click that is taken must leave no cancel_pointer message.
        if (c.refusal)
            EXPECT_NE(log.find(std::string("cancel_pointer: ") + c.refusal), std::string::npos)
                << c.name << ": " << log;
        else
            EXPECT_EQ(log.find("cancel_pointer"), std::string::npos) << c.name << ": " << log;
        fresh.table.Check();
    }
}

TEST_F(TableInput, TheSideBarMovesThePanel)
{
    // Moves the panel's edge from x 1280 to 1120. The panel is then 480 pixels wide, and 480 /
    // 1600 gives the fraction 0.3, measured from the right.
    driver.Drag(table.sideBar, {-160, 0});
    EXPECT_NEAR(table.sideBar.fract, 0.3f, 1e-3f);
    // Once the drag has ended, the saved fraction has caught up with the one in use.
    EXPECT_FLOAT_EQ(table.sideBar.savedFract, table.sideBar.fract);
    const sf::FloatRect score = driver.ScreenRect(table.score);
    EXPECT_NEAR(score.left, 1120.f, 0.5f);
    EXPECT_NEAR(score.width, 480.f, 0.5f);
}

TEST_F(TableInput, TheDeckBarMovesTheDeck)
{
    // The edge goes from y 225 to 300, a third of the height. The score starts where the deck
    // ends, so its top and the deck's height are both 300.
    driver.Drag(table.deckBar, {0, 75});
    EXPECT_NEAR(table.deckBar.fract, 300.f / 900.f, 1e-3f);
    EXPECT_NEAR(driver.ScreenRect(table.score).top, 300.f, 0.5f);
    EXPECT_NEAR(driver.ScreenRect(table.NextDeck()).height, 300.f, 0.5f);
}

TEST_F(TableInput, TheSeatDonutWidensTheStrips)
{
    const sf::FloatRect ring = driver.ScreenRect(table.seatDonut);
    // The ring's outer edge is at x 35, so 10 pixels in is x 45, the border between strip and
    // deal. The middle of the ring's rectangle would miss the band, so the drag starts from a
    // point on its left side.
    const sf::Vector2i leftBand(static_cast<int>(ring.left) + 10,
                                static_cast<int>(ring.top + ring.height / 2));
    driver.Drag(leftBand, leftBand + sf::Vector2i(45, 0));
    // The border moves from 45 to 90 pixels, and 90 / 900 is 0.1. The strip measured next is a
    // horizontal one, whose height is its thickness.
    EXPECT_NEAR(table.seatDonut.fract, 0.1f, 2e-3f);
    EXPECT_NEAR(driver.ScreenRect(table.players[3]).height, 90.f, 1.f);
}

TEST_F(TableInput, TheDealSizeHandleGrowsTheCards)
{
    Deal& deal = table.CurrentDeal();
    // Kept as a number before the drag, because the hand's rectangle changes with it.
    const float before = driver.ScreenRect(deal.hands[3]).height;
    const sf::FloatRect ring = driver.ScreenRect(deal.sizeHandle);
    const sf::Vector2i leftBand(static_cast<int>(ring.left) + 10,
                                static_cast<int>(ring.top + ring.height / 2));
    driver.Drag(leftBand, leftBand + sf::Vector2i(30, 0));
    const float after = driver.ScreenRect(deal.hands[3]).height;
    EXPECT_GT(deal.sizeHandle.fract, 0.2f);
    EXPECT_FLOAT_EQ(deal.sizeHandle.savedFract, deal.sizeHandle.fract);
    // The card width grew by the 30 pixels the ring moved.
    EXPECT_NEAR(after / cardAspect - before / cardAspect, 30.f, 1.f);
    const sf::Vector2f size = deal.getLastSize();
    // The hand on screen must agree with the layout function given the deal's present size and
    // fraction.
    EXPECT_NEAR(after, DealHandBorder(2, size, deal.GetHandFraction()).height, 1e-3f);
}

TEST_F(TableInput, ResizingBetweenWideAndTall)
{
    // The same fractions now apply to the other axes: the panel is 0.2 of the height 1000, which
    // is 200, and the deck is 0.25 of the width 800, also 200, leaving 600 for the score. The two
    // bars swap their reversed flags, as the panel is now at the near end and the deck at the far
    // one.
    driver.ResizeWindow(800, 1000);
    // Tall: the panel is a row at the top with the waiting deck at its right end.
    EXPECT_TRUE(RegionNear(table.score.getLastRegion(), R(0, 0, 600, 200)));
    EXPECT_TRUE(RegionNear(table.NextDeck().getLastRegion(), R(600, 0, 200, 200, 45, 2)));
    EXPECT_FALSE(table.sideBar.isReversed);
    EXPECT_TRUE(table.deckBar.isReversed);
    // The click must reach the deck at its new place; its refusal in the log shows that it did.
    EXPECT_NE(ClickLogged(table.NextDeck()).find("not selectable in Deck::PressPointer()"),
              std::string::npos);

    // Going back must restore the first layout, with nothing left over from the tall one.
    driver.ResizeWindow(1600, 900);
    EXPECT_TRUE(RegionNear(table.NextDeck().getLastRegion(), R(1280, 0, 320, 225, 45, 2)));
    EXPECT_TRUE(table.sideBar.isReversed);
}

// The sorter of the first deal sits in the bottom right of the deal; its
// tiles are a pitch of 59.5 pixels apart at this window size.
class SorterInput : public TableInput {
protected:
    // Looked up at each call through the deal now on the table, so no reference is kept from one
    // deal to the next.
    HandSorter& Sorter() { return table.CurrentDeal().handSorter; }
    sf::Vector2i TileCentre(unsigned i) { return driver.Centre(Sorter().tiles.at(i)); }
};

TEST_F(SorterInput, DraggingTilesMovesKeys)
{
    // The pixel distances in the cases make sense only at this pitch, so the test stops here if
    // the layout differs.
    ASSERT_NEAR(Sorter().GetPitch(), 59.5f, 0.5f);
    // A tile's own refusal needs the pointer's previous position still over
    // the sorter; a pointer that creeps off the sorter is refused by the routing.
    struct Case {
        const char* name;
        unsigned tile;
        int by; // pixels along the row
        // With one step the pointer jumps straight to its end, so its previous position is still
        // over the sorter. Ten steps would creep off it.
        int steps;
        std::vector<int> order;
        bool isCancelled;
    } const cases[] = {
        {"heart a pitch and a quarter right", 1, 74, 10, {3, 0, 2, 1, 4}, false},
        {"heart not quite a pitch", 1, 58, 10, {3, 2, 0, 1, 4}, false},
        {"rank four pitches left", 4, -253, 10, {4, 3, 2, 0, 1}, false},
        {"first tile off the strip", 0, -67, 1, {3, 2, 0, 1, 4}, true},
        {"first tile not off the strip", 0, -52, 10, {3, 2, 0, 1, 4}, false},
        {"last tile to the end of the strip", 4, 60, 1, {3, 2, 0, 1, 4}, true},
    };
    // A tile moves by the whole pitches dragged, the remainder dropped: 74 / 59.5 is 1.24, one
    // place; 58 / 59.5 is 0.97, none; -253 / 59.5 is -4.25, four places left. A cancelled drag
    // leaves the order alone.
    for (const Case& c : cases) {
        // The cases share one sorter, so the default order is put back, the tiles rebuilt and the
        // layout redone before the tile's centre is read.
        Sorter().order = defaultStrainOrder;
        Sorter().Rebuild();
        client.RelayoutToWindow();
        const sf::Vector2i from = TileCentre(c.tile);
        ::testing::internal::CaptureStderr();
        driver.Drag(from, from + sf::Vector2i(c.by, 0), c.steps);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Sorter().order, c.order) << c.name;
        EXPECT_EQ(log.find("StrainTile::HandleEvent() noPos") != std::string::npos, c.isCancelled)
            << c.name << ": " << log;
        // Taken or cancelled, a drag must leave no tile displaced.
        for (const StrainTile& t : Sorter().tiles)
            EXPECT_EQ(t.GetDragOffset(), zero2f) << c.name;
        // Rank first: every hand reads from its aces down.
        if (c.order.front() != rankKey)
            continue;
        // Equal neighbours are allowed, because with rank first cards of the same value in
        // different suits lie side by side.
        for (const Hand& h : table.CurrentDeal().hands)
            for (unsigned k = 1; k < h.cardIndexes.size(); ++k)
                EXPECT_GE(h.GetCard(h.cardIndexes[k - 1]).value, h.GetCard(h.cardIndexes[k]).value);
    }
}

TEST_F(SorterInput, DuringADragTheTileFollowsOnTop)
{
    const sf::Vector2i from = TileCentre(1);
    driver.Press(from);
    driver.MoveTo(from + sf::Vector2i(20, 0));
    // The offset counts from the press and does not add up the moves: after 20 and then 30 it is
    // 30, not 50.
    driver.MoveTo(from + sf::Vector2i(30, 7));
    HandSorter& sorter = Sorter();
    // The dragged tile is the last child while it is held, which puts it above the others; at rest
    // the last place belongs to tile 4.
    EXPECT_EQ(&sorter.GetChild(5), static_cast<Box*>(&sorter.tiles[1]));
    EXPECT_NEAR(sorter.tiles[1].GetDragOffset().x, 30.f, 1e-3f);
    EXPECT_NEAR(sorter.tiles[1].GetDragOffset().y, 7.f, 1e-3f);
    // Drawn displaced along the row only.
    EXPECT_NEAR(driver.Centre(sorter.tiles[1]).x, from.x + 30, 1);
    EXPECT_NEAR(driver.Centre(sorter.tiles[1]).y, from.y, 1);
    // 30 pixels is about half a pitch, so the release changes no order and the children return to
    // their usual sequence.
    driver.Release(from + sf::Vector2i(30, 7));
    EXPECT_EQ(sorter.order, defaultStrainOrder);
    EXPECT_EQ(&sorter.GetChild(5), static_cast<Box*>(&sorter.tiles[4]));
}

TEST_F(SorterInput, ClickingTheRankTileTurnsTheDirection)
{
    Hand& west = table.CurrentDeal().hands[3];
    // Value of the first spade in West's sorted hand, or -1 if the hand has none, which a shuffled
    // deal allows.
    const auto firstSpade = [&] {
        for (unsigned index : west.cardIndexes)
            if (west.GetCard(index).suit == 3)
                return west.GetCard(index).value;
        return -1;
    };
    const int highSpade = firstSpade();

    driver.Click(TileCentre(0)); // a suit tile: nothing changes
    EXPECT_TRUE(Sorter().descending);

    driver.Click(TileCentre(4));
    EXPECT_FALSE(Sorter().descending);
    EXPECT_EQ(Sorter().order, defaultStrainOrder);
    // A single spade stays first in both directions, so equality is accepted; without spades there
    // is nothing to compare.
    if (highSpade >= 0) {
        EXPECT_LE(firstSpade(), highSpade);
    }
    for (unsigned k = 1; k < west.cardIndexes.size(); ++k) {
        const Card& a = west.GetCard(west.cardIndexes[k - 1]);
        const Card& b = west.GetCard(west.cardIndexes[k]);
        // Only neighbours of one suit are compared, because the suits keep their places and just
        // the ranks within them turn round. No card occurs twice, so the order is strict.
        if (a.suit == b.suit) {
            EXPECT_LT(a.value, b.value);
        }
    }
    // The arrow turned at the layout after the release.
    EXPECT_EQ(Sorter().tiles[4].textBox.text.getString(), StrainCaption(rankKey, false, true));
    EXPECT_EQ(Sorter().tiles[4].GetCursor(0, zero2f), sf::Cursor::SizeHorizontal);
}

} // namespace
