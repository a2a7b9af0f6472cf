/*
 * Fits text to a box by trying character sizes and measuring the result. A fit first looks in its
 * FitMemo; on a miss it measures at size 30, turns that into an estimate and hands GrowAndShrink a
 * test that sets a size and compares the bounds with the area inside the margins. A single run
 * takes its bounds through BoundsMemo and MeasureLocalBounds; several lines are fitted together by
 * giving them one size and placing each in its row. AutoTextBox runs that line fit on two forms of
 * its string and keeps the one with the larger characters.
 */
#include "text/TextBox.h"

#include "box/DrawList.h"

#include "text/Fit.h"

#include "fonts/Fonts.h"

#include <SFML/Graphics/Transform.hpp>

#include <algorithm>

namespace {

constexpr unsigned measureSize = 30;

// A text's bounds (`local`, as measured) turned by `angle` degrees about the
// box origin, without touching the text that is drawn.
sf::FloatRect TurnedBounds(const sf::Text& text, const sf::FloatRect& local, float angle)
{
    if (angle == 0.f)
        return text.getTransform().transformRect(local);
    // The right-hand factor applies first: the text's own transform, then the turn about the
    // origin.
    return (sf::Transform().rotate(angle) * text.getTransform()).transformRect(local);
}

bool IsEmptyExtent(const sf::FloatRect& bounds)
{
    // Both sides must be zero: a lone space has width but no height and still counts as an extent.
    return bounds.width == 0.f && bounds.height == 0.f;
}

} // namespace

