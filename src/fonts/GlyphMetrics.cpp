#include "fonts/GlyphMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <utility>

// A library of its own: FreeType's objects are not shared between threads,
// and SFML's face is out of reach.
struct GlyphMetrics::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Face()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

GlyphMetrics::GlyphMetrics(std::string fontPath) : path(std::move(fontPath)) {}

GlyphMetrics::~GlyphMetrics() = default;

bool GlyphMetrics::IsOpen()
{
    if (!isTried) {
        isTried = true;
        auto opened = std::make_unique<Face>();
        // As sf::Font::loadFromFile opens it: the face of index 0, its
        // Unicode character map.
        if (FT_Init_FreeType(&opened->library) == 0 &&
            FT_New_Face(opened->library, path.c_str(), 0, &opened->face) == 0 &&
            FT_Select_Charmap(opened->face, FT_ENCODING_UNICODE) == 0)
            face = std::move(opened);
    }
    return face != nullptr;
}

sf::Glyph GlyphMetrics::Glyph(sf::Uint32 codePoint, unsigned size, bool bold)
{
    const std::uint64_t key =
        (std::uint64_t(size) << 33) | (std::uint64_t(bold ? 1 : 0) << 32) | codePoint;
    auto found = cache.find(key);
    if (found == cache.end()) {
        if (cache.size() >= maxCached)
            cache.clear();
        found = cache.emplace(key, Load(codePoint, size, bold)).first;
    }
    const Entry& entry = found->second;
    sf::Glyph glyph;
    glyph.advance = entry.advance;
    glyph.bounds = {entry.left, entry.top, entry.width, entry.height};
    return glyph;
}

// Step for step what SFML 2.5's font does when it makes a glyph without
// outline, up to the point where it would copy the bitmap into its page: the
// same size request (skipped when the face is at that size already), load
// flags, emboldening and conversion to a bitmap, whose extent decides
// whether the glyph has bounds.
GlyphMetrics::Entry GlyphMetrics::Load(sf::Uint32 codePoint, unsigned size, bool bold)
{
    Entry entry{0.f, 0.f, 0.f, 0.f, 0.f};
    if (!IsOpen())
        return entry;
    FT_Face ft = face->face;
    const FT_UShort currentSize = ft->size->metrics.x_ppem;
    if (currentSize != size && FT_Set_Pixel_Sizes(ft, 0, size) != 0)
        return entry;
    if (FT_Load_Char(ft, codePoint, FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT) != 0)
        return entry;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(ft->glyph, &glyph) != 0)
        return entry;

    const FT_Pos weight = 1 << 6;
    const bool isOutline = glyph->format == FT_GLYPH_FORMAT_OUTLINE;
    if (isOutline && bold)
        FT_Outline_Embolden(&reinterpret_cast<FT_OutlineGlyph>(glyph)->outline, weight);
    // SFML goes on even when the conversion fails; a glyph that is not a
    // bitmap then has no pixels here.
    const bool isBitmap = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0 &&
                          glyph->format == FT_GLYPH_FORMAT_BITMAP;
    unsigned width = 0;
    unsigned rows = 0;
    if (isBitmap) {
        FT_Bitmap& bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap;
        if (!isOutline && bold)
            FT_Bitmap_Embolden(face->library, &bitmap, weight, weight);
        width = bitmap.width;
        rows = bitmap.rows;
    }

    const FT_Glyph_Metrics& metrics = ft->glyph->metrics;
    const float unit = static_cast<float>(1 << 6);
    entry.advance = static_cast<float>(metrics.horiAdvance) / unit;
    if (bold)
        entry.advance += static_cast<float>(weight) / unit;
    if (static_cast<int>(width) > 0 && static_cast<int>(rows) > 0) {
        entry.left = static_cast<float>(metrics.horiBearingX) / unit;
        entry.top = static_cast<float>(-metrics.horiBearingY) / unit;
        entry.width = static_cast<float>(metrics.width) / unit;
        entry.height = static_cast<float>(metrics.height) / unit;
    }
    FT_Done_Glyph(glyph);
    return entry;
}
