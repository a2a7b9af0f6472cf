// The card play: whose turn it is, the play rule behind every card, tricks
// counted by side, the trick shown and turned over, and where tricks, the
// placeholder and the labels go.

#include "deal/Play.h"

#include "support/PlayDriver.h"
#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int C = 0, D = 1, H = 2, S = 3, NT = 4;
constexpr int north = 0, east = 1, south = 2, west = 3;

class PlayAtTable : public ::testing::Test {
protected:
    Deal& Current() { return table.CurrentDeal(); }
    Play& ThePlay() { return table.CurrentDeal().play; }
    // The tricks won by the declaring side and the defenders, as the record has them.
    std::vector<unsigned> Won()
    {
        const std::array<unsigned, 2> won = TricksWon(Current().GetRecord());
        return {won[0], won[1]};
    }
    void PlayId(const ValueSuit& id) { PlayCardDirectly(table, CardAt(table, id)); }

    // The seats that have a selectable card, and the cards of one seat that are.
    std::set<int> SeatsWithPlayableCards()
    {
        std::set<int> seats;
        for (const Hand& h : Current().hands)
            for (unsigned index : h.cardIndexes)
                if (h.GetCard(index).IsSelectable())
                    seats.insert(static_cast<int>(h.seat));
        return seats;
    }
    std::set<int> PlayableSuits(int seat)
    {
        std::set<int> suits;
        const Hand& h = Current().hands.at(static_cast<unsigned>(seat));
        for (unsigned index : h.cardIndexes)
            if (h.GetCard(index).IsSelectable())
                suits.insert(h.GetCard(index).suit);
        return suits;
    }

    Table table{ProgramFont()};
};

TEST_F(PlayAtTable, NothingIsPlayableWhileTheBiddingRuns)
{
    EXPECT_TRUE(SeatsWithPlayableCards().empty());
    BidContract(table, north, 3, NT);
    EXPECT_EQ(SeatsWithPlayableCards(), std::set<int>{east});
}

TEST_F(PlayAtTable, TheDeclarersLeftHandOpponentLeadsAndSuitMustBeFollowed)
{
    // South holds a spade, so must follow a spade lead; West holds none.
    std::vector<ValueSuit> westCards;
    for (int v = 0; v <= 12; ++v)
        westCards.push_back({v, v < 7 ? H : D});
    ArrangeHands(table, {{{{12, S}}, {{5, S}}, {{2, S}, {9, C}}, westCards}});
    BidContract(table, north, 4, H);
    EXPECT_EQ(SeatToAct(ThePlay().getDeal().GetRecord()), east);
    EXPECT_EQ(SeatsWithPlayableCards(), std::set<int>{east});
    PlayId({5, S});
    EXPECT_EQ(SeatToAct(ThePlay().getDeal().GetRecord()), south);
    EXPECT_EQ(PlayableSuits(south), std::set<int>{S});
    EXPECT_FALSE(CardAt(table, {9, C}).IsSelectable());
    PlayId({2, S});
    EXPECT_EQ(PlayableSuits(west), (std::set<int>{D, H}));
    PlayId({0, H}); // West ruffs
    PlayId({12, S});
    EXPECT_EQ(ThePlay().tricks[0].winner, west);
    // The winner leads: any suit, only his cards.
    EXPECT_EQ(SeatsWithPlayableCards(), std::set<int>{west});
    EXPECT_EQ(PlayableSuits(west), (std::set<int>{D, H}));
}

