// Several fingers at once through the client's event handling, as four
// people at one touch table use it: each finger is a gesture of its own, and
// no finger's press, refusal or lift ends another's, in whatever order they
// lift.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/GameDriver.h"
#include "support/TableSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A finger: where it goes down, and how far it moves at each step while down
// (zero: it stays where it is).
struct Finger {
    sf::Vector2i at;
    sf::Vector2i step;
};

// Puts fingers down one after the other, then lifts them in a given order;
// before each lift, every finger still down that moves takes one step.
class Fingers {
public:
    Fingers(Client& client_, std::vector<Finger> fingers_)
        : client(client_), fingers(std::move(fingers_)), pos(fingers.size()),
          down(fingers.size(), false)
    {
    }

    void PutDown()
    {
        for (unsigned f = 0; f < fingers.size(); ++f) {
            pos[f] = fingers[f].at;
            down[f] = true;
            client.HandleEvent(ev::TouchBegin(f, pos[f].x, pos[f].y));
        }
    }
    void Lift(const std::vector<unsigned>& order)
    {
        for (unsigned lifted : order) {
            for (unsigned f = 0; f < fingers.size(); ++f) {
                if (!down[f] || fingers[f].step == sf::Vector2i())
                    continue;
                pos[f] += fingers[f].step;
                client.HandleEvent(ev::TouchMove(f, pos[f].x, pos[f].y));
            }
            client.HandleEvent(ev::TouchEnd(lifted, pos[lifted].x, pos[lifted].y));
            down[lifted] = false;
            client.table.Check();
        }
    }

private:
    Client& client;
    std::vector<Finger> fingers;
    std::vector<sf::Vector2i> pos;
    std::vector<bool> down;
};

std::vector<std::vector<unsigned>> EveryOrder(unsigned count)
{
    std::vector<unsigned> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::vector<std::vector<unsigned>> all;
    do
        all.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
    return all;
}

std::string Describe(const std::vector<unsigned>& order)
{
    std::string text = "lifted in the order";
    for (unsigned f : order)
        text += " " + std::to_string(f);
    return text;
}

