#pragma once
// The fonts the program draws with.

#include <SFML/Graphics/Font.hpp>

#include <string>

// The program's font: the file fontconfig names for `family`. Stops the
// program with "isLoadError" after one diagnostic line if none can be loaded.
sf::Font LoadProgramFont(const std::string& family);

// A font that can draw `codePoint`, for the few symbols the program's font
// may lack (the card-back pattern): the file fontconfig prefers for the
// program's family with that glyph, loaded once and kept for the process;
// `fallback` when there is none.
const sf::Font& GlyphFont(sf::Uint32 codePoint, const sf::Font& fallback);
