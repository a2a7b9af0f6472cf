// Private hands through the client's events, as four people at one screen
// use them: key H and the switch, a hand held to be seen by the player whose
// turn it is, a card played by sliding onto it and lifting or by a second
// finger's tap, a call made while the hand is held, a hold by a seat not to
// act refused with the not-allowed cursor, and none of it a step of the game.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/FileBytes.h"
#include "support/GameCommands.h"
#include "support/GameDriver.h"
#include "support/KeptFolders.h"
#include "support/PlayDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int north = 0, east = 1, south = 2, west = 3;

const std::string holdRefused =
    "cancel_pointer: not selectable in Hand::PressPointer() from Client::ProcessEvents()\n";

class PrivateHands : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver.ResizeWindow(1536, 864);
        // The one-time note about turned regions is written by the first hit test.
        sf::Vector2f local;
        table.FindItem({1.f, 1.f}, local, nullptr);
    }

    Deal& Current() { return table.CurrentDeal(); }
    Hand& HandOf(int seat) { return Current().hands.at(static_cast<unsigned>(seat)); }
    const DealRecord& Record() { return Current().GetRecord(); }

    // By seat, "NESW" with '-' for a hand face down and '?' for one of both.
    std::string Faces()
    {
        std::string text;
        for (const Hand& hand : Current().hands) {
            const auto up = std::count_if(
                hand.cardIndexes.begin(), hand.cardIndexes.end(),
                [&](unsigned index) { return hand.GetCard(index).faceUp; });
            const bool allUp = up == static_cast<long>(hand.cardIndexes.size());
            text += allUp ? "NESW"[hand.seat] : up == 0 ? '-' : '?';
        }
        return text;
    }

    // A pixel in the part of card k of `hand` that no later card covers.
    sf::Vector2i CardPoint(const Hand& hand, unsigned k)
    {
        const sf::FloatRect r = driver.ScreenRect(hand.GetCard(hand.cardIndexes.at(k)));
        sf::Vector2f at(r.left + r.width / 2.f, r.top + r.height / 2.f);
        if (k + 1 < hand.cardIndexes.size()) {
            const sf::FloatRect next =
                driver.ScreenRect(hand.GetCard(hand.cardIndexes.at(k + 1)));
            if (next.left > r.left)
                at.x = (r.left + next.left) / 2.f;
            else
                at.y = (r.top + next.top) / 2.f;
        }
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
    }
    // Where card `card` (a deck index) of `hand` shows.
    sf::Vector2i PointOf(const Hand& hand, unsigned card)
    {
        const auto at = std::find(hand.cardIndexes.begin(), hand.cardIndexes.end(), card);
        return CardPoint(hand, static_cast<unsigned>(at - hand.cardIndexes.begin()));
    }
    // A card of `hand` that may be played now, as a position in the hand.
    unsigned PlayableAt(const Hand& hand)
    {
        for (unsigned k = 0; k < hand.cardIndexes.size(); ++k)
            if (hand.GetCard(hand.cardIndexes[k]).IsSelectable())
                return k;
        ADD_FAILURE() << "no card of seat " << hand.seat << " may be played";
        return 0;
    }

    // Handles the events and returns what they wrote to standard error.
    std::string Handle(const std::vector<sf::Event>& events)
    {
        ::testing::internal::CaptureStderr();
        for (const sf::Event& event : events)
            client.HandleEvent(event);
        return ::testing::internal::GetCapturedStderr();
    }
    static sf::Event Down(unsigned finger, sf::Vector2i at)
    {
        return ev::TouchBegin(finger, at.x, at.y);
    }
    static sf::Event Up(unsigned finger, sf::Vector2i at) { return ev::TouchEnd(finger, at.x, at.y); }
    // A finger sliding from one point to another in four steps.
    static std::vector<sf::Event> Slide(unsigned finger, sf::Vector2i from, sf::Vector2i to)
    {
        std::vector<sf::Event> events;
        for (int s = 1; s <= 4; ++s)
            events.push_back(ev::TouchMove(finger, from.x + (to.x - from.x) * s / 4,
                                           from.y + (to.y - from.y) * s / 4));
        return events;
    }

    // North bids one spade and declares; East is to lead.
    void BidOneSpade()
    {
        ASSERT_TRUE(table.Apply(commands::Call({1, 3})));
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE(table.Apply(commands::Call(passCall)));
        ASSERT_EQ(SeatToAct(Record()), east);
    }
    void MakePrivate()
    {
        driver.PressKey(sf::Keyboard::H);
        ASSERT_TRUE(table.IsPrivateHands());
    }

    Client client;
    Table& table = client.table;
    GameDriver driver{client};
};

