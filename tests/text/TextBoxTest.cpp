// Fitting a single run of text to its box.

#include "text/TextBox.h"

#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the text by value, so trying a size leaves the caller's text alone. A text exactly as
// large as the limits counts as fitting.
bool FitsAt(sf::Text text, unsigned size, double aw, double ah)
{
    text.setCharacterSize(size);
    const sf::FloatRect b = text.getLocalBounds();
    return b.width <= aw && b.height <= ah;
}

// One text to fit. The string is UTF-8, and margin is the share of the box kept free on each side:
// 0.1 in a box of 200 by 50 leaves 160 by 40.
struct FitCase {
    const char* string;
    sf::Vector2f size;
    float margin;
};

class TextBoxFit : public ::testing::TestWithParam<FitCase> {};

// The largest size that fits, and centred by its region.
TEST_P(TextBoxFit, PicksLargestFittingSizeAndCentres)
{
    const FitCase& c = GetParam();
    // The string is decoded as UTF-8 explicitly because one case has a character outside ASCII,
    // stored as three bytes.
    TextBox box(ProgramFont(), sf::String::fromUtf8(c.string, c.string + strlen(c.string)),
                sf::Color::Black, c.margin);
    const Region region({10.f, 20.f, c.size.x, c.size.y}, 0.f, 4);
    box.SetRegion(region);

    const double f = 1.0 - 2.0 * c.margin;
    const double aw = f * c.size.x;
    const double ah = f * c.size.y;
    // The size the box chose. It must fit while the next one up must not, so a result that is
    // merely small enough fails as well.
    const unsigned n = box.text.getCharacterSize();
    EXPECT_TRUE(FitsAt(box.text, n, aw, ah)) << "size " << n;
    EXPECT_FALSE(FitsAt(box.text, n + 1, aw, ah)) << "size " << n + 1;

    // The region starts at (10, 20), so a box of 200 by 50 has its centre at (110, 45).
    const sf::FloatRect b = box.GetRotatedBounds(0.f);
    EXPECT_NEAR(b.left + b.width / 2, 10.f + c.size.x / 2, 0.01f);
    EXPECT_NEAR(b.top + b.height / 2, 20.f + c.size.y / 2, 0.01f);
}

// The cases vary which side limits the size: a low, very wide box is limited by height, a narrow,
// tall one by width. Others add line breaks, margins and a character outside ASCII.
INSTANTIATE_TEST_SUITE_P(Cases, TextBoxFit,
                         ::testing::Values(FitCase{"Hello", {200.f, 50.f}, 0.f},
                                           FitCase{"Hello", {200.f, 50.f}, 0.1f},
                                           FitCase{"Hello", {1000.f, 40.f}, 0.f},
                                           FitCase{"W", {24.f, 600.f}, 0.f},
                                           FitCase{"Wide line\nx", {300.f, 300.f}, 0.f},
                                           FitCase{"J\nO\nK\nE\nR", {60.f, 500.f}, 0.05f},
                                           FitCase{"\xe2\x99\xa0", {300.f, 200.f}, 0.f}));

// Measures like a TextBox but with a fixed amount added to the height, so the
// estimate made at size 30 lands too high or too low; remembers each size
// it measured.
class PaddedTextBox : public TextBox {
public:
    PaddedTextBox(const sf::String& string, float padding_)
        : TextBox(ProgramFont(), string, sf::Color::Black, 0.f), padding(padding_)
    {
    }
    // Notes the current character size before each measurement, so a test can follow the search
    // step by step.
    sf::FloatRect GetBounds() const override
    {
        measured.push_back(text.getCharacterSize());
        return Padded(text);
    }
    // Kept apart from GetBounds() so that a test can measure a text of its own without adding to
    // the record.
    sf::FloatRect Padded(const sf::Text& t) const
    {
        sf::FloatRect b = t.getLocalBounds();
        b.height += padding;
        return b;
    }

    float padding;
    // In the order of measuring: first the starting size, then the estimate, then the steps of the
    // search. Mutable because GetBounds() is const.
    mutable std::vector<unsigned> measured;
};

