#pragma once
// The fonts the program draws with, and the glyph pages they hold.
//
// SFML keeps one glyph page (a texture) for every character size a font has
// produced a glyph at, for as long as the font lives. Text fits try many
// sizes and draw only one of them, so a program font measures with a twin
// of its own (the same face, its own pages) that is dropped and taken anew
// from the loaded font whenever it has collected many sizes; and its own
// pages, which only the texts drawn fill, are dropped between frames once
// they are many. Glyphs are rasterised the same way every time and pages are
// refilled in their first order (below), so neither changes a bound or a
// pixel.

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cstddef>
#include <memory>
#include <string>

// A font that keeps what its pages need: the font as loaded (no pages yet),
// its measuring twin, the sizes each holds, and at every size the glyphs
// asked for there in the order they were first asked for. Copies have their
// own pages and twins. Known by address while it lives (FindTrackedFont).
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
    // Takes `loaded` before it has made any glyph.
    explicit TrackedFont(const sf::Font& loaded);
    TrackedFont(const TrackedFont& other);
    TrackedFont& operator=(const TrackedFont& other);
    ~TrackedFont();

    // The font to measure `text` (a text of this font) with: equal metrics
    // and glyph bounds, pages of its own. Notes the glyphs the text asks for.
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

    // Sizes with a page in this font and in its twin since the last drop,
    // and the bytes of those pages.
    std::size_t DrawnSizeCount() const;
    std::size_t MeasuringSizeCount() const;
    std::size_t DrawnPageBytes() const;
    std::size_t MeasuringPageBytes() const;

    // A frame of the table draws about 40 sizes (14 MB of pages); a deal
    // measures 100 to 160 sizes in the twin (15 to 22 MB), the first layout
    // of a 1920 x 1080 table 170 sizes (25 MB). A twin held to 24 MB would
    // keep 22 MB less after start-up, but it is dropped right after the
    // first layout and again and again while the table is used: a click
    // then costs a fifth more instructions.
    static constexpr std::size_t pageByteLimit = 24u << 20;
    static constexpr std::size_t measuringByteLimit = 48u << 20;

private:
    struct Pages;
    void Register();
    void Unregister();
    // Records the glyphs `text` asks for when its vertices are built.
    void NoteRequests(const sf::Text& text) const;
    std::unique_ptr<Pages> pages;
};

// The tracked font at `font`'s address, or null for any other font.
const TrackedFont* FindTrackedFont(const sf::Font* font);
// DropPagesIfMany() of every tracked font; the client calls it after each
// event and each frame.
void DropFontPagesIfMany();
// DropPages() of every tracked font.
void DropAllFontPages();
// Sizes every tracked font holds pages of, drawn and measuring, and their
// bytes, added up.
std::size_t HeldDrawnSizes();
std::size_t HeldMeasuringSizes();
std::size_t HeldPageBytes();

// The program's font: the file fontconfig names for `family`. Stops the
// program with "isLoadError" after one diagnostic line if none can be loaded.
TrackedFont LoadProgramFont(const std::string& family);

// A font that can draw `codePoint`, for the few symbols the program's font
// may lack (the card-back pattern): the file fontconfig prefers for the
// program's family with that glyph, loaded once and kept for the process;
// `fallback` when there is none.
const sf::Font& GlyphFont(sf::Uint32 codePoint, const sf::Font& fallback);
