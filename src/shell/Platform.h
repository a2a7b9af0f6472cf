#pragma once
// The only code that depends on the operating system.

#include <string>

// The font file that fontconfig names for `family`; empty when it names none.
std::string FindFontFile(const std::string& family);

// Outer minus client height of a default-style window, 0 when the system
// cannot tell. X11 reports frame extents only through the window manager, and
// only after the window is mapped, so this program takes 0.
unsigned MeasureWindowDecoration();

// The Debian package that provides a metric-compatible Arial.
extern const char* const fontPackage;
