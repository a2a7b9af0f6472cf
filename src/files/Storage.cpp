/*
 * Finds the program's folders under the XDG base directories or the home folder, and writes, reads
 * and moves files there through plain POSIX calls. Writing goes through a temporary file in the
 * destination folder that is renamed over the old one, and moves use a rename that refuses a taken
 * name. The path functions only build strings, and the writer and movers that need a folder create
 * it themselves. Failures funnel through one helper that fills the message and errno together.
 * Because temporary names follow one pattern, leftovers can be recognised and deleted later.
 */
#include "files/Storage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const programName = "vellimor-bridge";

// Takes the error as an argument because building the message may disturb errno, which is
// therefore set last. The constant false lets callers write `return Fail(...)`.
bool Fail(std::string* why, const std::string& what, const std::string& path, int error)
{
    if (why != nullptr)
        *why = what + ' ' + path + ": " + std::strerror(error);
    errno = error;
    return false;
}

std::string ParentOf(const std::string& path)
{
    // "evening.pbn" gives ".", "/a/b" gives "/a", and "/a" gives "/", where the plain substring
    // would be empty.
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name a new file has until it is renamed to `path`: hidden, and with
// a suffix mkostemp fills in.
std::string TemporaryPrefix(const std::string& path)
{
    return "." + BaseOf(path) + ".new-";
}

bool IsFolder(const std::string& path)
{
    // stat follows links, so a link to a folder counts as one.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const std::string& bytes)
{
    // write may take only part of the bytes, so each round resumes at `done`. An interrupted call
    // is repeated; empty input succeeds without a write.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// 0 when moved; otherwise the error, EEXIST when `target` is taken.
int RenameNoReplace(const std::string& path, const std::string& target)
{
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors mean the flag or call is unsupported. Others, EEXIST among them, are
    // real answers and go to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: a second name, which is
    // refused when taken, then the first name removed.
    if (link(path.c_str(), target.c_str()) != 0)
        return errno;
    if (unlink(path.c_str()) != 0)
        return errno;
    return 0;
}

bool MoveToFreeName(const std::string& path, const std::string& stem, const std::string& suffix,
                    std::string* keptAt, std::string* why)
{
    // With stem "evenings/s" and suffix ".pbn" the names tried are s.pbn, s-2.pbn and so on to
    // s-1000.pbn. The rename itself tests whether a name is free, so no other process can take it
    // between a test and the move.
    constexpr int tries = 1000;
    for (int n = 1; n <= tries; ++n) {
        const std::string target = stem + (n > 1 ? "-" + std::to_string(n) : "") + suffix;
        const int error = RenameNoReplace(path, target);
        if (error == 0) {
            if (keptAt != nullptr)
                *keptAt = target;
            return true;
        }
        // Only a taken name is worth another try; any other error would stop the next name too.
        if (error != EEXIST)
            return Fail(why, "cannot move", path + " to " + target, error);
    }
    if (why != nullptr)
        *why = "cannot move " + path + " aside: " + std::to_string(tries) + " names are taken";
    errno = EEXIST;
    return false;
}

} // namespace

std::string ProgramFolder(const char* xdgValue, const char* home, const char* homeRelative)
{
    // The XDG rules: a relative path in the variable is invalid and ignored.
    if (xdgValue != nullptr && xdgValue[0] == '/')
        return std::string(xdgValue) + '/' + programName;
    if (home != nullptr && home[0] == '/')
        return std::string(home) + '/' + homeRelative + '/' + programName;
    return std::string();
}

std::string DataFolder()
{
    return ProgramFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share");
}

std::string ConfigFolder()
{
    return ProgramFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), ".config");
}

std::string CacheFolder()
{
    return ProgramFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"), ".cache");
}

std::string EveningPath()
{
    const std::string folder = DataFolder();
    // The empty folder is passed on as an empty path; appending to it would name a file in the
    // root folder.
    return folder.empty() ? folder : folder + "/evening.pbn";
}

std::string ViewPath()
{
    const std::string folder = ConfigFolder();
    return folder.empty() ? folder : folder + "/view.conf";
}

std::string GlyphPagesPath()
{
    const std::string folder = CacheFolder();
    return folder.empty() ? folder : folder + "/glyph-pages";
}

