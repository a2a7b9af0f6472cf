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
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(DealLayout, ExampleOfEightHundredBySixHundred)
{
    const sf::Vector2f size(800.f, 600.f);
    // Viewer at the bottom, partner at the top, the others at the edges; the
    // bottom and the right strips end before the sorter's corner.
    EXPECT_TRUE(RegionNear(Region(DealHandBorder(2, size, 0.2f), 0.f, 12),
                           R(84.857143f, 480, 515.142857f, 120)));
    EXPECT_TRUE(RegionNear(Region(DealHandBorder(0, size, 0.2f), 0.f, 12),
                           R(84.857143f, 0, 630.285714f, 120)));
    EXPECT_TRUE(
        RegionNear(Region(DealHandBorder(3, size, 0.2f), 0.f, 12), R(0, 0, 77.142857f, 600)));
    EXPECT_TRUE(RegionNear(Region(DealHandBorder(1, size, 0.2f), 0.f, 12),
                           R(722.857143f, 0, 77.142857f, 540)));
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
    EXPECT_NEAR(left.top, c * 1.1f, 1e-3f);
    EXPECT_NEAR(left.height, 600.f - 2.f * c * 1.1f, 1e-3f);
    const sf::FloatRect sorter = DealSorterBorder(size, 0.2f);
    EXPECT_NEAR(sorter.left, 300.f - c / cardAspect / 2.f, 1e-3f);
    EXPECT_FLOAT_EQ(sorter.top, 450.f);
    // The sorter on the right edge: the bottom strip ends at its left, the
    // right strip above it.
    EXPECT_FLOAT_EQ(bottom.width, sorter.left);
    const sf::FloatRect right = DealHandBorder(1, size, 0.2f);
    EXPECT_NEAR(right.top, c * 1.1f, 1e-3f);
    EXPECT_NEAR(right.top + right.height, sorter.top, 1e-3f);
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

// Where every box of the table lies, in the table's coordinates.
void CollectRects(Box& box, sf::Vector2f origin, std::map<const Box*, sf::FloatRect>& rects)
{
    const sf::FloatRect border = box.getLastRegion().border;
    const sf::Vector2f at(origin.x + border.left, origin.y + border.top);
    rects[&box] = {at.x, at.y, border.width, border.height};
    for (unsigned k = 0; k < box.GetChildCount(); ++k)
        CollectRects(box.GetChild(k), at, rects);
}

// Overlapping by more than a rounding error.
bool Overlap(const sf::FloatRect& a, const sf::FloatRect& b)
{
    const float eps = 0.01f;
    return std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left) > eps &&
           std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top) > eps;
}

std::string Text(const sf::FloatRect& r)
{
    std::ostringstream out;
    out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

// No part of the sorter or the auction panel lies over a card a player may
// play or must see: the hands' cards and the cards of the trick on the table,
// at every window shape and through the bidding and the play. West, the
// viewer, declares, so that North leads to the first trick and the auction
// stays up until West has played to it.
TEST(DealCover, NeitherTheSorterNorTheAuctionCoversACard)
{
    const sf::Vector2f sizes[] = {{1536.f, 864.f}, {1024.f, 600.f}, {1920.f, 1080.f},
                                  {600.f, 1000.f},  {1900.f, 480.f}};
    const struct {
        const char* name;
        int cards; // played after West's contract; -1: still bidding
    } states[] = {
        {"bidding", -1},
        {"North led, East played", 2},
        {"South played too", 3},
        {"mid play, the trick before shown", 26},
        {"mid play", 29},
    };
    for (const auto& state : states) {
        Table table{ProgramFont()};
        if (state.cards >= 0) {
            BidContract(table, 3, 2, 4);
            PlayLegalCards(table, static_cast<unsigned>(state.cards));
        }
        Deal& deal = table.CurrentDeal();
        for (const sf::Vector2f& size : sizes) {
            SCOPED_TRACE(std::string(state.name) + " at " + std::to_string(int(size.x)) + "x" +
                         std::to_string(int(size.y)));
            table.SetRegion(Region({0.f, 0.f, size.x, size.y}, 0.f, 4));
            std::map<const Box*, sf::FloatRect> rects;
            CollectRects(table, zero2f, rects);

            std::vector<std::pair<std::string, const Box*>> cards;
            for (const Hand& hand : deal.hands)
                for (unsigned index : hand.cardIndexes)
                    cards.emplace_back("hand card " + std::to_string(index),
                                       &deal.GetCard(index));
            for (const Trick& trick : deal.play.tricks)
                if (!trick.IsDone() || deal.play.IsShown(trick))
                    for (unsigned index : trick.cardIndexes)
                        if (index != noCard)
                            cards.emplace_back("trick card " + std::to_string(index),
                                               &deal.GetCard(index));
            std::vector<std::pair<std::string, const Box*>> covers = {
                {"the sorter", &deal.handSorter}};
            const bool isAuctionShown = rects.count(&deal.auction) != 0;
            EXPECT_EQ(isAuctionShown, state.cards < 4);
            if (isAuctionShown)
                for (unsigned k = 0; k < deal.auction.GetChildCount(); ++k)
                    covers.emplace_back("auction part " + std::to_string(k),
                                        &deal.auction.GetChild(k));

            for (const auto& card : cards) {
                ASSERT_EQ(rects.count(card.second), 1u) << card.first << " is not on the table";
                const sf::FloatRect c = rects[card.second];
                for (const auto& cover : covers) {
                    ASSERT_EQ(rects.count(cover.second), 1u) << cover.first;
                    EXPECT_FALSE(Overlap(c, rects[cover.second]))
                        << cover.first << " " << Text(rects[cover.second]) << " covers "
                        << card.first << " " << Text(c);
                }
            }
        }
    }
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
