// Robots at the table through the client: the seat's picture as its control
// (a tap, the finger's reach), the lone person's view, undo and redo of a
// person's step with the robots' steps around it by Ctrl+Z and Ctrl+Y, the
// robots held after an undo, stale decisions dropped, the pace, the command
// line, the seats kept with the evening, and a whole rubber of four robots
// with the table checked after every step.

#include "shell/Client.h"

#include "robots/ProgramMind.h"
#include "robots/SimpleMind.h"
#include "support/GameDriver.h"
#include "support/KeptFolders.h"
#include "support/PlayDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int north = 0, east = 1, south = 2, west = 3;
const std::array<bool, 4> lonelySouth{true, true, false, true};

class Robots : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver.ResizeWindow(1536, 864);
        client.SetRobotMind(SimpleMind());
        client.SetRobotPace(0ms);
    }

    Table& table() { return client.table; }
    const Evening& evening() { return table().game.GetEvening(); }

    // Lets the robots act until a person's turn (or `most` steps), the
    // table checked after each; at pace 0 nothing waits for a frame.
    unsigned RunRobots(unsigned most = 100000)
    {
        unsigned steps = 0;
        while (steps < most && NextRobotTurn(evening()).kind != RobotTurn::NONE &&
               !table().AreRobotsHeld()) {
            // A decision of the solver's robots can take seconds on a
            // machine busy with other tests: a minute is the limit.
            const auto limit = std::chrono::steady_clock::now() + 60s;
            bool isStepped = false;
            while (!isStepped && std::chrono::steady_clock::now() < limit) {
                isStepped = client.StepRobots();
                if (!isStepped)
                    std::this_thread::sleep_for(100us);
            }
            EXPECT_TRUE(isStepped) << "a robot never acted, step " << steps;
            if (!isStepped)
                break;
            table().Check();
            ++steps;
        }
        return steps;
    }

    void CtrlZ() { driver.PressKey(sf::Keyboard::Z, false, true); }
    void CtrlY() { driver.PressKey(sf::Keyboard::Y, false, true); }

    // The window point at the middle of a seat's picture, `beyond` pixels
    // past its right edge when given.
    sf::Vector2i PicturePoint(int seat, float beyond = -1.f)
    {
        const Player& player = table().players[static_cast<unsigned>(seat)];
        const sf::FloatRect strip = player.getLastRegion().border;
        const sf::FloatRect r = player.picture.getLastRegion().border;
        const sf::Vector2f at = sf::Vector2f(strip.left, strip.top) + player.PartsOffset() +
                                sf::Vector2f(beyond < 0.f ? r.left + r.width / 2.f
                                                          : r.left + r.width + beyond,
                                             r.top + r.height / 2.f);
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
    }
    void TapPicture(int seat) { driver.Click(PicturePoint(seat)); }

    Client client;
    GameDriver driver{client};
};

} // namespace

TEST_F(Robots, ATapOnThePictureSeatsARobotAndAnotherAPerson)
{
    for (int seat : {north, east, south, west}) {
        SCOPED_TRACE(seat);
        Player& player = table().players[static_cast<unsigned>(seat)];
        const std::string person = player.picture.name;
        const unsigned long changes = table().GameChanges();
        TapPicture(seat);
        EXPECT_TRUE(table().IsRobot(seat));
        EXPECT_TRUE(player.IsRobot());
        EXPECT_EQ(player.picture.name, "Robot");
        EXPECT_GT(table().GameChanges(), changes) << "kept with the evening";
        EXPECT_FALSE(table().game.CanUndo()) << "no step of the game";
        TapPicture(seat);
        EXPECT_FALSE(table().IsRobot(seat));
        EXPECT_EQ(player.picture.name, person);
    }
}

