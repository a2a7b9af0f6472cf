// The program under random input: seeded streams of window events through
// the client's event handling, with the table's Check after every event and
// the cards checked after every run. A failing run names its seed; add the
// seed to regressionSeeds to replay it for good.
//
// Longer runs: VB_FUZZ_SEEDS=200 VB_FUZZ_EVENTS=5000 VB_FUZZ_FIRST_SEED=1000
// ./tests/vellimor-tests --gtest_filter='Fuzz.*'

#include "support/Events.h"
#include "support/InputFuzzer.h"
#include "support/TableDriver.h"
#include "support/TableSetup.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const sf::Vector2u fuzzWindow(1600, 900);

// Seeds that once found a fault, with the event count of that run.
const struct {
    std::uint32_t seed;
    unsigned events;
    const char* fault;
} regressionSeeds[] = {
    {1, 1500,
     "seat ring dragged in a sliver of a window, then the window grown: strips beyond "
     "the desktop"},
    {3, 1500,
     "End while a finger held a strain tile: its release reached the destroyed tile; "
     "later a deal ring beyond a full-screen desktop"},
};

TEST(Fuzz, RandomSeeds)
{
    const FuzzSize size = FuzzSizeFromEnvironment({6, 1500, 1});
    for (std::uint32_t seed = size.firstSeed; seed < size.firstSeed + size.seeds; ++seed) {
        const std::string failure = RunFuzzSeed(seed, size.events, fuzzWindow);
        EXPECT_EQ(failure, "");
    }
}

// Seats switch between people and robots in the stream; robots at pace 0
// act after every event, each step checked.
TEST(Fuzz, RobotSeeds)
{
    const FuzzSize size = FuzzSizeFromEnvironment({3, 1000, 101});
    for (std::uint32_t seed = size.firstSeed; seed < size.firstSeed + size.seeds; ++seed)
        EXPECT_EQ(RunFuzzSeed(seed, size.events, fuzzWindow, true, true), "");
}

TEST(Fuzz, RegressionSeeds)
{
    for (const auto& r : regressionSeeds)
        EXPECT_EQ(RunFuzzSeed(r.seed, r.events, fuzzWindow), "") << r.fault;
}

// The same seed gives the same events for the same screens.
TEST(Fuzz, SeedGivesTheSameEvents)
{
    const std::vector<LiveTarget> targets = {{nullptr, {100.f, 200.f}}, {nullptr, {7.f, 9.f}}};
    InputFuzzer a(42, {1920, 1080});
    InputFuzzer b(42, {1920, 1080});
    InputFuzzer c(43, {1920, 1080});
    bool differs = false;
    for (int k = 0; k < 500; ++k) {
        const std::string fromA = DescribeEvent(a.Next(fuzzWindow, targets));
        ASSERT_EQ(fromA, DescribeEvent(b.Next(fuzzWindow, targets))) << k;
        differs = differs || fromA != DescribeEvent(c.Next(fuzzWindow, targets));
    }
    EXPECT_TRUE(differs);
}

// What a run asks for: every kind of input, targets hit, sizes in bounds.
TEST(Fuzz, StreamCoversEveryKindOfInput)
{
    const std::vector<LiveTarget> targets = {{nullptr, {123.f, 456.f}}};
    InputFuzzer fuzzer(7, {1920, 1080});
    std::map<int, int> types;
    std::set<std::string> keys;
    std::set<unsigned> buttons;
    bool textCtrlR = false;
    bool onTarget = false;
    bool tiny = false;
    bool fullDesktop = false;
    for (int k = 0; k < 200000; ++k) {
        const sf::Event e = fuzzer.Next(fuzzWindow, targets);
        ++types[e.type];
        if (e.type == sf::Event::MouseButtonPressed) {
            buttons.insert(e.mouseButton.button);
            onTarget = onTarget || (e.mouseButton.x == 123 && e.mouseButton.y == 456);
        }
        if (e.type == sf::Event::KeyPressed)
            keys.insert(DescribeEvent(e));
        if (e.type == sf::Event::TextEntered && e.text.unicode == 18)
            textCtrlR = true;
        if (e.type == sf::Event::Resized) {
            EXPECT_GE(e.size.width, 1u);
            EXPECT_GE(e.size.height, 1u);
            EXPECT_LE(e.size.width, 1920u);
            EXPECT_LE(e.size.height, 1080u);
            tiny = tiny || (e.size.width == 1 && e.size.height == 1);
            fullDesktop = fullDesktop || (e.size.width == 1920 && e.size.height == 1080);
        }
    }
    for (sf::Event::EventType type :
         {sf::Event::MouseMoved, sf::Event::MouseButtonPressed, sf::Event::MouseButtonReleased,
          sf::Event::TouchBegan, sf::Event::TouchMoved, sf::Event::TouchEnded,
          sf::Event::MouseWheelScrolled, sf::Event::MouseLeft, sf::Event::MouseEntered,
          sf::Event::TextEntered, sf::Event::KeyPressed, sf::Event::Resized, sf::Event::Closed})
        EXPECT_GT(types[type], 0) << type;
    EXPECT_EQ(buttons.size(), 5u);
    for (const sf::Event& key :
         {ev::Key(sf::Keyboard::Escape), ev::Key(sf::Keyboard::Enter, true),
          ev::Key(sf::Keyboard::Enter), ev::Key(sf::Keyboard::End), ev::Key(sf::Keyboard::Home),
          ev::Key(sf::Keyboard::R, false, true)})
        EXPECT_EQ(keys.count(DescribeEvent(key)), 1u) << DescribeEvent(key);
    EXPECT_TRUE(textCtrlR);
    EXPECT_TRUE(onTarget);
    EXPECT_TRUE(tiny);
    EXPECT_TRUE(fullDesktop);
}

