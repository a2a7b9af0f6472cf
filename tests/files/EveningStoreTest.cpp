// The evening kept on disk: saved and resumed, a bad file kept aside and a
// fresh evening begun, a folder that cannot be written tried again, a new
// evening moving the old one away, and a writer killed at random moments
// always leaving a complete old or new file.

#include "files/EveningStore.h"

#include "files/Storage.h"
#include "support/GameCommands.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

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
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(Slurp(keptAt), c.bytes);
    }
}

TEST_F(EveningFolder, AFolderThatCannotBeWrittenIsTriedAgain)
{
    fs::create_directories(root);
    // A file where the program's folder should be: no save, also for root.
    std::ofstream(path.parent_path()) << "in the way";
    EveningStore store(path.string());
    Game game = store.Load();
    EXPECT_FALSE(store.Save(game));
    game.Apply(commands::Call(passCall));
    EXPECT_FALSE(store.Save(game));
    fs::remove(path.parent_path());
    EXPECT_TRUE(store.Save(game));
    EveningStore again(path.string());
    EXPECT_EQ(again.Load().GetEvening(), game.GetEvening());
}

TEST_F(EveningFolder, ANewEveningKeepsTheOldOne)
{
    EveningStore store(path.string());
    const Game old = PlayedFor(6, 200);
    store.Load();
    ASSERT_TRUE(store.Save(old));
    const std::string oldBytes = Slurp(path);
    const Game fresh = store.NewEvening();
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
