// Text boxes remember the character sizes they fitted and the bounds they
// measured; the layout and the picture must be exactly what a fresh search
// and fresh measures give.

#include "shell/Client.h"
#include "base/Fonts.h"
#include "text/Fit.h"

#include "support/Events.h"
#include "support/Render.h"
#include "support/GameDriver.h"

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
// it, laid out and drawn, after each step.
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
