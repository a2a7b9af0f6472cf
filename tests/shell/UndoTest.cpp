// Undo and redo as the players use them: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z,
// and the buttons in the corners for fingers, after calls, cards, a finished
// trick and both ways a deal ends. An undone table is the earlier table: the
// same game and the same picture, the buttons aside.

#include "shell/Client.h"

#include "support/Events.h"
#include "support/GameDriver.h"
#include "support/PlayDriver.h"
#include "support/Printers.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

// What the players see and what the game holds at one moment.
struct Moment {
    Evening evening;
    sf::Image picture;
};

// The client is declared before the driver, which is built on a reference to it, so the driver
// also goes first at the end. Each test gets a client of its own and begins with nothing to undo.
class Undo : public ::testing::Test {
protected:
    void SetUp() override { driver.ResizeWindow(1600, 900); }

    Table& table() { return client.table; }

    // Lays the table out again before drawing, so that the picture belongs to the game as it is
    // now and not to an earlier layout. The evening is copied: later commands do not alter a
    // Moment already taken.
    Moment Now()
    {
        client.RelayoutToWindow();
        const sf::Vector2u size = client.window.getSize();
        return {table().game.GetEvening(), RenderToImage(table(), size)};
    }

    // The number of pixels that differ outside the two button corners.
    unsigned PixelsChanged(const sf::Image& a, const sf::Image& b)
    {
        // The button corners come from the table as it stands at the comparison, laid out for the
        // size of the first picture.
        const TableLayout t = LayOutTable(table().GetLayoutInput(sf::Vector2f(a.getSize())));
        const auto inButton = [&](unsigned x, unsigned y) {
            for (const Region* r : {&t.undoButton, &t.redoButton}) {
                const sf::FloatRect& box = r->border;
                // Pixel x covers x to x + 1 and is left out as soon as any part of it lies in the
                // box. With a left edge at 10.5, pixel 10 is left out (11 > 10.5) and pixel 9 is
                // compared (10 is not).
                if (x + 1.f > box.left && x < box.left + box.width && y + 1.f > box.top &&
                    y < box.top + box.height)
                    return true;
            }
            return false;
        };
        EXPECT_EQ(a.getSize(), b.getSize());
        unsigned changed = 0;
        for (unsigned y = 0; y < a.getSize().y; ++y)
            for (unsigned x = 0; x < a.getSize().x; ++x)
                if (!inButton(x, y) && a.getPixel(x, y) != b.getPixel(x, y))
                    ++changed;
        return changed;
    }

    // Checks the game and the picture separately, so a failure shows whether the state or only the
    // drawing differs.
    void ExpectSame(const Moment& then, const char* what)
    {
        const Moment now = Now();
        EXPECT_TRUE(now.evening == then.evening) << what;
        EXPECT_EQ(PixelsChanged(now.picture, then.picture), 0u) << what;
    }

    void CtrlZ() { driver.PressKey(sf::Keyboard::Z, false, true); }
    void CtrlY() { driver.PressKey(sf::Keyboard::Y, false, true); }
    // Sets both modifiers on the event itself and hands it straight to the client.
    void CtrlShiftZ()
    {
        sf::Event e{};
        e.type = sf::Event::KeyPressed;
        e.key.code = sf::Keyboard::Z;
        e.key.control = true;
        e.key.shift = true;
        client.HandleEvent(e);
    }

    // Bids one no-trump by the dealer and passes it out to the play.
    void BidToPlay() { driver.ClickCalls({{1, 4}, {0, 0}, {0, 0}, {0, 0}}); }
    // Looks for a legal card anew at each call, as the last card changed whose turn it is. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void ClickLegalCard()
    {
        Card* card = LegalCard(table());
        ASSERT_NE(card, nullptr);
        driver.ClickVisible(*card);
    }

    Client client;
    GameDriver driver{client};
};

TEST_F(Undo, CallsTakenBackAndMadeAgainByKeys)
{
    const Moment start = Now();
    EXPECT_FALSE(table().game.CanUndo());
    driver.ClickCall(1, 2);
    const Moment oneHeart = Now();
    driver.ClickCall(0, 1);
    const Moment doubled = Now();
    // Makes sure both clicks became calls; otherwise the Moments compared below could be equal
    // without any undo.
    ASSERT_EQ(doubled.evening.deals.back().calls.size(), 2u);

    CtrlZ();
    ExpectSame(oneHeart, "after one undo");
    CtrlZ();
    ExpectSame(start, "after two undos");
    EXPECT_FALSE(table().game.CanUndo());
    CtrlY();
    ExpectSame(oneHeart, "after a redo");
    CtrlShiftZ();
    ExpectSame(doubled, "after Ctrl+Shift+Z");
    EXPECT_FALSE(table().game.CanRedo());
}

TEST_F(Undo, CardsAndAFinishedTrickComeBack)
{
    BidToPlay();
    for (int k = 0; k < 3; ++k)
        ClickLegalCard();
    const Moment threeCards = Now();
    ClickLegalCard(); // the fourth card completes the first trick
    ClickLegalCard(); // and the winner leads to the second
    const Moment secondTrick = Now();
    // Which side wins depends on the cards, so the two sides' tricks are added: exactly one is
    // finished.
    ASSERT_EQ(TricksWon(secondTrick.evening.deals.back())[0] +
                  TricksWon(secondTrick.evening.deals.back())[1],
              1u);

    // The first undo takes back the lead to the second trick, the second the fourth card, which
    // opens the finished trick again with three cards.
    CtrlZ();
    CtrlZ();
    ExpectSame(threeCards, "the finished trick taken back");
    CtrlY();
    CtrlY();
    ExpectSame(secondTrick, "the trick made again");
}

