#pragma once
// The program's files on disk: where they live (the XDG base directories),
// writing them so that a crash leaves the old or the new file and never a
// mixture, keeping a bad or an old file aside, and reading one with a cap.
//
// Nothing here throws. A failure comes back as false with one line in
// `why`, naming the file and what went wrong, for example
// "cannot write /home/ann/.local/share/vellimor-bridge/evening.pbn: No space
// left on device", and its cause in errno (ENOSPC there).

#include <cstddef>
#include <string>

// The program's folder in the XDG folder `xdgValue` (the value of
// XDG_DATA_HOME or XDG_CONFIG_HOME, nullptr when unset), or in `home` +
// `homeRelative` when that is unset, empty or relative, as the XDG rules
// ask. Empty when neither gives an absolute path.
std::string ProgramFolder(const char* xdgValue, const char* home, const char* homeRelative);

// $XDG_DATA_HOME/vellimor-bridge (~/.local/share/vellimor-bridge by default)
// and $XDG_CONFIG_HOME/vellimor-bridge (~/.config/vellimor-bridge); empty
// when neither the variable nor HOME gives an absolute path.
std::string DataFolder();
std::string ConfigFolder();
// $XDG_CACHE_HOME/vellimor-bridge (~/.cache/vellimor-bridge): what the
// program can do without.
std::string CacheFolder();
// DataFolder() + "/evening.pbn"; empty when DataFolder() is.
std::string EveningPath();
// ConfigFolder() + "/view.conf", the window and the table as last seen;
// empty when ConfigFolder() is.
std::string ViewPath();
// CacheFolder() + "/glyph-pages", the order of the font's glyph pages
// (TrackedFont::PageOrder); empty when CacheFolder() is.
std::string GlyphPagesPath();

// Creates `path` and its missing parents, each new folder readable and
// writable by the user alone (0700). True when it exists as a folder.
bool MakeFolders(const std::string& path, std::string* why);

// Replaces `path` by `bytes`: a new file in the same folder, written,
// flushed to disk, renamed over the old one, and the folder flushed, so
// that `path` is at every moment the complete old or the complete new file.
// The folder is made when missing. The new file is readable by the user
// alone. With `isFlushed` false nothing waits for the disk: a killed program
// still leaves the old or the new file, but a power cut may leave neither
// (for a file the program can do without).
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* why,
                         bool isFlushed = true);

// Whether something (a file, a folder, a dangling link) is at `path`.
bool FileExists(const std::string& path);

// Removes the new files that writers of `path` killed before their rename
// left beside it. Only one program may write `path` at a time.
void RemoveStaleTemporaries(const std::string& path);

enum class ReadResult { Read, Missing, Failed };
// Reads the whole of `path` into `bytes` when it is a regular file of at
// most `maxBytes`; Missing when there is no such file (nor its folder).
ReadResult ReadFileCapped(const std::string& path, std::size_t maxBytes, std::string* bytes,
                          std::string* why);

// Moves `path` to `target` as it is (a rename: every byte kept), never
// replacing a file already at `target`; creates the target's folder.
bool MoveFileNoReplace(const std::string& path, const std::string& target, std::string* why);

// Moves `path` aside to `path` + ".damaged-" + `stamp`, or, when a file of
// that name is there already, to the same with "-2", "-3" ... appended.
// `keptAt` receives the name it now has.
bool MoveDamagedAside(const std::string& path, const std::string& stamp, std::string* keptAt,
                      std::string* why);

// Moves `path` to the folder "evenings" beside it as <stamp>.pbn (or
// <stamp>-2.pbn ... when taken): an evening kept when a new one starts.
bool ArchiveEvening(const std::string& path, const std::string& stamp, std::string* keptAt,
                    std::string* why);

// The local time as "YYYYMMDD-HHMMSS", for the names above.
std::string LocalTimeStamp();
// Today's local date.
void LocalDate(int* year, int* month, int* day);
