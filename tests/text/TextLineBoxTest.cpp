// Multi-line labels at one character size, and captions that turn vertical.

#include "text/TextBox.h"

#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// margin is a share of the box taken off each side: a width of 60 with margin 0.1 leaves 48 for
// the text.
TextLineBox MakeLines(const sf::String& string, int lineAlign = 10, float margin = 0.f)
{
    return TextLineBox(ProgramFont(), string, sf::Color::Black, margin, lineAlign, 1.f);
}

AutoTextBox MakeAuto(const sf::String& string)
{
    return AutoTextBox(ProgramFont(), string, sf::Color::Black, 0.f, 4, 1.f);
}

// Each newline starts a line even when nothing follows it, so the count is newlines plus one:
// "\n\n" gives 3 and the empty string 1. Joining the lines gives the string back.
TEST(TextLineBoxText, SplitsAtEveryNewline)
{
    const struct {
        const char* string;
        unsigned lines;
    } cases[] = {{"", 1}, {"Cut", 1}, {"Cut\nDone", 2}, {"a\n", 2}, {"\n\n", 3}, {"a\n\nb", 3}};
    for (const auto& c : cases) {
        TextLineBox box = MakeLines(c.string);
        EXPECT_EQ(box.GetLineCount(), c.lines) << c.string;
        EXPECT_EQ(box.GetChildCount(), c.lines) << c.string;
        EXPECT_EQ(box.GetString().toAnsiString(), c.string);
    }
    TextLineBox box = MakeLines("x\ny");
    EXPECT_THROW(box.GetChild(2), std::out_of_range);
}

// "Cut\nDone": one size for both lines, each centred in its own row.
TEST(TextLineBoxLayout, LinesShareSizeAndAreCentredInTheirRows)
{
    TextLineBox box = MakeLines("Cut\nDone");
    box.SetRegion(Region({0.f, 0.f, 200.f, 120.f}, 0.f, 10));
    const unsigned n = box.GetLine(0).text.getCharacterSize();
    ASSERT_GT(n, 1u);
    EXPECT_EQ(box.GetLine(1).text.getCharacterSize(), n);
    const float h = static_cast<float>(n);
    // A row is as high as the character size, and the first begins at the top of the region: at
    // size 50 the second line's row starts at y = 50. Horizontally the middle is half of 200.
    for (unsigned i = 0; i < 2; ++i) {
        const sf::FloatRect b = box.GetLine(i).GetRotatedBounds(0.f);
        EXPECT_NEAR(b.left + b.width / 2, 100.f, 0.01f) << "line " << i;
        // Code 10 leaves the text's own offset below the top of its row.
        const float ownTop = box.GetLine(i).text.getLocalBounds().top;
        EXPECT_NEAR(b.top - ownTop, h * static_cast<float>(i), 0.01f) << "line " << i;
    }
}

// The fit is tight: one size more breaks a limit (whole block, widest line
// or tallest line against its row).
TEST(TextLineBoxLayout, FitIsTightAgainstBlockAndRows)
{
    const struct {
        const char* string;
        sf::Vector2f size;
        float margin;
    } cases[] = {
        {"Cut\nDone", {200.f, 120.f}, 0.f},   {"Cut\nDone\n", {200.f, 120.f}, 0.f},
        {"Pass", {60.f, 400.f}, 0.1f},        {"Pass", {900.f, 200.f}, 0.f},
        {"N\nE\nS\nW", {30.f, 800.f}, 0.05f},
    };
    for (const auto& c : cases) {
        TextLineBox box = MakeLines(c.string, 10, c.margin);
        box.SetRegion(Region({0.f, 0.f, c.size.x, c.size.y}, 0.f, 4));
        const unsigned n = box.GetLine(0).text.getCharacterSize();
        const double f = 1.0 - 2.0 * c.margin;
        const double aw = f * c.size.x;
        const double ah = f * c.size.y;
        const double ar = ah / box.GetLineCount();
        // LayoutLines lays the box out at the given size and returns the width of the widest line
        // and the height of the tallest. It has to run first, as the bounds are read from the
        // layout it leaves.
        const auto within = [&](TextLineBox& b, unsigned size) {
            const sf::Vector2f r = b.LayoutLines(size);
            const sf::FloatRect u = b.GetRotatedBounds(0.f);
            return u.width <= aw && u.height <= ah && r.x <= aw && r.y <= ar;
        };
        TextLineBox probe = box;
        EXPECT_TRUE(within(probe, n)) << c.string << " at " << n;
        // The check above would pass for a size that is far too small; this one shows that n
        // cannot grow by even one.
        EXPECT_FALSE(within(probe, n + 1)) << c.string << " at " << n + 1;
        if (c.size.x == 900.f) {
            EXPECT_GT(n, 100u) << "grows past the clamped estimate";
        }
    }
}

// A trailing newline is an empty row that still takes its share of height.
TEST(TextLineBoxLayout, TrailingNewlineReservesARow)
{
    TextLineBox two = MakeLines("A\nB");
    TextLineBox three = MakeLines("A\nB\n");
    const Region region({0.f, 0.f, 400.f, 120.f}, 0.f, 4);
    two.SetRegion(region);
    three.SetRegion(region);
    EXPECT_EQ(three.GetLineCount(), 3u);
    EXPECT_LT(three.GetLine(0).text.getCharacterSize(), two.GetLine(0).text.getCharacterSize());
    // Three rows in 120 pixels get 40 each and two get 60, so 40 separates the two fits: "A" has
    // to stay within it in one box and outgrow it in the other.
    EXPECT_LE(three.GetLine(0).GetRotatedBounds(0.f).height, 40.f);
    EXPECT_GT(two.GetLine(0).GetRotatedBounds(0.f).height, 40.f);
}

