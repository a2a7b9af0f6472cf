// The table after a damaged evening file: the deals before the damage are
// on the score sheet, the next deal is dealt, and the note says how many
// deals were recovered and where the file is kept.

#include "Scene.h"

#include "files/EveningStore.h"
#include "files/Pbn.h"

#include "support/GameCommands.h"
#include "support/PlayDriver.h"
#include "support/Render.h"

#include <cstdlib>

namespace {

// Five deals played out, each bid by its dealer, and a sixth in its auction;
// the file written and cut short in the evening's own tags.
Game RecoveredEvening()
{
    std::srand(25);
    Game game;
    for (int deal = 0; deal < 5; ++deal) {
        game.Apply(commands::Call({2 + deal % 3, deal % 5}));
        for (int k = 0; k < 3; ++k)
            game.Apply(commands::Call(passCall));
        for (CardId card = commands::LowestPlayable(game); card != noCardId;
             card = commands::LowestPlayable(game))
            game.Apply(commands::Card(card));
        game.Apply(commands::End());
    }
    game.Apply(commands::Call({1, 0}));
    const std::string text =
        WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), "2026.12.16");
    EveningFile file;
    RecoverPbn(text.substr(0, text.find("[VellimorPacks") + 20), &file);
    return Game(file.evening);
}

sf::Image RenderRecovered(sf::Vector2u size)
{
    Table table(ProgramFont(), RecoveredEvening());
    table.ShowNote(RecoveredNote(table.game.GetEvening().rows.size(),
                                 "/home/ann/.local/share/vellimor-bridge/"
                                 "evening.pbn.damaged-20261216-190412"));
    table.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 4));
    return RenderToImage(table, size);
}

const SceneRegistration recovered{{"note-recovered",
                                   "a new evening begun with the five deals recovered from a "
                                   "damaged file, and the note that says so",
                                   {1536, 864},
                                   RenderRecovered}};

} // namespace
