/*
 * Looks up font files through fontconfig and gives freed heap memory back through glibc.
 */
#include "platform/Platform.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

// The header's extern declaration gives this constant external linkage; a const is otherwise local
// to its file.
const char* const fontPackage = "fonts-liberation";

std::string FindFontFile(const std::string& family, sf::Uint32 codePoint)
{
    if (!FcInit())
        return {};
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern)
        return {};
    if (codePoint != 0) {
        // The pattern holds its own reference to the set, so this one can be released at once.
        FcCharSet* charset = FcCharSetCreate();
        FcCharSetAddChar(charset, codePoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
        FcCharSetDestroy(charset);
    }
    // FcFontMatch needs both substitutions made before it compares fonts.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        // file points into match, so the path is copied before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

unsigned MeasureWindowDecoration()
{
    return 0;
}

void ReturnFreeMemory()
{
    malloc_trim(0);
}