// Height is the binding limit; the search must end at the same size whether
// it starts above or below it.
TEST(TextBoxFitSearch, EndsAtTheLargestFittingSizeFromAboveAndBelow)
{
    // The padding does not grow with the text, which misleads an estimate in proportion. If the
    // text were 22 high at size 30, padding 25 would make it 47 and suggest size 38 for a height
    // of 60, though about 47 fits. Padding -9 would make it 13 and suggest 138, though about 94
    // fits.
    const struct {
        float padding;
        bool estimateAbove;
    } cases[] = {{25.f, false}, {-9.f, true}};
    const sf::Vector2f size(1000.f, 60.f);
    for (const auto& c : cases) {
        PaddedTextBox box("Hello", c.padding);
        box.SetSize(size);
        // Size 30, the estimate and at least one step more, since the estimate is meant to miss in
        // both cases.
        ASSERT_GE(box.measured.size(), 3u);
        EXPECT_EQ(box.measured[0], 30u);
        const unsigned estimate = box.measured[1];
        const unsigned result = box.text.getCharacterSize();

        sf::Text probe = box.text;
        // Finds the answer the slow way, raising the size by one until the next would be too high.
        // This does not rely on the estimate. Only the height is checked, as the box is far wider
        // than the text needs.
        unsigned reference = 1;
        for (;; ++reference) {
            probe.setCharacterSize(reference + 1);
            if (box.Padded(probe).height > size.y)
                break;
        }
        EXPECT_EQ(result, reference) << "padding " << c.padding;
        if (c.estimateAbove) {
            EXPECT_GT(estimate, result) << "padding " << c.padding;
        } else {
            EXPECT_LT(estimate, result) << "padding " << c.padding;
        }
    }
}

TEST(TextBoxFitSearch, UnchangedSizeMeasuresNothingAndStringNeedsReset)
{
    PaddedTextBox box("Hi", 0.f);
    const Region region({0.f, 0.f, 300.f, 100.f}, 0.f, 4);
    box.SetRegion(region);
    const unsigned before = box.text.getCharacterSize();

    // The string is changed behind the back of the box, which does not refit by itself.
    box.text.setString("A much longer caption");
    box.measured.clear();
    // Same size and same region as before, so neither call may measure, even though the string is
    // now another one.
    box.SetSize({300.f, 100.f});
    box.SetRegion(region);
    EXPECT_TRUE(box.measured.empty());
    EXPECT_EQ(box.text.getCharacterSize(), before);

    // Forces the new fit. The longer caption needs a smaller size to stay within 300 by 100.
    box.ResetRegion();
    EXPECT_LT(box.text.getCharacterSize(), before);
    EXPECT_TRUE(FitsAt(box.text, box.text.getCharacterSize(), 300.0, 100.0));
}

TEST(TextBoxFitSearch, EmptyStringKeepsSizeAndDrawsNothing)
{
    TextBox box(ProgramFont(), "", sf::Color::Black, 0.f);
    // An arbitrary size that serves as a marker: it must still be there after the region is set.
    box.text.setCharacterSize(17);
    box.SetRegion(Region({0.f, 0.f, 80.f, 40.f}, 0.f, 4));
    EXPECT_EQ(box.getLastSize(), sf::Vector2f(80.f, 40.f));
    EXPECT_EQ(box.text.getCharacterSize(), 17u);
    const sf::Image image = RenderToImage(box, {80, 40});
    for (unsigned y = 0; y < 40; ++y)
        for (unsigned x = 0; x < 80; ++x)
            ASSERT_EQ(image.getPixel(x, y), sf::Color::White) << x << "," << y;
}

TEST(TextBoxFitSearch, NoUsableAreaGivesSizeOne)
{
    // A margin of 0.5 on each side leaves 1 - 2 * 0.5 = 0 of the box, and a negative width leaves
    // nothing either. Size 1 is the lower limit in all of these.
    const struct {
        const char* string;
        sf::Vector2f size;
        float margin;
    } cases[] = {
        {"Hello", {0.f, 0.f}, 0.f},
        {"Hello", {400.f, 200.f}, 0.5f},
        {"Hello", {-50.f, 20.f}, 0.f},
        {"Hello", {3.f, 3.f}, 0.f},
    };
    for (const auto& c : cases) {
        TextBox box(ProgramFont(), c.string, sf::Color::Black, c.margin);
        // Fits to a usable box first, so that the size 1 expected below has to come from the
        // second call.
        box.SetSize({100.f, 100.f});
        box.SetSize(c.size);
        EXPECT_EQ(box.text.getCharacterSize(), 1u) << c.size.x << "x" << c.size.y;
    }
}

// A text that measures nothing would fit at every size; it must not grow without end.
TEST(TextBoxFitSearch, TextMeasuringNothingDoesNotGrow)
{
    class Invisible : public TextBox {
    public:
        Invisible() : TextBox(ProgramFont(), "x", sf::Color::Black, 0.f) {}
        // Empty bounds at every size, so a search that grows the text while it fits would find no
        // upper end.
        sf::FloatRect GetBounds() const override { return {}; }
    } box;
    box.SetSize({400.f, 200.f});
    EXPECT_EQ(box.text.getCharacterSize(), 1u);
}