// The picture's touch target is at least 40 by 40 pixels at 1536x864 on
// every strip, and a tap at its edge still reaches it.
TEST_F(Robots, AFingerReachesEverySeatsPicture)
{
    client.RelayoutToWindow();
    for (const Player& player : table().players) {
        SCOPED_TRACE(player.seat);
        const sf::FloatRect r = player.picture.getLastRegion().border;
        const float reach = player.picture.reach;
        EXPECT_GE(r.width + 2.f * reach, 40.f) << r.width << " + reach " << reach;
        EXPECT_GE(r.height + 2.f * reach, 40.f) << r.height << " + reach " << reach;
    }
    // Just outside the drawn picture, within the reach: the seat switches.
    const float reach = table().players[north].picture.reach;
    if (reach >= 2.f) {
        driver.Click(PicturePoint(north, reach / 2.f));
        EXPECT_TRUE(table().IsRobot(north));
    }
}

TEST_F(Robots, ALonePersonSeesTheirHandFromTheBottom)
{
    table().SetPrivateHands(true);
    EXPECT_EQ(table().viewer, west);
    client.SeatRobots(lonelySouth);
    EXPECT_EQ(table().viewer, south);
    EXPECT_EQ(table().players[south].turn, 0) << "the viewer's strip";
    const Deal& deal = table().CurrentDeal();
    EXPECT_EQ(deal.viewer, south);
    for (const Hand& hand : deal.hands)
        for (unsigned index : hand.cardIndexes)
            EXPECT_EQ(deal.GetCard(index).faceUp, static_cast<int>(hand.seat) == south) << hand.seat;
    // A second person at the table: West's view and the private rules again.
    TapPicture(north);
    EXPECT_EQ(table().viewer, west);
    client.SeatRobots({false, false, false, false});
    EXPECT_EQ(table().viewer, west);
}

// Ctrl+Z takes back the robots' steps since the person's last step and that
// step; Ctrl+Y gives them back as they were. Robots do not act again on the
// state an undo brought back until a person acts or redoes.
TEST_F(Robots, UndoAndRedoTakeThePersonsStepWithTheRobotsSteps)
{
    client.SeatRobots(lonelySouth);
    const Evening start = evening();
    EXPECT_EQ(RunRobots(), 2u) << "North and East call";
    ASSERT_EQ(SeatToAct(evening().deals.back()), south);
    const Evening beforeSouth = evening();
    driver.ClickCall(0, 0); // South passes
    const std::size_t steps = table().game.UndoSteps().size();
    EXPECT_GT(RunRobots(), 0u);
    const Evening afterRobots = evening();
    ASSERT_GT(table().game.UndoSteps().size(), steps);

    CtrlZ();
    EXPECT_EQ(evening(), beforeSouth);
    EXPECT_TRUE(table().AreRobotsHeld());
    CtrlZ();
    EXPECT_EQ(evening(), start) << "back past the robots' first calls";
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(client.StepRobots()) << "held after an undo";
    EXPECT_EQ(evening(), start);

    CtrlY();
    EXPECT_EQ(evening(), beforeSouth) << "the robots' calls, up to South's";
    EXPECT_FALSE(table().AreRobotsHeld());
    CtrlY();
    EXPECT_EQ(evening(), afterRobots);
    EXPECT_FALSE(table().game.CanRedo());

    // An undo, then a person's own call: the robots go on from there.
    CtrlZ();
    ASSERT_EQ(evening(), beforeSouth);
    driver.ClickCall(0, 0);
    EXPECT_FALSE(table().AreRobotsHeld());
    EXPECT_GT(RunRobots(), 0u);
}

// A decision made for a state that has changed since is dropped: the robot
// decides again for the state as it is.
TEST_F(Robots, ADecisionForAChangedStateIsDropped)
{
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<std::atomic<bool>>(false);
    RobotMind slow = SimpleMind();
    slow.chooseCall = [release, started](const DealRecord&, int) {
        started->store(true);
        while (!release->load())
            std::this_thread::sleep_for(1ms);
        return passCall;
    };
    client.SetRobotMind(slow);
    client.SeatRobots({true, false, false, false}); // North, the dealer, to call
    EXPECT_FALSE(client.StepRobots());              // thinking
    for (int k = 0; k < 5000 && !started->load(); ++k)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(started->load());
    TapPicture(east); // East becomes a robot meanwhile
    release->store(true);
    RunRobots(1);
    EXPECT_EQ(evening().deals.back().calls.size(), 1u);
    EXPECT_EQ(client.Robots().Decisions(), 2u) << "the first decision was for the old state";
}