class FuzzTargets : public ::testing::Test {
protected:
    void SetUp() override { driver.ResizeWindow(1600, 900); }

    Client client;
    Table& table = client.table;
    TableDriver driver{client};
};

// The widgets that take input at start-up are found, each with a point that
// the table's own hit test sends to it.
TEST_F(FuzzTargets, LiveWidgetsAreFoundWithPointsThatHitThem)
{
    const std::vector<LiveTarget> targets = FindLiveTargets(table);
    std::set<const Box*> found;
    for (const LiveTarget& t : targets) {
        sf::Vector2f local;
        EXPECT_EQ(table.FindItem(t.point, local, nullptr), t.box) << t.point.x << "," << t.point.y;
        found.insert(t.box);
    }
    const Deal& deal = table.CurrentDeal();
    std::vector<const Box*> expected = {&table.NextDeck(), &table.sideBar, &table.deckBar,
                                        &table.seatDonut, &deal.sizeHandle};
    for (const Hand& hand : deal.hands)
        for (unsigned k = 0; k < hand.GetChildCount(); ++k)
            expected.push_back(&const_cast<Hand&>(hand).GetChild(k));
    for (const Box* box : expected)
        EXPECT_EQ(found.count(box), 1u);
    // The strain tiles: the sorter's parts that answer themselves.
    HandSorter& sorter = table.CurrentDeal().handSorter;
    unsigned tiles = 0;
    for (unsigned k = 0; k < sorter.GetChildCount(); ++k)
        tiles += found.count(&sorter.GetChild(k));
    EXPECT_EQ(found.count(&sorter.orderLabel), 0u);
    EXPECT_EQ(tiles, 5u);
    // Player strips and the score sheet take no input.
    for (const Player& p : table.players)
        EXPECT_EQ(found.count(&p), 0u);
    EXPECT_EQ(found.count(&table.score), 0u);
}

TEST_F(FuzzTargets, CardsPlacedOnceHoldsAfterDealsAndCatchesAMisplacedCard)
{
    for (int k = 0; k < 3; ++k)
        client.NextHand();
    EXPECT_EQ(CheckCardsPlacedOnce(table), "");

    // Only the deal in progress has widgets to check.
    ASSERT_EQ(table.game.GetEvening().deals.size(), 4u);
    Deal& deal = table.CurrentDeal();
    const unsigned moved = deal.hands[0].cardIndexes.back();
    deal.hands[1].cardIndexes.push_back(moved);
    EXPECT_NE(CheckCardsPlacedOnce(table).find("deal 0: card " + std::to_string(moved) +
                                               " placed 2 times"),
              std::string::npos);
    deal.hands[1].cardIndexes.pop_back();

    deal.play.tricks.emplace_back(deal.play);
    deal.play.tricks.back().cardIndexes = {noCard, noCard, moved, noCard};
    deal.hands[0].cardIndexes.pop_back();
    EXPECT_EQ(CheckCardsPlacedOnce(table), "");
    deal.play.tricks.back().cardIndexes[2] = 53;
    EXPECT_NE(CheckCardsPlacedOnce(table).find("card 53 in a trick"), std::string::npos);
    EXPECT_NE(CheckCardsPlacedOnce(table).find("card " + std::to_string(moved) + " placed 0"),
              std::string::npos);
    // Put the deal back as it was, so that the table's own checks hold.
    deal.play.tricks.pop_back();
    deal.hands[0].cardIndexes.push_back(moved);
    EXPECT_EQ(CheckCardsPlacedOnce(table), "");
}

TEST_F(FuzzTargets, ScoreCheckAddsTheRowsAndCatchesASheetThatDoesNot)
{
    EXPECT_EQ(CheckScoreAddsUp(table), ""); // no points yet: the sheet ends in an empty row
    // The first deal ended, its row replaced by one with points on both sides.
    EndDeal(table);
    const Evening ended = table.game.GetEvening();
    ASSERT_EQ(ended.rows.size(), 1u);
    ScoreRow made;
    made.side = 1;
    made.below = {120};
    made.above = {30};
    made.aboveOther = {100}; // the other side's honours
    Evening evening = ended;
    evening.rows.back() = made;
    SetEvening(table, evening);
    EXPECT_EQ(CheckScoreAddsUp(table), "");

    // A row changed behind the sheet's back no longer adds up to what it shows.
    evening.rows.back().above.push_back(50);
    table.game = Game(evening);
    EXPECT_EQ(CheckScoreAddsUp(table),
              "score: the rows add up to 100\t200 but the sheet's totals read 100\t150; ");
    SetEvening(table, ended);
    EXPECT_EQ(CheckScoreAddsUp(table), "");
}

} // namespace
