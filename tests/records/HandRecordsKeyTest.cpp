// The hand records from the program: the key P writes them beside the kept
// evening file with one line and a note on the table (which goes with the
// next change of the game), P while a name is typed is a letter of the name,
// and `--hand-records` writes them without a window. XDG_DATA_HOME points at
// a folder of the test's own.

#include "shell/Client.h"

#include "files/Storage.h"
#include "records/HandRecords.h"
#include "support/FileBytes.h"
#include "support/GameDriver.h"
#include "support/KeptFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class HandRecordsKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = std::make_unique<KeptFolders>(
            std::string("vb-records-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        client = std::make_unique<Client>(folders->Files());
        driver = std::make_unique<GameDriver>(*client);
        records = HandRecordsPathBeside(EveningPath());
    }
    void TearDown() override
    {
        driver.reset();
        client.reset();
        folders.reset();
    }

    // One deal recorded: a bid and a pass, then End.
    void RecordADeal()
    {
        driver->ClickCalls({{1, 0}, {0, 0}});
        driver->PressKey(sf::Keyboard::End);
        ASSERT_EQ(client->table.game.GetEvening().rows.size(), 1u);
    }

    // What pressing P wrote on standard error.
    std::string PressP()
    {
        ::testing::internal::CaptureStderr();
        driver->PressKey(sf::Keyboard::P);
        return ::testing::internal::GetCapturedStderr();
    }

    std::unique_ptr<KeptFolders> folders;
    std::unique_ptr<Client> client;
    std::unique_ptr<GameDriver> driver;
    std::string records;
};

TEST_F(HandRecordsKey, PWritesThePdfBesideTheEveningAndSaysWhere)
{
    EXPECT_EQ(fs::path(records).parent_path(), fs::path(EveningPath()).parent_path());
    RecordADeal();
    const std::string log = PressP();
    EXPECT_EQ(log, "hand records written to " + records + "\n");
    EXPECT_EQ(Slurp(records).substr(0, 5), "%PDF-");
    EXPECT_EQ(client->table.note.GetText(), "Hand records written to " + records);

    // A pointer moved is no change of the game: the note stays.
    driver->MoveTo(sf::Vector2i(10, 10));
    EXPECT_EQ(client->table.note.GetText(), "Hand records written to " + records);
    // The next call is: the note goes.
    driver->ClickCall(1, 3);
    EXPECT_FALSE(client->table.note.IsShown());
}

TEST_F(HandRecordsKey, WithNoDealRecordedPSaysSoAndWritesNothing)
{
    const std::string log = PressP();
    EXPECT_NE(log.find("the evening has no deal played yet"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(records));
    EXPECT_NE(client->table.note.GetText().find("No hand records written to " + records),
              std::string::npos)
        << client->table.note.GetText();
}

TEST_F(HandRecordsKey, PWithAModifierOrWhileANameIsTypedIsNoCommand)
{
    RecordADeal();
    ::testing::internal::CaptureStderr();
    driver->PressKey(sf::Keyboard::P, false, true); // Ctrl+P
    driver->PressKey(sf::Keyboard::P, true);        // Alt+P
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(records));

    driver->ClickVisible(client->table.players[0].nameBox);
    ASSERT_EQ(client->table.NameEditSeat(), 0);
    PressP();
    EXPECT_FALSE(fs::exists(records));
    EXPECT_EQ(client->table.NameEditSeat(), 0);
}

// ---- --hand-records ----

int RunCommand(const std::vector<std::string>& arguments, std::string* log)
{
    std::vector<const char*> argv{"vellimor-bridge"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    ::testing::internal::CaptureStderr();
    const int status = RunProgram(static_cast<int>(argv.size()), argv.data());
    *log = ::testing::internal::GetCapturedStderr();
    return status;
}

TEST_F(HandRecordsKey, TheCommandLineWritesTheKeptEveningOrTheFileNamed)
{
    RecordADeal();
    client->FinishSaving();
    const std::string evening = EveningPath();
    const std::string eveningBytes = Slurp(evening);
    const fs::path folder = folders->Root() / "out";
    fs::create_directories(folder);
    std::string log;

    // The kept evening.
    const fs::path kept = folder / "kept.pdf";
    EXPECT_EQ(RunCommand({"--hand-records", kept.string()}, &log), 0) << log;
    EXPECT_EQ(log, "hand records of " + evening + " written to " + kept.string() + "\n");
    EXPECT_EQ(Slurp(kept).substr(0, 5), "%PDF-");

    // A file named, another than the kept one.
    const fs::path other = folder / "other.pbn";
    fs::copy_file(evening, other);
    const fs::path named = folder / "named.pdf";
    EXPECT_EQ(RunCommand({"--hand-records", named.string(), other.string()}, &log), 0) << log;
    EXPECT_EQ(Slurp(named).substr(0, 5), "%PDF-");

    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* said;
    };
    const std::string missing = (folder / "missing.pbn").string();
    for (const Case& c : {
             Case{{"--hand-records"}, 2, "--hand-records takes the PDF file to write"},
             Case{{"--hand-records", (folder / "x.pdf").string(), missing}, 1, "no such file"},
             Case{{"--hand-records", evening}, 1, "would replace the evening file"},
             Case{{"--hand-records", evening, other.string()}, 1, "would replace the evening file"},
         }) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(RunCommand(c.arguments, &log), c.status);
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
    }
    EXPECT_FALSE(fs::exists(folder / "x.pdf"));
    EXPECT_EQ(Slurp(evening), eveningBytes);
}

} // namespace
