#include "fonts/Fonts.h"

#include "core/Assert.h"
#include "fonts/GlyphMetrics.h"
#include "platform/Platform.h"

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <unordered_set>
#include <vector>

namespace {

const char* const programFamily = "Arial";

// Loads `path` without the library's own failure line.
bool LoadQuietly(sf::Font& font, const std::string& path)
{
    std::streambuf* previous = sf::err().rdbuf(nullptr);
    const bool isLoaded = font.loadFromFile(path);
    sf::err().rdbuf(previous);
    return isLoaded;
}

// Every tracked font alive, by address; a handful at most. Never destroyed:
// fonts in static storage unregister at exit, after this list was made.
std::vector<TrackedFont*>& Tracked()
{
    static auto* const fonts = new std::vector<TrackedFont*>;
    return *fonts;
}

} // namespace

// Copies of an sf::Font share its face and copy its pages; a copy of the
// font as loaded has the face and no page.
struct TrackedFont::Pages {
    // The glyphs first asked for at one size, in order, and how many of them
    // this font's page has received since its last drop.
    struct SizeLog {
        std::vector<std::pair<sf::Uint32, float>> order; // code point | bold, outline
        std::unordered_set<std::uint64_t> seen;
        std::size_t given = 0;
    };

    sf::Font loaded;
    std::shared_ptr<GlyphMetrics> metrics; // shared by copies; null: the twin measures
    sf::Font measuring;
    std::set<unsigned> measuringSizes;
    std::set<unsigned> drawnSizes;
    std::map<unsigned, SizeLog> logs;
    unsigned long orderChanges = 0; // PageOrderChanges()

    explicit Pages(const sf::Font& font) : loaded(font), measuring(font) {}

    // For a copy: an empty twin.
    void StartMeasuringAfresh()
    {
        measuring = loaded;
        measuringSizes.clear();
    }
};

namespace {

const sf::Uint32 boldBit = 0x80000000u;

// Hands the heap's free pages back after a drop, at most once a second: a
// window dragged to new sizes drops pages many times a second, and each
// handing back costs a walk of the heap and page faults when the memory is
// taken again (a third of the time of a run of random input).
void ReturnFreeMemorySometimes()
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last;
    static bool isReturned = false;
    const Clock::time_point now = Clock::now();
    if (isReturned && now - last < std::chrono::seconds(1))
        return;
    ReturnFreeMemory();
    last = now;
    isReturned = true;
}

// Bytes of the pages `font` has of `sizes` (each has one).
std::size_t PageBytes(const sf::Font& font, const std::set<unsigned>& sizes)
{
    std::size_t bytes = 0;
    for (unsigned size : sizes) {
        const sf::Vector2u extent = font.getTexture(size).getSize();
        bytes += 4u * std::size_t(extent.x) * extent.y;
    }
    return bytes;
}

} // namespace

TrackedFont::TrackedFont() : pages(std::make_unique<Pages>(sf::Font()))
{
    Register();
}

TrackedFont::TrackedFont(const sf::Font& loaded, const std::string& path)
    : sf::Font(loaded), pages(std::make_unique<Pages>(loaded))
{
    // The face is opened now, right after the font was loaded from the same
    // file, and copies share it.
    if (!path.empty()) {
        pages->metrics = std::make_shared<GlyphMetrics>(path);
        pages->metrics->IsOpen();
    }
    Register();
}

TrackedFont::TrackedFont(const TrackedFont& other)
    : sf::Font(other), pages(std::make_unique<Pages>(*other.pages))
{
    pages->StartMeasuringAfresh();
    Register();
}

TrackedFont& TrackedFont::operator=(const TrackedFont& other)
{
    if (this != &other) {
        sf::Font::operator=(other);
        pages = std::make_unique<Pages>(*other.pages);
        pages->StartMeasuringAfresh();
    }
    return *this;
}

TrackedFont::~TrackedFont()
{
    Unregister();
}

void TrackedFont::Register()
{
    Tracked().push_back(this);
}

void TrackedFont::Unregister()
{
    std::vector<TrackedFont*>& fonts = Tracked();
    fonts.erase(std::remove(fonts.begin(), fonts.end(), this), fonts.end());
}

