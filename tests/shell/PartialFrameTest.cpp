// The window's picture is painted again only where something changed. After
// every step of scripted deals (calls, cards, a trick turned, undo and redo,
// End, a claim, the analysis panel, private hands, a handle and a suit tile
// dragged, hovering) the picture kept between frames equals, pixel for
// pixel, the same table painted whole; and a call or a card does repaint
// only part of the window. Both ways of keeping the picture are played: the
// window's back buffer with the painted areas shown (where the driver can
// show parts of it) and the render texture copied to the window whole.
//
// What the window shows on the screen can be read only while no other
// window covers it: run alone on a display (VB_OWN_DISPLAY=1, as the test
// PartialFrameOnScreen does), every step also compares the screen with the
// whole painting.

#include "shell/Client.h"

#include "support/GameDriver.h"
#include "support/PlayDriver.h"
#include "support/WindowPixels.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

enum class Keeping { BackBuffer, Texture };

bool IsOwnDisplay()
{
    const char* own = std::getenv("VB_OWN_DISPLAY");
    return own != nullptr && std::string(own) == "1";
}

// The first pixel where `a` and `b` differ in colour (`compareAlpha`: or in
// alpha), and how many do.
struct Difference {
    long count = 0;
    sf::Vector2u first;
};
Difference Compare(const sf::Image& a, const sf::Image& b, bool compareAlpha)
{
    Difference d;
    const sf::Vector2u size = a.getSize();
    if (b.getSize() != size) {
        d.count = -1;
        return d;
    }
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            const bool same = p.r == q.r && p.g == q.g && p.b == q.b && (!compareAlpha || p.a == q.a);
            if (!same && d.count++ == 0)
                d.first = {x, y};
        }
    return d;
}

class PartialFrame : public ::testing::TestWithParam<Keeping> {
protected:
    void SetUp() override
    {
        std::srand(11);
        if (GetParam() == Keeping::Texture)
            client.painter.KeepInTexture();
        driver.ResizeWindow(1280, 720);
        client.DrawFrame();
        ASSERT_TRUE(client.painter.HasFrame()) << "no kept picture";
        if (GetParam() == Keeping::BackBuffer && !client.painter.IsOnBackBuffer()) {
            // Mesa's software renderer under Xvfb, where the test runs alone,
            // can show parts of the back buffer.
            ASSERT_FALSE(IsOwnDisplay()) << "the frames are not kept in the back buffer";
            GTEST_SKIP() << "the driver cannot show parts of the window's back buffer";
        }
        EXPECT_EQ(client.painter.IsOnBackBuffer(), GetParam() == Keeping::BackBuffer);
    }

    // The table painted whole where the client keeps its picture: into a
    // render texture, or on the window itself (rasterised there, a few
    // pixels of a shape's edge may round otherwise than in a texture), the
    // window's picture put back afterwards, exactly, and not shown.
    sf::Image WholePainting(const sf::Image& kept)
    {
        const sf::Vector2u size = client.window.getSize();
        if (GetParam() == Keeping::BackBuffer) {
            sf::RenderWindow& window = client.window;
            window.clear(sf::Color::White);
            window.draw(client.table);
            const sf::Image whole = client.painter.Picture(window);
            sf::Texture back;
            if (!back.loadFromImage(kept))
                ADD_FAILURE() << "the window's picture cannot be put back";
            sf::RenderStates copy;
            copy.blendMode = sf::BlendNone;
            window.draw(sf::Sprite(back), copy);
            EXPECT_EQ(Compare(kept, client.painter.Picture(window), true).count, 0)
                << "the window's picture was not put back";
            return whole;
        }
        sf::RenderTexture whole;
        if (!whole.create(size.x, size.y)) {
            ADD_FAILURE() << "no render texture";
            return {};
        }
        whole.clear(sf::Color::White);
        whole.draw(client.table);
        whole.display();
        return whole.getTexture().copyToImage();
    }

