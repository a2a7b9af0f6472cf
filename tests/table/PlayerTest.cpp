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

// What a strip says for a seat's name: the name as given, cut with "..."
// past what the strip shows whole, the table's own name without one; while
// typed, the end of what is typed and the caret.
TEST(PlayerParts, NameLabels)
{
    const auto utf8 = [](const char* text) {
        const std::string bytes = text;
        return sf::String::fromUtf8(bytes.begin(), bytes.end());
    };
    const struct {
        const char* given;
        int seat;
        sf::String label;
    } cases[] = {
        {"", 0, "Tovin-North"},
        {"Anna", 2, "Anna-South"},
        {"Bob \"Ace\" \\ O'Neil", 1, "Bob \"Ace\" \\ O'Neil-East"},
        {"Zo\xc3\xab \xe6\x9d\x8e", 3, utf8("Zo\xc3\xab \xe6\x9d\x8e-West")},
        {"abcdefghijklmnopqrstuvwx", 0, "abcdefghijklmnopqrstuvwx-North"},
        {"abcdefghijklmnopqrstuvwxy", 0, "abcdefghijklmnopqrstuvw...-North"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         0,
         utf8("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
              "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
              "\xc3\xa9\xc3\xa9\xc3\xa9...-North")},
    };
    const auto bytes = [](const sf::String& text) {
        const auto encoded = text.toUtf8();
        return std::string(encoded.begin(), encoded.end());
    };
    const char* const tableNames[] = {"Tovin", "Marisande", "Quell", "Dabri"};
    for (const auto& c : cases)
        EXPECT_EQ(bytes(PlayerLabel(c.given, tableNames[c.seat], c.seat)), bytes(c.label))
            << c.given;
    EXPECT_EQ(bytes(TypingLabel("")), "|");
    EXPECT_EQ(bytes(TypingLabel("Ann")), "Ann|");
    EXPECT_EQ(bytes(TypingLabel("abcdefghijklmnopqrstuvwxyz")), "...defghijklmnopqrstuvwxyz|");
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