void TrackedFont::NoteRequests(const sf::Text& text) const
{
    // The order sf::Text builds its vertices in: nothing for an empty
    // string; 'x' (for the strike-through) and the space at the style's
    // weight; then every character but '\r' and the white space, its
    // outlined glyph first.
    const sf::String& string = text.getString();
    if (string.isEmpty())
        return;
    const unsigned size = text.getCharacterSize();
    const bool isBold = (text.getStyle() & sf::Text::Bold) != 0;
    const float outline = text.getOutlineThickness();
    Pages::SizeLog& log = pages->logs[size];
    const auto note = [&](sf::Uint32 code, float thickness) {
        const sf::Uint32 tagged = isBold ? (code | boldBit) : code;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &thickness, sizeof bits);
        if (log.seen.insert((std::uint64_t(tagged) << 32) | bits).second)
            log.order.emplace_back(tagged, thickness);
    };
    note(U'x', 0.f);
    note(U' ', 0.f);
    for (const sf::Uint32 c : string) {
        if (c == U'\r' || c == U' ' || c == U'\n' || c == U'\t')
            continue;
        if (outline != 0.f)
            note(c, outline);
        note(c, 0.f);
    }
}

void TrackedFont::NoteMeasured(const sf::Text& text) const
{
    NoteRequests(text);
}

sf::Glyph TrackedFont::MeasuredGlyph(sf::Uint32 codePoint, unsigned size, bool bold) const
{
    if (size != 0 && pages->metrics && pages->metrics->IsOpen())
        return pages->metrics->Glyph(codePoint, size, bold);
    pages->measuringSizes.insert(size);
    return pages->measuring.getGlyph(codePoint, size, bold);
}

const sf::Font& TrackedFont::MeasuringFont(const sf::Text& text) const
{
    NoteRequests(text);
    pages->measuringSizes.insert(text.getCharacterSize());
    return pages->measuring;
}

void TrackedFont::PrepareToDraw(const sf::Text& text) const
{
    NoteRequests(text);
    const unsigned size = text.getCharacterSize();
    pages->drawnSizes.insert(size);
    const auto found = pages->logs.find(size);
    if (found == pages->logs.end())
        return;
    Pages::SizeLog& log = found->second;
    if (log.given < log.order.size())
        ++pages->orderChanges;
    const sf::Font& self = *this;
    for (; log.given < log.order.size(); ++log.given) {
        const auto& glyph = log.order[log.given];
        self.getGlyph(glyph.first & ~boldBit, size, (glyph.first & boldBit) != 0, glyph.second);
    }
}

namespace {

unsigned long pageDrops = 0;

} // namespace

unsigned long FontPageDrops()
{
    return pageDrops;
}

void TrackedFont::DropPagesIfMany()
{
    bool isDropped = false;
    if (PageBytes(*this, pages->drawnSizes) > pageByteLimit) {
        sf::Font::operator=(pages->loaded);
        pages->drawnSizes.clear();
        for (auto& log : pages->logs)
            log.second.given = 0;
        ++pages->orderChanges;
        ++pageDrops;
        isDropped = true;
    }
    if (PageBytes(pages->measuring, pages->measuringSizes) > measuringByteLimit) {
        pages->measuring = pages->loaded;
        pages->measuringSizes.clear();
        isDropped = true;
    }
    if (isDropped)
        ReturnFreeMemorySometimes();
}

void TrackedFont::DropPages()
{
    ++pageDrops;
    sf::Font::operator=(pages->loaded);
    pages->drawnSizes.clear();
    for (auto& log : pages->logs)
        log.second.given = 0;
    ++pages->orderChanges;
    pages->measuring = pages->loaded;
    pages->measuringSizes.clear();
}

namespace {

const char* const pageOrderHeader = "vellimor-bridge glyph pages 1";

std::uint32_t FloatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// The text: the header line, then a line a size with glyphs in its page:
// the size, then for each glyph its code point (the bold bit set for bold)
// and the bits of its outline thickness, all in hexadecimal. For example
// "18 78 0 20 0 80000041 0" is a page of size 24 holding 'x', ' ' and a bold
// 'A'.
std::string TrackedFont::PageOrder() const
{
    std::ostringstream text;
    text << pageOrderHeader << '\n' << std::hex;
    for (const auto& entry : pages->logs) {
        const Pages::SizeLog& log = entry.second;
        if (log.given == 0)
            continue;
        text << entry.first;
        for (std::size_t k = 0; k < log.given; ++k)
            text << ' ' << log.order[k].first << ' ' << FloatBits(log.order[k].second);
        text << '\n';
    }
    return text.str();
}

bool TrackedFont::SeedPageOrder(const std::string& text)
{
    if (!pages->logs.empty())
        return false;
    std::map<unsigned, Pages::SizeLog> logs;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != pageOrderHeader)
        return false;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        fields >> std::hex;
        unsigned long size = 0;
        if (!(fields >> size) || size == 0 || size > maxOrderCharacterSize ||
            logs.size() >= maxOrderSizes || logs.count(static_cast<unsigned>(size)) != 0)
            return false;
        Pages::SizeLog& log = logs[static_cast<unsigned>(size)];
        unsigned long code = 0;
        unsigned long bits = 0;
        while (fields >> code) {
            if (!(fields >> bits) || (code & ~boldBit) > 0x10FFFFu || code > 0xFFFFFFFFu ||
                bits > 0xFFFFFFFFu || log.order.size() >= maxOrderGlyphsPerSize)
                return false;
            float thickness = 0.f;
            const std::uint32_t bits32 = static_cast<std::uint32_t>(bits);
            std::memcpy(&thickness, &bits32, sizeof thickness);
            if (!std::isfinite(thickness))
                return false;
            const std::uint64_t key = (std::uint64_t(code) << 32) | bits32;
            if (!log.seen.insert(key).second)
                return false;
            log.order.emplace_back(static_cast<sf::Uint32>(code), thickness);
        }
        if (!fields.eof() || log.order.empty())
            return false;
    }
    pages->logs = std::move(logs);
    ++pages->orderChanges;
    return true;
}

