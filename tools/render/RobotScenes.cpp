// Robots at the table: one person, South, against three robots in the play,
// with private hands as `--robots NEW` starts them. Only South's hand and
// dummy's lie face up, and the table is seen from South's seat, South's strip
// at the bottom; the robots' strips show the robot's picture.

#include "Scene.h"

#include "robots/SimpleMind.h"
#include "shell/Client.h"
#include "support/GameDriver.h"
#include "support/PlayDriver.h"
#include "support/Render.h"

namespace {

sf::Image RenderLonePerson(sf::Vector2u size)
{
    Client client;
    GameDriver driver(client);
    driver.ResizeWindow(size.x, size.y);
    client.SetRobotMind(SimpleMind());
    client.SeatRobots({true, true, false, true});
    Table& table = client.table;
    ArrangeHands(table, {});
    // Four hearts by East: West, a robot, is dummy; South leads.
    BidContract(table, 1, 4, 2);
    PlayLegalCards(table, 6);
    return RenderToImage(table, size);
}

const SceneRegistration lone{{"robots-lone-play",
                              "South alone against three robots in the play of 4 hearts by "
                              "East: South's hand and dummy's face up, South at the bottom",
                              {1536, 864},
                              RenderLonePerson}};
const SceneRegistration loneSmall{{"robots-lone-play-small",
                                   "the same at 1024x600",
                                   {1024, 600},
                                   RenderLonePerson}};

} // namespace