    // Draws the client's next frame and compares it with a whole painting of
    // the same table. Returns the share of the window the frame painted.
    double Step(const std::string& step)
    {
        client.DrawFrame();
        const sf::Vector2u size = client.window.getSize();
        const sf::Image kept = client.painter.Picture(client.window);
        const sf::Image screen = IsOwnDisplay()
                                     ? ReadWindowPixels(client.window.getSystemHandle(), size)
                                     : sf::Image();
        const sf::Image expected = WholePainting(kept);
        long long area = 0;
        std::ostringstream areas;
        for (const sf::IntRect& a : client.painter.Painted()) {
            area += static_cast<long long>(a.width) * a.height;
            areas << " (" << a.left << "," << a.top << " " << a.width << "x" << a.height << ")";
        }
        const Difference inKept = Compare(expected, kept, true);
        EXPECT_EQ(inKept.count, 0) << "after " << step << ": first at " << inKept.first.x << ","
                                   << inKept.first.y << "; painted" << areas.str();
        // Every painted area reaches the screen.
        for (const sf::IntRect& a : client.painter.Painted()) {
            bool isShown = false;
            for (const sf::IntRect& s : client.painter.Shown()) {
                sf::IntRect common;
                isShown = isShown || (s.intersects(a, common) && common == a);
            }
            EXPECT_TRUE(isShown) << "after " << step << ": an area painted and not shown";
        }
        if (IsOwnDisplay()) {
            const Difference shown = Compare(expected, screen, false);
            EXPECT_EQ(shown.count, 0) << "on the screen after " << step << ": first at "
                                      << shown.first.x << "," << shown.first.y << "; painted"
                                      << areas.str();
        }
        return static_cast<double>(area) / (static_cast<double>(size.x) * size.y);
    }

    Client client;
    GameDriver driver{client};
};

TEST_P(PartialFrame, EveryStepOfADealEqualsAWholeFrame)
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

TEST_P(PartialFrame, DragsOfAHandleAndATileEqualAWholeFrame)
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

// The window system may have lost what the window showed while another
// window lay over it: the window's focus or the pointer coming back shows
// the whole picture again, without painting it; the frame after shows what
// it paints alone.
TEST_P(PartialFrame, AWindowComingBackShowsTheWholePicture)
{
    const sf::IntRect everything(0, 0, 1280, 720);
    int strain = 3;
    for (const sf::Event::EventType type : {sf::Event::GainedFocus, sf::Event::MouseEntered}) {
        sf::Event event;
        event.type = type;
        client.HandleEvent(event);
        Step("event " + std::to_string(type));
        EXPECT_EQ(client.painter.Shown(), std::vector<sf::IntRect>{everything}) << "event " << type;
        // Onto another call each time: the hover moves.
        driver.MoveTo(driver.CallPoint(1, strain++));
        Step("moving onto a call after event " + std::to_string(type));
        ASSERT_FALSE(client.painter.Painted().empty());
        if (GetParam() == Keeping::BackBuffer) {
            EXPECT_EQ(client.painter.Shown(), client.painter.Painted());
        }
    }
}

// Once a pause begins the frame loop lets the driver free what it kept of
// the last frame; that touches no pixel of the kept picture, and the next
// frame, painted in parts on top of it, still equals the whole painting.
TEST_P(PartialFrame, APauseLeavesThePictureAsItWas)
{
    driver.MoveTo(driver.CallPoint(1, 2));
    Step("moving onto a call");
    for (int pause = 0; pause < 2; ++pause) {
        const sf::Image before = client.painter.Picture(client.window);
        client.ReturnMemoryForPause();
        const Difference changed = Compare(before, client.painter.Picture(client.window), true);
        EXPECT_EQ(changed.count, 0) << "pause " << pause << ": first at " << changed.first.x << ","
                                    << changed.first.y;
    }
    driver.MoveTo(driver.CallPoint(1, 3));
    Step("moving onto another call after the pause");
    ASSERT_FALSE(client.painter.Painted().empty());
}

INSTANTIATE_TEST_SUITE_P(Keeping, PartialFrame,
                         ::testing::Values(Keeping::BackBuffer, Keeping::Texture),
                         [](const ::testing::TestParamInfo<Keeping>& param) {
                             return param.param == Keeping::BackBuffer ? "BackBuffer" : "Texture";
                         });

} // namespace
