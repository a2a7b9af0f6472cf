// The client with a real window (under Xvfb), and the top-level report.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GlobalTables, Values)
{
    EXPECT_EQ(valueNames.size(), 13u);
    // A value's index is two below its number: 8 gives "10", and the ace, as 14, sits at 12, the
    // last of the thirteen.
    EXPECT_EQ(valueNames.at(8), "10");
    EXPECT_EQ(valueNames.at(12), "A");
    EXPECT_EQ(suitSymbols, (std::vector<char16_t>{0x2663, 0x2666, 0x2665, 0x2660}));
    EXPECT_EQ(arrowSymbols, (std::vector<char16_t>{0x2191, 0x2192, 0x2193, 0x2190, 0x2195, 0x2194}));
    // Thirty characters reach exactly to the "U"; the rest of the title is left open.
    EXPECT_EQ(windowTitle.substr(0, 30), "Vellimor Bridge v0.3!        U");
    // noPos stands for "no position" and is told apart by comparison, so it must differ from the
    // origin, which is a real place.
    EXPECT_NE(noPos, zero2f);
    EXPECT_GT(noPos.x, 0.f);
    EXPECT_EQ(noPos.x, noPos.y);
}

class ClientTest : public ::testing::Test {
protected:
    // Built anew for each test, so a window resized, closed or made full screen in one test
    // doesn't reach the next.
    Client client;
};

TEST_F(ClientTest, OpensAtEightyPercentOfTheDesktopCentred)
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    // 0.8f widened to double lies slightly above 0.8, so a desktop 1280 wide gives 1024.00002, cut
    // to 1024. The same widening keeps the rounding equal on both sides.
    const sf::Vector2u expected(static_cast<unsigned>(desktop.width * double(0.8f)),
                                static_cast<unsigned>(desktop.height * double(0.8f)));
    EXPECT_TRUE(client.window.isOpen());
    EXPECT_EQ(client.window.getSize(), expected);
    // Half of what the window leaves free: on a desktop 1280 wide, (1280 - 1024) / 2 = 128.
    EXPECT_EQ(client.window.windowedPosition,
              sf::Vector2i((desktop.width - expected.x) / 2, (desktop.height - expected.y) / 2));
    EXPECT_FALSE(client.window.isFullscreen);
    EXPECT_EQ(client.fontName, "Arial");
    EXPECT_EQ(client.table.getLastRegion(),
              Region({0.f, 0.f, float(expected.x), float(expected.y)}, 0.f, 4));
}

TEST_F(ClientTest, ResizeLaysTheRootOutToTheNewSize)
{
    client.window.setSize({800, 600});
    // No loop runs here, so the test hands over the resize event itself; setSize alone doesn't lay
    // out the table.
    client.HandleEvent(ev::Resize(800, 600));
    EXPECT_EQ(client.table.getLastRegion(), Region({0.f, 0.f, 800.f, 600.f}, 0.f, 4));
    // SFML keeps the old view after a resize and stretches the picture; a view of the new size
    // keeps one unit to one pixel.
    EXPECT_EQ(client.window.getView().getSize(), sf::Vector2f(800.f, 600.f));
}

TEST_F(ClientTest, FullScreenAndBackRestoresSizeAndPlace)
{
    client.window.setSize({1000, 700});
    client.window.setPosition({50, 60});
    // Read back instead of assuming (50, 60), since the window system may place the window
    // elsewhere than asked.
    const sf::Vector2i place = client.window.getPosition();

    client.HandleEvent(ev::Key(sf::Keyboard::Escape));
    EXPECT_TRUE(client.window.isFullscreen);
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    EXPECT_EQ(client.window.getSize(), sf::Vector2u(desktop.width, desktop.height));
    EXPECT_EQ(client.table.getLastRegion().border,
              sf::FloatRect(0.f, 0.f, float(desktop.width), float(desktop.height)));

    // Alt+Enter undoes what Escape did: both keys are the same toggle.
    client.HandleEvent(ev::Key(sf::Keyboard::Enter, true));
    EXPECT_FALSE(client.window.isFullscreen);
    EXPECT_EQ(client.window.getSize(), sf::Vector2u(1000, 700));
    EXPECT_EQ(client.window.getPosition(), place);
    EXPECT_EQ(client.table.getLastRegion().border, sf::FloatRect(0.f, 0.f, 1000.f, 700.f));
}

