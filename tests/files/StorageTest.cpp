// The program's files on disk: the XDG folders, atomic replacement, keeping
// files aside without ever overwriting one, capped reads, and the one-line
// errors of a folder that cannot be written.

#include "files/Storage.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the storage functions against real files and a real environment and checks both what they
// return and what is left on disk. Tests on StorageFolder each work in a folder made by SetUp and
// removed by TearDown; the plain tests of folder names and of the clock create no files. Put lays
// down the starting bytes without going through the code under test, Slurp reads the outcome back,
// and EntriesIn shows whether stray files remain. The refusal tests look at the reason given as
// well as at the old contents, which have to survive.
void Put(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder of the test's own, removed afterwards.
class StorageFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps runs at the same time apart and the test name keeps tests apart. An
        // id can come round again, so leftovers under the same name are cleared before the folder
        // is made.
        root = fs::temp_directory_path() /
               ("vb-storage-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        // The error_code overloads keep a failed cleanup from throwing. Only root itself gets its
        // permissions back here, so a test that restricts a folder below it has to restore that
        // one before it ends.
        std::error_code ignored;
        fs::permissions(root, fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    // Counts direct entries only, files and folders alike, without descending. The
    // default-constructed iterator is the end of the range.
    std::size_t EntriesIn(const fs::path& folder) const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path root;
};

TEST(StorageFolders, XdgResolution)
{
    // A null pointer stands for an unset variable. The XDG value counts only when it is absolute;
    // otherwise the home folder with the given suffix is used, and if that is not absolute either
    // the answer is an empty string. The joined path is not tidied, hence the double slash.
    const struct {
        const char* name;
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"set", "/data", "/home/ann", "/data/vellimor-bridge"},
        {"set with a trailing slash", "/data/", "/home/ann", "/data//vellimor-bridge"},
        {"unset", nullptr, "/home/ann", "/home/ann/.local/share/vellimor-bridge"},
        {"empty", "", "/home/ann", "/home/ann/.local/share/vellimor-bridge"},
        {"relative: ignored", "data", "/home/ann", "/home/ann/.local/share/vellimor-bridge"},
        {"relative with dots: ignored", "../data", "/home/ann",
         "/home/ann/.local/share/vellimor-bridge"},
        {"unset without a home", nullptr, nullptr, ""},
        {"relative home", nullptr, "ann", ""},
        {"set without a home", "/data", nullptr, "/data/vellimor-bridge"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFolder(c.xdg, c.home, ".local/share"), c.expected) << c.name;
}

TEST(StorageFolders, FromTheEnvironment)
{
    // The one-byte marker tells an unset variable from an empty one, so restore can unset the
    // first and set the second to empty. The value is copied because a later setenv may invalidate
    // the pointer from getenv.
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr ? std::string("\x01") : std::string(value);
    };
    const auto restore = [](const char* name, const std::string& value) {
        if (value == "\x01")
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    };
    const std::string home = saved("HOME");
    const std::string data = saved("XDG_DATA_HOME");
    const std::string config = saved("XDG_CONFIG_HOME");
    setenv("HOME", "/home/bob", 1);
    // One variable is empty and the other unset, so both ways of falling back to HOME are covered.
    setenv("XDG_DATA_HOME", "", 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DataFolder(), "/home/bob/.local/share/vellimor-bridge");
    EXPECT_EQ(EveningPath(), "/home/bob/.local/share/vellimor-bridge/evening.pbn");
    EXPECT_EQ(ConfigFolder(), "/home/bob/.config/vellimor-bridge");
    setenv("XDG_DATA_HOME", "/srv/d", 1);
    setenv("XDG_CONFIG_HOME", "/srv/c", 1);
    EXPECT_EQ(EveningPath(), "/srv/d/vellimor-bridge/evening.pbn");
    EXPECT_EQ(ConfigFolder(), "/srv/c/vellimor-bridge");
    // With neither variable to build on, the evening's path is empty as a whole, not a bare file
    // name that would land in the working folder.
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(EveningPath(), "");
    // The checks above are EXPECT, which carry on after a failure, so these lines are reached and
    // later tests see the environment as it was.
    restore("HOME", home);
    restore("XDG_DATA_HOME", data);
    restore("XDG_CONFIG_HOME", config);
}

TEST_F(StorageFolder, AtomicWriteMakesPrivateFoldersAndReplacesWholly)
{
    // Two levels are missing here, so the write has to create both a and b.
    const fs::path path = root / "a" / "b" / "evening.pbn";
    std::string why;
    ASSERT_TRUE(WriteFileAtomically(path.string(), "first", &why)) << why;
    EXPECT_EQ(Slurp(path), "first");
    for (const fs::path& folder : {root / "a", root / "a" / "b"})
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all)
            << folder;
    // Read and write for the owner alone, mode 0600; the folders above are 0700. The mask leaves
    // out the set-id and sticky bits.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // 3 << 20 is 3,145,728 bytes. Going from 5 bytes to that and then to none shows that nothing
    // of a longer old file remains after a shorter one.
    const std::string big(3u << 20, 'x');
    ASSERT_TRUE(WriteFileAtomically(path.string(), big, &why)) << why;
    EXPECT_EQ(Slurp(path), big);
    ASSERT_TRUE(WriteFileAtomically(path.string(), "", &why)) << why;
    EXPECT_EQ(Slurp(path), "");
    // No temporary file is left beside it.
    EXPECT_EQ(EntriesIn(root / "a" / "b"), 1u);
}

