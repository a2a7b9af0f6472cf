// A claim during the play: the button offered in its corner, a claim the
// solver found doubtful over the score sheet, and one that held (the tricks
// claimed counted beside the declaring side's pile).

#include "Scene.h"

#include "analysis/Analyser.h"
#include "support/GameCommands.h"
#include "support/Render.h"
#include "table/Table.h"

#include <chrono>
#include <thread>

namespace {

// 4 spades by the first dealer, ten cards played.
Game InThePlay()
{
    Game game;
    game.Apply(commands::Call({4, 3}));
    for (int n = 0; n < 3; ++n)
        game.Apply(commands::Call(passCall));
    commands::PlayLowest(game, 10);
    return game;
}

sf::Image RenderClaim(sf::Vector2u size, bool isClaimed, unsigned shortBy)
{
    Table table(ProgramFont(), InThePlay());
    // A solver of the scene's own: the claim falls short by `shortBy` tricks.
    AnalyserSolver solver;
    solver.checkClaim = [shortBy](const DealRecord& deal, int side) {
        ClaimCheck check;
        check.side = side;
        check.remaining = TricksRemaining(deal);
        check.sure = check.remaining - shortBy;
        return check;
    };
    Analyser analyser({}, solver);
    table.SetClaimChecker(&analyser);
    table.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 4));
    if (isClaimed) {
        table.MakeClaim();
        while (!analyser.IsIdle())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const AnalyserResult& result : analyser.Collect())
            table.ClaimChecked(result);
    }
    return RenderToImage(table, size);
}

const SceneRegistration offered{{"claim-offered",
                                 "4 spades in the play: the claim button in its corner",
                                 {1536, 837},
                                 [](sf::Vector2u size) { return RenderClaim(size, false, 0); }}};

const SceneRegistration doubtful{{"claim-doubtful",
                                  "the same deal claimed: the solver finds two tricks short",
                                  {1536, 837},
                                  [](sf::Vector2u size) { return RenderClaim(size, true, 2); }}};

const SceneRegistration held{{"claim-held",
                              "the same deal claimed: the claim holds, the tricks counted",
                              {1536, 837},
                              [](sf::Vector2u size) { return RenderClaim(size, true, 0); }}};

} // namespace