TEST_F(PlayAtTable, ACardOfAnotherDeckOrAfterTheDealNeverPlays)
{
    BidContract(table, north, 1, C);
    const Card* legal = LegalCard(table);
    ASSERT_NE(legal, nullptr);
    EXPECT_TRUE(Current().MayPlay(*legal));
    // The same card of the waiting deck is no card of this deal.
    const std::vector<Card>& waiting = table.NextDeck().cards;
    const auto twin = std::find_if(waiting.begin(), waiting.end(), [&](const Card& c) {
        return c.IsEqual(legal->value, legal->suit);
    });
    ASSERT_NE(twin, waiting.end());
    EXPECT_FALSE(twin->IsSelectable());
    EXPECT_FALSE(Current().MayPlay(*twin));
    // Ended early: the deal and its deck are gone. In the next deal, still
    // bid, the same card does not play and the game refuses it.
    const ValueSuit id(legal->value, legal->suit);
    EndDeal(table);
    EXPECT_FALSE(CardAt(table, id).IsSelectable());
    Command command;
    command.kind = CMD_CARD;
    command.card = MakeCardId(id.first, id.second);
    std::string why;
    EXPECT_FALSE(table.Apply(command, &why));
    EXPECT_EQ(why, "the auction is not over");
}

TEST(TrickCount, LabelsWriteOnesAsL)
{
    const struct {
        unsigned count;
        const char* text;
    } cases[] = {{1, "l"}, {2, "2"}, {10, "l0"}, {11, "ll"}, {12, "l2"}, {13, "l3"}};
    for (const auto& c : cases)
        EXPECT_EQ(TrickCountText(c.count), c.text) << c.count;
}

TEST_F(PlayAtTable, TricksCountForTheSideOfTheDeclarer)
{
    // East declares; West wins the first trick for the declaring side.
    ArrangeHands(table, {{{{5, C}}, {{3, C}}, {{2, C}}, {{12, C}}}});
    BidContract(table, east, 2, S);
    PlayId({2, C});
    PlayId({12, C});
    PlayId({5, C});
    EXPECT_EQ(Won(), (std::vector<unsigned>{0, 0}));
    PlayId({3, C});
    EXPECT_EQ(ThePlay().tricks[0].winner, west);
    EXPECT_EQ(Won(), (std::vector<unsigned>{1, 0}));
    EXPECT_EQ(ThePlay().trickLabels[0].text.getString(), "l");
    // Placeholder, shown trick, and only the declaring side's label.
    EXPECT_EQ(ThePlay().GetChildCount(), 3u);
    EXPECT_EQ(&ThePlay().GetChild(2), static_cast<Box*>(&ThePlay().trickLabels[0]));
    PlayLegalCards(table, 4);
    const std::vector<unsigned>& won = Won();
    EXPECT_EQ(won[0] + won[1], 2u);
    for (unsigned side = 0; side < 2; ++side) {
        if (won[side] > 0) {
            EXPECT_EQ(ThePlay().trickLabels[side].text.getString(), TrickCountText(won[side]));
        }
    }
}

// With West viewing and North declaring, East leads trick 1.
struct ShownCase {
    const char* name;
    ValueSuit trick1[4]; // East, South, West, North
    int winner;
    bool shownAfterTheLead; // of trick 2, by the winner
};

