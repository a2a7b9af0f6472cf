// The screen after a change, through the client's events: the table lays out
// what a command, an undo, a redo or a new window size changed, once, and the
// picture is then final. Nothing that comes later (a release, a layout of the
// whole tree) may move a pixel, and a step taken back and made again looks
// exactly as it did the first time.

#include "shell/Client.h"

#include "support/GameDriver.h"
#include "support/PlayDriver.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

class ScreenUpdate : public ::testing::Test {
public:
    void SetUp() override { driver.ResizeWindow(1600, 900); }

    Table& table() { return client.table; }

    // The whole window as the next frame draws it, laid out by nothing but
    // the events so far.
    sf::Image Picture() { return RenderToImage(table(), client.window.getSize()); }

    static unsigned PixelsChanged(const sf::Image& a, const sf::Image& b)
    {
        if (a.getSize() != b.getSize())
            return a.getSize().x * a.getSize().y;
        unsigned changed = 0;
        for (unsigned y = 0; y < a.getSize().y; ++y)
            for (unsigned x = 0; x < a.getSize().x; ++x)
                if (a.getPixel(x, y) != b.getPixel(x, y))
                    ++changed;
        return changed;
    }

    void CtrlZ() { driver.PressKey(sf::Keyboard::Z, false, true); }
    void CtrlY() { driver.PressKey(sf::Keyboard::Y, false, true); }
    void BidToPlay() { driver.ClickCalls({{1, 4}, {0, 0}, {0, 0}, {0, 0}}); }
    void ClickLegalCard()
    {
        Card* card = LegalCard(table());
        ASSERT_NE(card, nullptr);
        driver.ClickVisible(*card);
    }

    // A press and a release that end in nothing: a tap on a player's name,
    // whose typing Esc leaves at once, so that no name changes and nothing
    // on the table may change.
    void ClickOverNothing()
    {
        const sf::Vector2i at = driver.Centre(table().players[0].nameBox);
        driver.Click(at);
        if (table().NameEditSeat() != noSeat)
            driver.PressKey(sf::Keyboard::Escape);
        ASSERT_EQ(table().NameEditSeat(), noSeat);
    }

    Client client;
    GameDriver driver{client};
};

// The undo button, absent while nothing could be taken back, comes back
// after a redo where the window is now, not where it was when it went.
TEST_F(ScreenUpdate, AButtonThatComesBackIsPlacedForTheWindowAsItIsNow)
{
    driver.ClickCall(1, 0);
    const sf::FloatRect large = table().undoButton.getLastRegion().border;
    EXPECT_EQ(large, sf::FloatRect(0.f, 855.f, 45.f, 45.f));
    CtrlZ();
    ASSERT_FALSE(table().game.CanUndo());
    driver.ResizeWindow(1000, 700);
    CtrlY();
    ASSERT_TRUE(table().game.CanUndo());
    EXPECT_EQ(table().undoButton.getLastRegion().border, sf::FloatRect(0.f, 665.f, 35.f, 35.f));
    const TableLayout t = LayOutTable(table().GetLayoutInput(sf::Vector2f(1000.f, 700.f)));
    EXPECT_EQ(table().undoButton.getLastRegion().border, t.undoButton.border);
    const sf::Image picture = Picture();
    client.RelayoutToWindow();
    EXPECT_EQ(PixelsChanged(Picture(), picture), 0u);
}

