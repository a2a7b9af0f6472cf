// The robots' driver: which step a robot takes by who sits where, decisions
// made on the worker and taken back for the state they were made for only,
// the pace, stopping while a robot thinks, and whole rubbers of four robots.

#include "robots/RobotDriver.h"
#include "robots/SimpleMind.h"

#include "model/Visibility.h"
#include "support/GameCommands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace commands;
using namespace std::chrono_literals;

constexpr int north = 0, east = 1, south = 2, west = 3;
const std::array<bool, 4> none{};
const std::array<bool, 4> all{true, true, true, true};

std::array<bool, 4> Only(int seat)
{
    std::array<bool, 4> robots{};
    robots[static_cast<unsigned>(seat)] = true;
    return robots;
}

std::array<bool, 4> AllBut(int seat)
{
    std::array<bool, 4> robots = all;
    robots[static_cast<unsigned>(seat)] = false;
    return robots;
}

void Apply(Game& game, const Command& command)
{
    std::string why;
    ASSERT_TRUE(game.Apply(command, &why)) << why;
}

// North deals: 1 spade by North, three passes; North declares, South is dummy.
Game OneSpade()
{
    Game game;
    for (const CallCode& call : {CallCode(1, 3), passCall, passCall, passCall})
        Apply(game, Call(call));
    return game;
}

