// A whole rubber played the way people at the table play it: every call, every
// card and every deck clicked through the client's event handling, with hands
// arranged so that the result is known, and the final sheet checked.

#include "shell/Client.h"

#include "support/GameDriver.h"
#include "support/PlayDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

enum { north, east, south, west };
enum { clubs, diamonds, hearts, spades };

// All thirteen cards of one suit.
std::vector<ValueSuit> WholeSuit(int suit)
{
    std::vector<ValueSuit> cards;
    for (int value = 0; value < 13; ++value)
        cards.emplace_back(value, suit);
    return cards;
}

// One deal in which `declarer` holds every trump: the dealer opens the grand
// slam in that suit when the dealer is the declarer, everyone else passes.
struct RubberDeal {
    int dealer;
    int declarer; // == dealer here: the first call is the grand slam
    int trump;
    std::array<int, 4> suitOfSeat; // the suit each seat holds, whole
};

class Rubber : public ::testing::Test {
protected:
    void SetUp() override { driver.ResizeWindow(1600, 900); }

    void PlayDeal(const RubberDeal& d)
    {
        Table& table = client.table;
        ASSERT_EQ(table.CurrentDeal().dealer, d.dealer);
        std::array<std::vector<ValueSuit>, 4> hands;
        for (int seat = 0; seat < 4; ++seat)
            hands[static_cast<unsigned>(seat)] =
                WholeSuit(d.suitOfSeat[static_cast<unsigned>(seat)]);
        ArrangeHands(table, hands);

        driver.ClickCalls({{7, d.trump}, passCall, passCall, passCall});
        ASSERT_TRUE(driver.CurrentAuction().IsDone());
        ASSERT_EQ(ContractOf(driver.CurrentAuction().getDeal().GetRecord()).declarer, d.declarer);

        for (unsigned k = 0; k < cardsPerDeck; ++k) {
            const Card* card = LegalCard(table);
            ASSERT_NE(card, nullptr) << "card " << k;
            driver.ClickCard(card->value, card->suit);
        }
        ASSERT_EQ(LegalCard(table), nullptr);

        // One click on the waiting deck ends the deal, scores it and deals the
        // next deck.
        const std::size_t deals = table.game.GetEvening().deals.size();
        const std::size_t rows = table.score.Rows().size();
        driver.ClickWaitingDeck();
        ASSERT_EQ(table.game.GetEvening().deals.size(), deals + 1);
        ASSERT_EQ(table.score.Rows().size(), rows + 1);
        ASSERT_TRUE(table.HasDeal());
    }

    Client client;
    GameDriver driver{client};
};

TEST_F(Rubber, ThreeGrandSlamsEndTheRubberTwoGamesToOne)
{
    // Each declarer holds all thirteen trumps: every trick is theirs, and the
    // five trump honours in one hand are worth 150.
    const RubberDeal deals[] = {
        {north, north, spades, {spades, diamonds, hearts, clubs}},
        {east, east, hearts, {clubs, hearts, spades, diamonds}},
        {south, south, spades, {diamonds, clubs, spades, hearts}},
    };
    ::testing::internal::CaptureStderr();
    for (const RubberDeal& d : deals) {
        PlayDeal(d);
        if (HasFatalFailure())
            break;
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(HasFatalFailure()) << log;
    EXPECT_EQ(log.find("cancel_pointer"), std::string::npos) << log;

    const Score& score = client.table.score;
    ASSERT_EQ(score.Rows().size(), 3u);
    EXPECT_TRUE(score.IsRubberOver());
    // We: 210 + 150 honours + 1000 slam not vulnerable, then 210 + 150 + 1500
    // slam vulnerable + 500 for a rubber won two games to one. They: 210 +
    // 150 + 1000.
    const std::string sheet = score.sheet.GetString().toAnsiString();
    const std::string totals = sheet.substr(sheet.rfind('\n') + 1);
    EXPECT_EQ(totals, "3720\t1360") << sheet;
    for (const ScoreRow& row : score.Rows())
        EXPECT_TRUE(row.isGame);
    EXPECT_EQ(score.Rows()[0].side, 0);
    EXPECT_EQ(score.Rows()[1].side, 1);
    EXPECT_EQ(score.Rows()[2].side, 0);
    client.DrawFrame();
}

} // namespace