namespace textfit {

// Returns a reference, so callers can switch the flag. When it is false, both memos are bypassed
// and texts are measured by sf::Text itself.
bool& MemoEnabled()
{
    static bool isEnabled = true;
    return isEnabled;
}

// Copies what the bounds depend on apart from the character size, which BoundsMemo stores beside
// it and a fit has as its result. Fonts are compared by address.
TextSetting::TextSetting(const sf::Text& text)
    : string(text.getString()), font(text.getFont()), style(text.getStyle()),
      letterSpacing(text.getLetterSpacing()), lineSpacing(text.getLineSpacing()),
      outline(text.getOutlineThickness())
{
}

bool TextSetting::operator==(const TextSetting& other) const
{
    return font == other.font && style == other.style && letterSpacing == other.letterSpacing &&
           lineSpacing == other.lineSpacing && outline == other.outline && string == other.string;
}

// Compares with the live text directly, which saves copying its string into a TextSetting. The
// fields must stay the same as in operator==.
bool TextSetting::Matches(const sf::Text& text) const
{
    return font == text.getFont() && style == text.getStyle() &&
           letterSpacing == text.getLetterSpacing() && lineSpacing == text.getLineSpacing() &&
           outline == text.getOutlineThickness() && string == text.getString();
}

namespace {

// The local bounds sf::Text gives a plain or bold text without outline,
// worked out the same way, operation for operation, from the advances and
// bounds of `font`'s glyphs as its file's metrics give them (no glyph page),
// and its kerning and line spacing (which make none either). sf::Text also
// rasterises 'x' for its strike-through at every size it builds: at the
// sizes a fit tries for a small sign ('.') that is a glyph of many hundred
// pixels, which this leaves out.
sf::FloatRect PlainTextBounds(const sf::Text& text, const TrackedFont& font)
{
    const sf::String& string = text.getString();
    // Without this return the starting values below would give a negative extent, at size 30 a
    // width of 0 - 30 = -30.
    if (string.isEmpty())
        return {};
    const unsigned size = text.getCharacterSize();
    const bool isBold = (text.getStyle() & sf::Text::Bold) != 0;
    // Zero because MeasureLocalBounds sends only plain or bold text here.
    const float italicShear = 0.f;
    float whitespaceWidth = font.MeasuredGlyph(U' ', size, isBold).advance;
    // A factor of 1 adds nothing; a factor of 2 with a space 9 wide adds 3 after each character,
    // and the space itself becomes 12.
    const float letterSpacing = (whitespaceWidth / 3.f) * (text.getLetterSpacing() - 1.f);
    whitespaceWidth += letterSpacing;
    const float lineSpacing = font.getLineSpacing(size) * text.getLineSpacing();

    float x = 0.f;
    float y = static_cast<float>(size);
    float minX = static_cast<float>(size);
    float minY = static_cast<float>(size);
    float maxX = 0.f;
    float maxY = 0.f;
    sf::Uint32 previous = 0;
    for (const sf::Uint32 c : string) {
        // Skipped before `previous` is set, so kerning pairs the characters on either side of it.
        if (c == U'\r')
            continue;
        x += font.getKerning(previous, c, size);
        previous = c;
        if (c == U' ' || c == U'\n' || c == U'\t') {
            // Whitespace has no glyph box, so the pen positions before and after it extend the
            // bounds; trailing spaces and newlines therefore count.
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            switch (c) {
            case U' ':
                x += whitespaceWidth;
                break;
            case U'\t':
                x += whitespaceWidth * 4;
                break;
            default:
                y += lineSpacing;
                x = 0;
                break;
            }
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            continue;
        }
        const sf::Glyph glyph = font.MeasuredGlyph(c, size, isBold);
        const float left = glyph.bounds.left;
        const float top = glyph.bounds.top;
        const float right = glyph.bounds.left + glyph.bounds.width;
        const float bottom = glyph.bounds.top + glyph.bounds.height;
        // Glyph bounds are relative to the pen on the baseline: with y = 30, a top of -20 and a
        // height of 20 the glyph spans 10 to 30.
        minX = std::min(minX, x + left - italicShear * bottom);
        maxX = std::max(maxX, x + right - italicShear * top);
        minY = std::min(minY, y + top);
        maxY = std::max(maxY, y + bottom);
        x += glyph.advance + letterSpacing;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace

sf::FloatRect MeasureLocalBounds(const sf::Text& text)
{
    const TrackedFont* font = MemoEnabled() ? FindTrackedFont(text.getFont()) : nullptr;
    if (!font)
        return text.getLocalBounds();
    const sf::Uint32 plainStyles = sf::Text::Bold;
    // Any other style, or an outline, changes the bounds in ways PlainTextBounds does not work
    // out, so those texts go to the twin below.
    if ((text.getStyle() & ~plainStyles) == 0 && text.getOutlineThickness() == 0.f) {
        font->NoteMeasured(text);
        return PlainTextBounds(text, *font);
    }
    // One text for the other measures: it takes the setting of the text
    // measured and builds its vertices from the twin's glyphs.
    static sf::Text twin;
    // The twin is static and keeps its last setting, so everything that affects the bounds has to
    // be copied each time.
    twin.setFont(font->MeasuringFont(text));
    twin.setString(text.getString());
    twin.setCharacterSize(text.getCharacterSize());
    twin.setStyle(text.getStyle());
    twin.setLetterSpacing(text.getLetterSpacing());
    twin.setLineSpacing(text.getLineSpacing());
    twin.setOutlineThickness(text.getOutlineThickness());
    return twin.getLocalBounds();
}

sf::FloatRect BoundsMemo::LocalBounds(const sf::Text& text)
{
    if (!MemoEnabled())
        return text.getLocalBounds();
    const unsigned size = text.getCharacterSize();
    for (const Entry& entry : entries)
        if (entry.characterSize == size && entry.setting.Matches(text))
            return entry.bounds;
    // The oldest entry goes; a hit does not move an entry back, so the order is that of insertion.
    if (entries.size() == capacity)
        entries.erase(entries.begin());
    entries.push_back({TextSetting(text), size, MeasureLocalBounds(text)});
    return entries.back().bounds;
}

bool FitKey::operator==(const FitKey& other) const
{
    return size == other.size && parameters == other.parameters && texts == other.texts;
}

// Returns 0 for an unknown key, which the SetSize methods test for before they start a search.
unsigned FitMemo::Find(const FitKey& key) const
{
    if (!MemoEnabled())
        return 0;
    for (const auto& entry : entries)
        if (entry.first == key)
            return entry.second;
    return 0;
}

// Does not look for an equal key already stored: the callers come here only after Find has
// returned 0.
void FitMemo::Remember(FitKey key, unsigned characterSize)
{
    if (!MemoEnabled())
        return;
    if (entries.size() == capacity)
        entries.erase(entries.begin());
    entries.emplace_back(std::move(key), characterSize);
}

} // namespace textfit

sf::String VerticalText(const sf::String& string)
{
    sf::String result;
    for (sf::Uint32 c : string) {
        if (c == '\n')
            continue;
        // The newline goes in front of every kept character but the first, so leading or trailing
        // newlines in the input leave no empty line.
        if (!result.isEmpty())
            result += '\n';
        result += c;
    }
    return result;
}

// sf::Text keeps a pointer to the font, so `font` must outlive the box.
TextBox::TextBox(const sf::Font& font, const sf::String& string, sf::Color fill, float margin_)
    : text(string, font, measureSize), margin(margin_)
{
    text.setFillColor(fill);
}

void TextBox::Collect(DrawList& list, const sf::Transform& transform) const
{
    // Before the list measures the text, which makes its glyphs.
    if (textfit::MemoEnabled())
        if (const TrackedFont* font = FindTrackedFont(text.getFont()))
            font->PrepareToDraw(text);
    list.Add(DrawOwner(), text, transform * getTransform());
    Box::Collect(list, transform);
}

void TextBox::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    lastSize = boxSize;
    if (text.getString().isEmpty())
        return;
    // Rotation is not part of this key because the fit reads GetBounds, which ignores it. Anything
    // new that the fit reads must be added here, or an old result would be reused.
    textfit::FitKey key{{textfit::TextSetting(text)}, {margin}, boxSize};
    if (const unsigned known = fits.Find(key)) {
        text.setCharacterSize(known);
        return;
    }
    // A margin of 0.1 gives f = 0.8, so a box 200 wide leaves 160 for the text.
    const double f = 1.0 - 2.0 * margin;
    const double aw = f * boxSize.x;
    const double ah = f * boxSize.y;

    text.setCharacterSize(measureSize);
    const sf::FloatRect at30 = GetBounds();
    // The tighter axis decides: an area of 160 by 40 and bounds of 50 by 20 give ratios 3.2 and 2,
    // so 2 is used.
    const unsigned estimate =
        textfit::FirstEstimate(std::min(aw / at30.width, ah / at30.height), 1e6);
    // The test answers whether size n is too large. It changes the text as it goes, and no size is
    // set after the search, so the text keeps the size tried last.
    const unsigned fitted = textfit::GrowAndShrink(estimate, !IsEmptyExtent(at30), [&](unsigned n) {
        text.setCharacterSize(n);
        const sf::FloatRect b = GetBounds();
        return b.width > aw || b.height > ah;
    });
    fits.Remember(std::move(key), fitted);
}

sf::FloatRect TextBox::GetBounds() const
{
    return measured.LocalBounds(text);
}

sf::FloatRect TextBox::GetRotatedBounds(float angle) const
{
    // The box's own rotation turns only the text, while `angle` also carries the box's position
    // round.
    return ShiftBounds(TurnedBounds(text, GetBounds(), getRotation() + angle),
                       RotatePosition(getPosition(), angle));
}

Region TextBox::GetChildRegion(unsigned, const sf::Vector2f& size) const
{
    return Region({0.f, 0.f, size.x, size.y}, 0.f, 4);
}

sf::FloatRect TextBox::Place(const Region& region, unsigned characterSize)
{
    VB_ASSERT(region.angle == 0);
    // GetRotatedBounds includes the position, so an offset left from an earlier placement would
    // distort the bounds used for aligning.
    setPosition(0.f, 0.f);
    setRotation(region.angle);
    text.setCharacterSize(characterSize);
    const sf::FloatRect bounds = GetRotatedBounds(0.f);
    Align(region, bounds, region.align);
    return bounds;
}

TextLineBox::TextLineBox(const sf::Font& font, const sf::String& string, sf::Color fill,
                         float margin, int lineAlign_, float lineSpacing_)
    : lines{TextBox(font, string, fill, margin)}, lineAlign(lineAlign_), lineSpacing(lineSpacing_)
{
    // The initialiser put the whole string in one box; this splits it, using that box as the
    // pattern for font, colour and margin.
    SetString(string);
}

void TextLineBox::SetString(const sf::String& string)
{
    TextBox prototype = lines.at(0);
    lines.clear();
    sf::String current;
    const auto closeLine = [&] {
        prototype.text.setString(current);
        prototype.ResetRegion();
        lines.push_back(prototype);
        current.clear();
    };
    for (sf::Uint32 c : string) {
        if (c == '\n')
            closeLine();
        else
            current += c;
    }
    // The last line has no newline after it. This call also means there is at least one line: ""
    // gives one empty line and "A\n" gives "A" and "".
    closeLine();
}

sf::String TextLineBox::GetString() const
{
    sf::String result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            result += '\n';
        result += lines[i].text.getString();
    }
    Check();
    return result;
}

Region TextLineBox::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    // With a spacing of 1.2 and size 20 a row is 24 high and row 2 starts at 48. The box height
    // plays no part; the fit has to keep the rows inside it.
    const float h = lineSpacing * static_cast<float>(lines.at(0).text.getCharacterSize());
    return Region({0.f, static_cast<float>(index) * h, size.x, h}, 0.f, lineAlign);
}

