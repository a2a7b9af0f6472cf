// A program font keeps glyph pages only for the sizes its texts are drawn
// at: fit searches measure plain and bold texts from the file's glyph
// metrics and other texts with the font's twin, and the pages are dropped
// between frames once they are many.

#include "fonts/Fonts.h"
#include "text/TextBox.h"

#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

// Whether `font` has rasterised a glyph at `size`: its page of that size has
// a pixel that is not transparent outside the 2 x 2 white square every page
// starts with. Asking makes an empty page where there was none.
bool HasGlyphsAt(const sf::Font& font, unsigned size)
{
    const sf::Image page = font.getTexture(size).copyToImage();
    for (unsigned y = 0; y < page.getSize().y; ++y)
        for (unsigned x = 0; x < page.getSize().x; ++x)
            if ((x >= 2 || y >= 2) && page.getPixel(x, y).a != 0)
                return true;
    return false;
}

// The sizes below `limit` that `font` has glyphs at.
std::set<unsigned> SizesWithGlyphs(const sf::Font& font, unsigned limit)
{
    std::set<unsigned> sizes;
    for (unsigned n = 1; n < limit; ++n)
        if (HasGlyphsAt(font, n))
            sizes.insert(n);
    return sizes;
}

// The character sizes of the text boxes in `box` and its parts with a string.
void DrawnSizes(Box& box, std::set<unsigned>& sizes)
{
    if (const auto* text = dynamic_cast<const TextBox*>(&box))
        if (!text->text.getString().isEmpty())
            sizes.insert(text->text.getCharacterSize());
    for (unsigned k = 0; k < box.GetChildCount(); ++k)
        DrawnSizes(box.GetChild(k), sizes);
}

const unsigned sizeLimit = 160;

struct FitCase {
    const char* name;
    std::function<std::unique_ptr<Box>(const sf::Font&)> make;
};

const FitCase fitCases[] = {
    {"text",
     [](const sf::Font& f) -> std::unique_ptr<Box> {
         return std::make_unique<TextBox>(f, "Wide caption", sf::Color::Black, 0.1f);
     }},
    {"bold",
     [](const sf::Font& f) -> std::unique_ptr<Box> {
         const std::string caption = "7\u2660 Redouble";
         auto box = std::make_unique<TextBox>(
             f, sf::String::fromUtf8(caption.begin(), caption.end()), sf::Color::Black, 0.1f);
         box->text.setStyle(sf::Text::Bold);
         return box;
     }},
    {"lines",
     [](const sf::Font& f) -> std::unique_ptr<Box> {
         return std::make_unique<TextLineBox>(f, "Shuffle\nand\ncut", sf::Color::Black, 0.f, 10,
                                              1.2f);
     }},
    {"auto",
     [](const sf::Font& f) -> std::unique_ptr<Box> {
         return std::make_unique<AutoTextBox>(f, "Order", sf::Color::Black, 0.1f, 10, 1.f);
     }},
    {"sheet",
     [](const sf::Font& f) -> std::unique_ptr<Box> {
         return std::make_unique<TextSheetBox>(f, "We\tThey\n120\t70\n\t500", sf::Color::Black,
                                               0.05f, 4, 1.2f);
     }},
};

// The different characters of the texts in `box` and its parts.
void Characters(Box& box, std::set<sf::Uint32>& characters)
{
    if (const auto* text = dynamic_cast<const TextBox*>(&box))
        for (sf::Uint32 c : text->text.getString())
            characters.insert(c);
    for (unsigned k = 0; k < box.GetChildCount(); ++k)
        Characters(box.GetChild(k), characters);
}