// At a pace, a robot acts that long after its state was first drawn; the
// frame loop goes on meanwhile.
TEST_F(Robots, ARobotWaitsForItsPaceFromTheFrameThatShowedTheState)
{
    client.SetRobotPace(300ms);
    client.SeatRobots({true, false, false, false});
    using Clock = std::chrono::steady_clock;
    const unsigned long changes = table().GameChanges();
    const unsigned long frames = client.framesDrawn;
    client.RunOnce(0ms); // draws the state
    ASSERT_GT(client.framesDrawn, frames);
    const Clock::time_point shown = Clock::now();
    while (table().GameChanges() == changes && Clock::now() - shown < 3s)
        client.RunOnce(1000ms);
    const auto waited = Clock::now() - shown;
    EXPECT_EQ(evening().deals.back().calls.size(), 1u);
    EXPECT_GE(waited, 290ms);
    EXPECT_LT(waited, 1500ms);
}

TEST_F(Robots, FourRobotsPlayAWholeRubberWithTheTableCheckedEachStep)
{
    client.SeatRobots({true, true, true, true});
    EXPECT_TRUE(table().IsPrivateHands());
    EXPECT_EQ(table().viewer, west);
    unsigned rubbers = 0;
    for (unsigned deal = 0; deal < 60 && rubbers < 1; ++deal) {
        const std::size_t rows = evening().rows.size();
        while (evening().rows.size() == rows)
            ASSERT_GT(RunRobots(1), 0u);
        if (RubberIsOver(evening().rows))
            ++rubbers;
    }
    EXPECT_EQ(rubbers, 1u);
}

// The program's own robots, bidding by the system and playing with the
// solver (few deals a card, to keep the run short): a rubber of real bridge,
// every call legal and every card playable (the model refuses anything else,
// which would stop the robots), the table checked after every step.
TEST_F(Robots, TheProgramsRobotsPlayARubberOfRealBridge)
{
    client.SetRobotMind(ProgramMind(6));
    client.SeatRobots({true, true, true, true});
    unsigned rubbers = 0, contracts = 0;
    for (unsigned deal = 0; deal < 40 && rubbers < 1; ++deal) {
        const std::size_t rows = evening().rows.size();
        while (evening().rows.size() == rows)
            ASSERT_GT(RunRobots(1), 0u) << "deal " << deal;
        const DealRecord& played = evening().deals.at(rows); // the deal the new row scores
        if (!IsPassedOut(played)) {
            ++contracts;
            EXPECT_TRUE(IsPlayComplete(played)) << "deal " << deal;
        }
        if (RubberIsOver(evening().rows))
            ++rubbers;
    }
    EXPECT_EQ(rubbers, 1u);
    EXPECT_GT(contracts, 0u);
}

TEST(RobotOptions, SeatsAndPaceFromTheCommandLine)
{
    const struct {
        const char* text;
        bool isGood;
        std::array<bool, 4> robots;
    } seats[] = {
        {"NES", true, {true, true, true, false}}, {"W", true, {false, false, false, true}},
        {"SWEN", true, {true, true, true, true}}, {"none", true, {false, false, false, false}},
        {"", false, {}},  {"NN", false, {}},   {"NESWN", false, {}},
        {"X", false, {}}, {"nes", false, {}},  {"None", false, {}},
    };
    for (const auto& c : seats) {
        SCOPED_TRACE(c.text);
        std::array<bool, 4> robots{};
        EXPECT_EQ(ParseRobotSeats(c.text, &robots), c.isGood);
        if (c.isGood) {
            EXPECT_EQ(robots, c.robots);
        }
    }
    const struct {
        const char* text;
        bool isGood;
        long milliseconds;
    } paces[] = {{"0", true, 0},  {"0.8", true, 800}, {"2", true, 2000}, {"60", true, 60000},
                 {"-1", false, 0}, {"61", false, 0},  {"x", false, 0},   {"1s", false, 0},
                 {"", false, 0},  {"nan", false, 0}};
    for (const auto& c : paces) {
        SCOPED_TRACE(c.text);
        std::chrono::milliseconds pace(-5);
        EXPECT_EQ(ParseRobotPace(c.text, &pace), c.isGood);
        if (c.isGood) {
            EXPECT_EQ(pace.count(), c.milliseconds);
        }
    }
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"vellimor-bridge", "--robots", "NX"},
          std::vector<const char*>{"vellimor-bridge", "--robots"},
          std::vector<const char*>{"vellimor-bridge", "--robot-pace", "fast"}}) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(RunProgram(static_cast<int>(args.size()), args.data()), 2);
    }
}