unsigned long TrackedFont::PageOrderChanges() const
{
    return pages->orderChanges;
}

std::size_t TrackedFont::DrawnSizeCount() const
{
    return pages->drawnSizes.size();
}

std::size_t TrackedFont::MeasuringSizeCount() const
{
    return pages->measuringSizes.size();
}

std::size_t TrackedFont::DrawnPageBytes() const
{
    return PageBytes(*this, pages->drawnSizes);
}

std::size_t TrackedFont::MeasuringPageBytes() const
{
    return PageBytes(pages->measuring, pages->measuringSizes);
}

std::size_t TrackedFont::MeasuredGlyphCount() const
{
    return pages->metrics ? pages->metrics->CachedCount() : 0;
}

const TrackedFont* FindTrackedFont(const sf::Font* font)
{
    for (const TrackedFont* tracked : Tracked())
        if (static_cast<const sf::Font*>(tracked) == font)
            return tracked;
    return nullptr;
}

void DropFontPagesIfMany()
{
    for (TrackedFont* font : Tracked())
        font->DropPagesIfMany();
}

void DropAllFontPages()
{
    for (TrackedFont* font : Tracked())
        font->DropPages();
}

std::size_t HeldDrawnSizes()
{
    std::size_t count = 0;
    for (const TrackedFont* font : Tracked())
        count += font->DrawnSizeCount();
    return count;
}

std::size_t HeldPageBytes()
{
    std::size_t bytes = 0;
    for (const TrackedFont* font : Tracked())
        bytes += font->DrawnPageBytes() + font->MeasuringPageBytes();
    return bytes;
}

std::size_t HeldMeasuringSizes()
{
    std::size_t count = 0;
    for (const TrackedFont* font : Tracked())
        count += font->MeasuringSizeCount();
    return count;
}

std::size_t HeldMeasuredGlyphs()
{
    std::set<const GlyphMetrics*> counted;
    std::size_t count = 0;
    for (const TrackedFont* font : Tracked()) {
        const GlyphMetrics* metrics = font->pages->metrics.get();
        if (metrics && counted.insert(metrics).second)
            count += metrics->CachedCount();
    }
    return count;
}

TrackedFont LoadProgramFont(const std::string& family)
{
    const std::string path = FindFontFile(family);
    sf::Font font;
    if (path.empty() || !LoadQuietly(font, path)) {
        LogLine("font: no loadable file for \"" + family + "\" (fontconfig named " +
                (path.empty() ? std::string("none") : "\"" + path + "\"") +
                "); install the Debian package " + fontPackage);
        AssertFail("isLoadError", __FILE__, __LINE__);
    }
    return TrackedFont(font, path);
}

const sf::Font& GlyphFont(sf::Uint32 codePoint, const sf::Font& fallback)
{
    // One entry per code point asked for; null when no file has the glyph.
    static std::map<sf::Uint32, std::unique_ptr<TrackedFont>> fonts;
    auto found = fonts.find(codePoint);
    if (found == fonts.end()) {
        std::unique_ptr<TrackedFont> font;
        sf::Font loaded;
        const std::string path = FindFontFile(programFamily, codePoint);
        if (!path.empty() && LoadQuietly(loaded, path))
            font = std::make_unique<TrackedFont>(loaded, path);
        found = fonts.emplace(codePoint, std::move(font)).first;
    }
    return found->second ? *found->second : fallback;
}
