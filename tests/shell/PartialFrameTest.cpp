// The window's picture is painted again only where something changed. After
// every step of scripted deals (calls, cards, a trick turned, undo and redo,
// End, a claim, the analysis panel, private hands, a handle and a suit tile
// dragged, hovering) the picture kept between frames equals, pixel for
// pixel, the same table painted whole; and a call or a card does repaint
// only part of the window.

#include "shell/Client.h"

#include "support/GameDriver.h"
#include "support/PlayDriver.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

class PartialFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::srand(11);
        driver.ResizeWindow(1280, 720);
        client.DrawFrame();
        ASSERT_TRUE(client.painter.HasFrame()) << "no render texture for the kept picture";
    }

    // Draws the client's next frame and compares it with a whole painting of
    // the same table. Returns the share of the window the frame painted.
    double Step(const std::string& step)
    {
        client.DrawFrame();
        const sf::Vector2u size = client.window.getSize();
        sf::RenderTexture whole;
        if (!whole.create(size.x, size.y)) {
            ADD_FAILURE() << "no render texture";
            return 1.0;
        }
        whole.clear(sf::Color::White);
        whole.draw(client.table);
        whole.display();
        const sf::Image expected = whole.getTexture().copyToImage();
        const sf::Image painted = client.painter.Frame().copyToImage();
        long differing = 0;
        sf::Vector2u first;
        for (unsigned y = 0; y < size.y; ++y)
            for (unsigned x = 0; x < size.x; ++x)
                if (expected.getPixel(x, y) != painted.getPixel(x, y) && differing++ == 0)
                    first = {x, y};
        long long area = 0;
        std::ostringstream areas;
        for (const sf::IntRect& a : client.painter.Painted()) {
            area += static_cast<long long>(a.width) * a.height;
            areas << " (" << a.left << "," << a.top << " " << a.width << "x" << a.height << ")";
        }
        EXPECT_EQ(differing, 0) << "after " << step << ": first at " << first.x << "," << first.y
                                << "; painted" << areas.str();
        return static_cast<double>(area) / (static_cast<double>(size.x) * size.y);
    }

    Client client;
    GameDriver driver{client};
};

TEST_F(PartialFrame, EveryStepOfADealEqualsAWholeFrame)
{
    Table& table = client.table;
    // The auction: one no-trump and three passes, each call its own frame.
    const std::vector<CallCode> calls = {{1, 4}, {0, 0}, {0, 0}, {0, 0}};
    for (std::size_t k = 0; k < calls.size(); ++k) {
        EXPECT_EQ(Step("nothing new before call " + std::to_string(k)), 0.0)
            << "a frame with nothing changed painted";
        driver.MoveTo(driver.CallPoint(calls[k].level, calls[k].strain));
        Step("moving onto call " + std::to_string(k));
        driver.ClickCall(calls[k].level, calls[k].strain);
        const double painted = Step("call " + std::to_string(k));
        if (k == 0) {
            EXPECT_LT(painted, 0.5) << "the first call painted most of the window";
        }
    }
    // Two tricks and a card, clicked where the cards show.
    for (int k = 0; k < 9; ++k) {
        Card* card = LegalCard(table);
        ASSERT_NE(card, nullptr);
        driver.ClickVisible(*card);
        const double painted = Step("card " + std::to_string(k));
        if (k == 1) {
            EXPECT_LT(painted, 0.5) << "the second card painted most of the window";
        }
    }
    client.Undo();
    Step("undo");
    client.Undo();
    Step("second undo");
    client.Redo();
    Step("redo");
    driver.PressKey(sf::Keyboard::B);
    Step("auction held");
    driver.PressKey(sf::Keyboard::H);
    Step("private hands switched");
    driver.PressKey(sf::Keyboard::H);
    Step("private hands switched back");
    client.ToggleAnalysis();
    Step("analysis panel switched");
    client.ToggleAnalysis();
    Step("analysis panel switched back");
    client.Claim();
    Step("claim");
    client.NextHand();
    Step("End");
}

TEST_F(PartialFrame, DragsOfAHandleAndATileEqualAWholeFrame)
{
    Table& table = client.table;
    const sf::Vector2i handle = driver.Centre(table.sideBar);
    driver.Press(handle);
    Step("handle pressed");
    for (int k = 1; k <= 3; ++k) {
        driver.MoveTo(handle + sf::Vector2i(-40 * k, 0));
        Step("handle dragged " + std::to_string(k));
    }
    driver.Release(handle + sf::Vector2i(-120, 0));
    Step("handle released");

    HandSorter& sorter = table.CurrentDeal().handSorter;
    const sf::Vector2i from = driver.Centre(sorter.tiles.at(0));
    const sf::Vector2i to = driver.Centre(sorter.tiles.at(3));
    driver.Press(from);
    Step("tile pressed");
    for (int k = 1; k <= 4; ++k) {
        driver.MoveTo(from + (to - from) * k / 4);
        Step("tile dragged " + std::to_string(k));
    }
    driver.Release(to);
    Step("tile released");

    driver.PressKey(sf::Keyboard::Home);
    Step("Home");
    driver.ResizeWindow(1100, 650);
    Step("resized");
}

} // namespace
