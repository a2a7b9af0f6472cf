// The evening kept on disk: saved and resumed, a bad file kept aside and a
// fresh evening begun, a folder that cannot be written tried again, a new
// evening moving the old one away, and a writer killed at random moments
// always leaving a complete old or new file.

#include "files/EveningStore.h"

#include "files/Storage.h"
#include "support/GameCommands.h"
#include "support/FileBytes.h"
#include "support/TestDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

Game PlayedFor(unsigned seed, unsigned steps)
{
    std::srand(seed);
    Game game;
    std::mt19937 random(seed);
    for (unsigned k = 0; k < steps; ++k)
        commands::RandomStep(game, random);
    return game;
}

class EveningFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() /
               ("vb-evening-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        path = root / "vellimor-bridge" / "evening.pbn";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    fs::path path;
};

TEST_F(EveningFolder, SavedAndResumedExactly)
{
    EveningStore store(path.string());
    std::string line;
    Game game = store.Load(&line);
    EXPECT_EQ(line, "new evening: " + path.string());
    EXPECT_FALSE(fs::exists(path));
    std::mt19937 random(3);
    for (unsigned k = 0; k < 120; ++k) {
        commands::RandomStep(game, random);
        ASSERT_TRUE(store.Save(game));
    }
    ASSERT_TRUE(game.CanUndo());
    ASSERT_TRUE(store.Finish());

    EveningStore again(path.string());
    const Game resumed = again.Load(&line);
    const std::size_t deals = game.GetEvening().deals.size();
    EXPECT_EQ(line, "resumed evening " + path.string() + ": " + std::to_string(deals) + " deals");
    EXPECT_EQ(resumed.GetEvening(), game.GetEvening());
    EXPECT_TRUE(resumed.UndoSteps() == game.UndoSteps());
    EXPECT_TRUE(resumed.RedoSteps() == game.RedoSteps());
    EXPECT_EQ(again.Date(), store.Date());
    // Nothing changed, nothing written: the file is the one read.
    const auto written = fs::last_write_time(path);
    EXPECT_TRUE(again.Save(resumed));
    EXPECT_TRUE(again.Finish());
    EXPECT_EQ(fs::last_write_time(path), written);
}

TEST_F(EveningFolder, ABadFileIsKeptAsideAndAFreshEveningBegins)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"not PBN", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a PBN file"},
        {"cut short", "% PBN 2.1\n% EXPORT\n\n[Event \"Rubber", "not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << c.bytes;
        EveningStore store(path.string());
        std::string line;
        const Game game = store.Load(&line);
        EXPECT_EQ(game.GetEvening().deals.size(), 1u);
        EXPECT_FALSE(game.CanUndo());
        EXPECT_NE(line.find(path.string() + ": line "), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        const std::size_t kept = line.find("kept as ");
        ASSERT_NE(kept, std::string::npos) << line;
        const std::string keptAt = line.substr(kept + 8, line.find(';', kept) - kept - 8);
        EXPECT_EQ(keptAt.rfind(path.string() + ".damaged-", 0), 0u) << keptAt;
        EXPECT_EQ(Slurp(keptAt), c.bytes);
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(store.Save(game));
        EXPECT_TRUE(store.Finish());
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(Slurp(keptAt), c.bytes);
    }
}

