/*
 * Turns the view settings into key=value text and back, and keeps that text in a file through
 * KeptFile. The tables from Fractions and windowKeys drive both directions, so a row there is
 * written, parsed and range-checked by the same loops; the suit order and the flags are handled by
 * hand in both functions. Reading fills a local copy and hands it over only after the last line
 * has passed, so a bad line leaves the caller's settings untouched.
 */
#include "shell/ViewSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The largest view file read: a few hundred bytes are written.
constexpr std::size_t viewMaxBytes = 64 * 1024;

// A fraction and the values it may take: above `low` (or equal to it when
// `lowIncluded`), at most `high` (or below it when not `highIncluded`).
struct FractionKey {
    const char* key;
    // Points into the settings object given to Fractions and is used both to read and to store the
    // value.
    float* value;
    float low;
    bool lowIncluded;
    float high;
    bool highIncluded;
};

// The rows point into `s`, so the result must not be used after `s` is gone. The limits differ by
// key: handle.side must lie strictly between 0 and 1, while handle.seats may be 0 but must stay
// below 0.5.
std::vector<FractionKey> Fractions(ViewSettings& s)
{
    DealView& deal = s.table.deal;
    return {
        {"handle.side", &s.table.sideFraction, 0.f, false, 1.f, false},
        {"handle.deck", &s.table.deckFraction, 0.f, false, 1.f, true},
        {"handle.seats", &s.table.seatFraction, 0.f, true, 0.5f, false},
        {"hand.size", &deal.handFraction, 0.f, false, 1.f, true},
        {"auction.bidding.height", &deal.bars[0][0], 0.f, false, 1.f, true},
        {"auction.bidding.width", &deal.bars[0][1], 0.f, false, 1.f, true},
        {"auction.done.height", &deal.bars[1][0], 0.f, false, 1.f, true},
        {"auction.done.width", &deal.bars[1][1], 0.f, false, 1.f, true},
    };
}

bool InRange(const FractionKey& k, float v)
{
    // strtof accepts "nan" and "inf" as numbers, and isfinite refuses them.
    return std::isfinite(v) && (k.lowIncluded ? v >= k.low : v > k.low) &&
           (k.highIncluded ? v <= k.high : v < k.high);
}

// An integer key with its limits, both of them allowed values.
struct IntegerKey {
    const char* key;
    long low;
    long high;
};

// The window's keys, by index: width, height, x, y, full screen. A window
// system keeps sizes and places within 16 bits.
const IntegerKey windowKeys[5] = {{"window.width", 1, 32767},
                                  {"window.height", 1, 32767},
                                  {"window.x", -32768, 32767},
                                  {"window.y", -32768, 32767},
                                  {"window.fullscreen", 0, 1}};

bool ParseInteger(const std::string& text, long* value)
{
    // Without this test an empty text would pass as 0, since strtol stops at the start, which is
    // also the end.
    if (text.empty())
        return false;
    // strtol sets errno on overflow but never clears it, so an older error would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up, so "12px" is refused. `value` may have been overwritten even
    // when the result is false.
    return errno == 0 && end == text.c_str() + text.size();
}

