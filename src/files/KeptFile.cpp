/*
 * Loads and saves one small text file and skips a write that would change nothing. Load keeps the
 * accepted text in `written`, which Save compares with, so Load belongs before the first Save. A
 * bad file that cannot be moved sets isBadFileThere, and Save then tries the move before it
 * writes. Save's failures go through LogOnce, which stays quiet about a repeated cause until a
 * write works and clears lastError.
 */
#include "files/KeptFile.h"

#include "core/Assert.h"
#include "files/Storage.h"

#include <utility>

KeptFile::KeptFile(std::string path_, std::size_t maxBytes_, std::string name_,
                   std::string instead_, bool isFlushed_)
    : path(std::move(path_)), maxBytes(maxBytes_), name(std::move(name_)),
      instead(std::move(instead_)), isFlushed(isFlushed_)
{
}

bool KeptFile::Load(const Accept& accept)
{
    if (path.empty())
        return false;
    RemoveStaleTemporaries(path);
    std::string bytes;
    std::string why;
    switch (ReadFileCapped(path, maxBytes, &bytes, &why)) {
    case ReadResult::Missing:
        return false;
    case ReadResult::Read:
        if (accept(bytes, &why)) {
            written = bytes;
            return true;
        }
        why = path + ": " + why;
        break;
    case ReadResult::Failed:
        break;
    }
    std::string keptAt;
    std::string moveWhy;
    if (MoveDamagedAside(path, LocalTimeStamp(), &keptAt, &moveWhy)) {
        LogLine(why + "; kept as " + keptAt + "; " + instead);
    } else {
        // Not written over: each save tries the move again first.
        isBadFileThere = true;
        LogLine(why + "; " + moveWhy + "; " + instead);
    }
    return false;
}

void KeptFile::LogOnce(const std::string& why)
{
    if (why != lastError)
        LogLine(why + "; the " + name + " is saved at the next change");
    lastError = why;
}

bool KeptFile::Save(const std::string& text)
{
    if (path.empty())
        return false;
    // A failed write leaves `written` as it was, so the same text is tried again instead of being
    // taken for saved.
    if (text == written)
        return true;
    std::string why;
    if (isBadFileThere) {
        std::string keptAt;
        // A bad file that has gone in the meantime needs no move; the flag is cleared all the
        // same.
        if (FileExists(path) && !MoveDamagedAside(path, LocalTimeStamp(), &keptAt, &why)) {
            LogOnce(why);
            return false;
        }
        isBadFileThere = false;
    }
    if (!WriteFileAtomically(path, text, &why, isFlushed)) {
        LogOnce(why);
        return false;
    }
    if (!lastError.empty())
        LogLine(name + " saved again: " + path);
    lastError.clear();
    written = text;
    return true;
}
