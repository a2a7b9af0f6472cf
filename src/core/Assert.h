#pragma once
// The diagnostic line and the program's always-on assertion: all that the
// game model needs of the process, with no graphics library behind it.

#include <string>

// Writes one diagnostic line to standard error, flushed.
void LogLine(const std::string& line);

// Stops the program: "Assertion failed: <text>, file <source>, line <line>".
// `file` may be a full path; only its base name without extension is shown.
[[noreturn]] void AssertFail(const char* text, const char* file, int line);

// Always on, also in optimised builds: the guarded invariants are cheap and a
// broken one must never be drawn over.
#define VB_ASSERT(expr) ((expr) ? static_cast<void>(0) : ::AssertFail(#expr, __FILE__, __LINE__))
