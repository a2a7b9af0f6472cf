// One cell of the auction: caption and colours, and its gestures when called
// directly (the routing through the client is in the game flow tests).

#include "deal/Call.h"
#include "table/Table.h"

#include "support/Render.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds single auction cells on a real table's current deal and checks their caption, colours,
// cursor, gestures, hit test and copying. Make returns a cell already placed in an 80 by 40
// region, so the tests can pass points relative to its top left corner. A gesture the cell accepts
// changes its highlight; one it refuses throws cancel_pointer. The table has to be declared before
// the auction reference, because members initialise in declaration order and the reference comes
// from the table's deal.
class CallTest : public ::testing::Test {
protected:
    Table table{ProgramFont()};
    Auction& auction = table.CurrentDeal().auction;

    Call Make(int level, int strain, bool selectable)
    {
        Call c(auction, ProgramFont(), level, strain, selectable);
        // Without a region the cell has no known extent; with this one 40,20 is the middle, while
        // 81,20 and 40,-1 fall just outside.
        c.SetRegion(Region({0.f, 0.f, 80.f, 40.f}, 0.f, 12));
        return c;
    }
};

TEST_F(CallTest, CaptionAndColoursByCell)
{
    const sf::Color black = sf::Color::Black;
    const sf::Color red = sf::Color::Red;
    const sf::Color white = sf::Color::White;
    // Levels 1 and up are bids, with strains 0 to 4 running clubs, diamonds, hearts, spades, no
    // trump. Level 0 holds pass, the doubles and a blank, and at level 8 the strain picks a seat
    // header.
    const struct {
        int level, strain;
        sf::String caption;
        sf::Color text;
    } cases[] = {
        {0, 0, "Pass", black},
        {0, 1, "x2", black},
        {0, 2, "x4", black},
        {0, 3, ".", white}, // a blank: white on white
        {1, 0, sf::String(L"1\u2663"), black},
        {2, 1, sf::String(L"2\u2666"), red},
        {4, 2, sf::String(L"4\u2665"), red},
        {6, 3, sf::String(L"6\u2660"), black},
        {3, 4, "3N", black},
        {8, 0, "NORTH", black},
        {8, 3, "WEST", black},
    };
    for (const auto& c : cases) {
        const Call cell = Make(c.level, c.strain, false);
        const std::string name = std::to_string(c.level) + "," + std::to_string(c.strain);
        EXPECT_EQ(cell.textBox.text.getString(), c.caption) << name;
        EXPECT_EQ(cell.textBox.text.getFillColor(), c.text) << name;
        EXPECT_EQ(cell.GetShape().getFillColor(), white) << name;
        EXPECT_EQ(cell.GetShape().getOutlineThickness(), 0.f) << name;
    }
}

TEST_F(CallTest, ChoiceLightsUpOnlyWhilePointedAt)
{
    Call choice = Make(1, 2, true);
    const sf::Vector2f inside(40.f, 20.f);
    EXPECT_EQ(choice.GetCursor(0, inside), sf::Cursor::Arrow);

    // Coming from noPos means the pointer enters the cell, and going to noPos means it leaves.
    choice.MovePointer(0, noPos, inside);
    EXPECT_TRUE(choice.IsHighlighted());
    choice.MovePointer(0, inside, noPos);
    EXPECT_FALSE(choice.IsHighlighted());

    choice.PressPointer(0, inside);
    EXPECT_TRUE(choice.IsHighlighted());
    choice.DragPointer(0, inside, {41.f, 21.f});
    EXPECT_TRUE(choice.IsHighlighted());
    // Cancelling must clear the highlight by itself, since no release follows.
    choice.CancelPointer(0);
    EXPECT_FALSE(choice.IsHighlighted());
}