// A fit tries several sizes; only the size drawn gets glyphs in the font,
// and the twin gets none at all.
TEST(GlyphPages, FitSearchLeavesNoPageForSizesNotDrawn)
{
    const sf::Vector2u size(300, 200);
    for (const FitCase& c : fitCases) {
        const TrackedFont font = LoadProgramFont("Arial");
        std::unique_ptr<Box> box = c.make(font);
        box->SetRegion(Region({0.f, 0.f, 300.f, 200.f}, 0.f, 4));
        std::set<sf::Uint32> characters{U' '};
        Characters(*box, characters);
        EXPECT_GT(font.MeasuredGlyphCount(), 2 * characters.size())
            << c.name << ": the search tried few sizes";
        EXPECT_EQ(SizesWithGlyphs(font, sizeLimit), std::set<unsigned>()) << c.name;
        EXPECT_EQ(font.MeasuringSizeCount(), 0u) << c.name;
        const sf::Font& twin = font.MeasuringFont(sf::Text());
        EXPECT_EQ(SizesWithGlyphs(twin, sizeLimit), std::set<unsigned>()) << c.name;

        RenderToImage(*box, size);
        std::set<unsigned> drawn;
        DrawnSizes(*box, drawn);
        ASSERT_FALSE(drawn.empty()) << c.name;
        EXPECT_EQ(SizesWithGlyphs(font, sizeLimit), drawn) << c.name;
        EXPECT_EQ(font.DrawnSizeCount(), drawn.size()) << c.name;
    }
}

// Without the twin (memories off) the search itself fills pages of the
// drawing font: the check above would see them.
TEST(GlyphPages, WithoutTwinTheSearchLeavesPages)
{
    textfit::MemoEnabled() = false;
    const TrackedFont font = LoadProgramFont("Arial");
    TextBox box(font, "Wide caption", sf::Color::Black, 0.1f);
    box.SetRegion(Region({0.f, 0.f, 300.f, 200.f}, 0.f, 4));
    textfit::MemoEnabled() = true;
    EXPECT_GT(SizesWithGlyphs(font, sizeLimit).size(), 1u);
}

// Dropped pages are rasterised again when drawn, to the same pixels.
TEST(GlyphPages, DroppedPagesDrawTheSamePixels)
{
    TrackedFont font = LoadProgramFont("Arial");
    TextLineBox box(font, "Pass\nDouble\nRedouble", sf::Color::Black, 0.05f, 9, 1.1f);
    box.SetRegion(Region({0.f, 0.f, 250.f, 170.f}, 0.f, 4));
    const sf::Image before = RenderToImage(box, {250, 170});
    const unsigned n = box.GetLine(0).text.getCharacterSize();
    ASSERT_TRUE(HasGlyphsAt(font, n));

    font.DropPages();
    EXPECT_EQ(font.DrawnSizeCount(), 0u);
    EXPECT_EQ(font.MeasuringSizeCount(), 0u);
    EXPECT_FALSE(HasGlyphsAt(font, n));
    const sf::Image after = RenderToImage(box, {250, 170});
    ASSERT_EQ(before.getSize(), after.getSize());
    EXPECT_TRUE(std::equal(before.getPixelsPtr(),
                           before.getPixelsPtr() + 4u * before.getSize().x * before.getSize().y,
                           after.getPixelsPtr()));
}

// Between frames the pages are dropped only once they take more than the
// limit; the twin, which plain texts leave empty, keeps nothing.
TEST(GlyphPages, DroppedWhenTheyTakeMuchMemory)
{
    TrackedFont font = LoadProgramFont("Arial");
    // Many glyphs in eight lines, so that a few sizes fill large pages.
    TextLineBox box(font,
                    "ABCDEFGHIJ\nKLMNOPQRST\nUVWXYZabcd\nefghijklmn\nopqrstuvwx\nyz01234567"
                    "\n89!?#%&@()\n[]{}<>+=*/",
                    sf::Color::Black, 0.f, 9, 1.f);
    float height = 300.f;
    bool isDropped = false;
    for (int k = 0; k < 40 && !isDropped; ++k) {
        // A larger size fitted and drawn, then the client's check between frames.
        height = std::min(height * 1.08f, 1080.f);
        box.SetRegion(Region({0.f, 0.f, 1900.f, height}, 0.f, 4));
        RenderToImage(box, {64, 64});
        const unsigned size = box.GetLine(0).text.getCharacterSize();
        const std::size_t drawnBytes = font.DrawnPageBytes();
        EXPECT_EQ(font.MeasuringPageBytes(), 0u);
        const std::size_t sizes = font.DrawnSizeCount();
        font.DropPagesIfMany();
        isDropped = drawnBytes > TrackedFont::pageByteLimit;
        if (isDropped) {
            EXPECT_EQ(font.DrawnSizeCount(), 0u);
            EXPECT_FALSE(HasGlyphsAt(font, size));
        } else {
            EXPECT_EQ(font.DrawnSizeCount(), sizes);
            EXPECT_TRUE(HasGlyphsAt(font, size)) << size;
        }
    }
    EXPECT_TRUE(isDropped);
}

