// A deal: where its parts go, which parts it shows and the links of its
// parts.

#include "deal/Deal.h"
#include "table/Table.h"

#include "support/RegionMatch.h"
#include "support/Render.h"
#include "support/PlayDriver.h"
#include "support/TableSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

TEST(DealLayout, ExampleOfEightHundredBySixHundred)
{
    const sf::Vector2f size(800.f, 600.f);
    // Viewer at the bottom, partner at the top, the others at the edges.
    EXPECT_TRUE(RegionNear(Region(DealHandBorder(2, size, 0.2f), 0.f, 12),
                           R(84.857143f, 480, 630.285714f, 120)));
    EXPECT_TRUE(RegionNear(Region(DealHandBorder(0, size, 0.2f), 0.f, 12),
                           R(84.857143f, 0, 630.285714f, 120)));
    EXPECT_TRUE(
        RegionNear(Region(DealHandBorder(3, size, 0.2f), 0.f, 12), R(0, 0, 77.142857f, 600)));
    EXPECT_TRUE(RegionNear(Region(DealHandBorder(1, size, 0.2f), 0.f, 12),
                           R(722.857143f, 0, 77.142857f, 600)));
    EXPECT_TRUE(RegionNear(Region(DealSizeHandleBorder(size, 0.2f), 0.f, 12),
                           R(67.142857f, 110, 665.714286f, 380)));
    EXPECT_TRUE(RegionNear(Region(DealSorterBorder(size, 0.2f), 0.f, 12), R(600, 540, 200, 60)));
    // The centre keeps clear of all four hands.
    const sf::FloatRect centre = DealCentreBorder(size, 0.2f);
    EXPECT_NEAR(centre.left, 84.857143f, 1e-3f);
    EXPECT_NEAR(centre.top, 132 - 42.857143f * 0.1f, 1e-3f);
}

TEST(DealLayout, TallDealsMoveTheMarginsToTheSideHands)
{
    const sf::Vector2f size(300.f, 600.f); // 300 * 1.5556 < 600
    const sf::FloatRect bottom = DealHandBorder(2, size, 0.2f);
    const sf::FloatRect left = DealHandBorder(3, size, 0.2f);
    const float c = 300.f * 0.2f * cardAspect;
    EXPECT_FLOAT_EQ(bottom.left, 0.f);
    EXPECT_FLOAT_EQ(bottom.width, 300.f);
    EXPECT_NEAR(left.top, c * 1.1f, 1e-3f);
    EXPECT_NEAR(left.height, 600.f - 2.f * c * 1.1f, 1e-3f);
    const sf::FloatRect sorter = DealSorterBorder(size, 0.2f);
    EXPECT_NEAR(sorter.left, 300.f - c / cardAspect / 2.f, 1e-3f);
    EXPECT_FLOAT_EQ(sorter.top, 450.f);
}

class DealAtTable : public ::testing::Test {
protected:
    Table table{ProgramFont()};
    Deal& Current() { return table.CurrentDeal(); }
};

TEST_F(DealAtTable, ChildrenFollowThePhase)
{
    Deal& deal = Current();
    EXPECT_EQ(deal.GetChildCount(), 7u); // hands, auction, sorter, handle
    EXPECT_EQ(&deal.GetChild(4), static_cast<Box*>(&deal.auction));
    EXPECT_EQ(&deal.GetChild(6), static_cast<Box*>(&deal.sizeHandle));
    // The viewer (West) holds the bottom hand, East the top, North the left.
    table.SetRegion(Region({0.f, 0.f, 1600.f, 900.f}, 0.f, 4));
    EXPECT_FLOAT_EQ(deal.hands[3].getLastRegion().border.top,
                    deal.getLastSize().y - deal.hands[3].getLastSize().y);
    EXPECT_FLOAT_EQ(deal.hands[1].getLastRegion().border.top, 0.f);
    EXPECT_FLOAT_EQ(deal.hands[0].getLastRegion().border.left, 0.f);

    BidOneClub(table);
    Deal& played = Current();
    EXPECT_EQ(played.GetChildCount(), 8u); // hands, play, auction, sorter, handle
    EXPECT_EQ(&played.GetChild(4), static_cast<Box*>(&played.play));
    EXPECT_EQ(&played.GetChild(5), static_cast<Box*>(&played.auction));

    // East leads and South follows: the auction stays until the viewer has
    // played to the first trick.
    PlayLegalCards(table, 2);
    EXPECT_EQ(played.GetChildCount(), 8u);
    EXPECT_EQ(&played.GetChild(5), static_cast<Box*>(&played.auction));
    PlayLegalCards(table, 1);
    EXPECT_EQ(played.GetChildCount(), 7u);
    EXPECT_EQ(&played.GetChild(5), static_cast<Box*>(&played.handSorter));
}