bool ParseFloat(const std::string& text, float* value)
{
    if (text.empty())
        return false;
    // Cleared for the same reason as in ParseInteger; a number too large for a float, such as
    // 1e99, then shows up as an error.
    errno = 0;
    char* end = nullptr;
    *value = std::strtof(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}

// "3,2,0,1,4": every sort key once.
bool ParseOrder(const std::string& text, std::vector<int>* order)
{
    std::vector<int> keys;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        long key = 0;
        // At the last key `comma` is npos, and substr cuts the huge count down to the rest of the
        // text. An empty piece, as in "3,,2" or after a trailing comma, fails in ParseInteger.
        if (!ParseInteger(text.substr(start, comma - start), &key) || key < 0 ||
            key >= NUM_STRAINS || std::count(keys.begin(), keys.end(), key) != 0)
            return false;
        keys.push_back(static_cast<int>(key));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // The keys are in range and distinct by now, so the right count means that none is missing.
    if (keys.size() != static_cast<std::size_t>(NUM_STRAINS))
        return false;
    *order = std::move(keys);
    return true;
}

std::string Trim(const std::string& text)
{
    // Counting \r as blank lets files with Windows line ends read the same.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    // For "  a b " the first index is 2 and the last 4, so 3 characters remain: "a b".
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string FloatText(float value)
{
    char buffer[32];
    // 0.2f comes out as 0.200000003, which strtof turns back into the same float.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

} // namespace

bool ViewSettings::operator==(const ViewSettings& other) const
{
    if (hasWindow != other.hasWindow || table != other.table)
        return false;
    // Without a window on either side, whatever the window fields hold does not count as a
    // difference.
    return !hasWindow ||
           (window.size == other.window.size && window.position == other.window.position &&
            window.isFullscreen == other.window.isFullscreen);
}

std::string WriteViewSettings(const ViewSettings& settings)
{
    std::string text = "# Vellimor Bridge: the window and the table as last seen\n";
    if (settings.hasWindow) {
        const WindowPlace& w = settings.window;
        // The order must match windowKeys, because the loop pairs the two by index.
        const long values[5] = {static_cast<long>(w.size.x), static_cast<long>(w.size.y),
                                w.position.x, w.position.y, w.isFullscreen ? 1 : 0};
        for (unsigned k = 0; k < 5; ++k)
            text += std::string(windowKeys[k].key) + "=" + std::to_string(values[k]) + "\n";
    }
    // Fractions needs an object it may point into for writing, so it gets a copy of the const
    // settings.
    ViewSettings copy = settings;
    for (const FractionKey& k : Fractions(copy))
        text += std::string(k.key) + "=" + FloatText(*k.value) + "\n";
    text += "suit.order=";
    for (std::size_t k = 0; k < settings.table.deal.order.size(); ++k)
        text += (k == 0 ? "" : ",") + std::to_string(settings.table.deal.order[k]);
    text += "\n";
    text += std::string("rank.descending=") + (settings.table.deal.descending ? "1" : "0") + "\n";
    text += std::string("analysis.shown=") + (settings.table.isAnalysisShown ? "1" : "0") + "\n";
    text += std::string("hands.private=") + (settings.table.isPrivate ? "1" : "0") + "\n";
    return text;
}

bool ReadViewSettings(const std::string& text, ViewSettings* settings, std::string* why)
{
    ViewSettings read;
    // Storing through a row writes straight into `read`.
    std::vector<FractionKey> fractions = Fractions(read);
    long window[5] = {0, 0, 0, 0, 0};
    bool hasWindowKey[5] = {false, false, false, false, false};
    std::size_t start = 0;
    unsigned lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline is still read; `start` then passes the end of the text and
        // the loop stops.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank lines and comments are skipped, so the number in `why` is the
        // line's place in the file.
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(lineNumber);
        // Splits at the first '=', so any later one belongs to the value.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            *why = where + " is not key=value";
            return false;
        }
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        const std::string bad = where + ": " + key + " cannot be \"" + value + "\"";
        // Nothing records that a key was seen, so when a key is repeated with good values the last
        // one wins.
        for (FractionKey& k : fractions) {
            if (key != k.key)
                continue;
            float v = 0.f;
            if (!ParseFloat(value, &v) || !InRange(k, v)) {
                *why = bad;
                return false;
            }
            *k.value = v;
        }
        for (unsigned k = 0; k < 5; ++k) {
            if (key != windowKeys[k].key)
                continue;
            long v = 0;
            if (!ParseInteger(value, &v) || v < windowKeys[k].low || v > windowKeys[k].high) {
                *why = bad;
                return false;
            }
            window[k] = v;
            hasWindowKey[k] = true;
        }
        if (key == "suit.order" && !ParseOrder(value, &read.table.deal.order)) {
            *why = bad;
            return false;
        }
        if (key == "analysis.shown" || key == "rank.descending") {
            if (value != "0" && value != "1") {
                *why = bad;
                return false;
            }
            bool& flag =
                key == "analysis.shown" ? read.table.isAnalysisShown : read.table.deal.descending;
            flag = value == "1";
        }
        // A file from before private hands has no such line: the open table.
        if (key == "hands.private") {
            if (value != "0" && value != "1") {
                *why = bad;
                return false;
            }
            read.table.isPrivate = value == "1";
        }
        // Other keys are left for the version that wrote them.
    }
    // Full screen is not required: without its line window[4] stays 0 and the window opens
    // windowed.
    read.hasWindow = hasWindowKey[0] && hasWindowKey[1] && hasWindowKey[2] && hasWindowKey[3];
    if (read.hasWindow) {
        // The range checks above keep these values within 1 to 32767, so the casts change nothing.
        read.window.size = {static_cast<unsigned>(window[0]), static_cast<unsigned>(window[1])};
        read.window.position = {static_cast<int>(window[2]), static_cast<int>(window[3])};
        read.window.isFullscreen = window[4] == 1;
    }
    *settings = read;
    return true;
}

ViewFile::ViewFile(std::string path)
    : file(std::move(path), viewMaxBytes, "view", "the default view is used")
{
}

bool ViewFile::Load(ViewSettings* settings)
{
    *settings = ViewSettings();
    if (file.Load([settings](const std::string& text, std::string* why) {
            return ReadViewSettings(text, settings, why);
        }))
        return true;
    *settings = ViewSettings();
    // The defaults are set again before this return, so a failed load leaves them in place
    // whatever the callback had stored.
    return false;
}

bool ViewFile::Save(const ViewSettings& settings)
{
    return file.Save(WriteViewSettings(settings));
}