// Outlined texts are measured with the twin; its pages are dropped between
// frames once they take more than its limit.
TEST(GlyphPages, TwinDroppedWhenItTakesMuchMemory)
{
    TrackedFont font = LoadProgramFont("Arial");
    sf::Text text("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", font);
    text.setOutlineThickness(1.f);
    bool isTwinDropped = false;
    for (unsigned size = 40; size < 400 && !isTwinDropped; size += 10) {
        text.setCharacterSize(size);
        textfit::MeasureLocalBounds(text);
        const std::size_t twinBytes = font.MeasuringPageBytes();
        EXPECT_GT(twinBytes, 0u) << size;
        font.DropPagesIfMany();
        isTwinDropped = twinBytes > TrackedFont::measuringByteLimit;
        EXPECT_EQ(font.MeasuringSizeCount(), isTwinDropped ? 0u : (size - 30) / 10) << size;
        EXPECT_LE(font.MeasuringPageBytes(), TrackedFont::measuringByteLimit);
    }
    EXPECT_TRUE(isTwinDropped);
    EXPECT_EQ(font.DrawnSizeCount(), 0u);
}

bool SamePixels(const sf::Image& a, const sf::Image& b)
{
    return a.getSize() == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + 4u * a.getSize().x * a.getSize().y,
                      b.getPixelsPtr());
}

// A page filled again after a drop receives its glyphs in their first order:
// the page of a size looks as it did, whatever was drawn since.
TEST(GlyphPages, RefilledPageAsBefore)
{
    TrackedFont font = LoadProgramFont("Arial");
    TextBox first(font, "Kibitzer", sf::Color::Black, 0.f);
    TextBox second(font, "Vulnerable", sf::Color::Black, 0.f);
    const Region region({0.f, 0.f, 400.f, 60.f}, 0.f, 4);
    first.SetRegion(region);
    second.SetRegion(region);
    RenderToImage(first, {400, 60});
    RenderToImage(second, {400, 60});
    const unsigned size = second.text.getCharacterSize();
    ASSERT_EQ(first.text.getCharacterSize(), size);
    const sf::Image page = font.getTexture(size).copyToImage();

    font.DropPages();
    RenderToImage(second, {400, 60}); // drawn first this time
    EXPECT_TRUE(SamePixels(font.getTexture(size).copyToImage(), page));
}

// A program started again draws the table at once, where the program before
// it drew one text after another. The page order it kept gives the new
// font's pages the glyphs in the old order: the same page, where a font
// filled by the last text alone has its letters elsewhere.
TEST(GlyphPages, SeededOrderFillsThePageAsTheProgramBefore)
{
    TrackedFont before = LoadProgramFont("Arial");
    TextBox first(before, "Kibitzer", sf::Color::Black, 0.f);
    TextBox second(before, "Vulnerable", sf::Color::Black, 0.f);
    const Region region({0.f, 0.f, 400.f, 60.f}, 0.f, 4);
    first.SetRegion(region);
    second.SetRegion(region);
    RenderToImage(first, {400, 60});
    const sf::Image picture = RenderToImage(second, {400, 60});
    const unsigned size = second.text.getCharacterSize();
    const sf::Image page = before.getTexture(size).copyToImage();
    const std::string order = before.PageOrder();

    TrackedFont seeded = LoadProgramFont("Arial");
    ASSERT_TRUE(seeded.SeedPageOrder(order));
    TextBox again(seeded, "Vulnerable", sf::Color::Black, 0.f);
    again.SetRegion(region);
    const sf::Image redrawn = RenderToImage(again, {400, 60});
    EXPECT_TRUE(SamePixels(seeded.getTexture(size).copyToImage(), page));
    EXPECT_TRUE(SamePixels(redrawn, picture));
    EXPECT_EQ(seeded.PageOrder(), order);

    TrackedFont fresh = LoadProgramFont("Arial");
    TextBox alone(fresh, "Vulnerable", sf::Color::Black, 0.f);
    alone.SetRegion(region);
    RenderToImage(alone, {400, 60});
    EXPECT_FALSE(SamePixels(fresh.getTexture(size).copyToImage(), page));
}

