// The seats' names through the client, as people give them: a tap on a
// person's name, the text typed (a backspace takes a letter back), then
// Enter keeps it, Esc leaves the name as it was and a tap elsewhere keeps
// it; meanwhile the keys are no commands. A robot's name takes no tap, the
// name is no step of the game, and it comes back with the evening.

#include "shell/Client.h"

#include "support/GameDriver.h"
#include "support/KeptFolders.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int north = 0, east = 1, south = 2;

std::string Bytes(const sf::String& text)
{
    const auto utf8 = text.toUtf8();
    return std::string(utf8.begin(), utf8.end());
}

class SeatNames : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // A new evening in folders of its own.
    void Fresh()
    {
        driver.reset();
        client.reset();
        folders.reset();
        folders = std::make_unique<KeptFolders>(
            std::string("vb-names-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Open();
    }
    void TearDown() override
    {
        driver.reset();
        client.reset();
        folders.reset();
    }

    // A client on the kept evening, as a start of the program.
    void Open()
    {
        driver.reset();
        client.reset();
        client = std::make_unique<Client>(folders->Files());
        driver = std::make_unique<GameDriver>(*client);
        driver->ResizeWindow(1536, 864);
        client->RelayoutToWindow();
    }

    Table& table() { return client->table; }
    const std::string& Name(int seat)
    {
        return table().game.GetEvening().names[static_cast<unsigned>(seat)];
    }
    std::string Label(int seat)
    {
        return Bytes(table().players[static_cast<unsigned>(seat)].nameBox.Shown());
    }
    void TapName(int seat)
    {
        driver->ClickVisible(table().players[static_cast<unsigned>(seat)].nameBox);
    }
    void Type(const sf::String& text)
    {
        for (sf::Uint32 code : text) {
            sf::Event event{};
            event.type = sf::Event::TextEntered;
            event.text.unicode = code;
            client->HandleEvent(event);
        }
    }

    std::unique_ptr<KeptFolders> folders;
    std::unique_ptr<Client> client;
    std::unique_ptr<GameDriver> driver;
};

TEST_F(SeatNames, TypedNamesAreKeptOrLeftByHowTheTypingEnds)
{
    enum End { ENTER, ESC, TAP_ELSEWHERE, TAP_ANOTHER_NAME };
    const struct {
        const char* what;
        End end;
        const char* name; // North's name afterwards
    } cases[] = {
        {"Enter keeps it", ENTER, "Anna"},
        {"Esc leaves it", ESC, ""},
        {"a tap on the table keeps it", TAP_ELSEWHERE, "Anna"},
        {"a tap on another name keeps it", TAP_ANOTHER_NAME, "Anna"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        const std::size_t steps = table().game.UndoSteps().size();
        const std::size_t deals = table().game.GetEvening().deals.size();
        TapName(north);
        ASSERT_EQ(table().NameEditSeat(), north);
        EXPECT_EQ(Label(north), "|");
        EXPECT_TRUE(table().players[north].nameBox.IsTyping());
        Type("Anx\b");
        // Keys that are commands otherwise: End, C (claim), Ctrl+Z.
        driver->PressKey(sf::Keyboard::End);
        driver->PressKey(sf::Keyboard::C);
        driver->PressKey(sf::Keyboard::Z, false, true);
        Type("na");
        EXPECT_EQ(Label(north), "Anna|");
        EXPECT_EQ(Name(north), "") << "nothing kept while typing";
        EXPECT_EQ(table().game.GetEvening().deals.size(), deals) << "End dealt no hand";
        const unsigned long changes = table().GameChanges();
        switch (c.end) {
        case ENTER:
            driver->PressKey(sf::Keyboard::Enter);
            break;
        case ESC:
            driver->PressKey(sf::Keyboard::Escape);
            break;
        case TAP_ELSEWHERE:
            driver->Click(table().score);
            break;
        case TAP_ANOTHER_NAME:
            TapName(east);
            EXPECT_EQ(table().NameEditSeat(), east);
            EXPECT_EQ(Label(east), "|");
            driver->PressKey(sf::Keyboard::Escape);
            break;
        }
        EXPECT_EQ(table().NameEditSeat(), noSeat);
        EXPECT_FALSE(table().players[north].nameBox.IsTyping());
        EXPECT_EQ(Name(north), c.name);
        EXPECT_EQ(Label(north), std::string(*c.name ? c.name : "Tovin") + "-North");
        EXPECT_EQ(Name(east), "");
        EXPECT_EQ(Label(east), "Marisande-East");
        EXPECT_EQ(table().GameChanges() > changes, *c.name != '\0') << "kept with the evening";
        EXPECT_EQ(table().game.UndoSteps().size(), steps) << "no step of the game";
        EXPECT_FALSE(client->IsTyping());
    }
}

// A name can be typed again from what it is, and emptied: the table's own
// name comes back. Outside input is taken as it is and shown cut to fit.
TEST_F(SeatNames, RenamedEmptiedAndLong)
{
    TapName(south);
    Type("Sam");
    driver->PressKey(sf::Keyboard::Enter);
    TapName(south);
    EXPECT_EQ(Label(south), "Sam|");
    Type("\b\b\b");
    driver->PressKey(sf::Keyboard::Enter);
    EXPECT_EQ(Name(south), "");
    EXPECT_EQ(Label(south), "Quell-South");

    TapName(south);
    Type(sf::String(std::wstring(100, L'\x00e9')));
    driver->PressKey(sf::Keyboard::Enter);
    EXPECT_EQ(sf::String::fromUtf8(Name(south).begin(), Name(south).end()).getSize(),
              typedNameLength);
    EXPECT_EQ(Label(south),
              Bytes(sf::String(std::wstring(shownNameLength - 1, L'\x00e9'))) + "...-South");
    // The name stays within its strip.
    const Player& p = table().players[south];
    const sf::FloatRect name = p.nameBox.getLastRegion().border;
    const sf::FloatRect strip = p.getLastRegion().border;
    EXPECT_LE(name.left + name.width, strip.width);
    EXPECT_LE(name.top + name.height, strip.height);
    const sf::FloatRect drawn = p.nameBox.GetBounds();
    EXPECT_LE(drawn.width, name.width + 0.5f);
    EXPECT_LE(drawn.height, name.height + 0.5f);
}

// A robot's seat is named "Robot" in the file: its name takes no tap, and a
// robot taking a seat being named ends the typing.
TEST_F(SeatNames, ARobotsNameTakesNoTap)
{
    client->SeatRobots({false, true, false, false});
    client->RelayoutToWindow();
    EXPECT_FALSE(table().players[east].nameBox.IsSelectable());
    TapName(east);
    EXPECT_EQ(table().NameEditSeat(), noSeat);
    Type("x");
    EXPECT_EQ(Name(east), "");
}

TEST_F(SeatNames, NamesComeBackWithTheEvening)
{
    const std::string name = "Zo\xc3\xab \"A\" \\";
    TapName(north);
    Type(sf::String::fromUtf8(name.begin(), name.end()));
    driver->PressKey(sf::Keyboard::Enter);
    ASSERT_EQ(Name(north), "Zo\xc3\xab \"A\" \\");
    Open();
    EXPECT_EQ(Name(north), "Zo\xc3\xab \"A\" \\");
    EXPECT_EQ(Label(north), "Zo\xc3\xab \"A\" \\-North");
}

} // namespace