TEST_F(StorageFolder, AFolderThatCannotBeWrittenIsOneLine)
{
    // A file where the folder should be: refused also for root.
    Put(root / "blocker", "x");
    const std::string path = (root / "blocker" / "evening.pbn").string();
    std::string why;
    EXPECT_FALSE(WriteFileAtomically(path, "text", &why));
    // The message names the folder in the way, not just the file, and carries the system's own
    // text for the error.
    EXPECT_NE(why.find((root / "blocker").string()), std::string::npos) << why;
    EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
    // Once the way is clear, the same call works.
    fs::remove(root / "blocker");
    // The folder now has to be created under the very name the file had.
    EXPECT_TRUE(WriteFileAtomically(path, "text", &why)) << why;
    EXPECT_EQ(Slurp(path), "text");
}

TEST_F(StorageFolder, AReadOnlyFolderIsOneLineAndTheOldFileStays)
{
    const fs::path folder = root / "ro";
    fs::create_directories(folder);
    Put(folder / "evening.pbn", "old");
    // Mode 0500 lets the owner list and enter the folder but not add, rename or remove entries.
    // The old file goes in first, since Put would fail afterwards.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(folder.c_str(), W_OK) == 0) {
        fs::permissions(folder, fs::perms::owner_all);
        GTEST_SKIP() << "this process may write into a read-only folder (root), so the refusal "
                        "cannot be seen here";
    }
    std::string why;
    EXPECT_FALSE(WriteFileAtomically((folder / "evening.pbn").string(), "new", &why));
    EXPECT_EQ(why, "cannot write " + (folder / "evening.pbn").string() + ": Permission denied");
    // Restored before the folder is examined, and so that TearDown can empty it. The single entry
    // counted below means no temporary file stayed behind.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Slurp(folder / "evening.pbn"), "old");
    EXPECT_EQ(EntriesIn(folder), 1u);
}