// The order is outside input (a file): anything but what PageOrder writes,
// or beyond the limits, is refused and leaves the font as it was.
TEST(GlyphPages, SeedRefusesWhatPageOrderDoesNotWrite)
{
    const std::string header = "vellimor-bridge glyph pages 1\n";
    const std::string tooManyGlyphs = [&] {
        std::string text = header + "18";
        for (unsigned k = 0; k <= TrackedFont::maxOrderGlyphsPerSize; ++k)
            text += " 1" + std::to_string(k) + " 0";
        return text + "\n";
    }();
    const std::string tooManySizes = [&] {
        std::string text = header;
        for (unsigned k = 1; k <= TrackedFont::maxOrderSizes + 1; ++k)
            text += std::to_string(k) + " 78 0\n";
        return text;
    }();
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another header", "vellimor-bridge glyph pages 2\n18 78 0\n"},
        {"not numbers", header + "18 x y\n"},
        {"a code without its outline", header + "18 78\n"},
        {"a size with no glyph", header + "18\n"},
        {"a size of 0", header + "0 78 0\n"},
        {"a size too large", header + "10001 78 0\n"},
        {"a size twice", header + "18 78 0\n18 20 0\n"},
        {"a glyph twice", header + "18 78 0 78 0\n"},
        {"a code beyond Unicode", header + "18 110000 0\n"},
        {"a negative code", header + "18 -78 0\n"},
        {"an outline that is not a number", header + "18 78 7fc00000\n"},
        {"an empty line", header + "18 78 0\n\n"},
        {"too many glyphs", tooManyGlyphs},
        {"too many sizes", tooManySizes},
    };
    for (const auto& c : cases) {
        TrackedFont font = LoadProgramFont("Arial");
        EXPECT_FALSE(font.SeedPageOrder(c.text)) << c.name;
        EXPECT_EQ(font.PageOrderChanges(), 0u) << c.name;
        EXPECT_EQ(font.PageOrder(), header) << c.name;
    }

    // Well formed: a bold 'A' with an outline beside plain glyphs; kept as given.
    const std::string good = header + "18 78 0 20 0 80000041 3f800000\n";
    TrackedFont font = LoadProgramFont("Arial");
    EXPECT_TRUE(font.SeedPageOrder(good));
    // Not on a font that has noted glyphs already.
    sf::Text text("Pass", font, 18);
    font.PrepareToDraw(text);
    EXPECT_FALSE(font.SeedPageOrder(good));
}