TEST(PlayShown, ACompletedTrickTurnsOverOnceTheViewersSideHasPlayedToTheNext)
{
    const ShownCase cases[] = {
        {"North wins: shown after his lead, turned when East plays",
         {{2, H}, {3, H}, {4, H}, {12, H}},
         north,
         true},
        {"West wins: turned as soon as he leads", {{2, H}, {3, H}, {12, H}, {4, H}}, west, false},
    };
    for (const ShownCase& c : cases) {
        Table table(ProgramFont());
        ArrangeHands(table, {{{c.trick1[3], {5, D}},
                              {c.trick1[0], {6, D}},
                              {c.trick1[1], {7, D}},
                              {c.trick1[2], {8, D}}}});
        BidContract(table, north, 1, NT);
        Deal& deal = table.CurrentDeal();
        Play& play = deal.play;
        for (const ValueSuit& id : c.trick1)
            PlayCardDirectly(table, CardAt(table, id));
        ASSERT_EQ(play.tricks[0].winner, c.winner) << c.name;
        EXPECT_TRUE(play.IsShown(play.tricks[0])) << c.name;
        // Placeholder, the shown trick, the winner's label.
        EXPECT_EQ(play.GetChildCount(), 3u) << c.name;
        EXPECT_EQ(&play.GetChild(0), static_cast<Box*>(&deal.GetCard(noCard))) << c.name;
        EXPECT_EQ(&play.GetChild(1), static_cast<Box*>(&play.tricks[0])) << c.name;

        const int leader = c.winner;
        PlayCardDirectly(table, CardAt(table, {5 + (leader == north ? 0 : 3), D}));
        EXPECT_EQ(play.IsShown(play.tricks[0]), c.shownAfterTheLead) << c.name;
        for (const ValueSuit& id : c.trick1)
            EXPECT_EQ(CardAt(table, id).faceUp, c.shownAfterTheLead) << c.name;
        if (c.shownAfterTheLead) {
            // Placeholder, the trick in progress, the shown trick on top, the label.
            EXPECT_EQ(play.GetChildCount(), 4u) << c.name;
            EXPECT_EQ(&play.GetChild(1), static_cast<Box*>(&play.tricks[1])) << c.name;
            EXPECT_EQ(&play.GetChild(2), static_cast<Box*>(&play.tricks[0])) << c.name;
            PlayCardDirectly(table, *LegalCard(table));
            EXPECT_FALSE(play.IsShown(play.tricks[0])) << c.name;
            for (const ValueSuit& id : c.trick1)
                EXPECT_FALSE(CardAt(table, id).faceUp) << c.name;
        }
        EXPECT_EQ(play.GetChildCount(), 3u) << c.name;
        EXPECT_EQ(&play.GetChild(0), static_cast<Box*>(&play.tricks[0])) << c.name;
    }
}

TEST_F(PlayAtTable, NoTricksNoChildren)
{
    BidContract(table, north, 1, NT);
    EXPECT_EQ(ThePlay().GetChildCount(), 0u);
}

TEST_F(PlayAtTable, PilesAndLabelsInA600By400Play)
{
    // West views, North declares: North-South pile on the left, East-West on top.
    ArrangeHands(table, {});
    BidContract(table, north, 1, NT);
    // Three tricks for the declaring side.
    PlayTricks(table, 3, 3);
    Play& play = ThePlay();
    ASSERT_EQ(Won(), (std::vector<unsigned>{3, 0}));
    const sf::Vector2f size(600.f, 400.f);
    const float w = 50.310558f;
    // Trick 2 is shown: the placeholder takes its slot and it is drawn last.
    ASSERT_EQ(play.GetChildCount(), 5u);
    EXPECT_EQ(&play.GetChild(2), static_cast<Box*>(&Current().GetCard(noCard)));
    EXPECT_EQ(&play.GetChild(3), static_cast<Box*>(&play.tricks[2]));
    const float tops[] = {134.057971f, 160.869565f, 187.681159f};
    for (unsigned i = 0; i < 3; ++i) {
        const Region r = play.GetChildRegion(i, size);
        EXPECT_NEAR(r.border.left, 0.f, 1e-3) << i;
        EXPECT_NEAR(r.border.top, tops[i], 1e-3) << i;
        EXPECT_NEAR(r.border.width, w, 1e-3) << i;
        EXPECT_NEAR(r.border.height, 78.26087f, 1e-3) << i;
        EXPECT_EQ(r.align, 3) << i;
    }
    const Region shown = play.GetChildRegion(3, size);
    EXPECT_NEAR(shown.border.left, w, 1e-3);
    EXPECT_NEAR(shown.border.width, 600.f - w, 1e-3);
    EXPECT_EQ(shown.border.height, 400.f);
    EXPECT_EQ(shown.align, 6);
    const Region label = play.GetChildRegion(4, size);
    EXPECT_NEAR(label.border.left, 0.1f * w, 1e-3);
    EXPECT_NEAR(label.border.top, (400.f - 0.8f * w) / 2.f + 0.1f * w, 1e-3);
    EXPECT_NEAR(label.border.width, 0.8f * w, 1e-3);

    // A trick for the defenders: their pile lies on top, turned to lie sideways.
    // The same three tricks again at a new table, then one for the defenders.
    Table again(ProgramFont());
    ArrangeHands(again, {});
    BidContract(again, north, 1, NT);
    PlayTricks(again, 3, 4);
    Play& four = again.CurrentDeal().play;
    ASSERT_EQ(four.tricks.size(), 4u);
    for (unsigned k = 0; k < 3; ++k)
        EXPECT_EQ(four.tricks[k].cardIndexes, play.tricks[k].cardIndexes) << k;
    ASSERT_EQ(four.tricks[3].winner % 2, east % 2);
    ASSERT_EQ(four.GetChildCount(), 7u);
    EXPECT_EQ(&four.GetChild(3), static_cast<Box*>(&again.CurrentDeal().GetCard(noCard)));
    const Region top = four.GetChildRegion(3, size);
    EXPECT_NEAR(top.border.left, (600.f - 78.26087f) / 2.f, 1e-3);
    EXPECT_EQ(top.border.top, 0.f);
    EXPECT_NEAR(top.border.height, 78.26087f * cardAspect, 1e-3);
    EXPECT_EQ(top.angle, 90.f);
    EXPECT_EQ(top.align, 1);
    // The shown trick now leaves a strip for both piles.
    const Region centre = four.GetChildRegion(4, size);
    EXPECT_NEAR(centre.border.top, w, 1e-3);
    EXPECT_NEAR(centre.border.height, 400.f - w, 1e-3);
}