// The refusals in a log, one line each.
std::vector<std::string> Refusals(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("cancel_pointer: ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// A card refuses in the words of its deck.
const char* const cardPressRefused =
    "cancel_pointer: not selectable in Deck::PressPointer() from Client::ProcessEvents()";
const char* const liftWithoutGesture =
    "cancel_pointer: pointer not found in Box::ReleasePointer() from Client::ProcessEvents()";

// A fresh table in a 1600 x 900 window, with the one-time notes of the hit
// test already written.
class Table1600 {
public:
    Table1600()
    {
        driver.ResizeWindow(1600, 900);
        sf::Vector2f local;
        client.table.FindItem({1.f, 1.f}, local, nullptr);
    }

    // A card of the current deal that shows on the screen.
    const Card& VisibleCard() const
    {
        for (const Hand& hand : client.table.CurrentDeal().hands) {
            for (unsigned k = 0; k < hand.GetChildCount(); ++k) {
                const Box& card = const_cast<Hand&>(hand).GetChild(k);
                sf::Vector2i point;
                if (driver.FindVisiblePoint(card, point))
                    return dynamic_cast<const Card&>(card);
            }
        }
        throw std::runtime_error("no card shows");
    }
    unsigned CardsInHands() const
    {
        unsigned count = 0;
        for (const Hand& hand : client.table.CurrentDeal().hands)
            count += static_cast<unsigned>(hand.cardIndexes.size());
        return count;
    }

    Client client;
    GameDriver driver{client};
};

// Side panel and deck area resized at the same time: every drag of either
// finger moves its own handle, and the first lift ends nothing else.
TEST(MultiTouch, TwoHandlesDraggedTogether)
{
    // Each handle alone, dragged as far as it is dragged below.
    float sideAlone = 0.f;
    float deckAlone = 0.f;
    {
        Table1600 t;
        Fingers side(t.client, {{t.driver.VisiblePoint(t.client.table.sideBar), {-4, 0}}});
        side.PutDown();
        side.Lift({0});
        sideAlone = t.client.table.sideBar.savedFract;
        Fingers deck(t.client, {{t.driver.VisiblePoint(t.client.table.deckBar), {0, 4}}});
        deck.PutDown();
        deck.Lift({0});
        deckAlone = t.client.table.deckBar.savedFract;
        ASSERT_NE(sideAlone, 0.2f);
        ASSERT_NE(deckAlone, 0.25f);
    }
    for (const std::vector<unsigned>& order : EveryOrder(2)) {
        Table1600 t;
        Table& table = t.client.table;
        Fingers fingers(t.client, {{t.driver.VisiblePoint(table.sideBar), {-4, 0}},
                                   {t.driver.VisiblePoint(table.deckBar), {0, 4}}});
        ::testing::internal::CaptureStderr();
        fingers.PutDown();
        EXPECT_THAT(table.HeldPointers(), ElementsAre(touchPointerBase - 1, touchPointerBase));
        fingers.Lift(order);
        EXPECT_THAT(Refusals(::testing::internal::GetCapturedStderr()), IsEmpty())
            << Describe(order);
        // The finger lifted first took one step, the other two.
        const float sideSteps = order[0] == 0 ? 1.f : 2.f;
        EXPECT_NEAR(table.sideBar.savedFract - 0.2f, (sideAlone - 0.2f) * sideSteps, 1e-4f)
            << Describe(order);
        EXPECT_NEAR(table.deckBar.savedFract - 0.25f, (deckAlone - 0.25f) * (3.f - sideSteps),
                    1e-4f)
            << Describe(order);
        EXPECT_TRUE(t.client.events.pressedPointers.empty());
        EXPECT_THAT(table.HeldPointers(), IsEmpty());
    }
}

// During the bidding one player holds a call while another presses a card,
// which may not be played yet: the card is refused, the call stays lit and
// is made when its finger lifts, before or after the card's.
TEST(MultiTouch, CardAndCallPressedByTwoPlayers)
{
    for (const std::vector<unsigned>& order : EveryOrder(2)) {
        Table1600 t;
        const Call* pass = t.driver.FindChoice(0, 0);
        ASSERT_NE(pass, nullptr);
        Fingers fingers(t.client, {{t.driver.VisiblePoint(*pass), {}},
                                   {t.driver.VisiblePoint(t.VisibleCard()), {}}});
        ::testing::internal::CaptureStderr();
        fingers.PutDown();
        EXPECT_TRUE(pass->IsHighlighted()) << Describe(order);
        fingers.Lift(order);
        EXPECT_THAT(Refusals(::testing::internal::GetCapturedStderr()),
                    ElementsAre(cardPressRefused, liftWithoutGesture))
            << Describe(order);
        EXPECT_THAT(t.driver.CurrentAuction().GetCallCodes(), ElementsAre(passCall))
            << Describe(order);
        EXPECT_EQ(t.CardsInHands(), 52u);
        EXPECT_TRUE(t.client.events.pressedPointers.empty());
    }
}

// In the play one player holds the card to lead while another presses a call
// of the finished bidding, which is refused: the card stays lit and is played
// when its finger lifts.
TEST(MultiTouch, CardHeldWhileACallIsRefused)
{
    for (const std::vector<unsigned>& order : EveryOrder(2)) {
        Table1600 t;
        Table& table = t.client.table;
        BidOneClub(table);
        t.client.RelayoutToWindow();
        const Card* lead = nullptr;
        for (const Hand& hand : table.CurrentDeal().hands)
            for (unsigned k = 0; k < hand.GetChildCount() && !lead; ++k) {
                const auto& card = dynamic_cast<const Card&>(const_cast<Hand&>(hand).GetChild(k));
                sf::Vector2i point;
                if (card.IsSelectable() && t.driver.FindVisiblePoint(card, point))
                    lead = &card;
            }
        ASSERT_NE(lead, nullptr);
        const Call& made = t.driver.CurrentAuction().calls.at(0);
        Fingers fingers(t.client,
                        {{t.driver.VisiblePoint(*lead), {}}, {t.driver.VisiblePoint(made), {}}});
        ::testing::internal::CaptureStderr();
        fingers.PutDown();
        EXPECT_TRUE(lead->IsHighlighted()) << Describe(order);
        fingers.Lift(order);
        EXPECT_THAT(Refusals(::testing::internal::GetCapturedStderr()),
                    ElementsAre("cancel_pointer: not selectable in Call::PressPointer() from "
                                "Client::ProcessEvents()",
                                liftWithoutGesture))
            << Describe(order);
        EXPECT_EQ(t.CardsInHands(), 51u) << Describe(order);
        EXPECT_TRUE(t.client.events.pressedPointers.empty());
    }
}

// Four fingers: two handles dragged, a call held, a card refused; every one
// of the 24 orders of lifting ends each gesture as it would end alone.
TEST(MultiTouch, FourFingersInEveryOrder)
{
    for (const std::vector<unsigned>& order : EveryOrder(4)) {
        Table1600 t;
        Table& table = t.client.table;
        const Call* pass = t.driver.FindChoice(0, 0);
        ASSERT_NE(pass, nullptr);
        Fingers fingers(t.client, {{t.driver.VisiblePoint(table.sideBar), {-2, 0}},
                                   {t.driver.VisiblePoint(table.deckBar), {0, 2}},
                                   {t.driver.VisiblePoint(*pass), {}},
                                   {t.driver.VisiblePoint(t.VisibleCard()), {}}});
        ::testing::internal::CaptureStderr();
        fingers.PutDown();
        fingers.Lift(order);
        EXPECT_THAT(Refusals(::testing::internal::GetCapturedStderr()),
                    ElementsAre(cardPressRefused, liftWithoutGesture))
            << Describe(order);
        EXPECT_GT(table.sideBar.savedFract, 0.2f) << Describe(order);
        EXPECT_GT(table.deckBar.savedFract, 0.25f) << Describe(order);
        EXPECT_THAT(t.driver.CurrentAuction().GetCallCodes(), ElementsAre(passCall))
            << Describe(order);
        EXPECT_EQ(t.CardsInHands(), 52u) << Describe(order);
        EXPECT_TRUE(t.client.events.pressedPointers.empty()) << Describe(order);
        EXPECT_THAT(table.HeldPointers(), IsEmpty()) << Describe(order);
    }
}

} // namespace