// A text is measured exactly as it measures itself, bit for bit: from the
// file's metrics when plain or bold without outline, with the twin
// otherwise, and with the twin for a font whose file is not known.
TEST(GlyphPages, TwinMeasuresAsTheTextItself)
{
    const TrackedFont font = LoadProgramFont("Arial");
    const TrackedFont fileless(static_cast<const sf::Font&>(font));
    const struct {
        const char* string;
        unsigned size;
        sf::Uint32 style;
        float letterSpacing;
        float lineSpacing;
        float outline;
    } cases[] = {
        {"AVAWAY To", 30, sf::Text::Regular, 1.f, 1.f, 0.f},
        {"Pass\nDouble\n\nRedouble", 17, sf::Text::Regular, 1.f, 1.3f, 0.f},
        {" lead\t10\r\n", 9, sf::Text::Bold, 1.f, 1.f, 0.f},
        {"We They", 63, sf::Text::Regular, 1.7f, 1.f, 0.f},
        {"\n\n", 40, sf::Text::Regular, 1.f, 1.f, 0.f},
        {".", 700, sf::Text::Regular, 1.f, 1.f, 0.f},
        {"Underlined", 25, sf::Text::Underlined | sf::Text::Italic, 1.f, 1.f, 0.f},
        {"Outlined", 25, sf::Text::Regular, 1.f, 1.f, 2.f},
        {"7\xe2\x99\xa0 1NT \xe2\x99\xa5\xe2\x99\xa6\xe2\x99\xa3", 211, sf::Text::Bold, 1.f, 1.f,
         0.f},
        {"Caf\xc3\xa9 \xe2\x86\x90\xe2\x86\x92 W", 1, sf::Text::Regular, 1.f, 1.f, 0.f},
        {"fi,;:'\"", 3, sf::Text::Bold, 0.5f, 1.f, 0.f},
        {"\xe4\xb8\x80 x", 57, sf::Text::Bold, 1.f, 1.f, 0.f}, // a sign the font lacks
    };
    for (const TrackedFont* measuring : {&font, &fileless})
        for (const auto& c : cases) {
            sf::Text text(sf::String::fromUtf8(c.string, c.string + std::strlen(c.string)),
                          *measuring, c.size);
            text.setStyle(c.style);
            text.setLetterSpacing(c.letterSpacing);
            text.setLineSpacing(c.lineSpacing);
            text.setOutlineThickness(c.outline);
            const sf::FloatRect measured = textfit::MeasureLocalBounds(text);
            const sf::FloatRect own = text.getLocalBounds();
            EXPECT_EQ(measured, own) << c.string << (measuring == &fileless ? " (no file)" : "");
        }
    // The plain and bold cases went to the file's metrics; without the file
    // to the twin.
    EXPECT_EQ(font.MeasuringSizeCount(), 1u);
    EXPECT_GT(font.MeasuredGlyphCount(), 0u);
    EXPECT_EQ(fileless.MeasuredGlyphCount(), 0u);
    EXPECT_EQ(fileless.MeasuringSizeCount(), 11u);
}

// A sign fitted to a large box is measured at hundreds of pixels: the
// metrics of its glyph and the space at each size, and no page.
TEST(GlyphPages, LargeSignsLeaveNoPage)
{
    const TrackedFont font = LoadProgramFont("Arial");
    for (unsigned size = 400; size < 900; size += 50) {
        sf::Text dot(".", font, size);
        textfit::MeasureLocalBounds(dot);
    }
    EXPECT_EQ(font.MeasuredGlyphCount(), 20u);
    EXPECT_EQ(font.MeasuringSizeCount(), 0u);
    EXPECT_EQ(font.DrawnSizeCount(), 0u);
}

// Copies of a tracked font share the metrics of its file: what one
// measured the other knows, and the fonts' count holds it once.
TEST(GlyphPages, CopiesShareTheMetrics)
{
    const TrackedFont font = LoadProgramFont("Arial");
    const TrackedFont copy = font;
    const std::size_t heldBefore = HeldMeasuredGlyphs();
    sf::Text text("Pass", copy, 23);
    textfit::MeasureLocalBounds(text);
    EXPECT_EQ(copy.MeasuredGlyphCount(), 4u); // the space, 'P', 'a' and 's'
    EXPECT_EQ(font.MeasuredGlyphCount(), 4u);
    EXPECT_EQ(HeldMeasuredGlyphs(), heldBefore + 4u);
}

// Copies of a tracked font are tracked on their own; an sf::Font is not.
TEST(GlyphPages, TrackedByAddressWhileAlive)
{
    const TrackedFont font = LoadProgramFont("Arial");
    const TrackedFont copy = font;
    const sf::Font plain = font;
    EXPECT_EQ(FindTrackedFont(&font), &font);
    EXPECT_EQ(FindTrackedFont(&copy), &copy);
    EXPECT_EQ(FindTrackedFont(&plain), nullptr);
}

} // namespace
