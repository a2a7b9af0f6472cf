// The view file's text: written and read back to the same floats, keys the
// program does not know skipped, every known value held to its range.

#include "shell/ViewSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ViewSettings Unusual()
{
    ViewSettings s;
    s.hasWindow = true;
    s.window.size = {1234, 567};
    s.window.position = {-40, 12};
    s.window.isFullscreen = true;
    // Fractions a drag leaves: no short decimal gives them exactly.
    s.table.sideFraction = 1.f / 3.f;
    s.table.deckFraction = 0.30000001f;
    s.table.seatFraction = 0.f;
    s.table.deal.handFraction = 0.1234567f;
    s.table.deal.bars[0][0] = 0.7f;
    s.table.deal.bars[0][1] = 1.f;
    s.table.deal.bars[1][0] = 0.4999999f;
    s.table.deal.bars[1][1] = 2.f / 7.f;
    s.table.deal.order = {4, 0, 1, 2, 3};
    s.table.deal.descending = false;
    s.table.isAnalysisShown = false;
    s.table.isPrivate = true;
    return s;
}

TEST(ViewSettingsText, ReadsBackExactlyWhatWasWritten)
{
    for (const ViewSettings& written : {ViewSettings(), Unusual()}) {
        const std::string text = WriteViewSettings(written);
        ViewSettings read;
        read.table.sideFraction = 0.9f; // a reader starts from the defaults
        std::string why;
        ASSERT_TRUE(ReadViewSettings(text, &read, &why)) << why << "\n" << text;
        EXPECT_TRUE(read == written) << text << "read back as\n" << WriteViewSettings(read);
        EXPECT_EQ(WriteViewSettings(read), text);
    }
}

TEST(ViewSettingsText, LinesOfOtherVersionsAndMissingKeys)
{
    ViewSettings read;
    std::string why;
    // Unknown keys, comments, blank lines, spaces and a CRLF end are passed
    // over; the window counts only with its size and place complete; a file
    // of a version before the rank direction was kept reads as high first.
    read.table.deal.descending = false;
    ASSERT_TRUE(ReadViewSettings("# note\n\ntable.felt = green\r\n  handle.side = 0.25 \r\n"
                                 "window.width=800\nwindow.height=600\nwindow.x=5\n",
                                 &read, &why))
        << why;
    EXPECT_EQ(read.table.sideFraction, 0.25f);
    EXPECT_FALSE(read.hasWindow);
    EXPECT_EQ(read.table.deal.order, defaultStrainOrder);
    EXPECT_TRUE(read.table.deal.descending);
    // A file written before private hands: the open table.
    EXPECT_FALSE(read.table.isPrivate);
    ASSERT_TRUE(ReadViewSettings("window.width=800\nwindow.height=600\nwindow.x=5\nwindow.y=-7",
                                 &read, &why))
        << why;
    EXPECT_TRUE(read.hasWindow);
    EXPECT_EQ(read.window.size, sf::Vector2u(800, 600));
    EXPECT_EQ(read.window.position, sf::Vector2i(5, -7));
    EXPECT_FALSE(read.window.isFullscreen);
    EXPECT_EQ(read.table.sideFraction, 0.2f);
}

struct BadCase {
    const char* text;
    const char* why;
};

TEST(ViewSettingsText, AValueOutOfItsRangeRefusesTheFile)
{
    const BadCase cases[] = {
        {"handle.side=0.3\nno equals sign\n", "line 2 is not key=value"},
        {"handle.side=1", "line 1: handle.side cannot be \"1\""},
        {"handle.side=0", "line 1: handle.side cannot be \"0\""},
        {"handle.deck=1.0001", "line 1: handle.deck cannot be \"1.0001\""},
        {"handle.seats=0.5", "line 1: handle.seats cannot be \"0.5\""},
        {"handle.seats=-0.01", "line 1: handle.seats cannot be \"-0.01\""},
        {"hand.size=nan", "line 1: hand.size cannot be \"nan\""},
        {"auction.done.width=inf", "line 1: auction.done.width cannot be \"inf\""},
        {"auction.bidding.height=0.5x", "line 1: auction.bidding.height cannot be \"0.5x\""},
        {"auction.bidding.width=", "line 1: auction.bidding.width cannot be \"\""},
        {"window.width=0", "line 1: window.width cannot be \"0\""},
        {"window.height=32768", "line 1: window.height cannot be \"32768\""},
        {"window.x=99999999999999999999", "line 1: window.x cannot be \"99999999999999999999\""},
        {"window.y=1.5", "line 1: window.y cannot be \"1.5\""},
        {"window.fullscreen=2", "line 1: window.fullscreen cannot be \"2\""},
        {"suit.order=3,2,0,1", "line 1: suit.order cannot be \"3,2,0,1\""},
        {"analysis.shown=2", "line 1: analysis.shown cannot be \"2\""},
        {"analysis.shown=", "line 1: analysis.shown cannot be \"\""},
        {"rank.descending=true", "line 1: rank.descending cannot be \"true\""},
        {"rank.descending=-1", "line 1: rank.descending cannot be \"-1\""},
        {"hands.private=yes", "line 1: hands.private cannot be \"yes\""},
        {"hands.private=", "line 1: hands.private cannot be \"\""},
        {"suit.order=3,2,0,1,4,4", "line 1: suit.order cannot be \"3,2,0,1,4,4\""},
        {"suit.order=3,2,0,1,5", "line 1: suit.order cannot be \"3,2,0,1,5\""},
        {"suit.order=3,2,,1,4", "line 1: suit.order cannot be \"3,2,,1,4\""},
    };
    for (const BadCase& c : cases) {
        ViewSettings read = Unusual();
        std::string why;
        EXPECT_FALSE(ReadViewSettings(c.text, &read, &why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
        // Nothing of a refused file is taken.
        EXPECT_TRUE(read == Unusual()) << c.text;
    }
    // The ends of the ranges that are allowed.
    ViewSettings read;
    std::string why;
    EXPECT_TRUE(ReadViewSettings("handle.deck=1\nhandle.seats=0\nhand.size=1\n"
                                 "window.width=32767\nwindow.x=-32768\nwindow.fullscreen=1\n",
                                 &read, &why))
        << why;
}

} // namespace
