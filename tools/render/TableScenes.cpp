// The table as the program opens on it, laid out for a window of the given size.

#include "Scene.h"

#include "table/Table.h"

#include "support/Render.h"

namespace {

sf::Image RenderTable(sf::Vector2u size)
{
    Table table(ProgramFont());
    table.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 4));
    return RenderToImage(table, size);
}

const SceneRegistration table{{"table",
                               "the start-up table: first deal by North, East's deck waiting",
                               {1600, 900},
                               RenderTable}};

} // namespace