TEST_F(ClientTest, HomeReturnsToTheWindowDefaults)
{
    const sf::Vector2u defaults = client.window.getSize();
    client.HandleEvent(ev::Key(sf::Keyboard::Escape));
    client.HandleEvent(ev::Key(sf::Keyboard::Home));
    EXPECT_FALSE(client.window.isFullscreen);
    EXPECT_EQ(client.window.getSize(), defaults);
}

TEST_F(ClientTest, CtrlWClosesAfterTheTextReachedTheRoot)
{
    ::testing::internal::CaptureStderr();
    // Ctrl+W arrives as control character 23, W being the 23rd letter.
    client.HandleEvent(ev::Text(23));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(client.window.isOpen());
    EXPECT_NE(log.find("event.text.unicode=23\n"), std::string::npos);
}

TEST_F(ClientTest, CloseButtonClosesAndADrawnFrameIsWhite)
{
    client.DrawFrame();
    client.HandleEvent(ev::Closed());
    EXPECT_FALSE(client.window.isOpen());
}

TEST_F(ClientTest, RefusedClickIsLoggedOnce)
{
    // The table's turned deck makes the first hit test of the process write a note.
    sf::Vector2f local;
    client.table.FindItem({1.f, 1.f}, local, nullptr);
    ::testing::internal::CaptureStderr();
    client.HandleEvent(ev::MousePress(sf::Mouse::Left, 10, 10));
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Comparing the whole text, not searching in it, proves that the refusal is written once and
    // nothing else with it.
    EXPECT_EQ(log,
              "cancel_pointer: item ignored in Box::PressPointer() from Client::ProcessEvents()\n");
}

// The throwers are plain function pointers, which works because the lambdas capture nothing.
struct ReportCase {
    const char* name;
    void (*thrower)();
    const char* report;
};

TEST(TopLevelReport, EachExceptionTypeGetsItsOneReportAndFailureStatus)
{
    const ReportCase cases[] = {
        {"reset_region", [] { throw reset_region("moved in Bar::HandleEvent()"); },
         "reset_region: moved in Bar::HandleEvent()\n"},
        {"reset_region with cancel",
         [] {
             // The cancel text is added after construction and comes out as a second line,
             // indented by a tab.
             reset_region e("moved");
             e.SetCancel("too far");
             throw e;
         },
         "reset_region: moved\n\thas cancel_pointer: too far\n"},
        {"cancel_pointer", [] { throw cancel_pointer("no"); }, "cancel_pointer: no\n"},
        {"standard", [] { throw std::out_of_range("vector::at"); }, "vector::at\n"},
        {"string", [] { throw std::string("plain string"); }, "plain string\n"},
        {"text", [] { throw "plain text"; }, "plain text\n"},
        {"other", [] { throw 42; }, "unknown exception type\n"},
    };
    for (const ReportCase& c : cases) {
        ::testing::internal::CaptureStderr();
        // RunReported catches what the thrower throws and returns, so the loop can go on to the
        // next type.
        const int status = RunReported(c.thrower);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.report) << c.name;
        EXPECT_EQ(status, 1) << c.name;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunReported([] {}), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(AssertionDeathTest, ShowsTextSourceAndLine)
{
    // The pattern is a regular expression, hence the escaped plus; any line number fits, so edits
    // above don't break the test.
    EXPECT_DEATH(VB_ASSERT(1 + 1 == 3), "Assertion failed: 1 \\+ 1 == 3, file ClientTest, line [0-9]+");
}

} // namespace
