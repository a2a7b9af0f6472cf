#pragma once
// Glyph advances and bounds of a font file, taken from FreeType directly:
// equal to what sf::Font::getGlyph gives for a glyph without outline, but
// without a glyph page. sf::Font rasterises every glyph it is asked for into
// the page of its size (a texture); measuring a text at the many sizes a fit
// tries would leave a page for each.

#include <SFML/Graphics/Glyph.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class GlyphMetrics {
public:
    // The face in the font file at `path`; opened when first asked for a
    // glyph. Not for use from more than one thread at a time.
    explicit GlyphMetrics(std::string path);
    ~GlyphMetrics();
    GlyphMetrics(const GlyphMetrics&) = delete;
    GlyphMetrics& operator=(const GlyphMetrics&) = delete;

    // Whether the file opened as a font face (opens it if not tried yet);
    // Glyph() is meaningful only then.
    bool IsOpen();

    // The advance and bounds sf::Font::getGlyph(codePoint, size, bold) gives
    // for a font loaded from the same file: FreeType's hinted metrics at that
    // pixel size, the bold glyph emboldened as SFML does (one pixel more
    // advance), bounds only for a glyph whose bitmap has pixels. Its texture
    // rectangle is empty. A glyph the face cannot load at that size has all
    // zero, as in SFML.
    sf::Glyph Glyph(sf::Uint32 codePoint, unsigned size, bool bold);

    // Glyphs remembered: at most maxCached, forgotten all at once beyond.
    std::size_t CachedCount() const { return cache.size(); }
    static constexpr std::size_t maxCached = 1u << 15;

private:
    struct Face;
    struct Entry {
        float advance;
        float left;
        float top;
        float width;
        float height;
    };
    Entry Load(sf::Uint32 codePoint, unsigned size, bool bold);

    std::string path;
    bool isTried = false;
    std::unique_ptr<Face> face;
    std::unordered_map<std::uint64_t, Entry> cache; // size, bold, code point
};