// Every link a deal's parts hold, and where it must point in deal d.
struct Link {
    const char* name;
    std::function<const void*(const Deal&)> actual;
    std::function<const void*(const Deal&)> expected;
};

TEST_F(DealAtTable, EveryLinkPointsIntoTheDeal)
{
    // North bids a spade, East leads: one card out of its hand, into the trick.
    BidContract(table, 0, 1, 3);
    PlayLegalCards(table, 1);
    const Deal& deal = Current();
    const unsigned played = deal.play.tricks.at(0).cardIndexes.at(1);
    ASSERT_NE(played, noCard);
    const unsigned held = deal.hands[2].cardIndexes[5];

    const Link links[] = {
        {"hand's deal", [](const Deal& d) { return static_cast<const void*>(d.hands[2].myDeal); },
         [](const Deal& d) { return static_cast<const void*>(&d); }},
        {"held card's player",
         [held](const Deal& d) { return static_cast<const void*>(d.GetCard(held).player); },
         [](const Deal& d) {
             return static_cast<const void*>(static_cast<const CardPlayer*>(&d));
         }},
        {"played card's player",
         [played](const Deal& d) { return static_cast<const void*>(d.GetCard(played).player); },
         [](const Deal&) { return static_cast<const void*>(nullptr); }},
        {"auction's deal", [](const Deal& d) { return static_cast<const void*>(d.auction.myDeal); },
         [](const Deal& d) { return static_cast<const void*>(&d); }},
        {"header's auction",
         [](const Deal& d) { return static_cast<const void*>(d.auction.seatHeaders[3].myAuction); },
         [](const Deal& d) { return static_cast<const void*>(&d.auction); }},
        {"call's auction",
         [](const Deal& d) { return static_cast<const void*>(d.auction.calls[0].myAuction); },
         [](const Deal& d) { return static_cast<const void*>(&d.auction); }},
        {"play's deal", [](const Deal& d) { return static_cast<const void*>(d.play.myDeal); },
         [](const Deal& d) { return static_cast<const void*>(&d); }},
        {"trick's play",
         [](const Deal& d) { return static_cast<const void*>(d.play.tricks[0].myPlay); },
         [](const Deal& d) { return static_cast<const void*>(&d.play); }},
        {"sorter's deal",
         [](const Deal& d) { return static_cast<const void*>(d.handSorter.myDeal); },
         [](const Deal& d) { return static_cast<const void*>(&d); }},
        {"tile's sorter",
         [](const Deal& d) { return static_cast<const void*>(d.handSorter.tiles[4].mySorter); },
         [](const Deal& d) { return static_cast<const void*>(&d.handSorter); }},
    };
    for (const Link& l : links)
        EXPECT_EQ(l.actual(deal), l.expected(deal)) << l.name;
    const std::vector<unsigned>& east = deal.hands[1].cardIndexes;
    EXPECT_EQ(std::find(east.begin(), east.end(), played), east.end());
    table.Check();
}

TEST_F(DealAtTable, CheckStopsOnACardThatLeftItsHand)
{
    // A card East still holds that no longer names the deal as its player.
    Deal& deal = Current();
    deal.GetCard(deal.hands[1].cardIndexes[0]).player = nullptr;
    EXPECT_DEATH(deal.hands[1].Check(), "Assertion failed: p == myDeal, file Hand");
    EXPECT_DEATH(deal.Check(), "Assertion failed: GetCard\\(index\\).player == this, file Deal");
}

} // namespace
