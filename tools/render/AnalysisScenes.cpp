// The analysis of the deal just recorded, over the score sheet: ready (the
// solver run to the end before the picture), and while it runs.

#include "Scene.h"

#include "analysis/DealAnalyses.h"
#include "support/GameCommands.h"
#include "support/Render.h"
#include "table/Table.h"

#include <chrono>
#include <thread>

namespace {

// 3 no-trump by the first dealer, played out with the lowest card each time,
// and the next deal dealt.
Game PlayedOut()
{

    Game game;
    game.Apply(commands::Call({3, 4}));
    for (int n = 0; n < 3; ++n)
        game.Apply(commands::Call(passCall));
    commands::PlayLowest(game, cardsPerDeck);
    game.Apply(commands::DeckStep(true));
    return game;
}

sf::Image RenderAnalysis(sf::Vector2u size, bool isReady)
{
    Table table(ProgramFont(), PlayedOut());
    Analyser analyser;
    DealAnalyses analyses(analyser);
    std::vector<ExtraTags> extras;
    if (isReady) {
        analyses.Update(table.game.GetEvening(), extras);
        while (!analyser.IsIdle())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        bool changed = false;
        analyses.Collect(table.game.GetEvening(), extras, &changed);
    } else {
        analyser.Stop(); // nothing is analysed: the panel waits
        analyses.Update(table.game.GetEvening(), extras);
    }
    table.SetAnalyses(&analyses);
    table.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 4));
    return RenderToImage(table, size);
}

const SceneRegistration ready{{"analysis",
                               "3 no-trump played out: the analysis over the score sheet",
                               {1536, 837},
                               [](sf::Vector2u size) { return RenderAnalysis(size, true); }}};

const SceneRegistration waiting{{"analysis-waiting",
                                 "the same deal while its analysis runs",
                                 {1536, 837},
                                 [](sf::Vector2u size) { return RenderAnalysis(size, false); }}};

} // namespace
