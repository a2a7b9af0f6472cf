// The card play under real input: clicks on the cards at their screen
// positions through the client, refusals of cards that may not be played,
// tricks collected into piles with their counts, the shown trick, and the
// click on the waiting deck that ends and scores the deal.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/PlayDriver.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

// Shown in failures; defined with the tests of the rules.
void PrintTo(const ScoreRow& row, std::ostream* os);

namespace {

constexpr int C = 0, H = 2, S = 3;
constexpr int north = 0, south = 2;

using ::testing::StartsWith;

// The press is refused; the release that follows finds no gesture and is refused too.
const std::string pressRefused =
    "cancel_pointer: not selectable in Deck::PressPointer() from Client::ProcessEvents()\n";

// Whether `cards` (deck indexes) hold the card `card` of the deal.
bool Holds(const std::vector<unsigned>& cards, const Deal& deal, const Card& card)
{
    const unsigned index = deal.IndexOf(MakeCardId(card.value, card.suit));
    return std::find(cards.begin(), cards.end(), index) != cards.end();
}

bool Inside(const sf::FloatRect& inner, const sf::FloatRect& outer)
{
    const float slack = 0.5f;
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack &&
           inner.left + inner.width <= outer.left + outer.width + slack &&
           inner.top + inner.height <= outer.top + outer.height + slack;
}

class PlayInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver.ResizeWindow(1600, 900);
        // The one-time note about turned regions is written by the first hit test.
        sf::Vector2f local;
        table.FindItem({1.f, 1.f}, local, nullptr);
    }

    Deal& Current() { return table.CurrentDeal(); }

    // Clicks the card where it can be seen; returns what was logged.
    std::string ClickCard(const Card& card)
    {
        const sf::Vector2i at = VisiblePoint(driver, card);
        ::testing::internal::CaptureStderr();
        driver.Click(at);
        return ::testing::internal::GetCapturedStderr();
    }

    Client client;
    Table& table = client.table;
    TableDriver driver{client};
};

TEST_F(PlayInput, ACardThatDoesNotFollowSuitIsRefused)
{
    ArrangeHands(table, {{{}, {{5, S}}, {{2, S}, {9, C}}, {}}});
    BidContract(table, north, 4, H);
    client.RelayoutToWindow();
    Card& lead = CardAt(table, {5, S});
    EXPECT_EQ(ClickCard(lead), "");
    EXPECT_TRUE(Holds(Current().play.tricks.at(0).cardIndexes, Current(), lead));
    EXPECT_EQ(lead.player, nullptr);

    // South still holds a spade: the club shows the not-allowed cursor and stays.
    Card& club = CardAt(table, {9, C});
    driver.MoveTo(VisiblePoint(driver, club));
    EXPECT_EQ(client.window.cursorType, sf::Cursor::NotAllowed);
    EXPECT_FALSE(club.IsHighlighted());
    EXPECT_THAT(ClickCard(club), StartsWith(pressRefused));
    EXPECT_EQ(club.player, &Current());
    EXPECT_TRUE(Holds(Current().hands[south].cardIndexes, Current(), club));
    EXPECT_FALSE(Holds(Current().play.tricks.at(0).cardIndexes, Current(), club));
    EXPECT_FALSE(club.IsHighlighted());

    // A card of another seat is refused the same way.
    Card& west = table.CurrentDeal().hands[3].GetCard(Current().hands[3].cardIndexes.at(0));
    EXPECT_THAT(ClickCard(west), StartsWith(pressRefused));

    // The spade is playable: the arrow, yellow under the pointer, then played.
    Card& spade = CardAt(table, {2, S});
    driver.MoveTo(VisiblePoint(driver, spade));
    EXPECT_EQ(client.window.cursorType, sf::Cursor::Arrow);
    EXPECT_TRUE(spade.IsHighlighted());
    EXPECT_EQ(ClickCard(spade), "");
    EXPECT_TRUE(Holds(Current().play.tricks.at(0).cardIndexes, Current(), spade));
    EXPECT_EQ(spade.player, nullptr);
    EXPECT_FALSE(spade.IsHighlighted());
    EXPECT_EQ(SeatToAct(Current().GetRecord()), 3);
}