TEST_F(PlayAtTable, ThirteenTricksLeaveTheLastShownAndTheHandsEmpty)
{
    BidContract(table, south, 3, NT);
    PlayLegalCards(table, 52);
    Play& play = ThePlay();
    EXPECT_TRUE(play.IsComplete());
    EXPECT_EQ(Won()[0] + Won()[1], 13u);
    EXPECT_EQ(LegalCard(table), nullptr);
    for (const Hand& h : Current().hands)
        EXPECT_EQ(h.GetChildCount(), 0u);
    EXPECT_TRUE(play.IsShown(play.tricks[12]));
    for (unsigned k = 0; k < 13; ++k)
        for (unsigned index : play.tricks[k].cardIndexes)
            EXPECT_EQ(Current().GetCard(index).faceUp, k == 12) << k;
    // Twelve piled tricks, the placeholder in the thirteenth slot, the shown
    // trick, and a label per side that won a trick.
    const unsigned labels = (Won()[0] > 0 ? 1u : 0u) + (Won()[1] > 0 ? 1u : 0u);
    EXPECT_EQ(play.GetChildCount(), 14u + labels);
    EXPECT_EQ(&play.GetChild(12), static_cast<Box*>(&Current().GetCard(noCard)));
    EXPECT_EQ(&play.GetChild(13), static_cast<Box*>(&play.tricks[12]));
    // The placeholder lies one pile step after the side's previous trick.
    const sf::Vector2f size(600.f, 400.f);
    const int side = play.tricks[12].winner % 2;
    unsigned before = 12;
    while (before-- > 0 && play.tricks[before].winner % 2 != side) {
    }
    if (before < 12) {
        const Region slot = play.GetChildRegion(12, size);
        const Region previous = play.GetChildRegion(before, size);
        const float step = 26.811594f;
        if (slot.angle == 0.f)
            EXPECT_NEAR(slot.border.top - previous.border.top, step, 1e-3);
        else
            EXPECT_NEAR(slot.border.left - previous.border.left, step, 1e-3);
    }
}

TEST(PlayDeathTest, AskingAboutATrickThatIsNotThere)
{
    EXPECT_DEATH(
        {
            Table table(ProgramFont());
            Play& play = table.CurrentDeal().play;
            Trick stray(play);
            play.IsShown(stray);
        },
        "Assertion failed: tricks.size\\(\\) > 1 \\|\\| \\(tricks.size\\(\\) == 1 && "
        "&tricks.back\\(\\) == &t\\), file Play");
    EXPECT_DEATH(
        {
            Table table(ProgramFont());
            table.CurrentDeal().play.GetTrickCard(noCard);
        },
        "Assertion failed: index != noCard, file Play");
}

} // namespace
