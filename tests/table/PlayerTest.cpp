// The player strips: their parts, and who is to act.

#include "table/Table.h"

#include "support/RegionMatch.h"
#include "support/Render.h"
#include "support/TableSetup.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerParts, StripsFromTheExamples)
{
    struct Case {
        const char* name;
        sf::Vector2f size;
        int turn;
        bool isActive;
        Region parts[4];
    } const cases[] = {
        {"left strip of North",
         {45, 810},
         1,
         false,
         {R(0, 54, 45, 756, 0, 1), R(0, 0, 45, 45, 0, 7), R(0, 0, 45, 0, 0, 4),
          R(0, -54, 45, 45, 0, 7)}},
        {"top strip of East",
         {1190, 45},
         2,
         false,
         {R(54, 0, 1136, 45, 0, 3), R(0, 0, 45, 45, 0, 5), R(0, 0, 0, 45, 0, 4),
          R(-54, 0, 45, 45, 0, 5)}},
        {"top strip of East to act",
         {1190, 45},
         2,
         true,
         {R(54, 0, 1136, 45, 0, 3), R(0, 0, 45, 45, 0, 4), R(0, 0, 0, 45, 0, 4),
          R(-54, 0, 45, 45, 0, 5)}},
        {"short vertical strip",
         {45, 40},
         3,
         false,
         {R(0, 20, 45, 20, 0, 1), R(0, 0, 45, 16.666667f, 0, 7), R(0, 0, 45, 0, 0, 4),
          R(0, -20, 45, 16.666667f, 0, 7)}},
    };
    for (const Case& c : cases)
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_TRUE(RegionNear(PlayerPartRegion(i, c.size, c.turn, c.isActive), c.parts[i]))
                << c.name << " part " << i;
}

TEST(SeatIsActive, ByTheStatesOfTheTwoDecks)
{
    // Current deck of East (1); the waiting deck of South (2); 9 = no deal seat.
    struct Case {
        int currentState, nextState, dealSeat;
        std::vector<int> active;
    } const cases[] = {
        {STATE_CREATED, STATE_SHUFFLED, 9, {2}},       // left-hand neighbour shuffles
        {STATE_SHUFFLED, STATE_SHUFFLED, 9, {1}},      // the dealer asks for the cut
        {STATE_REQUESTED_CUT, STATE_SHUFFLED, 9, {0}}, // right-hand neighbour cuts
        {STATE_ACCEPTED_CUT, STATE_SHUFFLED, 9, {1}},  // the dealer deals
        {STATE_DEALT, STATE_SHUFFLED, 3, {3}},         // the deal says who
        {STATE_BID, STATE_SHUFFLED, 0, {0}},           {STATE_PLAYED, STATE_SHUFFLED, 0, {}},
        {STATE_DEALT, STATE_CREATED, 1, {1, 3}}, // and a fresh waiting deck's shuffler
        {STATE_SHUFFLED, STATE_CREATED, 9, {1, 3}},
    };
    for (const Case& c : cases) {
        std::vector<int> active;
        for (int seat = 0; seat < 4; ++seat)
            if (SeatIsActive(seat, 1, c.currentState, 2, c.nextState, c.dealSeat))
                active.push_back(seat);
        EXPECT_EQ(active, c.active) << c.currentState << " " << c.nextState;
    }
}

class PlayerAtTable : public ::testing::Test {
protected:
    std::vector<int> ActiveSeats() const
    {
        std::vector<int> seats;
        for (const Player& p : table.players)
            if (p.IsActive())
                seats.push_back(p.seat);
        return seats;
    }

    Table table{ProgramFont()};
};

TEST_F(PlayerAtTable, LabelsAndTheDotFollowTheGame)
{
    const char* const labels[] = {"Tovin-North", "Marisande-East", "Quell-South", "Dabri-West"};
    for (unsigned s = 0; s < 4; ++s) {
        EXPECT_EQ(table.players[s].MakeLabel(), labels[s]);
        EXPECT_EQ(table.players[s].nameBox.GetString(), labels[s]);
    }
    // North deals and makes the first call.
    EXPECT_EQ(ActiveSeats(), std::vector<int>{0});
    EXPECT_EQ(table.players[0].GetChildCount(), 4u);
    EXPECT_EQ(table.players[1].GetChildCount(), 3u);
    AddCallDirectly(table, 0, 0);
    EXPECT_EQ(ActiveSeats(), std::vector<int>{1});

    // A passed-out deal: East's deck waits for its dealer to ask for the cut.
    for (int k = 0; k < 3; ++k)
        AddCallDirectly(table, 0, 0);
    EXPECT_EQ(ActiveSeats(), std::vector<int>{1});

    // One club by East, three passes: South (after the declarer East) leads.
    StepDeck(table, false);
    EXPECT_EQ(ActiveSeats(), std::vector<int>{1});
    BidOneClub(table);
    EXPECT_EQ(ActiveSeats(), std::vector<int>{2});

    table.players[2].name.clear();
    EXPECT_EQ(table.players[2].MakeLabel(), "South");
}

} // namespace