TEST_F(Undo, AnEndPressedByMistakeBringsTheDealBack)
{
    driver.ClickCalls({{1, 0}, {1, 3}});
    const Moment bidding = Now();
    driver.PressKey(sf::Keyboard::End);
    ASSERT_EQ(table().game.GetEvening().rows.size(), 1u);
    const Moment next = Now();

    CtrlZ();
    ExpectSame(bidding, "End taken back");
    EXPECT_TRUE(table().game.GetEvening().rows.empty());
    // The redo has to bring the same next deal: one with other cards would not match the Moment.
    CtrlY();
    ExpectSame(next, "End made again");
}

TEST_F(Undo, ADealFinishedByTheWaitingDeckComesBackWhole)
{
    BidToPlay();
    // One click for each card of the deck plays the deal to its end.
    for (unsigned k = 0; k < cardsPerDeck; ++k)
        ClickLegalCard();
    ASSERT_TRUE(IsPlayComplete(table().game.GetEvening().deals.back()));
    const Moment played = Now();
    driver.ClickWaitingDeck();
    ASSERT_EQ(table().game.GetEvening().rows.size(), 1u);
    const Moment dealt = Now();

    CtrlZ();
    ExpectSame(played, "the waiting deck's click taken back");
    CtrlY();
    ExpectSame(dealt, "and made again");
}

TEST_F(Undo, ANewCommandDropsWhatCouldBeRedone)
{
    driver.ClickCall(1, 0);
    CtrlZ();
    ASSERT_TRUE(table().game.CanRedo());
    driver.ClickCall(1, 1);
    EXPECT_FALSE(table().game.CanRedo());
    testing::internal::CaptureStderr();
    CtrlY();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("redo: nothing to make again\n"), std::string::npos) << log;
    // The refused redo adds nothing: the call taken back, (1, 0), stays away and only (1, 1)
    // stands.
    EXPECT_EQ(table().game.GetEvening().deals.back().calls,
              std::vector<CallCode>({CallCode(1, 1)}));
}

TEST_F(Undo, EachUndoAndRedoWritesOneLine)
{
    // Called before the capture starts, so that only the undo and the redo can write to the log.
    driver.ClickCall(1, 0);
    testing::internal::CaptureStderr();
    CtrlZ();
    CtrlY();
    const std::string log = testing::internal::GetCapturedStderr();
    std::map<std::string, int> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        ++lines[line];
    // Whole lines are counted, so a longer line containing the word does not count; a missing line
    // gives 0 and fails.
    EXPECT_EQ(lines["undo"], 1) << log;
    EXPECT_EQ(lines["redo"], 1) << log;
}

TEST_F(Undo, TheButtonsShowOnlyWhileTheyHaveSomethingToDoAndAnswerAFinger)
{
    const unsigned plain = table().GetChildCount();
    driver.ClickCall(1, 0);
    const Moment afterCall = Now();
    ASSERT_EQ(table().GetChildCount(), plain + 1); // the undo button

    const sf::Vector2i undoAt = driver.Centre(table().undoButton);
    client.HandleEvent(ev::TouchBegin(0, undoAt.x, undoAt.y));
    client.HandleEvent(ev::TouchEnd(0, undoAt.x, undoAt.y));
    EXPECT_TRUE(table().game.GetEvening().deals.back().calls.empty());
    // The count stays at one above plain because one button left as the other came.
    EXPECT_EQ(table().GetChildCount(), plain + 1); // now the redo button
    EXPECT_FALSE(table().game.CanUndo());

    const sf::Vector2i redoAt = driver.Centre(table().redoButton);
    client.HandleEvent(ev::TouchBegin(1, redoAt.x, redoAt.y));
    client.HandleEvent(ev::TouchEnd(1, redoAt.x, redoAt.y));
    ExpectSame(afterCall, "the call made again by a finger");
}

TEST_F(Undo, NothingElseMovesWhenTheButtonsAppear)
{
    // Every region but the buttons' is the same with and without them.
    client.RelayoutToWindow();
    // Copies of the regions, since the next layout replaces those the children hold.
    std::vector<Region> before;
    for (unsigned k = 0; k < 10; ++k)
        before.push_back(table().GetChild(k).getLastRegion());
    driver.ClickCall(1, 0);
    client.RelayoutToWindow();
    for (unsigned k = 0; k < 10; ++k) {
        if (k == 5)
            continue; // the deal itself, whose bidding box changed
        EXPECT_EQ(table().GetChild(k).getLastRegion().border, before[k].border) << k;
    }
    const sf::FloatRect button = table().undoButton.getLastRegion().border;
    for (unsigned k = 1; k < 10; ++k) {
        const sf::FloatRect& r = table().GetChild(k).getLastRegion().border;
        if (k == 9)
            continue; // the invisible seat handle's band reaches into the corner
        // Shared edges and rounding are allowed: an overlap fails only when it is over half a
        // pixel both ways. One of 0.3 by 40 passes, one of 0.6 by 40 does not.
        sf::FloatRect overlap;
        EXPECT_FALSE(r.intersects(button, overlap) && overlap.width > 0.5f && overlap.height > 0.5f)
            << "child " << k;
    }
}

} // namespace
