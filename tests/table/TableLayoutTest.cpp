// Where the table's parts go: the arithmetic alone, for the example windows.

#include "table/Table.h"

#include "support/RegionMatch.h"

#include <gtest/gtest.h>

namespace {

// Checks LayOutTable and DeckCorner as pure arithmetic, with no font, window or table. StartUp
// fills the input for an opening table: dealer 0's deck dealt, dealer 1's shuffled and waiting.
// The tests alter that input and compare the resulting rectangles. Deck corners decide where the
// panel's deck and score go, so a changed corner rule also moves the regions expected here.
TableLayoutInput StartUp(float width, float height)
{
    TableLayoutInput in;
    in.size = {width, height};
    in.currentDealer = 0;
    in.currentState = STATE_DEALT;
    in.nextDealer = 1;
    in.nextState = STATE_SHUFFLED;
    return in;
}

TEST(DeckCorner, FollowsTheSeatThatHandlesTheDeckNext)
{
    // With viewer 3 these corners equal (handling seat + 3) % 4. Dealer 1's shuffled deck is with
    // seat 2, hence corner 1; dealer 3's created deck is with seat 1, hence corner 0.
    struct Case {
        int dealer, state, corner;
    } const cases[] = {
        // Viewer West: created beside the dealer's partner, shuffled beside the
        // left-hand neighbour, from the cut on beside the dealer.
        {1, STATE_CREATED, 2},      {1, STATE_SHUFFLED, 1}, {1, STATE_REQUESTED_CUT, 0},
        {1, STATE_ACCEPTED_CUT, 0}, {1, STATE_DEALT, 0},    {0, STATE_SHUFFLED, 0},
        {2, STATE_SHUFFLED, 2},     {3, STATE_SHUFFLED, 3}, {3, STATE_CREATED, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeckCorner(c.dealer, c.state, 3), c.corner) << c.dealer << " " << c.state;
}

TEST(TableLayout, StartUpWide)
{
    const TableLayout t = LayOutTable(StartUp(1600.f, 900.f));
    EXPECT_EQ(t.nextCorner, 1);
    EXPECT_TRUE(t.isWide);
    EXPECT_TRUE(t.isPanelFar);
    EXPECT_FALSE(t.isDeckFar);
    // The panel takes a fifth of the longer side, 1600 / 5; the strip is a twentieth of the
    // shorter, 900 / 20.
    EXPECT_FLOAT_EQ(t.panel, 320.f);
    EXPECT_FLOAT_EQ(t.strip, 45.f);
    EXPECT_TRUE(RegionNear(t.score, R(1280, 225, 320, 675)));
    EXPECT_TRUE(RegionNear(t.seats[0], R(0, 45, 45, 810, 0, 4)));
    EXPECT_TRUE(RegionNear(t.seats[1], R(45, 0, 1190, 45, 0, 4)));
    EXPECT_TRUE(RegionNear(t.seats[2], R(1235, 45, 45, 810, 0, 4)));
    EXPECT_TRUE(RegionNear(t.seats[3], R(45, 855, 1190, 45, 0, 4)));
    EXPECT_TRUE(RegionNear(Region(t.inner, 0.f, 12), R(45, 45, 1190, 810)));
    EXPECT_TRUE(RegionNear(t.nextDeck, R(1280, 0, 320, 225, 45, 2)));
    // Bars are 20 thick and centred on the edge they move: the deck ends at y = 225, so this one
    // spans 215 to 235.
    EXPECT_TRUE(RegionNear(t.deckBar, R(1280, 215, 320, 20)));
    EXPECT_TRUE(RegionNear(t.sideBar, R(1270, 0, 20, 900)));
    EXPECT_TRUE(RegionNear(t.seatDonut, R(35, 35, 1210, 830)));
}

TEST(TableLayout, StartUpTall)
{
    const TableLayout t = LayOutTable(StartUp(900.f, 1600.f));
    EXPECT_FALSE(t.isWide);
    EXPECT_FALSE(t.isPanelFar);
    // The tall panel lies along the top, so the same corner 1 is now at its far, right-hand end.
    EXPECT_TRUE(t.isDeckFar);
    EXPECT_TRUE(RegionNear(t.score, R(0, 0, 675, 320)));
    EXPECT_TRUE(RegionNear(t.nextDeck, R(675, 0, 225, 320, 45, 2)));
    EXPECT_TRUE(RegionNear(t.deckBar, R(665, 0, 20, 320)));
    EXPECT_TRUE(RegionNear(t.sideBar, R(0, 310, 900, 20)));
    EXPECT_TRUE(RegionNear(t.seats[3], R(45, 1555, 810, 45, 0, 4)));
    EXPECT_TRUE(RegionNear(t.seats[0], R(0, 365, 45, 1190, 0, 4)));
    EXPECT_TRUE(RegionNear(Region(t.inner, 0.f, 12), R(45, 365, 810, 1190)));
    EXPECT_TRUE(RegionNear(t.seatDonut, R(35, 355, 830, 1210)));
}

TEST(TableLayout, AfterTheFirstDealTheWaitingDeckMovesThePanel)
{
    TableLayoutInput in = StartUp(1600.f, 900.f);
    in.currentDealer = 1;
    in.currentState = STATE_SHUFFLED;
    in.nextDealer = 2;
    in.nextState = STATE_SHUFFLED;
    const TableLayout t = LayOutTable(in);
    EXPECT_EQ(t.currentCorner, 1);
    EXPECT_EQ(t.nextCorner, 2);
    // The current deck sits inside the seat strips, not in the panel: its right edge is 915 + 320
    // = 1235, where seat 2's strip begins.
    EXPECT_TRUE(RegionNear(t.currentDeck, R(915, 45, 320, 225, 45, 2)));
    EXPECT_TRUE(RegionNear(t.nextDeck, R(1280, 675, 320, 225, -45, 8)));
    EXPECT_TRUE(RegionNear(t.score, R(1280, 0, 320, 675)));
    EXPECT_TRUE(RegionNear(t.deckBar, R(1280, 665, 320, 20)));
    EXPECT_TRUE(t.isPanelFar);
    EXPECT_TRUE(t.isDeckFar);
}

TEST(TableLayout, DeckFractionAndItsLimit)
{
    TableLayoutInput in = StartUp(1600.f, 900.f);
    in.deckFraction = 0.5f;
    TableLayout t = LayOutTable(in);
    // Half of 900 would be 450, but the height stops at 320, the panel's width.
    EXPECT_FLOAT_EQ(t.deckSize.y, 320.f);
    EXPECT_TRUE(RegionNear(t.score, R(1280, 320, 320, 580)));
    EXPECT_NEAR(t.deckBarLimit, 580.f / 900.f, 1e-6);

    // The same share with the waiting deck at the bottom of the panel.
    in.nextDealer = 2;
    t = LayOutTable(in);
    EXPECT_TRUE(t.isDeckFar);
    EXPECT_NEAR(t.deckBarLimit, 320.f / 900.f, 1e-6);

    in = StartUp(1600.f, 900.f);
    in.deckFraction = 0.15f;
    t = LayOutTable(in);
    // Below the cap the share holds: 0.15 * 900 = 135. The width follows at 16:9 as 240, and the
    // deck keeps to the outer corner, 1600 - 240 = 1360.
    EXPECT_TRUE(RegionNear(t.nextDeck, R(1360, 0, 240, 135, 45, 2)));
}

} // namespace
