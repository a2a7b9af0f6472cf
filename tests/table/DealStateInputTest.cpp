// The deal's state under real input through the client: a hold on the
// contract shows the auction and a hold on a pile the last trick, while
// held, by a mouse button or by fingers each on its own; the keys B and L
// do the same while down; a press where nothing can be shown is refused.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/PlayDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int S = 3;
constexpr int north = 0;

class DealStateInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver.ResizeWindow(1536, 864);
        sf::Vector2f local;
        table.FindItem({1.f, 1.f}, local, nullptr);
    }

    // 4 spades by North, played into the second trick after West (the
    // viewer) has played to the first: the auction has left the table and
    // the first trick lies face down in its pile.
    void IntoTheSecondTrick()
    {
        BidContract(table, north, 4, S);
        PlayLegalCards(table, 6);
        client.RelayoutToWindow();
        ASSERT_FALSE(Current().IsAuctionShown());
        ASSERT_EQ(Current().play.tricks.size(), 2u);
        ASSERT_FALSE(Current().play.IsShown(Current().play.tricks[0]));
    }

    Deal& Current() { return table.CurrentDeal(); }
    bool AuctionOnScreen()
    {
        sf::FloatRect rect;
        return driver.FindOnScreen(Current().auction, rect);
    }
    // The first trick as the players see it: face up and shown, or not.
    bool FirstTrickUp()
    {
        const Trick& first = Current().play.tricks[0];
        bool isUp = Current().play.IsShown(first);
        for (unsigned index : first.cardIndexes)
            isUp = isUp && Current().GetCard(index).faceUp;
        return isUp;
    }
    // The middle of the first trick where it lies in its pile (turned
    // sideways in a top or bottom pile).
    sf::Vector2i PilePoint()
    {
        const sf::FloatRect play = driver.ScreenRect(Current().play);
        const sf::FloatRect pile = Current().play.tricks[0].GetRotatedBounds(0.f);
        return {static_cast<int>(play.left + pile.left + pile.width / 2.f),
                static_cast<int>(play.top + pile.top + pile.height / 2.f)};
    }
    std::string Handle(const sf::Event& event)
    {
        ::testing::internal::CaptureStderr();
        client.HandleEvent(event);
        return ::testing::internal::GetCapturedStderr();
    }

    Client client;
    Table& table = client.table;
    TableDriver driver{client};
};

TEST_F(DealStateInput, HoldingTheContractShowsTheAuctionUntilReleased)
{
    IntoTheSecondTrick();
    ASSERT_TRUE(table.statePanel.IsShown());
    EXPECT_EQ(table.statePanel.GetText(), "4\xE2\x99\xA0 by North");
    const sf::Vector2i at = driver.Centre(table.statePanel);
    driver.MoveTo(at);
    EXPECT_EQ(client.window.cursorType, sf::Cursor::Arrow);
    EXPECT_FALSE(AuctionOnScreen());
    driver.Press(at);
    EXPECT_TRUE(AuctionOnScreen());
    // Sliding off the contract keeps it up while the button stays down.
    driver.MoveTo(at + sf::Vector2i(0, 5));
    EXPECT_TRUE(AuctionOnScreen());
    driver.Release(at + sf::Vector2i(0, 5));
    EXPECT_FALSE(AuctionOnScreen());
    EXPECT_FALSE(Current().IsAuctionShown());
    EXPECT_FALSE(table.game.CanRedo()) << "showing the auction is no step";
}

TEST_F(DealStateInput, FingersHoldEachOnTheirOwn)
{
    IntoTheSecondTrick();
    const sf::Vector2i contract = driver.Centre(table.statePanel);
    const sf::Vector2i pile = PilePoint();
    EXPECT_EQ(Handle(ev::TouchBegin(1, contract.x, contract.y)), "");
    EXPECT_EQ(Handle(ev::TouchBegin(2, contract.x + 3, contract.y)), "");
    EXPECT_EQ(Handle(ev::TouchBegin(3, pile.x, pile.y)), "");
    EXPECT_TRUE(AuctionOnScreen());
    EXPECT_TRUE(FirstTrickUp());
    // One finger lifts: the other still holds the auction up.
    EXPECT_EQ(Handle(ev::TouchEnd(1, contract.x, contract.y)), "");
    EXPECT_TRUE(AuctionOnScreen());
    EXPECT_TRUE(FirstTrickUp());
    EXPECT_EQ(Handle(ev::TouchEnd(3, pile.x, pile.y)), "");
    EXPECT_FALSE(FirstTrickUp());
    EXPECT_TRUE(AuctionOnScreen());
    EXPECT_EQ(Handle(ev::TouchEnd(2, contract.x + 3, contract.y)), "");
    EXPECT_FALSE(AuctionOnScreen());
}

