// The table's note about the program: an evening that cannot be saved, told
// in the viewer's strip during the play, beside the dummy's tag.

#include "Scene.h"

#include "files/EveningStore.h"
#include "support/PlayDriver.h"
#include "support/Render.h"

#include <cerrno>

namespace {

// East plays 4 hearts doubled, eight cards gone; the folder of the evening
// cannot be written (the longest of the notes).
sf::Image RenderNote(sf::Vector2u size)
{
    Table table(ProgramFont());
    ArrangeHands(table, SplitHands(1, 2, 8));
    BidContract(table, 1, 4, 2, 2);
    PlayLegalCards(table, 8);
    table.ShowNote(UnsavedNote(EROFS));
    table.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 4));
    return RenderToImage(table, size);
}

const SceneRegistration note{{"note-not-saved",
                              "the play with a note that the evening cannot be saved",
                              {1536, 864},
                              RenderNote}};

} // namespace