TEST_F(PrivateHands, KeyHAndTheSwitchTurnTheHandsAndAreNoStepOfTheGame)
{
    const unsigned long changes = table.GameChanges();
    const std::size_t steps = table.game.UndoSteps().size();
    EXPECT_EQ(Faces(), "NESW");
    EXPECT_EQ(table.handsButton.textBox.text.getString(), "Private");
    EXPECT_FALSE(client.CurrentView().table.isPrivate);

    ::testing::internal::CaptureStderr();
    driver.PressKey(sf::Keyboard::H);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "hands private\n");
    EXPECT_EQ(Faces(), "----");
    EXPECT_EQ(table.handsButton.textBox.text.getString(), "Open");
    EXPECT_TRUE(client.CurrentView().table.isPrivate);

    // The switch beside the undo button, a finger's size at this window.
    const sf::FloatRect button = driver.ScreenRect(table.handsButton);
    EXPECT_GE(button.width, 40.f);
    EXPECT_GE(button.height, 40.f);
    ::testing::internal::CaptureStderr();
    driver.Click(table.handsButton);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "hands open\n");
    EXPECT_EQ(Faces(), "NESW");
    EXPECT_FALSE(client.CurrentView().table.isPrivate);

    EXPECT_EQ(table.GameChanges(), changes);
    EXPECT_EQ(table.game.UndoSteps().size(), steps);
}

TEST_F(PrivateHands, TheCallerHoldsTheHandAndCallsWithAnotherFinger)
{
    MakePrivate();
    ASSERT_EQ(SeatToAct(Record()), north);
    const sf::Vector2i onNorth = CardPoint(HandOf(north), 4);
    const sf::Vector2i onWest = CardPoint(HandOf(west), 4);
    // The cursor tells whose hand may be held.
    driver.MoveTo(onWest);
    EXPECT_EQ(client.window.cursorType, sf::Cursor::NotAllowed);
    driver.MoveTo(onNorth);
    EXPECT_EQ(client.window.cursorType, sf::Cursor::Arrow);
    EXPECT_EQ(Faces(), "----");

    EXPECT_EQ(Handle({Down(0, onNorth)}), "");
    EXPECT_EQ(Faces(), "N---");
    // A second finger bids in the box; the turn passes to East, whose hand
    // North's finger does not show.
    const sf::Vector2i bid = driver.CallPoint(1, 3);
    EXPECT_EQ(Handle({Down(1, bid), Up(1, bid)}), "");
    ASSERT_EQ(Record().calls.size(), 1u);
    EXPECT_EQ(Faces(), "----");
    EXPECT_EQ(Handle({Up(0, onNorth)}), "");
    EXPECT_EQ(Faces(), "----");
    EXPECT_TRUE(Record().played.empty());
}

TEST_F(PrivateHands, TheLeaderSlidesOntoACardAndLiftsToPlayIt)
{
    BidOneSpade();
    MakePrivate();
    Hand& hand = HandOf(east);
    const unsigned long changes = table.GameChanges();
    const std::size_t steps = table.game.UndoSteps().size();

    // Pressed and lifted where it was pressed: a look, nothing played.
    const sf::Vector2i first = CardPoint(hand, 2);
    EXPECT_EQ(Handle({Down(0, first)}), "");
    EXPECT_EQ(Faces(), "-E--");
    EXPECT_FALSE(hand.GetCard(hand.cardIndexes[2]).IsHighlighted());
    EXPECT_EQ(Handle({Up(0, first)}), "");
    EXPECT_EQ(Faces(), "----");
    EXPECT_TRUE(Record().played.empty());
    EXPECT_EQ(table.GameChanges(), changes);
    EXPECT_EQ(table.game.UndoSteps().size(), steps);

    // Held, slid onto another card (lit while the finger is on it), lifted.
    const unsigned card = hand.cardIndexes[7];
    const sf::Vector2i onCard = CardPoint(hand, 7);
    std::vector<sf::Event> events{Down(0, first)};
    for (const sf::Event& e : Slide(0, first, onCard))
        events.push_back(e);
    EXPECT_EQ(Handle(events), "");
    EXPECT_EQ(Faces(), "-E--");
    EXPECT_TRUE(hand.GetCard(card).IsHighlighted());
    EXPECT_EQ(Handle({Up(0, onCard)}), "");
    ASSERT_EQ(Record().played.size(), 1u);
    EXPECT_EQ(Current().IndexOf(Record().played[0]), card);
    // The lead lies face up in the trick, in its own colours.
    EXPECT_TRUE(hand.GetCard(card).faceUp);
    EXPECT_FALSE(hand.GetCard(card).IsHighlighted());
    // The lead is on the table: dummy's hand faces for everyone, and
    // declarer plays from it with a plain click.
    EXPECT_EQ(Faces(), "--S-");
    EXPECT_EQ(table.game.UndoSteps().size(), steps + 1);
    Card* dummyCard = LegalCard(table);
    ASSERT_NE(dummyCard, nullptr);
    driver.ClickCard(dummyCard->value, dummyCard->suit);
    EXPECT_EQ(Record().played.size(), 2u);
    EXPECT_EQ(Faces(), "--S-");
}

