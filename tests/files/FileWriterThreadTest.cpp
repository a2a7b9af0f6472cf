// The writer thread: the caller never waits for a slow disk, only the newest
// text reaches it, the last text is written before the thread ends, and the
// owner is woken when a write's result changes.

#include "files/FileWriterThread.h"

#include "support/FileBytes.h"
#include "support/TestDisk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class WriterFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() /
               ("vb-writer-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        path = (root / "file.txt").string();
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    std::string path;
    TestDisk disk;
};

// While the disk holds the first write, three more texts are put: each Put
// returns at once, and when the disk lets go only the last of them follows.
TEST_F(WriterFolder, OnlyTheNewestTextFollowsASlowWrite)
{
    FileWriterThread writer(path, disk.Writer(), {});
    disk.Hold();
    writer.Put("first");
    ASSERT_TRUE(disk.WaitForAsked(1));
    for (const char* text : {"second", "third", "fourth"})
        writer.Put(text);
    EXPECT_FALSE(writer.IsIdle());
    EXPECT_EQ(disk.Asked(), std::vector<std::string>{"first"});
    disk.Release();
    writer.Finish();
    EXPECT_TRUE(writer.IsIdle());
    EXPECT_EQ(disk.Asked(), (std::vector<std::string>{"first", "fourth"}));
    EXPECT_EQ(Slurp(path), "fourth");
}

// The thread ends only after the text last put is on disk, also when that
// text waited behind a slow write.
TEST_F(WriterFolder, TheLastTextIsWrittenBeforeTheThreadEnds)
{
    auto writer = std::make_unique<FileWriterThread>(path, disk.Writer(), std::function<void()>());
    disk.Hold();
    writer->Put("old");
    ASSERT_TRUE(disk.WaitForAsked(1));
    writer->Put("last");
    std::thread letGo([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        disk.Release();
    });
    writer.reset();
    letGo.join();
    EXPECT_EQ(Slurp(path), "last");
}

// The owner is woken when the result changes (the first failure, another
// cause, the first success after them) and not for a repeat; Take says what
// the writes came to, and a failure made good before Take is still told.
TEST_F(WriterFolder, TheOwnerIsWokenWhenTheResultChanges)
{
    std::atomic<int> wakes{0};
    FileWriterThread writer(path, disk.Writer(), [&wakes] { ++wakes; });
    const struct {
        int error;
        int wakes;
    } steps[] = {{0, 0}, {ENOSPC, 1}, {ENOSPC, 1}, {EROFS, 2}, {0, 3}, {0, 3}};
    int k = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(k);
        disk.Fail(step.error);
        writer.Put("text " + std::to_string(k++));
        writer.Finish();
        EXPECT_EQ(wakes, step.wakes);
        const FileWriterThread::Outcome outcome = writer.Take();
        EXPECT_TRUE(outcome.isNew);
        EXPECT_EQ(outcome.error, step.error);
        EXPECT_EQ(outcome.why.empty(), step.error == 0) << outcome.why;
        EXPECT_FALSE(writer.Take().isNew);
    }
    disk.Fail(ENOSPC);
    writer.Put("failed");
    writer.Finish();
    disk.Fail(0);
    writer.Put("written");
    writer.Finish();
    const FileWriterThread::Outcome outcome = writer.Take();
    EXPECT_EQ(outcome.error, 0);
    EXPECT_NE(outcome.failedWhy.find("No space left on device"), std::string::npos)
        << outcome.failedWhy;
    EXPECT_EQ(Slurp(path), "written");
}

} // namespace
