/*
 * Loads fonts by asking FindFontFile for a path and reading that file with the library's error
 * output muted. A missing program font ends in a log line and AssertFail, while a missing symbol
 * glyph gives the caller's fallback.
 */
#include "base/Fonts.h"

#include "base/Globals.h"
#include "base/Platform.h"

#include <SFML/System/Err.hpp>

#include <map>
#include <memory>

namespace {

const char* const programFamily = "Arial";

// Loads `path` without the library's own failure line.
bool LoadQuietly(sf::Font& font, const std::string& path)
{
    // With a null buffer the stream discards its output; putting the old buffer back also clears
    // the error state this sets.
    std::streambuf* previous = sf::err().rdbuf(nullptr);
    const bool isLoaded = font.loadFromFile(path);
    sf::err().rdbuf(previous);
    return isLoaded;
}

} // namespace

sf::Font LoadProgramFont(const std::string& family)
{
    const std::string path = FindFontFile(family);
    sf::Font font;
    if (path.empty() || !LoadQuietly(font, path)) {
        LogLine("font: no loadable file for \"" + family + "\" (fontconfig named " +
                (path.empty() ? std::string("none") : "\"" + path + "\"") +
                "); install the Debian package " + fontPackage);
        AssertFail("isLoadError", __FILE__, __LINE__);
    }
    return font;
}

const sf::Font& GlyphFont(sf::Uint32 codePoint, const sf::Font& fallback)
{
    // One entry per code point asked for; null when no file has the glyph.
    static std::map<sf::Uint32, std::unique_ptr<sf::Font>> fonts;
    // Failures are kept as null entries too, so a code point costs one file search however often
    // it is asked for.
    auto found = fonts.find(codePoint);
    if (found == fonts.end()) {
        auto font = std::make_unique<sf::Font>();
        const std::string path = FindFontFile(programFamily, codePoint);
        if (path.empty() || !LoadQuietly(*font, path))
            font.reset();
        found = fonts.emplace(codePoint, std::move(font)).first;
    }
    return found->second ? *found->second : fallback;
}