// The seats are kept with the evening: a client started again on the same
// files has the same robots, and private hands on as they were.
TEST(RobotSeatsKept, ResumedAsTheyWere)
{
    KeptFolders folders("vb-robot-seats");
    {
        Client first(folders.Files());
        first.SeatRobots(lonelySouth);
        first.SaveView();
    }
    Client again(folders.Files());
    EXPECT_EQ(again.table.game.GetEvening().robots, lonelySouth);
    EXPECT_EQ(again.table.viewer, south);
    EXPECT_TRUE(again.table.players[north].IsRobot());
}

// Two robot defenders play on after a doubtful claim: it is withdrawn and
// the play goes on; the claim is checked by the solver as always.
TEST(RobotDefenders, PlayOnAfterADoubtfulClaim)
{
    KeptFolders folders("vb-robot-claim");
    Client client(folders.Files());
    client.SetRobotMind(SimpleMind());
    client.SetRobotPace(0ms);
    client.SeatRobots({false, true, false, true});
    Table& table = client.table;
    // Seven no-trump by North, claimed before the opening lead.
    BidContract(table, north, 7, 4);
    ASSERT_TRUE(table.CanClaim());
    ASSERT_TRUE(table.MakeClaim());
    for (int k = 0; k < 20000 && table.GetClaim().kind == PendingClaim::CHECKING; ++k) {
        client.CollectAnalyses();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(table.GetClaim().kind, PendingClaim::DOUBTFUL) << "a claim of all 13 that holds";
    EXPECT_TRUE(client.StepRobots());
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::NONE);
    EXPECT_FALSE(table.game.GetEvening().deals.back().claimed);
    // East, a robot, leads.
    bool isPlayed = false;
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!isPlayed && std::chrono::steady_clock::now() < limit) {
        client.StepRobots();
        isPlayed = !table.game.GetEvening().deals.back().played.empty();
        if (!isPlayed)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(isPlayed);
}

// A robot declarer whose every trick is sure claims the rest as soon as it
// may (on lead with seven tricks left); the solver's check lets the
// claim stand and the deal ends claimed, every trick the declaring side's.
TEST(RobotDeclarer, ClaimsTheRestWhenEveryTrickIsSure)
{
    KeptFolders folders("vb-robot-declarer-claim");
    Client client(folders.Files());
    client.SetRobotMind(ProgramMind(6));
    client.SetRobotPace(0ms);
    Table& table = client.table;
    std::array<std::vector<ValueSuit>, 4> hands;
    for (int value = 0; value < 13; ++value)
        hands[north].push_back({value, 3});
    ArrangeHands(table, hands);
    BidContract(table, north, 7, 3); // seven spades, North holding them all
    const std::size_t dealIndex = table.game.GetEvening().deals.size() - 1;
    const std::size_t rows = table.game.GetEvening().rows.size();
    client.SeatRobots({true, true, true, true});
    const auto limit = std::chrono::steady_clock::now() + 120s;
    while (table.game.GetEvening().rows.size() == rows && std::chrono::steady_clock::now() < limit) {
        if (!client.StepRobots()) {
            client.CollectAnalyses();
            std::this_thread::sleep_for(100us);
        }
    }
    ASSERT_GT(table.game.GetEvening().rows.size(), rows) << "the deal never ended";
    const DealRecord& deal = table.game.GetEvening().deals.at(dealIndex);
    EXPECT_TRUE(deal.claimed);
    EXPECT_EQ(deal.played.size(), 6u * cardsPerTrick) << "claimed at the first lead with seven left";
    EXPECT_EQ(TricksWon(deal)[0], 13u);
}