// Rows take their width from lastSize, so SetSize stores the new size before calling this.
sf::Vector2f TextLineBox::LayoutLines(unsigned characterSize)
{
    // Every row's height comes from line 0, so it takes the new size first.
    lines.at(0).text.setCharacterSize(characterSize);
    sf::Vector2f largest;
    for (unsigned i = 0; i < lines.size(); ++i) {
        const sf::FloatRect b = lines[i].Place(GetChildRegion(i, lastSize), characterSize);
        largest.x = std::max(largest.x, b.width);
        largest.y = std::max(largest.y, b.height);
    }
    return largest;
}

void TextLineBox::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    lastSize = boxSize;
    if (GetString().isEmpty())
        return;
    textfit::FitKey key = MakeFitKey(boxSize);
    if (const unsigned known = fits.Find(key)) {
        // The memo holds only the character size, so the lines still have to be placed.
        LayoutLines(known);
        return;
    }
    const double f = 1.0 - 2.0 * lines.at(0).margin;
    const double aw = f * boxSize.x;
    const double ah = f * boxSize.y;

    LayoutLines(measureSize);
    const sf::FloatRect at30 = GetRotatedBounds(0.f);
    const unsigned estimate =
        textfit::FirstEstimate(std::min(aw / at30.width, ah / at30.height), 100.0);
    // Each line may use an equal share of the height: 120 for three lines allows 40 each.
    const double ar = ah / static_cast<double>(lines.size());
    const unsigned fitted = textfit::GrowAndShrink(estimate, !IsEmptyExtent(at30), [&](unsigned n) {
        const sf::Vector2f r = LayoutLines(n);
        const sf::FloatRect b = GetRotatedBounds(0.f);
        return b.width > aw || b.height > ah || r.x > aw || r.y > ar;
    });
    fits.Remember(std::move(key), fitted);
}