bool MakeFolders(const std::string& path, std::string* why)
{
    if (path.empty())
        return Fail(why, "cannot make the folder", "\"\"", ENOENT);
    // Searching from index 1 skips a leading slash. "/a/b" makes "/a", then "/a/b"; a part ending
    // in a slash, from "a//b" or "a/b/", is skipped because the part before it was already
    // handled. An existing folder is accepted, while a file in the way is reported as ENOTDIR.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), 0700) != 0 &&
            (errno != EEXIST || !IsFolder(part)))
            return Fail(why, "cannot make the folder", part, errno == EEXIST ? ENOTDIR : errno);
        if (end == std::string::npos)
            return true;
    }
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* why,
                         bool isFlushed)
{
    const std::string folder = ParentOf(path);
    if (!MakeFolders(folder, why))
        return false;
    // The temporary must share the folder, since rename cannot cross file systems. mkostemp
    // replaces the six X's in place, so the string then holds the real name.
    std::string temporary = folder + '/' + TemporaryPrefix(path) + "XXXXXX";
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return Fail(why, "cannot write", path, errno);
    // Keeps the first error, since the later close and unlink may change errno. The descriptor is
    // closed on every path, and the rename happens only if writing, flushing and closing all
    // succeeded.
    int error = 0;
    if (!WriteAll(fd, bytes) || (isFlushed && fsync(fd) != 0))
        error = errno != 0 ? errno : EIO;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        return Fail(why, "cannot write", path, error);
    }
    if (!isFlushed)
        return true;
    // The rename itself reaches the disk with the folder.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here the new file already stands at `path`; false means only that its rename may not
    // have reached the disk.
    if (folderFd < 0)
        return Fail(why, "cannot flush the folder", folder, errno);
    error = fsync(folderFd) == 0 ? 0 : errno;
    close(folderFd);
    if (error != 0)
        return Fail(why, "cannot flush the folder", folder, error);
    return true;
}

bool FileExists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

void RemoveStaleTemporaries(const std::string& path)
{
    const std::string folder = ParentOf(path);
    const std::string prefix = TemporaryPrefix(path);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The 6 is the length of mkostemp's suffix. For "evening.pbn" the prefix
        // ".evening.pbn.new-" has 17 characters, so only names of 23 match.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            unlink((folder + '/' + name).c_str());
    }
    closedir(dir);
}

ReadResult ReadFileCapped(const std::string& path, std::size_t maxBytes, std::string* bytes,
                          std::string* why)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file there, also when a file stands where a folder of the path
        // should be (writing it then says so).
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        Fail(why, "cannot read", path, errno);
        return ReadResult::Failed;
    }
    // Opening a folder read-only succeeds, so the type is checked here, on the descriptor, which
    // stays the same file even if the path is replaced.
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EISDIR;
        close(fd);
        Fail(why, "cannot read", path, error);
        return ReadResult::Failed;
    }
    std::string read;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            Fail(why, "cannot read", path, error);
            return ReadResult::Failed;
        }
        if (n == 0)
            break;
        // Checked before appending, so the text never outgrows the cap; a file of exactly
        // `maxBytes` passes. `bytes` is assigned only on success.
        if (read.size() + static_cast<std::size_t>(n) > maxBytes) {
            close(fd);
            if (why != nullptr)
                *why =
                    "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
            errno = EFBIG;
            return ReadResult::Failed;
        }
        read.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    *bytes = std::move(read);
    return ReadResult::Read;
}

bool MoveFileNoReplace(const std::string& path, const std::string& target, std::string* why)
{
    if (!MakeFolders(ParentOf(target), why))
        return false;
    const int error = RenameNoReplace(path, target);
    return error == 0 || Fail(why, "cannot move", path + " to " + target, error);
}

bool MoveDamagedAside(const std::string& path, const std::string& stamp, std::string* keptAt,
                      std::string* why)
{
    // The target lies beside `path`, so no folder needs making.
    return MoveToFreeName(path, path + ".damaged-" + stamp, "", keptAt, why);
}

bool ArchiveEvening(const std::string& path, const std::string& stamp, std::string* keptAt,
                    std::string* why)
{
    const std::string folder = ParentOf(path) + "/evenings";
    return MakeFolders(folder, why) &&
           MoveToFreeName(path, folder + '/' + stamp, ".pbn", keptAt, why);
}

std::string LocalTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void LocalDate(int* year, int* month, int* day)
{
    // The tm structure counts years from 1900 and months from 0, hence the offsets: a tm_mon of 0
    // becomes 1 for January.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    *year = local.tm_year + 1900;
    *month = local.tm_mon + 1;
    *day = local.tm_mday;
}