// Waits for the decision for `serial`, at most two seconds.
bool WaitFor(RobotDriver& driver, unsigned long serial, Command* command)
{
    for (int k = 0; k < 2000; ++k) {
        if (driver.Take(serial, command))
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

} // namespace

TEST(RobotTurn, TheRobotWhoseStepItIs)
{
    const Game fresh;
    Game opening = OneSpade();
    Game dummyToPlay = OneSpade();
    Apply(dummyToPlay, Card(LowestPlayable(dummyToPlay)));
    Game playedOut = OneSpade();
    PlayLowest(playedOut, cardsPerDeck);
    Game passedOut;
    for (int k = 0; k < 4; ++k)
        Apply(passedOut, Call(passCall));
    Game claimed = OneSpade();
    Apply(claimed, Card(LowestPlayable(claimed)));
    Command claim;
    claim.kind = CMD_CLAIM;
    Apply(claimed, claim);
    const struct {
        const char* name;
        const Game* game;
        std::array<bool, 4> robots;
        RobotTurn::Kind kind;
        int seat;
        bool isNext;
    } cases[] = {
        {"four people", &fresh, none, RobotTurn::NONE, noSeat, false},
        {"dealer North to call, a robot", &fresh, Only(north), RobotTurn::CALL, north, false},
        {"North to call, a person", &fresh, AllBut(north), RobotTurn::NONE, noSeat, false},
        {"East leads, a robot", &opening, Only(east), RobotTurn::CARD, east, false},
        {"East leads, a person", &opening, AllBut(east), RobotTurn::NONE, noSeat, false},
        {"dummy to play, robot declarer", &dummyToPlay, Only(north), RobotTurn::CARD, north,
         false},
        {"dummy to play, robot dummy", &dummyToPlay, Only(south), RobotTurn::NONE, noSeat, false},
        {"played out, the next dealer East a robot", &playedOut, Only(east),
         RobotTurn::PACK_STEP, east, true},
        {"played out, the next dealer a person", &playedOut, AllBut(east), RobotTurn::NONE,
         noSeat, false},
        {"passed out, East asks for the cut", &passedOut, Only(east), RobotTurn::PACK_STEP, east,
         false},
        {"passed out, a person's pack", &passedOut, AllBut(east), RobotTurn::NONE, noSeat, false},
        {"claimed: the next dealer deals", &claimed, all, RobotTurn::PACK_STEP, east, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Evening evening = c.game->GetEvening();
        evening.robots = c.robots;
        const RobotTurn turn = NextRobotTurn(evening);
        EXPECT_EQ(turn.kind, c.kind);
        EXPECT_EQ(turn.seat, c.seat);
        EXPECT_EQ(turn.isNext, c.isNext);
        if (turn.kind == RobotTurn::NONE)
            continue;
        // The step is the robot's to take: its seat is to act, or declarer
        // acts for dummy, or the deal is over and the next dealer deals.
        const DealRecord* deal = DealInProgress(evening);
        EXPECT_TRUE(IsSeatToAct(evening, turn.seat) ||
                    (deal != nullptr && DummyOf(*deal) == (turn.seat + 2) % 4) ||
                    (turn.isNext && turn.seat == evening.packs[1].dealer));
    }
}

TEST(RobotDriver, DecisionsComeBackForTheirStateOnly)
{
    std::atomic<int> wakes{0};
    RobotDriver driver(SimpleMind(), [&wakes] { ++wakes; });
    Game game = OneSpade();
    Evening evening = game.GetEvening();
    evening.robots = all;
    const RobotTurn turn = NextRobotTurn(evening);
    ASSERT_EQ(turn.kind, RobotTurn::CARD);

    driver.Think(evening, 7, turn, false);
    EXPECT_TRUE(driver.IsThinkingAbout(7));
    Command command;
    ASSERT_TRUE(WaitFor(driver, 7, &command));
    EXPECT_EQ(command.kind, CMD_CARD);
    EXPECT_EQ(game.Refusal(command), "");
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_FALSE(driver.Take(7, &command)) << "taken once";

    // A decision for a state changed since is dropped, not applied later.
    driver.Think(evening, 8, turn, false);
    for (int k = 0; k < 2000 && wakes.load() < 2; ++k)
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(driver.Take(9, &command));
    EXPECT_FALSE(driver.Take(8, &command));

    // Forgotten (an undo), nothing comes back for the state.
    driver.Think(evening, 10, turn, false);
    driver.Forget();
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(driver.Take(10, &command));

    // A pack step needs no thought: it is there at once.
    Game playedOut = OneSpade();
    PlayLowest(playedOut, cardsPerDeck);
    Evening over = playedOut.GetEvening();
    over.robots = all;
    driver.Think(over, 11, NextRobotTurn(over), false);
    ASSERT_TRUE(driver.Take(11, &command));
    EXPECT_EQ(command.kind, CMD_DECK_STEP);
    EXPECT_TRUE(command.isNext);
    EXPECT_EQ(playedOut.Refusal(command), "");
}

TEST(RobotDriver, ClaimsOnlyWhenAllowedAndSure)
{
    RobotMind mind = SimpleMind();
    mind.claimIsSure = [](const DealRecord&, int) { return true; };
    RobotDriver driver(mind);
    Game game = OneSpade();
    Apply(game, Card(LowestPlayable(game)));
    Evening evening = game.GetEvening();
    evening.robots = Only(north);
    const RobotTurn turn = NextRobotTurn(evening);
    ASSERT_EQ(turn.kind, RobotTurn::CARD);
    Command command;
    driver.Think(evening, 1, turn, false);
    ASSERT_TRUE(WaitFor(driver, 1, &command));
    EXPECT_EQ(command.kind, CMD_CARD);
    driver.Think(evening, 2, turn, true);
    ASSERT_TRUE(WaitFor(driver, 2, &command));
    EXPECT_EQ(command.kind, CMD_CLAIM);
}

TEST(RobotDriver, PaceCountsFromWhenTheStateWasShown)
{
    RobotDriver driver(SimpleMind());
    const RobotDriver::Clock::time_point shown{std::chrono::seconds(100)};
    EXPECT_EQ(driver.Pace(), 800ms);
    EXPECT_EQ(driver.DueAt(shown), shown + 800ms);
    driver.SetPace(0ms);
    EXPECT_EQ(driver.DueAt(shown), shown);
    driver.SetPace(1500ms);
    EXPECT_EQ(driver.DueAt(shown), shown + 1500ms);
}

// A robot thinking longer than the limit: StopWithin says so at once and
// leaves it to finish alone; one that finishes in time is joined.
TEST(RobotDriver, StopsWithinItsLimitWhileARobotThinks)
{
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    RobotMind slow = SimpleMind();
    slow.chooseCall = [release, finished](const DealRecord&, int) {
        while (!release->load())
            std::this_thread::sleep_for(1ms);
        finished->store(true);
        return passCall;
    };
    Evening evening = Game().GetEvening();
    evening.robots = all;
    {
        auto driver = std::make_unique<RobotDriver>(slow);
        driver->Think(evening, 1, NextRobotTurn(evening), false);
        std::this_thread::sleep_for(10ms);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(driver->StopWithin(30ms));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
        driver.reset(); // the worker was left running: nothing waits for it
    }
    release->store(true);
    for (int k = 0; k < 2000 && !finished->load(); ++k)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(finished->load());
    std::this_thread::sleep_for(10ms); // the detached worker ends

    RobotDriver quick(SimpleMind());
    quick.Think(evening, 1, NextRobotTurn(evening), false);
    EXPECT_TRUE(quick.StopWithin(1000ms));
}

// Four robots at pace 0 play whole rubbers through the driver: every step
// they take is one the game allows, and the evening stays one the procedure
// can make after each.
TEST(RobotRubbers, FourRobotsPlayTwoWholeRubbers)
{
    RobotDriver driver(SimpleMind());
    driver.SetPace(0ms);
    Game game;
    game.SetRobots(all);
    unsigned long serial = 0;
    unsigned rubbers = 0;
    for (unsigned step = 0; step < 40000 && rubbers < 2; ++step) {
        const RobotTurn turn = NextRobotTurn(game.GetEvening());
        ASSERT_NE(turn.kind, RobotTurn::NONE) << "no robot to act at step " << step;
        driver.Think(game.GetEvening(), ++serial, turn, false);
        Command command;
        ASSERT_TRUE(WaitFor(driver, serial, &command));
        const std::size_t rows = game.GetEvening().rows.size();
        std::string why;
        ASSERT_TRUE(game.Apply(command, &why)) << why << " at step " << step;
        ASSERT_EQ(ProcedureFault(game.GetEvening()), "");
        const DealRecord* deal = DealInProgress(game.GetEvening());
        if (deal != nullptr) {
            ASSERT_TRUE(IsConsistent(*deal));
        }
        if (game.GetEvening().rows.size() > rows && RubberIsOver(game.GetEvening().rows))
            ++rubbers;
    }
    EXPECT_EQ(rubbers, 2u);
    EXPECT_GT(game.GetEvening().deals.size(), 2u);
}