TEST_F(StorageFolder, MovedAsideByteForByteAndNeverOverwriting)
{
    const fs::path path = root / "evening.pbn";
    // Ten bytes of header and then each byte value once, 266 in all, so zero bytes, line ends and
    // bytes above 127 must come through unchanged.
    std::string bytes = "% PBN 2.1\n";
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    Put(path, bytes);
    std::string keptAt;
    std::string why;
    ASSERT_TRUE(MoveDamagedAside(path.string(), "20261215-203000", &keptAt, &why)) << why;
    EXPECT_EQ(keptAt, path.string() + ".damaged-20261215-203000");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Slurp(keptAt), bytes);

    // The same second again: a name of its own; the first stays as it was.
    Put(path, "second");
    std::string secondAt;
    ASSERT_TRUE(MoveDamagedAside(path.string(), "20261215-203000", &secondAt, &why)) << why;
    EXPECT_EQ(secondAt, path.string() + ".damaged-20261215-203000-2");
    EXPECT_EQ(Slurp(keptAt), bytes);
    EXPECT_EQ(Slurp(secondAt), "second");

    // A move to a taken name is refused.
    Put(path, "third");
    EXPECT_FALSE(MoveFileNoReplace(path.string(), keptAt, &why));
    EXPECT_NE(why.find("File exists"), std::string::npos) << why;
    EXPECT_EQ(Slurp(keptAt), bytes);
    EXPECT_EQ(Slurp(path), "third");

    // Nothing to move.
    fs::remove(path);
    // A missing source is a failure with a reason that names it, not a silent success.
    EXPECT_FALSE(MoveDamagedAside(path.string(), "x", &keptAt, &why));
    EXPECT_NE(why.find(path.string()), std::string::npos) << why;
}

TEST_F(StorageFolder, AnOldEveningGoesToEvenings)
{
    const fs::path path = root / "evening.pbn";
    // Both rounds use the same stamp, so the second has to find a free name. The number goes
    // before the extension: -2.pbn.
    for (const char* text : {"one", "two"}) {
        Put(path, text);
        std::string keptAt;
        std::string why;
        ASSERT_TRUE(ArchiveEvening(path.string(), "20261215-230000", &keptAt, &why)) << why;
        EXPECT_EQ(Slurp(keptAt), text);
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(Slurp(root / "evenings" / "20261215-230000.pbn"), "one");
    EXPECT_EQ(Slurp(root / "evenings" / "20261215-230000-2.pbn"), "two");
}

TEST_F(StorageFolder, ReadsWithACap)
{
    const fs::path path = root / "f";
    std::string bytes;
    std::string why;
    // A file that is not there has a result of its own, apart from Failed, so a caller can treat
    // it as a first start.
    EXPECT_EQ(ReadFileCapped(path.string(), 100, &bytes, &why), ReadResult::Missing);
    Put(path, std::string(100, 'y'));
    EXPECT_EQ(ReadFileCapped(path.string(), 100, &bytes, &why), ReadResult::Read);
    EXPECT_EQ(bytes, std::string(100, 'y'));
    // A marker value: a refused read must leave the caller's bytes alone. The cap is inclusive, as
    // 100 bytes pass at 100 and are refused at 99.
    bytes = "kept";
    EXPECT_EQ(ReadFileCapped(path.string(), 99, &bytes, &why), ReadResult::Failed);
    EXPECT_EQ(why, "cannot read " + path.string() + ": larger than 99 bytes");
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(ReadFileCapped(root.string(), 100, &bytes, &why), ReadResult::Failed);
    EXPECT_EQ(why, "cannot read " + root.string() + ": Is a directory");
}

TEST(StorageTime, StampAndDate)
{
    int year = 0, month = 0, day = 0;
    LocalDate(&year, &month, &day);
    const std::string stamp = LocalTimeStamp();
    int again[3] = {};
    // The date is read on both sides of the stamp. If the day is the same both times, the stamp
    // was taken on that day too and can be compared.
    LocalDate(&again[0], &again[1], &again[2]);
    // Eight digits of date, a dash and six of time make 15. It is an ASSERT because the next line
    // indexes the string.
    ASSERT_EQ(stamp.size(), 15u) << stamp;
    EXPECT_EQ(stamp[8], '-');
    EXPECT_GE(year, 2024);
    EXPECT_TRUE(month >= 1 && month <= 12);
    EXPECT_TRUE(day >= 1 && day <= 31);
    if (again[2] != day)
        GTEST_SKIP() << "midnight passed during the test";
    char expected[16];
    std::snprintf(expected, sizeof expected, "%04d%02d%02d", year, month, day);
    EXPECT_EQ(stamp.substr(0, 8), expected);
}

} // namespace
