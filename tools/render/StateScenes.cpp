// The deal's state in view: the dealer's tag, declarer and dummy, the red
// edge of a vulnerable side and the contract during the play; the result of
// a deal that ended with the waiting pack marked as the next step; what a
// hold shows during the play (the auction, the last trick); and the note
// that the evening cannot be saved.

#include "Scene.h"

#include "files/EveningStore.h"

#include "support/PlayDriver.h"
#include "support/Render.h"

#include <cerrno>

namespace {

sf::Image Draw(Table& table, sf::Vector2u size)
{
    table.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 4));
    return RenderToImage(table, size);
}

// North-South make 4 spades by South (vulnerable from then on); East, the
// next dealer, plays 4 hearts doubled, which goes down 2.
void VulnerableThenFourHeartsDoubled(Table& table)
{
    ArrangeHands(table, SplitHands(2, 3, 10));
    BidContract(table, 2, 4, 3);
    PlayTricks(table, 10);
    StepDeck(table, true);
    ArrangeHands(table, SplitHands(1, 2, 8));
    BidContract(table, 1, 4, 2, 2);
}

sf::Image RenderStatePlay(sf::Vector2u size)
{
    Table table(ProgramFont());
    VulnerableThenFourHeartsDoubled(table);
    PlayTricks(table, 8, 5);
    PlayLegalCards(table, 2);
    return Draw(table, size);
}

sf::Image RenderStateResult(sf::Vector2u size)
{
    Table table(ProgramFont());
    VulnerableThenFourHeartsDoubled(table);
    PlayTricks(table, 8);
    return Draw(table, size);
}

sf::Image RenderStatePassedOut(sf::Vector2u size)
{
    Table table(ProgramFont());
    PassOut(table);
    return Draw(table, size);
}

sf::Image RenderStateAuctionHeld(sf::Vector2u size)
{
    Table table(ProgramFont());
    VulnerableThenFourHeartsDoubled(table);
    PlayTricks(table, 8, 5);
    PlayLegalCards(table, 2);
    table.HoldAuctionByKey(true);
    return Draw(table, size);
}

sf::Image RenderStateLastTrickHeld(sf::Vector2u size)
{
    Table table(ProgramFont());
    VulnerableThenFourHeartsDoubled(table);
    PlayTricks(table, 8, 5);
    PlayLegalCards(table, 2);
    table.HoldLastTrickByKey(true);
    return Draw(table, size);
}
// The same deal while the evening cannot be saved: the note in the viewer's
// strip beside the dummy's tag, with its longest text.
sf::Image RenderNotSaved(sf::Vector2u size)
{
    Table table(ProgramFont());
    VulnerableThenFourHeartsDoubled(table);
    PlayTricks(table, 8, 5);
    PlayLegalCards(table, 2);
    table.ShowNote(UnsavedNote(EROFS));
    return Draw(table, size);
}

const SceneRegistration play{{"state-play",
                              "4 hearts doubled by East in the play: the dealer's tag, declarer "
                              "and dummy, North-South vulnerable, the contract",
                              {1536, 864},
                              RenderStatePlay}};
const SceneRegistration result{{"state-result",
                                "the same deal played out: its result, the pack to tap next",
                                {1536, 864},
                                RenderStateResult}};
const SceneRegistration passedOut{{"state-passed-out",
                                   "a passed-out deal: said so, the pack to tap next",
                                   {1536, 864},
                                   RenderStatePassedOut}};
const SceneRegistration auctionHeld{{"state-auction-held",
                                     "the same deal in the play with the auction held up",
                                     {1536, 864},
                                     RenderStateAuctionHeld}};
const SceneRegistration lastTrickHeld{{"state-last-trick-held",
                                       "the same deal in the play with the last trick held up",
                                       {1536, 864},
                                       RenderStateLastTrickHeld}};
const SceneRegistration notSaved{{"note-not-saved",
                                  "the same deal in the play with the note that the evening "
                                  "cannot be saved",
                                  {1536, 864},
                                  RenderNotSaved}};

} // namespace
