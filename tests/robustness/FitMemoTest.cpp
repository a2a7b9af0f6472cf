// Text boxes remember the character sizes they fitted and the bounds they
// measured, texts are measured from the font files' glyph metrics (or the
// fonts' measuring twins), and the fonts' glyph pages are dropped between
// frames; the layout and the picture must be exactly what fresh searches and
// measures with the drawing font give.

#include "shell/Client.h"
#include "fonts/Fonts.h"
#include "text/Fit.h"

#include "support/Events.h"
#include "support/Render.h"
#include "support/GameDriver.h"

#include "Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// Every box's region, size, position and rotation, and every text's
// character size, in tree order, written out exactly.
void Describe(Box& box, std::ostringstream& out)
{
    const Region& r = box.getLastRegion();
    out << std::hexfloat << r.border.left << ' ' << r.border.top << ' ' << r.border.width << ' '
        << r.border.height << ' ' << r.angle << ' ' << r.align << ' ' << box.getLastSize().x << ' '
        << box.getLastSize().y << ' ' << box.getPosition().x << ' ' << box.getPosition().y << ' '
        << box.getRotation();
    if (const auto* text = dynamic_cast<const TextBox*>(&box))
        out << " text " << text->text.getCharacterSize();
    out << '\n';
    for (unsigned k = 0; k < box.GetChildCount(); ++k)
        Describe(box.GetChild(k), out);
}

struct Snapshot {
    std::string layout;
    sf::Image image;
};

// The start-up table and what a few gestures, keys and window sizes make of
// it, laid out and drawn, after each step. With the memories on, every
// font's glyph pages are dropped before each picture, so each is drawn from
// pages that hold only what it draws.
std::vector<Snapshot> Session(bool isMemoOn)
{
    textfit::MemoEnabled() = isMemoOn;
    std::srand(20261215);
    Client client;
    GameDriver driver(client);
    std::vector<Snapshot> shots;
    const auto shoot = [&] {
        const sf::Vector2u size = client.window.getSize();
        std::ostringstream out;
        Describe(client.table, out);
        if (isMemoOn)
            DropAllFontPages();
        shots.push_back({out.str(), RenderToImage(client.table, size)});
    };
    driver.ResizeWindow(1920, 1080);
    shoot();
    HandSorter& sorter = client.table.CurrentDeal().handSorter;
    driver.Click(sorter.tiles.at(4));
    driver.Drag(driver.Centre(sorter.tiles.at(0)), driver.Centre(sorter.tiles.at(3)));
    shoot();
    driver.ClickCall(1, 0);
    shoot();
    driver.ClickCalls({{0, 0}, {0, 0}, {0, 0}});
    shoot();
    driver.ResizeWindow(700, 1000);
    shoot();
    client.HandleEvent(ev::Key(sf::Keyboard::End));
    driver.ResizeWindow(1920, 1080);
    client.RelayoutToWindow();
    shoot();
    textfit::MemoEnabled() = true;
    return shots;
}

TEST(FitMemo, LayoutAndPixelsAsWithoutIt)
{
    const std::vector<Snapshot> searched = Session(false);
    const std::vector<Snapshot> remembered = Session(true);
    ASSERT_EQ(searched.size(), remembered.size());
    for (std::size_t k = 0; k < searched.size(); ++k) {
        EXPECT_EQ(searched[k].layout, remembered[k].layout) << "step " << k;
        const sf::Image& a = searched[k].image;
        const sf::Image& b = remembered[k].image;
        ASSERT_EQ(a.getSize(), b.getSize()) << "step " << k;
        const std::size_t bytes = 4u * a.getSize().x * a.getSize().y;
        EXPECT_TRUE(std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr()))
            << "step " << k;
    }
    // The steps did change the picture, so equal pictures mean something.
    EXPECT_NE(searched[0].layout, searched[1].layout);
}

std::string DescribeDifference(const sf::Image& a, const sf::Image& b)
{
    if (a.getSize() != b.getSize())
        return " sizes differ";
    unsigned count = 0, worst = 0, x0 = 0, y0 = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
            const unsigned d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g),
                                         std::abs(p.b - q.b), std::abs(p.a - q.a)});
            if (d) {
                if (!count) {
                    x0 = x;
                    y0 = y;
                }
                ++count;
                worst = std::max(worst, d);
            }
        }
    return " differing " + std::to_string(count) + " worst " + std::to_string(worst) +
           " first at " + std::to_string(x0) + "," + std::to_string(y0);
}

bool SamePixels(const sf::Image& a, const sf::Image& b)
{
    if (a.getSize() != b.getSize())
        return false;
    const std::size_t bytes = 4u * a.getSize().x * a.getSize().y;
    return std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr());
}

