#pragma once
// The only code that depends on the operating system.

#include <string>

#include <SFML/Config.hpp>

// The font file that fontconfig names for `family`; empty when it names none.
// With a code point, a file that has a glyph for it is preferred.
std::string FindFontFile(const std::string& family, sf::Uint32 codePoint = 0);

// Outer minus client height of a default-style window, 0 when the system
// cannot tell. X11 reports frame extents only through the window manager, and
// only after the window is mapped, so this program takes 0.
unsigned MeasureWindowDecoration();

// Hands the heap's free pages back to the system (glibc keeps what it frees
// for later allocations: after glyph pages of tens of megabytes are dropped,
// their memory would stay resident). Costs a walk over the free lists.
void ReturnFreeMemory();

// The Debian package that provides a metric-compatible Arial.
extern const char* const fontPackage;
