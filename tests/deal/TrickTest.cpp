// Tricks: the lead, the winner by trump and led suit through real cards of a
// deal, the led suit, the order of the children and the compass figure.

#include "deal/Trick.h"

#include "support/PlayDriver.h"
#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace {

constexpr int C = 0, D = 1, H = 2, S = 3, NT = 4;

// The cards in the order played, from the opening leader (the declarer's
// left-hand opponent) round the table.
struct WinnerCase {
    const char* name;
    int strain;
    int leader;
    ValueSuit played[4];
    int winner;
};

// The cards of `suit` other than those of `trick`.
std::vector<ValueSuit> OthersOfSuit(int suit, const std::vector<ValueSuit>& trick)
{
    std::vector<ValueSuit> cards;
    for (int v = 0; v <= 12; ++v)
        if (std::find(trick.begin(), trick.end(), ValueSuit(v, suit)) == trick.end())
            cards.push_back({v, suit});
    return cards;
}

// Gives each seat its card of the trick and the leader the rest of the led
// suit, so that a seat that plays another suit holds none; bids one of
// `strain` by the seat before the leader and plays the four cards.
const Trick& PlayTrick(Table& table, int strain, int leader, const ValueSuit (&played)[4])
{
    std::array<std::vector<ValueSuit>, 4> hands;
    for (int k = 0; k < 4; ++k)
        hands[static_cast<unsigned>((leader + k) % 4)].push_back(played[k]);
    const std::vector<ValueSuit> rest =
        OthersOfSuit(played[0].second, {std::begin(played), std::end(played)});
    std::vector<ValueSuit>& leaderHand = hands[static_cast<unsigned>(leader)];
    leaderHand.insert(leaderHand.end(), rest.begin(), rest.end());
    ArrangeHands(table, hands);
    BidContract(table, (leader + 3) % 4, 1, strain);
    for (const ValueSuit& id : played)
        PlayCardDirectly(table, CardAt(table, id));
    return table.CurrentDeal().play.tricks.at(0);
}

class TrickAtTable : public ::testing::Test {
protected:
    Table table{ProgramFont()};
};

TEST(TrickWinner, ByTrumpAndLedSuit)
{
    const WinnerCase cases[] = {
        {"the two of trumps beats the led ace", S, 0, {{12, H}, {0, S}, {5, H}, {11, H}}, 1},
        {"a higher ruff beats a lower one", S, 0, {{12, H}, {0, S}, {11, H}, {1, S}}, 3},
        {"at no-trump a higher card of another suit does not win",
         NT,
         1,
         {{0, C}, {12, S}, {5, C}, {3, C}},
         3},
        {"the lead holds when nobody follows or ruffs",
         S,
         2,
         {{11, D}, {12, C}, {12, H}, {5, C}},
         2},
        {"the highest card of the led suit, played last",
         H,
         3,
         {{7, C}, {12, D}, {2, C}, {9, C}},
         2},
        {"trumps led: the highest trump", C, 1, {{3, C}, {12, C}, {10, C}, {12, S}}, 2},
    };
    for (const WinnerCase& c : cases) {
        Table fresh(ProgramFont());
        const Trick& trick = PlayTrick(fresh, c.strain, c.leader, c.played);
        EXPECT_EQ(fresh.CurrentDeal().play.tricks.size(), 1u) << c.name;
        EXPECT_EQ(trick.leader, c.leader) << c.name;
        EXPECT_EQ(trick.winner, c.winner) << c.name;
        EXPECT_TRUE(trick.IsDone()) << c.name;
    }
}

TEST_F(TrickAtTable, TheFirstCardLeadsAndSetsTheLedSuit)
{
    // West has no diamond.
    const ValueSuit played[4] = {{4, D}, {7, D}, {2, S}, {12, D}};
    std::vector<ValueSuit> leader = {played[0]};
    const std::vector<ValueSuit> diamonds = OthersOfSuit(D, {std::begin(played), std::end(played)});
    leader.insert(leader.end(), diamonds.begin(), diamonds.end());
    ArrangeHands(table, {{{played[3]}, leader, {played[1]}, {played[2]}}});
    BidContract(table, 0, 2, H);
    Deal& deal = table.CurrentDeal();
    PlayCardDirectly(table, CardAt(table, played[0]));
    Trick& trick = deal.play.tricks.at(0);
    EXPECT_EQ(trick.leader, 1);
    EXPECT_EQ(trick.GetLedSuit(), D);
    EXPECT_EQ(trick.GetCardCount(), 1u);
    EXPECT_EQ(&trick.GetChild(0), static_cast<Box*>(&CardAt(table, played[0])));
    // East's card has left his hand for the trick.
    const unsigned lead = deal.IndexOf(MakeCardId(played[0].first, played[0].second));
    EXPECT_EQ(trick.cardIndexes.at(1), lead);
    EXPECT_EQ(CardAt(table, played[0]).player, nullptr);
    const std::vector<unsigned>& east = deal.hands[1].cardIndexes;
    EXPECT_EQ(std::find(east.begin(), east.end(), lead), east.end());
    PlayCardDirectly(table, CardAt(table, played[1]));
    PlayCardDirectly(table, CardAt(table, played[2]));
    EXPECT_FALSE(trick.IsDone());
    EXPECT_EQ(trick.GetLedSuit(), D);
    PlayCardDirectly(table, CardAt(table, played[3]));
    // Complete: any card may lead the next trick.
    EXPECT_EQ(trick.winner, 0);
    EXPECT_EQ(trick.GetLedSuit(), noSuit);
    // Children in the order played, from East.
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(&trick.GetChild(i), static_cast<Box*>(&CardAt(table, played[i]))) << i;
}