TEST_F(CallTest, RefusalsLeaveTheCellWhite)
{
    struct Refusal {
        const char* name;
        bool selectable;
        // A plain function pointer accepts only lambdas without captures, so each gesture spells
        // out its own coordinates.
        void (*gesture)(Call&);
        const char* message;
    };
    const Refusal refusals[] = {
        {"press on a header", false,
         [](Call& c) {
             c.PressPointer(0, {40.f, 20.f});
         },
         "not selectable in Call::PressPointer()"},
        {"press at noPos", true, [](Call& c) { c.PressPointer(0, noPos); },
         "not selectable in Call::PressPointer()"},
        {"drag to noPos", true,
         [](Call& c) {
             c.DragPointer(0, {40.f, 20.f}, noPos);
         },
         "not selectable in Call::DragPointer()"},
        {"drag off the cell", true,
         [](Call& c) {
             c.DragPointer(0, {40.f, 20.f}, {81.f, 20.f});
         },
         "not selectable in Call::DragPointer()"},
        {"release at noPos", true, [](Call& c) { c.ReleasePointer(0, noPos); },
         "not selectable in Call::ReleasePointer()"},
        {"release off the cell", true,
         [](Call& c) {
             c.ReleasePointer(0, {40.f, -1.f});
         },
         "not selectable in Call::ReleasePointer()"},
        {"release on a call made", false,
         [](Call& c) {
             c.ReleasePointer(0, {40.f, 20.f});
         },
         "not selectable in Call::ReleasePointer()"},
    };
    for (const Refusal& r : refusals) {
        Call cell = r.selectable ? Make(1, 2, true) : Make(8, 1, false);
        // Starting from another colour shows that the refusal itself resets the cell; one that was
        // white already would prove nothing.
        cell.GetShape().setFillColor(sf::Color::Yellow);
        try {
            r.gesture(cell);
            // Reached only when nothing was thrown. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << r.name << ": not refused";
        } catch (const cancel_pointer& e) {
            EXPECT_STREQ(e.what(), r.message) << r.name;
        }
        EXPECT_FALSE(cell.IsHighlighted()) << r.name;
    }
    // A refused release must not have added a call to the auction.
    EXPECT_TRUE(auction.calls.empty());
    EXPECT_EQ(Make(8, 1, false).GetCursor(0, {1.f, 1.f}), sf::Cursor::NotAllowed);
}

TEST_F(CallTest, AnswersTheHitTestForItsCaption)
{
    Call choice = Make(1, 2, true);
    sf::Vector2f local;
    EXPECT_EQ(choice.FindItem({40.f, 20.f}, local, nullptr), &choice);
    EXPECT_EQ(local, sf::Vector2f(40.f, 20.f));
    EXPECT_EQ(choice.FindItem({40.f, 20.f}, local, &choice), &choice);
    // With the caption's text box as the last argument the cell does not answer, whereas null or
    // the cell itself gives the cell.
    EXPECT_EQ(choice.FindItem({40.f, 20.f}, local, &choice.textBox), nullptr);
    EXPECT_EQ(choice.FindItem(noPos, local, &choice), nullptr);
}

TEST_F(CallTest, CopiesKeepFieldsCaptionAndColours)
{
    const Call original = Make(2, 1, true);
    const Call copy(original);
    EXPECT_EQ(copy.level, 2);
    EXPECT_EQ(copy.strain, 1);
    EXPECT_TRUE(copy.selectable);
    // Compares addresses: the copy must refer to the same auction, not to a duplicate.
    EXPECT_EQ(&copy.getAuction(), &auction);
    EXPECT_EQ(copy.textBox.text.getString(), original.textBox.text.getString());
    EXPECT_EQ(copy.textBox.text.getFillColor(), sf::Color::Red);
}

using CallDeathTest = CallTest;

TEST_F(CallDeathTest, LevelZeroBeyondBlankStops)
{
    // Strain 3, the blank, is the last one allowed at level 0, so 4 is the first to stop the
    // program.
    EXPECT_DEATH(Make(0, 4, false), "Assertion failed: 0, file Call, line [0-9]+");
}

} // namespace