// With middle alignment every line sits in the middle of a row of the final
// height, the first one included.
TEST(TextLineBoxLayout, RowsUseTheFinalSize)
{
    TextLineBox box = MakeLines("o\no\no", 4);
    box.SetRegion(Region({0.f, 0.f, 300.f, 300.f}, 0.f, 12));
    const float h = static_cast<float>(box.GetLine(0).text.getCharacterSize());
    for (unsigned i = 0; i < 3; ++i) {
        const sf::FloatRect b = box.GetLine(i).GetRotatedBounds(0.f);
        // At a size of 80 the middles lie at 40, 120 and 200. Rows spaced by any other size would
        // drift further off with each line.
        EXPECT_NEAR(b.top + b.height / 2, h * (static_cast<float>(i) + 0.5f), 0.01f) << i;
    }
}

// A new string is not fitted by itself, nor by setting a region equal to the last: the size stays
// until ResetRegion.
TEST(TextLineBoxLayout, ChangedStringIsRefittedAfterReset)
{
    TextLineBox box = MakeLines("Hi");
    box.SetRegion(Region({0.f, 0.f, 300.f, 100.f}, 0.f, 4));
    const unsigned before = box.GetLine(0).text.getCharacterSize();
    box.SetString("Hi\nthere\nfriend");
    box.SetRegion(Region({0.f, 0.f, 300.f, 100.f}, 0.f, 4));
    EXPECT_EQ(box.GetLine(0).text.getCharacterSize(), before);
    box.ResetRegion();
    EXPECT_LT(box.GetLine(0).text.getCharacterSize(), before);
    EXPECT_EQ(box.GetLine(2).text.getCharacterSize(), box.GetLine(0).text.getCharacterSize());
}

// The newline given does not survive: the text becomes "Order" on one line or one letter to a
// line. In the square, a column would have rows of only 40 pixels, and the single line wins.
TEST(AutoTextBoxForm, TurnsVerticalOnlyWhenThatIsLarger)
{
    const struct {
        sf::Vector2f size;
        unsigned lines;
    } cases[] = {{{30.f, 400.f}, 5}, {{400.f, 60.f}, 1}, {{200.f, 200.f}, 1}};
    for (const auto& c : cases) {
        AutoTextBox box = MakeAuto("Or\nder");
        box.SetRegion(Region({0.f, 0.f, c.size.x, c.size.y}, 0.f, 4));
        EXPECT_EQ(box.GetLineCount(), c.lines) << c.size.x << "x" << c.size.y;
        const sf::String expected = c.lines == 1 ? "Order" : "O\nr\nd\ne\nr";
        EXPECT_EQ(box.GetString(), expected);
    }
}

// Where both forms fit to exactly the same size, the text stays on one line;
// one pixel of height more that lets the column grow turns it.
TEST(AutoTextBoxForm, TieGoesToOneLine)
{
    const float width = 40.f;
    bool tieSeen = false;
    bool verticalSeen = false;
    // At height 40 the column has rows of 20, at 200 rows of 100, while the width stays at 40.
    // Steps of one pixel pass through the heights where the two sizes meet.
    for (float height = 40.f; height <= 200.f; height += 1.f) {
        TextLineBox flat = MakeLines("AB", 4);
        TextLineBox column = MakeLines("A\nB", 4);
        flat.SetSize({width, height});
        column.SetSize({width, height});
        const unsigned h = flat.GetLine(0).text.getCharacterSize();
        const unsigned v = column.GetLine(0).text.getCharacterSize();

        AutoTextBox box = MakeAuto("AB");
        box.SetSize({width, height});
        EXPECT_EQ(box.GetLine(0).text.getCharacterSize(), std::max(h, v)) << height;
        EXPECT_EQ(box.GetLineCount(), v > h ? 2u : 1u) << height;
        EXPECT_EQ(box.getLastSize(), sf::Vector2f(width, height));
        tieSeen = tieSeen || v == h;
        verticalSeen = verticalSeen || v > h;
    }
    // Without these two checks the loop could pass without ever meeting a tie or a turn.
    EXPECT_TRUE(tieSeen);
    EXPECT_TRUE(verticalSeen);
}

TEST(AutoTextBoxDeathTest, SizeBeyondTheDesktopStops)
{
    const sf::VideoMode& video = DesktopVideoMode();
    AutoTextBox box = MakeAuto("Order");
    // The height of 10 is within its limit, so the width alone stops the program. The death
    // happens in a child process, which leaves the box usable for the second check.
    EXPECT_DEATH(box.SetSize({video.width + 1.f, 10.f}),
                 "Assertion failed: -1\\.f\\*video\\.width <= boxSize\\.x && boxSize\\.x <= "
                 "video\\.width, file TextBox, line");
    // Negative sizes are allowed down to minus the desktop's height; this is one pixel further.
    // The float factor comes first, so the unsigned height is not negated as an integer.
    EXPECT_DEATH(box.SetSize({10.f, -1.f * video.height - 1.f}),
                 "Assertion failed: -1\\.f\\*video\\.height <= boxSize\\.y && boxSize\\.y <= "
                 "video\\.height, file TextBox, line");
}

TEST(AutoTextBoxForm, EmptyTextDrawsNothing)
{
    AutoTextBox box = MakeAuto("");
    box.SetRegion(Region({0.f, 0.f, 60.f, 60.f}, 0.f, 4));
    EXPECT_EQ(box.GetString(), sf::String());
    // 30 is the size an sf::Text starts with: with nothing to measure, the fit leaves it alone.
    EXPECT_EQ(box.GetLine(0).text.getCharacterSize(), 30u);
}

} // namespace