TEST_F(PrivateHands, ASecondFingerTapsACardOfTheHeldHand)
{
    BidOneSpade();
    PlayLegalCards(table, 2); // East leads, dummy follows: West to play
    MakePrivate();
    ASSERT_EQ(SeatToAct(Record()), west);
    Hand& hand = HandOf(west);
    const sf::Vector2i held = CardPoint(hand, 0);
    EXPECT_EQ(Handle({Down(0, held)}), "");
    EXPECT_EQ(Faces(), "--SW");
    const unsigned k = PlayableAt(hand);
    const unsigned card = hand.cardIndexes[k];
    const sf::Vector2i tap = CardPoint(hand, k);
    EXPECT_EQ(Handle({Down(1, tap), Up(1, tap)}), "");
    ASSERT_EQ(Record().played.size(), 3u);
    EXPECT_EQ(Current().IndexOf(Record().played[2]), card);
    EXPECT_TRUE(hand.GetCard(card).faceUp);
    // West's turn is over: the first finger still down shows nothing, and
    // its lift plays nothing.
    EXPECT_EQ(Faces(), "--S-");
    EXPECT_EQ(Handle({Up(0, held)}), "");
    EXPECT_EQ(Record().played.size(), 3u);
    EXPECT_EQ(Faces(), "--S-");
}

TEST_F(PrivateHands, AHoldBySeatNotToActIsRefusedAndSparesTheHoldUnderWay)
{
    BidOneSpade();
    MakePrivate();
    // East is to lead: West's hand may not be held.
    const sf::Vector2i onWest = CardPoint(HandOf(west), 3);
    driver.MoveTo(onWest);
    EXPECT_EQ(client.window.cursorType, sf::Cursor::NotAllowed);
    EXPECT_EQ(Handle({ev::MousePress(sf::Mouse::Left, onWest.x, onWest.y)}), holdRefused);
    EXPECT_EQ(Faces(), "----");
    Handle({ev::MouseRelease(sf::Mouse::Left, onWest.x, onWest.y)});

    // East holds; a finger on West's hand is refused and East's hold goes on.
    const sf::Vector2i onEast = CardPoint(HandOf(east), 3);
    EXPECT_EQ(Handle({Down(0, onEast)}), "");
    EXPECT_EQ(Handle({Down(1, onWest)}), holdRefused);
    EXPECT_EQ(Faces(), "-E--");
    Handle({Up(1, onWest)});
    EXPECT_EQ(Faces(), "-E--");
    EXPECT_EQ(Handle({Up(0, onEast)}), "");
    EXPECT_EQ(Faces(), "----");

    // Dummy to play: declarer plays from dummy's face-up hand and holds nothing.
    PlayLegalCards(table, 1);
    ASSERT_EQ(SeatToAct(Record()), south);
    EXPECT_EQ(Faces(), "--S-");
    const sf::Vector2i onNorth = CardPoint(HandOf(north), 3);
    EXPECT_EQ(Handle({Down(2, onNorth)}), holdRefused);
    EXPECT_EQ(Faces(), "--S-");
}

TEST_F(PrivateHands, AFingerSlidOffTheHandEndsTheHoldAndPlaysNothing)
{
    BidOneSpade();
    MakePrivate();
    Hand& hand = HandOf(east);
    const sf::Vector2i on = CardPoint(hand, 5);
    const sf::Vector2i onOther = CardPoint(hand, 8);
    const sf::Vector2i centre = driver.Centre(Current().play);
    std::vector<sf::Event> events{Down(0, on)};
    for (const sf::Event& e : Slide(0, on, onOther))
        events.push_back(e);
    Handle(events);
    EXPECT_TRUE(hand.GetCard(hand.cardIndexes[8]).IsHighlighted());
    // Off the hand towards the middle of the table: the card is put out,
    // and once the finger is off the strip the hold ends.
    Handle(Slide(0, onOther, centre));
    EXPECT_FALSE(hand.GetCard(hand.cardIndexes[8]).IsHighlighted());
    EXPECT_EQ(Faces(), "----");
    Handle({Up(0, centre)});
    EXPECT_TRUE(Record().played.empty());
    EXPECT_EQ(Faces(), "----");
}

