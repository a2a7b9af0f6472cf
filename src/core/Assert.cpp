/*
 * Writes diagnostics to standard error, and ends the process when an assertion fails.
 */
#include "core/Assert.h"

#include <cstdlib>
#include <iostream>

void LogLine(const std::string& line)
{
    std::cerr << line << std::endl;
}

void AssertFail(const char* text, const char* file, int line)
{
    std::string source(file);
    const auto slash = source.find_last_of("/\\");
    // The folders go first, since a dot in a folder name would otherwise cut the text too early.
    if (slash != std::string::npos)
        source.erase(0, slash + 1);
    const auto dot = source.find('.');
    if (dot != std::string::npos)
        source.erase(dot);
    std::cerr << "Assertion failed: " << text << ", file " << source << ", line " << line
              << std::endl;
    std::abort();
}