// A file damaged in its third game: the two deals before it begin the new
// evening with their rows, the file is kept byte for byte, and the note and
// the second log line say how many deals came back and where the file is.
TEST_F(EveningFolder, ADamagedFileGivesItsWholeDealsToTheNewEvening)
{
    std::srand(4);
    Game played;
    std::mt19937 random(4);
    while (played.GetEvening().rows.size() < 4)
        commands::RandomStep(played, random);
    const std::string good =
        WritePbn(played.GetEvening(), played.UndoSteps(), played.RedoSteps(), "2026.11.30");
    const std::size_t third = good.find("[Board \"3\"]");
    const struct {
        const char* name;
        std::string bytes;
        std::size_t deals;
    } cases[] = {
        {"a control byte in the third game", std::string(good).insert(third, 1, '\x02'), 2},
        {"nothing whole", good.substr(0, good.find("[Board \"1\"]") + 30), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << c.bytes;
        EveningStore store(path.string());
        std::string line;
        ::testing::internal::CaptureStderr();
        const Game game = store.Load(&line);
        const std::string log = ::testing::internal::GetCapturedStderr();
        const Evening& evening = game.GetEvening();
        ASSERT_EQ(evening.rows.size(), c.deals);
        EXPECT_TRUE(
            std::equal(evening.rows.begin(), evening.rows.end(), played.GetEvening().rows.begin()));
        ASSERT_EQ(evening.deals.size(), c.deals + 1);
        EXPECT_TRUE(std::equal(evening.deals.begin(), evening.deals.end() - 1,
                               played.GetEvening().deals.begin()));
        EXPECT_FALSE(game.CanUndo());

        const std::size_t kept = line.find("kept as ");
        ASSERT_NE(kept, std::string::npos) << line;
        const std::string keptAt = line.substr(kept + 8, line.find(';', kept) - kept - 8);
        const std::string note = "The evening file was damaged: " + std::to_string(c.deals) +
                                 " deals recovered; the file is kept as " +
                                 fs::path(keptAt).filename().string();
        EXPECT_EQ(store.Note(), note);
        EXPECT_EQ(log, line + "\n" + note + "\n");
        EXPECT_EQ(Slurp(keptAt), c.bytes);

        ASSERT_TRUE(store.Save(game));
        ASSERT_TRUE(store.Finish());
        EveningFile file;
        std::string why;
        ASSERT_TRUE(ReadPbn(Slurp(path), &file, &why)) << why;
        EXPECT_EQ(file.evening, evening);
        EXPECT_EQ(file.date, c.deals > 0 ? "2026.11.30" : store.Date());
        EXPECT_EQ(Slurp(keptAt), c.bytes);
        // Until the players' first step; a folder that cannot be written
        // would be said first.
        EXPECT_EQ(store.Note(), note);
        store.DropRecoveredNote();
        EXPECT_EQ(store.Note(), "");
    }
    EXPECT_EQ(RecoveredNote(1, "/a/b/evening.pbn.damaged-1"),
              "The evening file was damaged: 1 deal recovered; the file is kept as "
              "evening.pbn.damaged-1");
}

TEST_F(EveningFolder, AFolderThatCannotBeWrittenIsTriedAgain)
{
    fs::create_directories(root);
    // A file where the program's folder should be: no save, also for root.
    std::ofstream(path.parent_path()) << "in the way";
    EveningStore store(path.string());
    Game game = store.Load();
    // Handed to the writer, which fails.
    EXPECT_TRUE(store.Save(game));
    EXPECT_FALSE(store.Finish());
    EXPECT_EQ(store.Problem(), ENOTDIR);
    game.Apply(commands::Call(passCall));
    EXPECT_TRUE(store.Save(game));
    EXPECT_FALSE(store.Finish());
    fs::remove(path.parent_path());
    EXPECT_TRUE(store.Save(game));
    EXPECT_TRUE(store.Finish());
    EXPECT_EQ(store.Problem(), 0);
    EveningStore again(path.string());
    EXPECT_EQ(again.Load().GetEvening(), game.GetEvening());
}

TEST_F(EveningFolder, ANewEveningKeepsTheOldOne)
{
    EveningStore store(path.string());
    const Game old = PlayedFor(6, 200);
    store.Load();
    ASSERT_TRUE(store.Save(old));
    ASSERT_TRUE(store.Finish());
    const std::string oldBytes = Slurp(path);
    const Game fresh = store.NewEvening();
    ASSERT_TRUE(store.Finish());
    EXPECT_EQ(fresh.GetEvening().deals.size(), 1u);
    const fs::path evenings = path.parent_path() / "evenings";
    ASSERT_TRUE(fs::is_directory(evenings));
    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(evenings)) {
        EXPECT_EQ(entry.path().extension(), ".pbn");
        EXPECT_EQ(Slurp(entry.path()), oldBytes);
        ++kept;
    }
    EXPECT_EQ(kept, 1u);
    EveningStore again(path.string());
    EXPECT_EQ(again.Load().GetEvening(), fresh.GetEvening());
}