TEST_F(PrivateHands, UndoPutsThePlayedCardBackInItsPlaceFaceDown)
{
    BidOneSpade();
    MakePrivate();
    Hand& hand = HandOf(east);
    const std::vector<unsigned> before = hand.cardIndexes;
    const sf::Vector2i from = CardPoint(hand, 0);
    const sf::Vector2i to = CardPoint(hand, 6);
    std::vector<sf::Event> events{Down(0, from)};
    for (const sf::Event& e : Slide(0, from, to))
        events.push_back(e);
    events.push_back(Up(0, to));
    Handle(events);
    ASSERT_EQ(Record().played.size(), 1u);
    driver.PressKey(sf::Keyboard::Z, false, true);
    ASSERT_TRUE(Record().played.empty());
    // The deal is shown anew: the same order, every hand face down.
    EXPECT_EQ(HandOf(east).cardIndexes, before);
    EXPECT_EQ(Faces(), "----");
}

TEST_F(PrivateHands, HomeKeepsTheHandsPrivate)
{
    MakePrivate();
    driver.PressKey(sf::Keyboard::Home);
    EXPECT_TRUE(table.IsPrivateHands());
    EXPECT_EQ(Faces(), "----");
}

// The switch is kept with the view: over a restart and Home, and a view file
// from before private hands opens the table as it always was. Holding a hand
// writes nothing to the evening.
TEST(PrivateHandsKept, TheSwitchOutlivesARestartAndAHoldLeavesTheEveningAlone)
{
    KeptFolders folders("private-hands");
    const KeptFiles files = folders.Files();
    {
        Client client(files);
        GameDriver driver(client);
        driver.ResizeWindow(1536, 864);
        driver.PressKey(sf::Keyboard::H);
        // The view is saved after the frame the key asked for.
        client.DrawFrame();
        EXPECT_NE(Slurp(files.view).find("\nhands.private=1\n"), std::string::npos);
        client.FinishSaving();
        const std::string evening = Slurp(files.evening);
        const Hand& held = client.table.CurrentDeal().hands.at(0);
        // North's hand is a column on the left: the part of its first card
        // above the second.
        const sf::FloatRect card = driver.ScreenRect(held.GetCard(held.cardIndexes.at(0)));
        const sf::FloatRect next = driver.ScreenRect(held.GetCard(held.cardIndexes.at(1)));
        const sf::Vector2i at(static_cast<int>(card.left + card.width / 2.f),
                              static_cast<int>((card.top + next.top) / 2.f));
        client.HandleEvent(ev::TouchBegin(0, at.x, at.y));
        EXPECT_TRUE(held.GetCard(held.cardIndexes.at(0)).faceUp);
        client.HandleEvent(ev::TouchEnd(0, at.x, at.y));
        EXPECT_FALSE(held.GetCard(held.cardIndexes.at(0)).faceUp);
        client.FinishSaving();
        EXPECT_EQ(Slurp(files.evening), evening);
        driver.PressKey(sf::Keyboard::Home);
        EXPECT_TRUE(client.table.IsPrivateHands());
    }
    {
        Client client(files);
        EXPECT_TRUE(client.table.IsPrivateHands());
        for (const Hand& hand : client.table.CurrentDeal().hands)
            for (unsigned index : hand.cardIndexes)
                EXPECT_FALSE(hand.GetCard(index).faceUp);
        client.HandleEvent(ev::Key(sf::Keyboard::H));
        client.DrawFrame();
    }
    EXPECT_NE(Slurp(files.view).find("\nhands.private=0\n"), std::string::npos);
    // A file written before there were private hands.
    std::string old = Slurp(files.view);
    old.erase(old.find("hands.private=0\n"), std::string("hands.private=0\n").size());
    std::FILE* file = std::fopen(files.view.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(old.data(), 1, old.size(), file);
    std::fclose(file);
    {
        Client client(files);
        EXPECT_FALSE(client.table.IsPrivateHands());
        EXPECT_TRUE(client.table.CurrentDeal().hands.at(0).GetCard(0).faceUp);
    }
}

} // namespace
