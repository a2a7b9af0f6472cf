// Glyph metrics from FreeType equal sf::Font's, without a glyph page.

#include "fonts/GlyphMetrics.h"
#include "platform/Platform.h"

#include <SFML/Graphics/Font.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

// Every size from 1 to 80, then odd steps up to 420. (At size 0 sf::Font
// answers from whatever size its face was at before; that is not a size a
// fit tries.)
std::vector<unsigned> SizesToCompare()
{
    std::vector<unsigned> sizes;
    for (unsigned n = 1; n <= 80; ++n)
        sizes.push_back(n);
    for (unsigned n = 83; n <= 420; n += 7)
        sizes.push_back(n);
    return sizes;
}

// The sizes of a small sign fitted to a large box.
const std::vector<unsigned> largeSizes = {701, 1000, 1499};

// What the program draws with its own font: ASCII, a few accented letters
// of typed names, the suit and arrow signs, the smiley; and one it lacks.
std::vector<sf::Uint32> ProgramCodePoints()
{
    std::vector<sf::Uint32> codes;
    for (sf::Uint32 c = 0x20; c < 0x7F; ++c)
        codes.push_back(c);
    for (sf::Uint32 c : {0xE9u, 0xFCu, 0xDFu, 0xD8u, 0x2660u, 0x2665u, 0x2666u, 0x2663u, 0x2190u,
                         0x2191u, 0x2192u, 0x2193u, 0x2194u, 0x2195u, 0x263Au, 0x4E00u, 0x058Eu})
        codes.push_back(c);
    return codes;
}

std::string Describe(const std::string& file, sf::Uint32 code, unsigned size, bool bold)
{
    std::ostringstream text;
    text << file << " U+" << std::hex << std::uppercase << code << std::dec << " size " << size
         << (bold ? " bold" : " plain");
    return text.str();
}

// Compares every code point at every size, plain and bold, with an sf::Font
// loaded from the same file. The metrics are taken first, sizes from the
// largest down, the font's glyphs afterwards from the smallest up: the
// answers depend on nothing asked before them.
void ExpectSameAsSfml(const std::string& path, const std::vector<sf::Uint32>& codes,
                      const std::vector<unsigned>& sizes)
{
    ASSERT_FALSE(path.empty());
    sf::Font loaded;
    ASSERT_TRUE(loaded.loadFromFile(path)) << path;
    GlyphMetrics metrics(path);
    ASSERT_TRUE(metrics.IsOpen()) << path;

    std::map<std::tuple<unsigned, sf::Uint32, bool>, sf::Glyph> measured;
    for (auto size = sizes.rbegin(); size != sizes.rend(); ++size)
        for (sf::Uint32 code : codes)
            for (bool bold : {false, true})
                measured[{*size, code, bold}] = metrics.Glyph(code, *size, bold);

    int differences = 0;
    int withBounds = 0;
    for (unsigned size : sizes) {
        // A font of its own for each size, so that its pages go with it.
        const sf::Font font = loaded;
        for (sf::Uint32 code : codes)
            for (bool bold : {false, true}) {
                const sf::Glyph& expected = font.getGlyph(code, size, bold);
                const sf::Glyph& got = measured[{size, code, bold}];
                const bool isSame =
                    got.advance == expected.advance && got.bounds == expected.bounds;
                withBounds += expected.bounds.width > 0.f ? 1 : 0;
                if (!isSame && ++differences <= 10)
                    ADD_FAILURE() << Describe(path, code, size, bold) << ": advance " << got.advance
                                  << " bounds " << got.bounds.left << ' ' << got.bounds.top << ' '
                                  << got.bounds.width << ' ' << got.bounds.height
                                  << ", the font's advance " << expected.advance << " bounds "
                                  << expected.bounds.left << ' ' << expected.bounds.top << ' '
                                  << expected.bounds.width << ' ' << expected.bounds.height;
                EXPECT_EQ(got.textureRect, sf::IntRect()) << Describe(path, code, size, bold);
            }
    }
    EXPECT_EQ(differences, 0) << path;
    // The table met glyphs with bounds and glyphs without (the space).
    EXPECT_GT(withBounds, 0);
    EXPECT_LT(withBounds, static_cast<int>(sizes.size() * codes.size() * 2));
}

TEST(GlyphMetrics, ProgramFontAsSfmlGivesIt)
{
    ExpectSameAsSfml(FindFontFile("Arial"), ProgramCodePoints(), SizesToCompare());
    ExpectSameAsSfml(FindFontFile("Arial"), {U'.', U' ', U'x', U'W', 0x2660}, largeSizes);
}

// The card-back sign comes from another file, an outline font as well.
TEST(GlyphMetrics, CardBackFontAsSfmlGivesIt)
{
    ExpectSameAsSfml(FindFontFile("Arial", 0x058E), {0x058E, U' ', U'x', U'A'}, SizesToCompare());
}

// Beyond its limit the memory starts again: answers stay the same.
TEST(GlyphMetrics, CacheIsBounded)
{
    GlyphMetrics metrics(FindFontFile("Arial"));
    const sf::Glyph first = metrics.Glyph(U'A', 20, false);
    for (sf::Uint32 code = 0; metrics.CachedCount() < GlyphMetrics::maxCached; ++code)
        metrics.Glyph(0x100 + code % 0x1000, 1 + code / 0x1000, false);
    EXPECT_EQ(metrics.CachedCount(), GlyphMetrics::maxCached);
    metrics.Glyph(U'B', 20, false);
    EXPECT_EQ(metrics.CachedCount(), 1u);
    const sf::Glyph again = metrics.Glyph(U'A', 20, false);
    EXPECT_EQ(again.advance, first.advance);
    EXPECT_EQ(again.bounds, first.bounds);
    EXPECT_EQ(metrics.CachedCount(), 2u);
}

// A file that is no font (outside input): not open, every glyph empty.
TEST(GlyphMetrics, FileThatIsNoFontGivesNothing)
{
    const std::string notAFont = (std::filesystem::temp_directory_path() /
                                  ("vb-not-a-font-" + std::to_string(getpid()) + ".ttf"))
                                     .string();
    std::ofstream(notAFont) << "Not a font at all.\n";
    for (const std::string& path : {std::string("/nonexistent/font.ttf"), notAFont}) {
        GlyphMetrics metrics(path);
        EXPECT_FALSE(metrics.IsOpen()) << path;
        const sf::Glyph glyph = metrics.Glyph(U'A', 20, true);
        EXPECT_EQ(glyph.advance, 0.f) << path;
        EXPECT_EQ(glyph.bounds, sf::FloatRect()) << path;
    }
    std::filesystem::remove(notAFont);
}

} // namespace