// The writer fails with each cause: the players are told in a few plain
// words, the log has one line until a save works again, and that is logged
// too and the note goes.
TEST_F(EveningFolder, AFailedSaveIsToldOnceUntilASaveWorks)
{
    const struct {
        int error;
        const char* note;
    } cases[] = {
        {ENOSPC, "Not saved: disk full"},
        {EDQUOT, "Not saved: disk full"},
        {EACCES, "Not saved: folder not writable"},
        {EROFS, "Not saved: folder not writable"},
        {ENOTDIR, "Not saved: folder not writable"},
        {EIO, "Not saved: disk error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        fs::remove_all(root);
        TestDisk disk;
        EveningStore store(path.string(), disk.Writer());
        Game game = store.Load();
        disk.Fail(c.error);
        ::testing::internal::CaptureStderr();
        std::mt19937 random(5);
        for (int k = 0; k < 3; ++k) {
            commands::RandomStep(game, random);
            EXPECT_TRUE(store.Save(game));
            EXPECT_FALSE(store.Finish());
            EXPECT_EQ(store.Problem(), c.error);
        }
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, "cannot write " + path.string() + ": " + std::strerror(c.error) +
                           "; the evening goes on and is saved at the next change\n");
        EXPECT_EQ(UnsavedNote(store.Problem()), c.note);
        EXPECT_FALSE(fs::exists(path));

        disk.Fail(0);
        commands::RandomStep(game, random);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(store.Save(game));
        EXPECT_TRUE(store.Finish());
        log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, "evening saved again: " + path.string() + "\n");
        EXPECT_EQ(store.Problem(), 0);
        EXPECT_EQ(UnsavedNote(store.Problem()), "");
        EveningStore again(path.string());
        EXPECT_EQ(again.Load().GetEvening(), game.GetEvening());
    }
}

// A new evening begun while the disk still writes the last step: the file
// put away is that step's, whole, and the fresh evening does not replace it.
TEST_F(EveningFolder, ANewEveningWaitsForTheWriteUnderWay)
{
    TestDisk disk;
    EveningStore store(path.string(), disk.Writer());
    Game game = store.Load();
    ASSERT_TRUE(store.Save(game));
    ASSERT_TRUE(store.Finish());
    const Game last = PlayedFor(8, 60);
    disk.Hold();
    ASSERT_TRUE(store.Save(last));
    ASSERT_TRUE(disk.WaitForAsked(2));
    const std::string lastText = disk.Asked().back();
    std::thread letGo([&disk] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        disk.Release();
    });
    const Game fresh = store.NewEvening();
    letGo.join();
    ASSERT_TRUE(store.Finish());
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(path.parent_path() / "evenings"))
        kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Slurp(kept[0]), lastText);
    EveningStore again(path.string());
    EXPECT_EQ(again.Load().GetEvening(), fresh.GetEvening());
}

