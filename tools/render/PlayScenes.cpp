// The card play and the score on the table: a trick in progress beside the
// trick just won, the piles with their counts, the end of a deal with the
// placeholder in the pile, and the score sheet after a rubber.

#include "Scene.h"

#include "support/PlayDriver.h"
#include "support/Render.h"

namespace {

sf::Image Draw(Table& table, sf::Vector2u size)
{
    table.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 4));
    return RenderToImage(table, size);
}

// Four spades by North, played with the first legal card of each seat.
void StartPlay(Table& table)
{
    ArrangeHands(table, {});
    BidContract(table, 0, 4, 3);
}

sf::Image RenderPlayInProgress(sf::Vector2u size)
{
    Table table(ProgramFont());
    StartPlay(table);
    // On until the trick before the one in progress is still on show after
    // four complete tricks.
    const Play& play = table.CurrentDeal().play;
    while (play.tricks.size() < 5 || play.tricks.back().IsDone() ||
           !play.IsShown(play.tricks[play.tricks.size() - 2]))
        PlayLegalCards(table, 1);
    return Draw(table, size);
}

sf::Image RenderPlayDone(sf::Vector2u size)
{
    Table table(ProgramFont());
    StartPlay(table);
    PlayLegalCards(table, 4 * cardsPerHand);
    return Draw(table, size);
}

sf::Image RenderScoreRubber(sf::Vector2u size)
{
    Table table(ProgramFont());
    const struct {
        int declarer, level, strain, multiplier;
        unsigned tricks;
    } deals[] = {
        {2, 4, 3, 1, 10}, // 4 spades by South: game
        {1, 2, 1, 1, 9},  // 2 diamonds by East, an overtrick
        {3, 3, 4, 2, 7},  // 3 no-trump doubled by West, down 2
        {0, 4, 2, 1, 10}, // 4 hearts by North: game and rubber
    };
    for (const auto& d : deals) {
        ArrangeHands(table, SplitHands(d.declarer, d.strain, d.tricks));
        BidContract(table, d.declarer, d.level, d.strain, d.multiplier);
        PlayTricks(table, d.tricks);
        EndDeal(table);
    }
    // The next deal bid: its contract heads the sheet.
    BidContract(table, 1, 2, 2);
    return Draw(table, size);
}

const SceneRegistration progress{{"play-progress",
                                  "a trick led beside the trick just won, piles and counts",
                                  {1600, 900},
                                  RenderPlayInProgress}};
const SceneRegistration done{{"play-done",
                              "all thirteen tricks: the last shown, the placeholder in its pile",
                              {1600, 900},
                              RenderPlayDone}};
const SceneRegistration rubber{{"score-rubber",
                                "the score sheet after a rubber of four deals",
                                {1600, 900},
                                RenderScoreRubber}};

} // namespace