// Every scene of the renderer (tools/render) drawn with the memories and
// the page-free measuring off and then on, from dropped pages: the same
// pixels.
TEST(FitMemo, EverySceneAsWithoutIt)
{
    ASSERT_FALSE(Scenes().empty());
    for (const Scene& scene : Scenes()) {
        // Once first: a scene may leave the process as it found it only from
        // its second run on (the picture search moves the extension that
        // worked to the front).
        textfit::MemoEnabled() = false;
        std::srand(1);
        scene.render(scene.defaultSize);
        std::srand(1);
        const sf::Image searched = scene.render(scene.defaultSize);
        textfit::MemoEnabled() = true;
        DropAllFontPages();
        std::srand(1);
        const sf::Image remembered = scene.render(scene.defaultSize);
        ASSERT_GT(searched.getSize().x, 0u) << scene.name;
        EXPECT_TRUE(SamePixels(searched, remembered))
            << scene.name << DescribeDifference(searched, remembered);
    }
}

// A remembered size is keyed on everything the fit reads: a new string or
// style in the same box is fitted afresh.
TEST(FitMemo, ChangedTextIsFittedAgain)
{
    TextBox box(ProgramFont(), "Wide caption", sf::Color::Black, 0.1f);
    const Region region({0.f, 0.f, 300.f, 80.f}, 0.f, 4);
    box.SetRegion(region);
    const unsigned wide = box.text.getCharacterSize();
    box.SetRegion(Region({0.f, 0.f, 0.f, 0.f}, 0.f, 4));
    box.SetRegion(region);
    EXPECT_EQ(box.text.getCharacterSize(), wide);

    box.text.setString("W");
    box.ResetRegion();
    EXPECT_GT(box.text.getCharacterSize(), wide);
    box.text.setString("Wide caption");
    box.text.setStyle(sf::Text::Bold);
    box.ResetRegion();
    EXPECT_LT(box.text.getCharacterSize(), wide);
}

// The sheet's remembered size is keyed on every cell and its alignment.
TEST(FitMemo, ChangedSheetIsFittedAgain)
{
    TextSheetBox sheet(ProgramFont(), "We\tThey\n120\t", sf::Color::Black, 0.05f, 4, 1.2f);
    const Region region({0.f, 0.f, 240.f, 200.f}, 0.f, 4);
    sheet.SetRegion(region);
    const unsigned before = sheet.GetCell(0, 0).text.getCharacterSize();
    sheet.SetRegion(Region({0.f, 0.f, 0.f, 0.f}, 0.f, 4));
    sheet.SetRegion(region);
    EXPECT_EQ(sheet.GetCell(0, 0).text.getCharacterSize(), before);

    sheet.GetCell(1, 1).text.setString("1100000");
    sheet.ResetRegion();
    EXPECT_LT(sheet.GetCell(0, 0).text.getCharacterSize(), before);
}

// Remembered bounds are keyed on everything a text's bounds depend on: after
// any change the memo gives what the text itself measures.
TEST(BoundsMemo, AnyChangeIsMeasuredAfresh)
{
    // Another face with other metrics (Liberation Serif on Debian).
    const sf::Font other = LoadProgramFont("Times New Roman");
    const struct {
        const char* what;
        void (*change)(sf::Text&, const sf::Font&);
    } cases[] = {
        {"string", [](sf::Text& t, const sf::Font&) { t.setString("Longer"); }},
        {"size", [](sf::Text& t, const sf::Font&) { t.setCharacterSize(44); }},
        {"style", [](sf::Text& t, const sf::Font&) { t.setStyle(sf::Text::Bold); }},
        {"letter spacing", [](sf::Text& t, const sf::Font&) { t.setLetterSpacing(3.f); }},
        {"line spacing", [](sf::Text& t, const sf::Font&) { t.setLineSpacing(2.f); }},
        {"outline", [](sf::Text& t, const sf::Font&) { t.setOutlineThickness(4.f); }},
        {"font", [](sf::Text& t, const sf::Font& f) { t.setFont(f); }},
    };
    for (const auto& c : cases) {
        sf::Text text("Ab\ncd", ProgramFont(), 30);
        textfit::BoundsMemo memo;
        EXPECT_EQ(memo.LocalBounds(text), text.getLocalBounds()) << c.what;
        const sf::FloatRect before = text.getLocalBounds();
        c.change(text, other);
        const sf::FloatRect changed = text.getLocalBounds();
        ASSERT_NE(changed, before) << c.what << " changes nothing measurable";
        EXPECT_EQ(memo.LocalBounds(text), changed) << c.what;
        // Back to the first setting and again to the changed one: both known.
        sf::Text first("Ab\ncd", ProgramFont(), 30);
        EXPECT_EQ(memo.LocalBounds(first), first.getLocalBounds()) << c.what;
        EXPECT_EQ(memo.LocalBounds(text), changed) << c.what;
    }
}

} // namespace
