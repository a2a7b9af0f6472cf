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
    // North deals and makes the first call: the dot, and the dealer's tag
    // (its card and its letter).
    EXPECT_EQ(ActiveSeats(), std::vector<int>{0});
    EXPECT_EQ(table.players[0].GetChildCount(), 6u);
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