TEST(TrickDeathTest, AFifthCardStopsTheProgram)
{
    EXPECT_DEATH(
        {
            Table table(ProgramFont());
            ArrangeHands(table, {});
            BidContract(table, 0, 1, NT);
            PlayLegalCards(table, 4);
            Trick& done = table.CurrentDeal().play.tricks.at(0);
            done.AddCard(1, table.CurrentDeal().hands[1].cardIndexes.at(0),
                         TricksOf(table.CurrentDeal().GetRecord()).at(0));
        },
        "Assertion failed: !IsDone\\(\\), file Trick");
}

TEST(TrickLayout, CompassFigureInTheCentreAndInTheLowerLeftQuarter)
{
    // A 600 x 400 centre seen by West: North left, East top, South right, West bottom.
    const struct {
        int screenPos;
        bool isShown;
        sf::FloatRect border;
    } cases[] = {
        {3, false, {107.1429f, 100.f, 128.5714f, 200.f}},
        {0, false, {235.7143f, 0.f, 128.5714f, 200.f}},
        {1, false, {364.2857f, 100.f, 128.5714f, 200.f}},
        {2, false, {235.7143f, 200.f, 128.5714f, 200.f}},
        {3, true, {53.5714f, 250.f, 64.2857f, 100.f}},
        {0, true, {117.8571f, 200.f, 64.2857f, 100.f}},
        {1, true, {182.1429f, 250.f, 64.2857f, 100.f}},
        {2, true, {117.8571f, 300.f, 64.2857f, 100.f}},
    };
    for (const auto& c : cases) {
        const sf::FloatRect b = TrickCardBorder(c.screenPos, {600.f, 400.f}, c.isShown);
        EXPECT_NEAR(b.left, c.border.left, 1e-3) << c.screenPos << c.isShown;
        EXPECT_NEAR(b.top, c.border.top, 1e-3) << c.screenPos << c.isShown;
        EXPECT_NEAR(b.width, c.border.width, 1e-3) << c.screenPos << c.isShown;
        EXPECT_NEAR(b.height, c.border.height, 1e-3) << c.screenPos << c.isShown;
    }
}

TEST_F(TrickAtTable, ChildRegionsFollowTheSeatsAndThePile)
{
    // North leads (West declares), so the children are North, East, South, West.
    const ValueSuit played[4] = {{4, D}, {7, D}, {2, D}, {12, D}};
    ArrangeHands(table, {{{played[0]}, {played[1]}, {played[2]}, {played[3]}}});
    BidContract(table, 3, 1, NT);
    Deal& deal = table.CurrentDeal();
    PlayCardDirectly(table, CardAt(table, played[0]));
    const sf::Vector2f size(600.f, 400.f);
    Trick& trick = deal.play.tricks.at(0);
    EXPECT_EQ(trick.GetChildCount(), 1u);
    EXPECT_NEAR(trick.GetChildRegion(0, size).border.left, 107.1429f, 1e-3);
    for (unsigned k = 1; k < 4; ++k)
        PlayCardDirectly(table, CardAt(table, played[k]));
    // Complete and shown: the half-size figure.
    EXPECT_NEAR(trick.GetChildRegion(1, size).border.top, 200.f, 1e-3);
    EXPECT_NEAR(trick.GetChildRegion(3, size).border.top, 300.f, 1e-3);
    // West won and leads: the trick is turned over into a pile card.
    PlayCardDirectly(table, *LegalCard(table));
    const Trick& piled = deal.play.tricks.at(0);
    for (unsigned i = 0; i < 4; ++i) {
        const Region r = piled.GetChildRegion(i, size);
        EXPECT_EQ(r.border, sf::FloatRect(0.f, 0.f, 600.f, 400.f)) << i;
        EXPECT_FALSE(CardAt(table, played[i]).faceUp) << i;
    }
}

} // namespace