// Each step, made with the mouse or a key, then taken back and made again
// with the keys: the whole window as after the step itself. A fresh table
// for each.
TEST(ScreenUpdateSteps, AStepTakenBackAndMadeAgainLooksAsItDidTheFirstTime)
{
    struct Run {
        Run() { driver.ResizeWindow(1600, 900); }
        void Calls(const std::vector<CallCode>& calls) { driver.ClickCalls(calls); }
        void PlayCard()
        {
            Card* card = LegalCard(client.table);
            ASSERT_NE(card, nullptr);
            driver.ClickVisible(*card);
        }
        Client client;
        GameDriver driver{client};
    };
    struct Case {
        const char* name;
        std::function<void(Run&)> before;
        std::function<void(Run&)> step;
    };
    const std::vector<CallCode> toPlay = {{1, 4}, {0, 0}, {0, 0}, {0, 0}};
    const std::vector<Case> cases = {
        {"the first call", [](Run&) {},
         [](Run& r) {
             r.Calls({{1, 0}});
         }},
        {"a call after another",
         [](Run& r) {
             r.Calls({{1, 0}});
         },
         [](Run& r) {
             r.Calls({{0, 1}});
         }},
        {"the pass that ends the auction",
         [](Run& r) {
             r.Calls({{1, 4}, {0, 0}, {0, 0}});
         },
         [](Run& r) {
             r.Calls({{0, 0}});
         }},
        {"the pass that passes the deal out",
         [](Run& r) {
             r.Calls({{0, 0}, {0, 0}, {0, 0}});
         },
         [](Run& r) {
             r.Calls({{0, 0}});
         }},
        {"the opening lead", [&toPlay](Run& r) { r.Calls(toPlay); }, [](Run& r) { r.PlayCard(); }},
        {"the card that completes a trick",
         [&toPlay](Run& r) {
             r.Calls(toPlay);
             for (int k = 0; k < 3; ++k)
                 r.PlayCard();
         },
         [](Run& r) { r.PlayCard(); }},
        {"End while bidding",
         [](Run& r) {
             r.Calls({{1, 0}});
         },
         [](Run& r) { r.driver.PressKey(sf::Keyboard::End); }},
        {"the waiting deck after a passed-out deal",
         [](Run& r) {
             r.Calls({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
         },
         [](Run& r) { r.driver.ClickWaitingDeck(); }},
    };
    for (const Case& c : cases) {
        Run run;
        c.before(run);
        const unsigned long changes = run.client.table.GameChanges();
        c.step(run);
        ASSERT_GT(run.client.table.GameChanges(), changes) << c.name;
        const sf::Vector2u size = run.client.window.getSize();
        const sf::Image stepped = RenderToImage(run.client.table, size);
        run.driver.PressKey(sf::Keyboard::Z, false, true);
        run.driver.PressKey(sf::Keyboard::Y, false, true);
        EXPECT_EQ(ScreenUpdate::PixelsChanged(RenderToImage(run.client.table, size), stepped), 0u)
            << c.name;
    }
}

// Commands, undos, redos and window sizes in a seeded random order: after
// each, a click over nothing and a layout of the whole tree leave every
// pixel as the event left it.
TEST_F(ScreenUpdate, NothingAfterAnEventMovesAPixel)
{
    std::mt19937 random(21);
    const sf::Vector2u sizes[] = {{1600, 900}, {1000, 700}, {700, 1000}, {1300, 820}};
    const auto pick = [&random](unsigned count) {
        return std::uniform_int_distribution<unsigned>(0, count - 1)(random);
    };
    std::string history;
    for (int turn = 0; turn < 60; ++turn) {
        const unsigned what = pick(11);
        std::string done;
        if (what < 5) {
            // The game's next gesture: a call, a card or the waiting deck.
            const DealRecord* deal = DealInProgress(table().game.GetEvening());
            if (deal != nullptr && !IsAuctionDone(*deal)) {
                const int level = static_cast<int>(pick(3));
                const int strain = static_cast<int>(pick(5));
                if (level > 0 && driver.FindChoice(level, strain) != nullptr) {
                    driver.ClickCall(level, strain);
                    done = "a bid";
                } else {
                    driver.ClickCall(0, 0);
                    done = "a pass";
                }
            } else if (LegalCard(table()) != nullptr) {
                ClickLegalCard();
                done = "a card";
            } else {
                driver.ClickWaitingDeck();
                done = "the waiting deck";
            }
        } else if (what == 5) {
            driver.PressKey(sf::Keyboard::End);
            done = "End";
        } else if (what == 6 || what == 7) {
            CtrlZ();
            done = "Ctrl+Z";
        } else if (what == 8) {
            CtrlY();
            done = "Ctrl+Y";
        } else if (what == 10 && table().HasDeal()) {
            // The rank tile of the suit-order control: the hands sorted the
            // other way.
            const HandSorter& sorter = table().CurrentDeal().handSorter;
            for (std::size_t k = 0; k < sorter.order.size(); ++k)
                if (sorter.order[k] == rankKey)
                    driver.Click(driver.Centre(sorter.tiles.at(k)));
            done = "the rank tile";
        } else {
            const sf::Vector2u size = sizes[pick(4)];
            driver.ResizeWindow(size.x, size.y);
            done = "a window of " + std::to_string(size.x) + " x " + std::to_string(size.y);
        }
        history += (history.empty() ? "" : ", ") + done;
        const std::string where = "turn " + std::to_string(turn) + " (" + history + ")";
        const sf::Image after = Picture();
        ClickOverNothing();
        ASSERT_EQ(PixelsChanged(Picture(), after), 0u) << where << ": the click over nothing";
        client.RelayoutToWindow();
        ASSERT_EQ(PixelsChanged(Picture(), after), 0u) << where << ": the whole tree laid out";
    }
}

} // namespace