textfit::FitKey TextLineBox::MakeFitKey(const sf::Vector2f& boxSize) const
{
    textfit::FitKey key;
    for (const TextBox& line : lines)
        key.texts.emplace_back(line.text);
    // Alignment and rotation are included because the fit measures the placed lines, whose joint
    // bounds depend on both.
    key.parameters = {lines.at(0).margin, static_cast<float>(lineAlign), lineSpacing,
                      getRotation()};
    key.size = boxSize;
    return key;
}

void AutoTextBox::SetSize(const sf::Vector2f& boxSize)
{
    if (boxSize == lastSize)
        return;
    const sf::VideoMode& video = DesktopVideoMode();
    // The assertion texts are the expressions exactly as written.
    // clang-format off
    VB_ASSERT(-1.f*video.width <= boxSize.x && boxSize.x <= video.width);
    // The float factor matters: the video sizes are unsigned, and a plain minus would wrap to a
    // large positive number.
    VB_ASSERT(-1.f*video.height <= boxSize.y && boxSize.y <= video.height);
    // clang-format on
    sf::String flat;
    // An earlier call may have left the vertical form in the lines, so its newlines are removed
    // first.
    for (sf::Uint32 c : GetString())
        if (c != '\n')
            flat += c;
    const auto fitAs = [&](const sf::String& form) {
        SetString(form);
        // Both forms are fitted to the same box, and without this the second call would return
        // early as already laid out.
        lastSize = zero2f;
        TextLineBox::SetSize(boxSize);
        return lines.at(0).text.getCharacterSize();
    };
    const unsigned horizontal = fitAs(flat);
    // The vertical form is fitted last and simply stays if it wins, for example 20 against 12.
    // Otherwise the flat form is set again, and its fit can come from the memo.
    if (horizontal >= fitAs(VerticalText(flat)))
        fitAs(flat);
}