TEST(TextBoxPaint, FittedTextIsDrawnInsideItsRegion)
{
    TextBox box(ProgramFont(), "MMMM", sf::Color::Black, 0.1f);
    box.SetRegion(Region({20.f, 10.f, 160.f, 60.f}, 0.f, 4));
    const sf::Image image = RenderToImage(box, {200, 80});
    unsigned inside = 0;
    for (unsigned y = 0; y < 80; ++y) {
        for (unsigned x = 0; x < 200; ++x) {
            if (image.getPixel(x, y) == sf::Color::White)
                continue;
            // The margin of 0.1 takes 16 pixels from each side of 160 and 6 from each side of 60,
            // which leaves x from 36 to 164 and y from 16 to 64. One pixel more is allowed all
            // round for soft edges.
            const bool within =
                x >= 20 + 16 - 1 && x < 20 + 144 + 1 && y >= 10 + 6 - 1 && y < 10 + 54 + 1;
            ASSERT_TRUE(within) << x << "," << y;
            ++inside;
        }
    }
    // Without this, a box that draws nothing would pass.
    EXPECT_GT(inside, 500u);
}

TEST(TextBoxRegions, ChildRegionIsWholeBoxCentred)
{
    TextBox box(ProgramFont(), "x", sf::Color::Black, 0.f);
    EXPECT_EQ(box.GetChildRegion(0, {40.f, 30.f}), Region({0.f, 0.f, 40.f, 30.f}, 0.f, 4));
    EXPECT_EQ(box.GetChildCount(), 0u);
}

TEST(VerticalTextTest, OneCharacterPerLine)
{
    // Line breaks already in the input are dropped and set anew between the characters. So
    // "\nA\n\nB\n" gives "A\nB", with no empty line at the start, in the middle or at the end.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"AB", "A\nB"},   {"JOKER", "J\nO\nK\nE\nR"},
        {"A\nB", "A\nB"}, {"\nA\n\nB\n", "A\nB"},
        {"", ""},         {"\n\n", ""},
        {"Q", "Q"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerticalText(c.in).toAnsiString(), c.out) << "from \"" << c.in << "\"";
}

} // namespace

namespace {

// The caption is fitted inside the outline and centred whatever the size.
TEST(RectangleTextBoxLayout, CaptionIsCentredInsideTheOutline)
{
    // The outline takes its absolute thickness from each side, whether the sign is negative or
    // positive. The first case leaves 120 - 2 = 118 by 40 - 2 = 38, starting at (1, 1).
    const struct {
        sf::Vector2f size;
        float thickness;
    } cases[] = {{{120.f, 40.f}, -1.f}, {{40.f, 120.f}, 3.f}, {{300.f, 300.f}, -6.f}};
    for (const auto& c : cases) {
        RectangleTextBox box(ProgramFont(), "1NT", sf::Color::Black, 0.1f);
        box.GetShape().setOutlineThickness(c.thickness);
        box.SetRegion(Region({5.f, 7.f, c.size.x, c.size.y}, 0.f, 12));
        const float t = std::abs(c.thickness);
        // These bounds are relative to the rectangle, so the centre is expected at half its size,
        // without the offset (5, 7) of the region.
        const sf::FloatRect b = box.textBox.GetRotatedBounds(0.f);
        EXPECT_NEAR(b.left + b.width / 2, c.size.x / 2, 0.01f) << c.size.x;
        EXPECT_NEAR(b.top + b.height / 2, c.size.y / 2, 0.01f) << c.size.x;
        EXPECT_EQ(box.textBox.getLastRegion(),
                  Region({t, t, c.size.x - 2 * t, c.size.y - 2 * t}, 0.f, 4));
        // The margin of 0.1 on each side leaves 0.8 of the inner area: in the first case 94.4 by
        // 30.4.
        EXPECT_LE(b.width, 0.8f * (c.size.x - 2 * t));
        EXPECT_LE(b.height, 0.8f * (c.size.y - 2 * t));
    }
}

// The rectangle is drawn first, the caption on top of its fill.
TEST(RectangleTextBoxPaint, CaptionOverFill)
{
    RectangleTextBox box(ProgramFont(), "MM", sf::Color::Black, 0.2f);
    box.GetShape().setFillColor(sf::Color::Yellow);
    box.ResetRegion();
    box.SetRegion(Region({0.f, 0.f, 100.f, 50.f}, 0.f, 12));
    const sf::Image image = RenderToImage(box, {100, 50});
    EXPECT_EQ(image.getPixel(0, 25), sf::Color::Black) << "outline";
    // Inside the outline, but still in the margin of the caption, so only the fill can show here.
    EXPECT_EQ(image.getPixel(2, 2), sf::Color::Yellow) << "fill";
    unsigned black = 0;
    // Leaves out the two outermost pixels on every side, so the black outline does not count as
    // caption.
    for (unsigned y = 2; y < 48; ++y)
        for (unsigned x = 2; x < 98; ++x)
            black += image.getPixel(x, y) == sf::Color::Black;
    EXPECT_GT(black, 200u) << "caption";
}

} // namespace