TEST_F(PlayInput, AWholeDealByClicksThenTheWaitingDeckScoresIt)
{
    // North holds every spade and plays seven spades: he ruffs or wins every trick.
    std::vector<ValueSuit> spades;
    for (int v = 0; v <= 12; ++v)
        spades.push_back({v, S});
    ArrangeHands(table, {{spades, {}, {}, {}}});
    BidContract(table, north, 7, S);
    client.RelayoutToWindow();
    const Play& play = Current().play;
    const sf::FloatRect playArea = driver.ScreenRect(play);

    for (unsigned k = 0; k < cardsPerHand; ++k) {
        for (unsigned j = 0; j < 4; ++j) {
            Card* card = LegalCard(table);
            ASSERT_NE(card, nullptr) << k << " " << j;
            const Hand& hand = Current().hands.at(static_cast<unsigned>(Current().GetSeatToAct()));
            ASSERT_TRUE(Holds(hand.cardIndexes, Current(), *card)) << k << " " << j;
            const std::size_t held = hand.cardIndexes.size();
            // The last card ends the deal: its result, one line in the log.
            const bool isLast = k + 1 == cardsPerHand && j == 3;
            ASSERT_EQ(ClickCard(*card),
                      isLast ? "7\xE2\x99\xA0 by North: 13 tricks, made 7: N-S 1360\n" : "")
                << k << " " << j;
            ASSERT_EQ(card->player, nullptr);
            EXPECT_EQ(hand.cardIndexes.size(), held - 1);
            EXPECT_FALSE(Holds(hand.cardIndexes, Current(), *card)) << k << " " << j;
            ASSERT_EQ(play.tricks.size(), k + 1);
            ASSERT_TRUE(Holds(play.tricks[k].cardIndexes, Current(), *card)) << k << " " << j;
            // A card of the trick in progress lies in the play area, face up.
            if (j < 3) {
                EXPECT_TRUE(Inside(driver.ScreenRect(*card), playArea)) << k << " " << j;
                EXPECT_TRUE(card->faceUp);
            }
        }
        const Trick& trick = play.tricks[k];
        EXPECT_EQ(trick.winner, north) << k;
        EXPECT_EQ(TricksWon(Current().GetRecord()), (std::array<unsigned, 2>{k + 1, 0}));
        EXPECT_EQ(play.trickLabels[0].text.getString(), TrickCountText(k + 1));
        sf::FloatRect labelRect;
        EXPECT_TRUE(driver.FindOnScreen(play.trickLabels[0], labelRect));
        EXPECT_FALSE(driver.FindOnScreen(play.trickLabels[1], labelRect));
        // The trick just won is shown face up in the lower left quarter.
        const sf::FloatRect quarter(playArea.left, playArea.top + playArea.height / 2.f,
                                    playArea.width / 2.f, playArea.height / 2.f);
        for (unsigned index : trick.cardIndexes) {
            const Card& shown = Current().GetCard(index);
            EXPECT_TRUE(shown.faceUp);
            EXPECT_TRUE(Inside(driver.ScreenRect(shown), quarter)) << k;
        }
        // Earlier tricks lie face down in North-South's pile on the left edge.
        if (k >= 1) {
            const Trick& piled = play.tricks[k - 1];
            const Card& back = Current().GetCard(piled.cardIndexes[0]);
            EXPECT_FALSE(back.faceUp) << k;
            const sf::FloatRect r = driver.ScreenRect(back);
            EXPECT_NEAR(r.left, playArea.left, 0.5f) << k;
            EXPECT_LT(r.width, playArea.width / 8.f) << k;
        }
    }
    EXPECT_EQ(play.trickLabels[0].text.getString(), "l3");
    EXPECT_EQ(LegalCard(table), nullptr);
    // The placeholder's back stands in the pile for the shown trick.
    sf::FloatRect slot;
    EXPECT_TRUE(driver.FindOnScreen(Current().GetCard(noCard), slot));
    EXPECT_NEAR(slot.left, playArea.left, 0.5f);

    // The waiting deck ends the deal; a new pack is made and the waiting one
    // is cut and dealt.
    ASSERT_TRUE(table.NextDeck().IsSelectable());
    const unsigned packs = table.game.GetEvening().packsMade;
    ::testing::internal::CaptureStderr();
    driver.Click(table.NextDeck());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const Evening& evening = table.game.GetEvening();
    EXPECT_EQ(evening.packsMade, packs + 1);
    ASSERT_EQ(evening.deals.size(), 2u);
    EXPECT_TRUE(IsPlayComplete(evening.deals[0]));
    EXPECT_EQ(evening.packs[0].state, STATE_DEALT);
    ASSERT_TRUE(table.HasDeal());
    EXPECT_EQ(Current().GetRecord().board, 2u);
    // Seven spades made: 210 below, the grand slam 1000 and North's five honours 150.
    ASSERT_EQ(table.score.Rows().size(), 1u);
    ScoreRow expected;
    expected.isGame = true;
    expected.above = {150, 1000};
    expected.below = {210};
    EXPECT_EQ(table.score.Rows()[0], expected);
    const sf::String sheet = table.score.sheet.GetString();
    EXPECT_NE(sheet.find("1360\t0"), sf::String::InvalidPos) << sheet.toAnsiString();
}

TEST_F(PlayInput, TheEndKeyDuringThePlayRecordsHonoursOnly)
{
    std::vector<ValueSuit> hearts;
    for (int v = 8; v <= 12; ++v)
        hearts.push_back({v, H});
    ArrangeHands(table, {{{}, hearts, {}, {}}});
    BidContract(table, south, 2, H);
    client.RelayoutToWindow();
    for (int k = 0; k < 6; ++k)
        ClickCard(*LegalCard(table));
    EXPECT_EQ(Current().play.tricks.size(), 2u);
    client.HandleEvent(ev::Key(sf::Keyboard::End));
    ASSERT_EQ(table.score.Rows().size(), 1u);
    ScoreRow expected;
    expected.aboveOther = {150};
    EXPECT_EQ(table.score.Rows()[0], expected);
    EXPECT_EQ(table.game.GetEvening().deals.size(), 2u);
}

} // namespace
