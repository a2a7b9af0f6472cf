// The evening written on a thread of its own, through the client: clicks go
// on while the disk is slow and only the newest text follows; a save that
// fails shows a note on the table, without an event, until a save works;
// every way out waits for the last text.

#include "shell/Client.h"

#include "files/Storage.h"
#include "support/Events.h"
#include "support/FileBytes.h"
#include "support/GameDriver.h"
#include "support/KeptFolders.h"
#include "support/TestDisk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The evening in the text the writer was given.
Evening EveningOf(const std::string& text)
{
    EveningFile file;
    std::string why;
    EXPECT_TRUE(ReadPbn(text, &file, &why)) << why;
    return file.evening;
}

// The lines of `log` about the evening (a hit test may add a line of its own
// once a process).
std::vector<std::string> EveningLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find("evening") != std::string::npos)
            lines.push_back(line);
    return lines;
}

std::size_t CallsIn(const std::string& text)
{
    const Evening evening = EveningOf(text);
    return evening.deals.empty() ? 0 : evening.deals.back().calls.size();
}

class KeptEveningWriter : public ::testing::Test {
public:
    void SetUp() override
    {
        folders = std::make_unique<KeptFolders>(
            std::string("vb-writer-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Open();
    }

    void TearDown() override
    {
        // A test that stopped at a failed assertion may leave the disk
        // held: the client's close waits for the writer, which waits for it.
        disk.Release();
        driver.reset();
        client.reset();
        folders.reset();
    }

    void Open()
    {
        driver.reset();
        client.reset();
        KeptFiles files = folders->Files();
        files.eveningWrite = disk.Writer();
        client = std::make_unique<Client>(files);
        driver = std::make_unique<GameDriver>(*client);
    }

    // Turns of the frame loop, no event given, until `done` holds (at most
    // five seconds): what the loop does by itself.
    bool LoopUntil(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until)
            client->RunOnce(std::chrono::milliseconds(50));
        return done();
    }

    bool IsNoteOnTable()
    {
        Table& table = client->table;
        for (unsigned k = 0; k < table.GetChildCount(); ++k)
            if (&table.GetChild(k) == &table.note)
                return true;
        return false;
    }

    TestDisk disk;
    std::unique_ptr<KeptFolders> folders;
    std::unique_ptr<Client> client;
    std::unique_ptr<GameDriver> driver;
};

// The disk stops answering in the middle of the write of the first call:
// three more calls are clicked and made all the same. When the disk comes
// back, the text of the fourth call is written, and those of the second and
// third never are.
TEST_F(KeptEveningWriter, ClicksGoOnWhileTheDiskHoldsAWrite)
{
    const std::size_t before = disk.Asked().size(); // the fresh evening
    disk.Hold();
    // Each click's step goes to the writer once its frame is drawn.
    driver->ClickCall(1, 0);
    client->DrawFrame();
    ASSERT_TRUE(disk.WaitForAsked(before + 1));
    const int calls[][2] = {{1, 1}, {1, 2}, {0, 0}};
    for (const auto& call : calls) {
        driver->ClickCall(call[0], call[1]);
        client->DrawFrame();
    }
    EXPECT_EQ(client->table.game.GetEvening().deals.back().calls.size(), 4u);
    EXPECT_EQ(disk.Asked().size(), before + 1);

    disk.Release();
    client->FinishSaving();
    const std::vector<std::string> asked = disk.Asked();
    ASSERT_EQ(asked.size(), before + 2);
    EXPECT_EQ(CallsIn(asked[before]), 1u);
    EXPECT_EQ(CallsIn(asked[before + 1]), 4u);
    EXPECT_EQ(Slurp(EveningPath()), asked.back());
    EXPECT_EQ(EveningOf(Slurp(EveningPath())), client->table.game.GetEvening());
}

// The disk is full: the loop learns of it by itself and the table shows the
// note (one log line); once a save works again the note goes.
TEST_F(KeptEveningWriter, AFailedSaveShowsANoteUntilASaveWorks)
{
    ASSERT_FALSE(IsNoteOnTable());
    disk.Fail(ENOSPC);
    // The write fails only once the click's frame is drawn: the frame after
    // it is the loop's own doing.
    disk.Hold();
    ::testing::internal::CaptureStderr();
    driver->ClickCall(1, 0);
    client->DrawFrame();
    const unsigned long frames = client->framesDrawn;
    disk.Release();
    const bool isShown = LoopUntil([this] { return client->table.note.IsShown(); });
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(isShown);
    EXPECT_EQ(client->table.note.GetText(), "Not saved: disk full");
    EXPECT_TRUE(IsNoteOnTable());
    EXPECT_GT(client->framesDrawn, frames);
    EXPECT_EQ(EveningLines(log),
              std::vector<std::string>{"cannot write " + EveningPath() +
                                       ": No space left on device; the evening goes on and is "
                                       "saved at the next change"})
        << log;

    // Still full: no new line, the note stays.
    ::testing::internal::CaptureStderr();
    driver->ClickCall(1, 1);
    client->FinishSaving();
    EXPECT_TRUE(EveningLines(::testing::internal::GetCapturedStderr()).empty());
    EXPECT_EQ(client->table.note.GetText(), "Not saved: disk full");

    disk.Fail(0);
    ::testing::internal::CaptureStderr();
    driver->ClickCall(1, 2);
    const bool isGone = LoopUntil([this] { return !client->table.note.IsShown(); });
    log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(isGone);
    EXPECT_FALSE(IsNoteOnTable());
    EXPECT_EQ(EveningLines(log),
              std::vector<std::string>{"evening saved again: " + EveningPath()})
        << log;
    client->FinishSaving();
    EXPECT_EQ(EveningOf(Slurp(EveningPath())), client->table.game.GetEvening());
}

struct WayOut {
    const char* name;
    std::function<void(KeptEveningWriter&)> take;
    // Where the evening of the last step is afterwards.
    std::function<fs::path()> file;
};

fs::path TheEveningFile()
{
    return EveningPath();
}

fs::path TheEveningPutAway()
{
    const fs::path folder = fs::path(EveningPath()).parent_path() / "evenings";
    return fs::is_directory(folder) && fs::directory_iterator(folder) != fs::directory_iterator()
               ? fs::directory_iterator(folder)->path()
               : fs::path();
}

// A slow disk (each write a fifth of a second) and a call clicked just
// before the players leave: each way out waits for its text. Ctrl+N puts
// away the file with that call, never one the write has not reached.
TEST_F(KeptEveningWriter, EveryWayOutWaitsForTheLastText)
{
    const WayOut ways[] = {
        // The window system delivers the key and then the text character 23.
        {"Ctrl+W",
         [](KeptEveningWriter& t) {
             t.driver->PressKey(sf::Keyboard::W, false, true);
             t.client->HandleEvent(ev::Text(23));
         },
         TheEveningFile},
        {"the window closed", [](KeptEveningWriter& t) { t.client->HandleEvent(ev::Closed()); },
         TheEveningFile},
        {"the client gone", [](KeptEveningWriter& t) { t.driver.reset(), t.client.reset(); },
         TheEveningFile},
        // Ctrl+N asks first; the second press puts the evening away.
        {"Ctrl+N twice",
         [](KeptEveningWriter& t) {
             t.driver->PressKey(sf::Keyboard::N, false, true);
             t.driver->PressKey(sf::Keyboard::N, false, true);
         },
         TheEveningPutAway},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        driver.reset();
        client.reset();
        fs::remove_all(folders->Root());
        disk.Delay(std::chrono::milliseconds(0));
        Open();
        driver->ClickCall(1, 3);
        disk.Delay(std::chrono::milliseconds(200));
        driver->ClickCall(2, 0);
        const Evening last = client->table.game.GetEvening();
        way.take(*this);
        const fs::path file = way.file();
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(EveningOf(Slurp(file)), last);
    }
}

} // namespace
