#pragma once
// The fonts the program draws with, and the glyph pages they hold.
//
// SFML keeps one glyph page (a texture) for every character size a font has
// produced a glyph at, for as long as the font lives. Text fits try many
// sizes and draw only one of them, so a program font measures plain and bold
// texts from glyph metrics that FreeType gives for its file (GlyphMetrics),
// which make no page at all; other texts it measures with a twin of its own
// (the same face, its own pages) that is dropped and taken anew from the
// loaded font whenever it has collected many sizes. Its own pages, which only
// the texts drawn fill, are dropped between frames once they are many.
// Glyphs are rasterised the same way every time and pages are refilled in
// their first order (below), so neither changes a bound or a pixel.

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Glyph.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cstddef>
#include <memory>
#include <string>

// A font that keeps what its pages need: the font as loaded (no pages yet),
// the metrics of its file, its measuring twin, the sizes each holds, and at
// every size the glyphs asked for there in the order they were first asked
// for. Copies have their own pages and twins and share the metrics. Known
// by address while it lives (FindTrackedFont).
//
// A page places each glyph where the glyphs before it left room, and drawing
// samples the page, so the pixels of a text depend on the order its page
// received its glyphs. Before a text is drawn its page gets every glyph asked
// for at its size so far, in that order: the page is what it would have been
// had every text been measured with this font and no page ever dropped.
class TrackedFont : public sf::Font {
public:
    // No face: like an sf::Font that has not loaded.
    TrackedFont();
    // Takes `loaded` before it has made any glyph; `path` is the file it was
    // loaded from (none: glyphs are measured with the twin).
    explicit TrackedFont(const sf::Font& loaded, const std::string& path = std::string());
    TrackedFont(const TrackedFont& other);
    TrackedFont& operator=(const TrackedFont& other);
    ~TrackedFont();

    // Before `text` (a text of this font) is measured without the twin:
    // notes the glyphs it asks for.
    void NoteMeasured(const sf::Text& text) const;
    // The advance and bounds getGlyph(codePoint, size, bold) gives (no
    // outline), without a page in this font: from the file's metrics, or
    // from the twin at size 0 (where SFML answers from the size its face was
    // at before) and for a font whose file did not open as a face.
    sf::Glyph MeasuredGlyph(sf::Uint32 codePoint, unsigned size, bool bold) const;
    // The font to measure `text` (a text of this font) with when it has an
    // outline or a style other than bold: equal metrics and glyph bounds,
    // pages of its own. Notes the glyphs the text asks for.
    const sf::Font& MeasuringFont(const sf::Text& text) const;
    // Before `text` (a text of this font) is drawn: notes its glyphs and size
    // and gives its page the glyphs asked for at its size, in order.
    void PrepareToDraw(const sf::Text& text) const;
    // Drops every page of this font once they take more than pageByteLimit
    // (the texts rasterise their glyphs again when next drawn), and the
    // twin's once they take more than measuringByteLimit; after a drop the
    // heap's free pages go back to the system (at most once a second).
    // Call between events and frames, never while a layout is measuring: a
    // search would rasterise its sizes again.
    void DropPagesIfMany();
    // Drops every page of this font and of its twin now.
    void DropPages();

    // What the pages of this font hold: at each size, the glyphs its page
    // has received, in order, as text (a line a size). A program started
    // again gives it to its fresh font (SeedPageOrder) before drawing, so
    // that its pages place every glyph where the program before it did and
    // its letters come out as the same pixels: without it the restarted
    // program, drawing the same table at once, fills its pages in another
    // order and smoothed letter edges differ by a step.
    std::string PageOrder() const;
    // Takes `text` (as PageOrder writes it) as the glyphs first asked for
    // at each size, on a font that has noted none yet. False, with the font
    // unchanged, for anything else or text beyond the limits below.
    bool SeedPageOrder(const std::string& text);
    // Counts the changes of PageOrder(): glyphs given to a page, a drop.
    unsigned long PageOrderChanges() const;
    static constexpr std::size_t maxOrderSizes = 4096;
    static constexpr std::size_t maxOrderGlyphsPerSize = 4096;
    static constexpr unsigned maxOrderCharacterSize = 1u << 16;

    // Sizes with a page in this font and in its twin since the last drop,
    // and the bytes of those pages. The program's texts are all plain or
    // bold without outline: its twins stay empty.
    std::size_t DrawnSizeCount() const;
    std::size_t MeasuringSizeCount() const;
    std::size_t DrawnPageBytes() const;
    std::size_t MeasuringPageBytes() const;
    // Glyphs whose metrics this font and its copies remember (at most
    // GlyphMetrics::maxCached, a few floats each).
    std::size_t MeasuredGlyphCount() const;

    // A frame of the table draws about 40 sizes (14 MB of pages).
    static constexpr std::size_t pageByteLimit = 24u << 20;
    static constexpr std::size_t measuringByteLimit = 48u << 20;

private:
    struct Pages;
    void Register();
    void Unregister();
    // Records the glyphs `text` asks for when its vertices are built.
    void NoteRequests(const sf::Text& text) const;
    std::unique_ptr<Pages> pages;
    friend std::size_t HeldMeasuredGlyphs();
};

// The tracked font at `font`'s address, or null for any other font.
const TrackedFont* FindTrackedFont(const sf::Font* font);
// DropPagesIfMany() of every tracked font; the client calls it after each
// event and each frame.
void DropFontPagesIfMany();
// DropPages() of every tracked font.
void DropAllFontPages();
// How many times a tracked font's drawn pages were dropped in this process.
unsigned long FontPageDrops();
// Sizes every tracked font holds pages of, drawn and measuring, and their
// bytes, added up; and the glyphs whose metrics they remember (once for a
// font and its copies).
std::size_t HeldDrawnSizes();
std::size_t HeldMeasuringSizes();
std::size_t HeldPageBytes();
std::size_t HeldMeasuredGlyphs();

// The program's font: the file fontconfig names for `family`. Stops the
// program with "isLoadError" after one diagnostic line if none can be loaded.
TrackedFont LoadProgramFont(const std::string& family);

// A font that can draw `codePoint`, for the few symbols the program's font
// may lack (the card-back pattern): the file fontconfig prefers for the
// program's family with that glyph, loaded once and kept for the process;
// `fallback` when there is none.
const sf::Font& GlyphFont(sf::Uint32 codePoint, const sf::Font& fallback);