// A step saved and kept back (while the client draws its frame) reaches the
// writer at HandOver and by every call that waits for the writer; a newer
// step saved at once takes its place. Until then the writer is not asked.
TEST_F(EveningFolder, AKeptBackTextIsWrittenByHandOverAndEveryWayOut)
{
    struct Case {
        const char* way;
        // Does it and returns the file that holds the step then.
        std::function<fs::path(std::unique_ptr<EveningStore>&, const fs::path&)> take;
    };
    const auto inEvenings = [](const fs::path& file) {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(file.parent_path() / "evenings"))
            kept.push_back(entry.path());
        return kept.size() == 1 ? kept[0] : fs::path();
    };
    const Case cases[] = {
        {"HandOver", [](std::unique_ptr<EveningStore>& store, const fs::path& file) {
             store->HandOver();
             EXPECT_FALSE(store->IsHandOverDue());
             store->Finish();
             return file;
         }},
        {"Finish", [](std::unique_ptr<EveningStore>& store, const fs::path& file) {
             EXPECT_TRUE(store->Finish());
             return file;
         }},
        {"the destructor", [](std::unique_ptr<EveningStore>& store, const fs::path& file) {
             store.reset();
             return file;
         }},
        {"Load", [](std::unique_ptr<EveningStore>& store, const fs::path& file) {
             store->Load();
             return file;
         }},
        {"NewEvening", [&inEvenings](std::unique_ptr<EveningStore>& store, const fs::path& file) {
             store->NewEvening();
             store->Finish();
             return inEvenings(file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        fs::remove_all(root);
        TestDisk disk;
        auto store = std::make_unique<EveningStore>(path.string(), disk.Writer());
        store->Load();
        ASSERT_TRUE(store->Save(PlayedFor(3, 40)));
        ASSERT_TRUE(store->Finish());
        const std::size_t asked = disk.Asked().size();
        const Game step = PlayedFor(3, 41);
        ASSERT_TRUE(store->Save(step, true));
        EXPECT_TRUE(store->IsHandOverDue());
        EXPECT_EQ(disk.Asked().size(), asked);
        const fs::path holder = c.take(store, path);
        // The step is the next text written (NewEvening writes its fresh one after it).
        ASSERT_GT(disk.Asked().size(), asked);
        EXPECT_EQ(Slurp(holder), disk.Asked()[asked]);
        EveningFile file;
        std::string why;
        ASSERT_TRUE(ReadPbn(Slurp(holder), &file, &why)) << why;
        EXPECT_EQ(file.evening, step.GetEvening());
    }
    // Kept back, then a newer step saved at once: only the newer is written.
    fs::remove_all(root);
    TestDisk disk;
    EveningStore store(path.string(), disk.Writer());
    store.Load();
    ASSERT_TRUE(store.Finish());
    const std::size_t asked = disk.Asked().size();
    ASSERT_TRUE(store.Save(PlayedFor(4, 30), true));
    const Game newer = PlayedFor(4, 31);
    ASSERT_TRUE(store.Save(newer));
    EXPECT_FALSE(store.IsHandOverDue());
    ASSERT_TRUE(store.Finish());
    ASSERT_EQ(disk.Asked().size(), asked + 1);
    EveningStore again(path.string());
    EXPECT_EQ(again.Load().GetEvening(), newer.GetEvening());
}

// A child writes two evenings in turn as fast as it can and is killed at a
// random moment: the file is then always one of the two, complete.
TEST_F(EveningFolder, AKilledWriterLeavesTheOldOrTheNewFile)
{
    const Game first = PlayedFor(1, 400);
    const Game second = PlayedFor(2, 900);
    const std::string texts[2] = {
        WritePbn(first.GetEvening(), first.UndoSteps(), first.RedoSteps(), "2026.12.15"),
        WritePbn(second.GetEvening(), second.UndoSteps(), second.RedoSteps(), "2026.12.15")};
    ASSERT_NE(texts[0], texts[1]);
    std::string why;
    ASSERT_TRUE(WriteFileAtomically(path.string(), texts[0], &why)) << why;
    std::mt19937 random(77);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned k = 1;; ++k)
                WriteFileAtomically(path.string(), texts[k % 2], nullptr);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string bytes = Slurp(path);
        ASSERT_TRUE(bytes == texts[0] || bytes == texts[1])
            << "round " << round << ": " << bytes.size() << " bytes";
        EveningFile file;
        ASSERT_TRUE(ReadPbn(bytes, &file, &why)) << why;
        EXPECT_TRUE(file.evening == first.GetEvening() || file.evening == second.GetEvening());
    }
    // The new files of killed writers are cleared away; the evening stays.
    RemoveStaleTemporaries(path.string());
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()),
              1);
    EXPECT_TRUE(fs::exists(path));
}

} // namespace