TEST_F(DealStateInput, HoldingAPileShowsTheLastTrickAsItLay)
{
    IntoTheSecondTrick();
    const Play& play = Current().play;
    const sf::Vector2i pile = PilePoint();
    driver.MoveTo(pile);
    EXPECT_EQ(client.window.cursorType, sf::Cursor::Arrow);
    driver.Press(pile);
    EXPECT_TRUE(FirstTrickUp());
    // Each card lies in front of the seat that played it, as the trick lay.
    const Trick& first = play.tricks[0];
    const sf::FloatRect northCard = driver.ScreenRect(Current().GetCard(first.cardIndexes[0]));
    const sf::FloatRect southCard = driver.ScreenRect(Current().GetCard(first.cardIndexes[2]));
    EXPECT_LT(northCard.left, southCard.left) << "North on the left, South on the right";
    // A card may still be played while another pointer holds the pile.
    Card* card = LegalCard(table);
    ASSERT_NE(card, nullptr);
    PlayCardDirectly(table, *card);
    EXPECT_TRUE(FirstTrickUp());
    driver.Release(pile);
    EXPECT_FALSE(FirstTrickUp());
}

TEST_F(DealStateInput, KeysBAndLShowWhileDown)
{
    IntoTheSecondTrick();
    sf::Event up = ev::Key(sf::Keyboard::B);
    up.type = sf::Event::KeyReleased;
    EXPECT_EQ(Handle(ev::Key(sf::Keyboard::B)), "");
    EXPECT_TRUE(AuctionOnScreen());
    EXPECT_EQ(Handle(ev::Key(sf::Keyboard::B)), "") << "the window repeats a held key";
    EXPECT_TRUE(AuctionOnScreen());
    EXPECT_EQ(Handle(up), "");
    EXPECT_FALSE(AuctionOnScreen());

    up.key.code = sf::Keyboard::L;
    EXPECT_EQ(Handle(ev::Key(sf::Keyboard::L)), "");
    EXPECT_TRUE(FirstTrickUp());
    EXPECT_EQ(Handle(up), "");
    EXPECT_FALSE(FirstTrickUp());
}

TEST_F(DealStateInput, NothingToShowIsRefused)
{
    // During the bidding there is no contract and no pile; B and L show nothing.
    EXPECT_FALSE(table.statePanel.IsShown());
    EXPECT_EQ(Handle(ev::Key(sf::Keyboard::B)), "");
    EXPECT_EQ(Handle(ev::Key(sf::Keyboard::L)), "");
    EXPECT_EQ(Current().GetChildCount(), 7u) << "hands, auction, sorter, handle";

    // Passed out: said so, and a press on it shows nothing.
    for (int k = 0; k < 4; ++k)
        AddCallDirectly(table, 0, 0);
    client.RelayoutToWindow();
    ASSERT_TRUE(table.statePanel.IsShown());
    EXPECT_EQ(table.statePanel.GetText(), "Passed out");
    const sf::Vector2i at = driver.Centre(table.statePanel);
    driver.MoveTo(at);
    EXPECT_EQ(client.window.cursorType, sf::Cursor::NotAllowed);
    EXPECT_EQ(Handle(ev::MousePress(sf::Mouse::Left, at.x, at.y)),
              "cancel_pointer: not selectable in DealStatePanel::PressPointer() from "
              "Client::ProcessEvents()\n");
    Handle(ev::MouseRelease(sf::Mouse::Left, at.x, at.y));
    // The pack that deals the next hand says so.
    EXPECT_TRUE(table.CurrentDeck().IsNextHand());
    EXPECT_EQ(table.CurrentDeck().view.label, nextHandCaption);
    EXPECT_FALSE(table.NextDeck().IsNextHand());
}

TEST_F(DealStateInput, TheNextHandsPackIsMarkedAndLargeEnoughForAFinger)
{
    BidContract(table, north, 4, S);
    PlayLegalCards(table, cardsPerDeck);
    client.RelayoutToWindow();
    EXPECT_TRUE(table.NextDeck().IsNextHand());
    EXPECT_EQ(table.NextDeck().view.label, nextHandCaption);
    const sf::FloatRect pack = driver.ScreenRect(table.NextDeck());
    EXPECT_GE(pack.width, 40.f);
    EXPECT_GE(pack.height, 40.f);
    const sf::FloatRect result = driver.ScreenRect(table.statePanel);
    EXPECT_GE(result.width, 40.f);
    EXPECT_GE(result.height, 40.f);
    EXPECT_EQ(table.statePanel.GetText().rfind("4\xE2\x99\xA0 by North: ", 0), 0u);
    // Tapping it deals the next hand: the marks go.
    driver.Click(driver.Centre(table.NextDeck()));
    EXPECT_FALSE(table.CurrentDeck().IsNextHand());
    EXPECT_FALSE(table.NextDeck().IsNextHand());
    EXPECT_FALSE(table.statePanel.IsShown());
}

} // namespace
