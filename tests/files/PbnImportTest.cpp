// Deals brought in from PBN files of other programs: their comments, `%`
// lines, missing tags, other first seats and lower-case cards; a bad deal
// among good ones passed over with its place; files with nothing usable.

#include "files/PbnImport.h"

#include "files/PbnDocument.h"
#include "support/FileBytes.h"
#include "support/LessonDeals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The cards of a hand written "S.H.D.C", as a set: the order within a hand
// is no part of a deal.
std::set<CardId> Cards(const std::string& hand)
{
    // A card written twice in a hand goes into the set once, so the size of the set tells a whole
    // hand of 13 from one with a repeated card. The fixture test below relies on this.
    std::set<CardId> cards;
    // The place of a letter here is its rank value: '2' gives 0, 'T' gives 8 and 'A' gives 12. The
    // result of find is used unchecked, so a hand passed in must consist of these upper-case
    // letters and dots.
    const std::string ranks = "23456789TJQKA";
    // Suits count down from 3 for spades to 0 for clubs, and a dot steps to the next. In
    // "KQ.AQJ.KQJ7.QJT9" the second J is read after one dot, so it is the jack of suit 2, hearts.
    // A void is two dots together and adds nothing.
    int suit = 3;
    for (char c : hand) {
        if (c == '.')
            --suit;
        else
            cards.insert(MakeCardId(static_cast<int>(ranks.find(c)), suit));
    }
    return cards;
}

// The same set from dealt cards, so that an imported hand and a hand written as text can be
// compared whatever the order of their cards.
std::set<CardId> Cards(const std::array<CardId, cardsPerHand>& hand)
{
    return std::set<CardId>(hand.begin(), hand.end());
}

// Two deals, each by seat from North.
const std::array<const char*, 4>& first = lesson::firstHands;
const std::array<const char*, 4>& second = lesson::secondHands;

// Compares by seat, 0 for North to 3 for West. It does not check how many deals there are: callers
// assert the size of the list before they index into it.
void ExpectHands(const DealtHands& hands, const std::array<const char*, 4>& expected,
                 const char* what)
{
    // EXPECT rather than ASSERT, so one run reports each seat that differs; a deal rotated by one
    // seat then shows up as four wrong hands.
    for (unsigned seat = 0; seat < 4; ++seat)
        EXPECT_EQ(Cards(hands[seat]), Cards(expected[seat])) << what << ", seat " << seat;
}

// Checks the expected hands themselves, since the import tests measure against them: a slip in one
// would otherwise look like a fault of the import.
TEST(PbnImportFixture, TheTwoDealsAreWhole)
{
    for (const auto* deal : {&first, &second}) {
        std::set<CardId> all;
        for (const char* hand : *deal) {
            EXPECT_EQ(Cards(hand).size(), cardsPerHand) << hand;
            // merge takes over the cards not yet in the set. Four hands of 13 reach 52 only when
            // no card is in two of them.
            all.merge(Cards(hand));
        }
        EXPECT_EQ(all.size(), static_cast<std::size_t>(cardsPerDeck));
    }
}

// `[Deal "value"]`, with no newline.
std::string DealTag(const std::string& value)
{
    // The value goes in as it stands, with no escaping, so it must hold no quote or backslash. An
    // empty value gives a Deal tag with an empty string, which is what the bad deal cases want.
    return "[Deal \"" + value + "\"]";
}

struct StyleCase {
    const char* name;
    // A string and not a pointer, because several cases are joined from DealTag when the test
    // runs.
    std::string text;
};

// Files as other programs write them: each holds the two deals, in order.
TEST(PbnImport, OtherProgramsStyles)
{
    // Whatever the first seat, the result is by seat from North. "W:876... A5432... KQ... JT9..."
    // gives West, North, East, South, so the second hand in the text is the one expected at index
    // 0. In the Annotator value the last two backslashes are one escaped backslash, and the quote
    // after them closes the value; a reader that took it for an escaped quote would run on into
    // the next tag.
    const StyleCase cases[] = {
        {"every tag, auction and play",
         "% PBN 2.1\n% EXPORT\n[Event \"Club \\\"night\\\"\"]\n[Site \"\"]\n[Board \"1\"]\n"
         "[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
         "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432\"]\n"
         "[Auction \"N\"]\n7NT Pass Pass Pass\n[Play \"E\"]\nSA S2 SK SQ\n*\n\n"
         "[Board \"2\"]\n"
         "[Deal \"N:A5432.K2.T98.AK2 KQ.AQJ.KQJ7.QJT9 JT9.T9876.A2.876 876.543.6543.543\"]\n"},
        {"only the deals, CRLF lines",
         "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432\"]\r\n"
         "\r\n"
         "[Deal \"N:A5432.K2.T98.AK2 KQ.AQJ.KQJ7.QJT9 JT9.T9876.A2.876 876.543.6543.543\"]\r\n"},
        {"comments, and a tag inside one not read",
         "; a lesson on squeezes\n{ The first deal: [Deal \"N:- - - -\"] is not a tag here\n"
         "  it goes on over lines }\n"
         "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432\"] ; "
         "easy\n"
         "% a line for the program that wrote it [Deal \"N:- - - -\"]\n"
         "[Deal \"N:A5432.K2.T98.AK2 KQ.AQJ.KQJ7.QJT9 JT9.T9876.A2.876 876.543.6543.543\"]"},
        {"from other seats, lower case",
         "[Deal \"e:t987.jt9.jt9.jt9 6543.876.876.876 2.5432.5432.5432 akqj.akq.akq.akq\"]\n"
         "[Deal \"W:876.543.6543.543 A5432.K2.T98.AK2 KQ.AQJ.KQJ7.QJT9 JT9.T9876.A2.876\"]\n"},
        {"spaces in the tags",
         "[ Deal  \"N:AKQJ.AKQ.AKQ.AKQ  T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432\" ]\n"
         "[Deal \"S:JT9.T9876.A2.876 876.543.6543.543 A5432.K2.T98.AK2 KQ.AQJ.KQJ7.QJT9 \"]\n"},
        {"quotes, brackets and comment signs inside values",
         "[Event \"\\\"Squeezes\\\" ] ; { %\"]\n[Annotator \"C:\\\\lessons\\\\\"]\n" +
             DealTag(lesson::firstDeal) + "\n\n[Event \"}\"]\n" + DealTag(lesson::secondDeal)},
        {"a comment across games, a deal in it not read",
         DealTag(lesson::firstDeal) + "\n\n{ the next lesson:\n\n[Deal \"N:- - - -\"]\n\n}\n" +
             DealTag(lesson::secondDeal) + "\n"},
        {"lines ending in CR alone, as old Macintosh programs wrote them",
         DealTag(lesson::firstDeal) + "\r\r" + DealTag(lesson::secondDeal) + "\r"},
        {"the end-of-file mark of old DOS programs",
         DealTag(lesson::firstDeal) + "\r\n\r\n" + DealTag(lesson::secondDeal) + "\x1a"},
        {"tags on one line, CRLF and no newline at the end",
         "[Board \"1\"] " + DealTag(lesson::firstDeal) + " {easy}\r\n\r\n[Board \"2\"]\r\n" +
             DealTag(lesson::secondDeal)},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportedDeals imported = ImportPbnDeals(c.text);
        // The message is built only when the check fails, and then the list has an entry, so
        // front() is not called on an empty list.
        EXPECT_TRUE(imported.skipped.empty()) << imported.skipped.front();
        // ASSERT, because the next lines index both deals. It leaves the whole test, so the cases
        // after a failing one are not run.
        ASSERT_EQ(imported.deals.size(), 2u);
        ExpectHands(imported.deals[0], first, "the first deal");
        ExpectHands(imported.deals[1], second, "the second deal");
    }
}

struct BadDealCase {
    const char* name;
    const char* deal;
    // Used in two ways: the next test looks for it somewhere in the message, while the one after
    // it wants it to be all that follows the number and line.
    const char* said;
};

// A bad deal between two good ones is passed over, with its number and
// line; the good ones keep their order.
TEST(PbnImport, ABadDealAmongGoodOnesIsPassedOver)
{
    // The cases keep the rest of the deal right, so that one fault is met. "A card twice" gives
    // West A.5432.5432.5432, still 13 cards, and only the comparison with North's ace of spades
    // shows the fault. "Three suits" also has 13 cards in the hand, 4 + 3 + 6, but two dots in
    // place of three.
    const BadDealCase cases[] = {
        {"a hand not given", "N:AKQJ.AKQ.AKQ.AKQ - 6543.876.876.876 2.5432.5432.5432",
         "East: a hand not given"},
        {"a hand short", "N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT 6543.876.876.876 2.5432.5432.5432",
         "East holds 12 cards"},
        {"a card twice", "N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 A.5432.5432.5432",
         "a card given twice"},
        {"three hands", "N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876", "3 hands"},
        {"no seat", "AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432",
         "not a deal"},
        {"a ten written 10",
         "N:AKQJ.AKQ.AKQ.AKQ 10987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432", "no card"},
        {"three suits", "N:AKQJ.AKQ.AKQAKQ T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432",
         "fewer than four suits"},
        {"empty", "", "not a deal"},
    };
    for (const BadDealCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            "[Event \"?\"]\n"
            "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432\"]\n"
            "\n[Event \"?\"]\n[Deal \"" +
            std::string(c.deal) +
            "\"]\n\n"
            "[Deal \"N:A5432.K2.T98.AK2 KQ.AQJ.KQJ7.QJT9 JT9.T9876.A2.876 876.543.6543.543\"]\n";
        const ImportedDeals imported = ImportPbnDeals(text);
        ASSERT_EQ(imported.deals.size(), 2u);
        ExpectHands(imported.deals[0], first, "the first deal");
        ExpectHands(imported.deals[1], second, "the deal after the bad one");
        ASSERT_EQ(imported.skipped.size(), 1u);
        // rfind from position 0 can match at the very start alone, so this asks whether the
        // message begins with the text. The rest of the message is looked at in the next line.
        EXPECT_EQ(imported.skipped[0].rfind("deal 2 (line 5): ", 0), 0u) << imported.skipped[0];
        EXPECT_NE(imported.skipped[0].find(c.said), std::string::npos) << imported.skipped[0];
    }
}

// Each skipped deal says why in full, in the import's own words.
TEST(PbnImport, ASkippedDealSaysWhy)
{
    // The seat in a message follows from the first seat and the place of the hand. From "s:" the
    // hands are South, West, North and East, so the fourth, with the 10, is reported as East's,
    // though it would be West's if counted from North.
    const BadDealCase cases[] = {
        {"a hand not given", "N:AKQJ.AKQ.AKQ.AKQ - 6543.876.876.876 2.5432.5432.5432",
         "East: a hand not given (\"-\")"},
        {"a hand short", "N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT 6543.876.876.876 2.5432.5432.5432",
         "East holds 12 cards"},
        {"a card twice", "N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 A.5432.5432.5432",
         "a card given twice"},
        {"three hands", "w:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876", "3 hands, not 4"},
        {"a seat that is none", "X:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 -",
         "not a deal"},
        {"a ten written 10 from the south",
         "s:6543.876.876.876 2.5432.5432.5432 akqj.akq.akq.akq 10987.jt9.jt9.jt9",
         "East: no card \"1\""},
        {"five suits", "E:AKQJ.AKQ.AKQ.AK.Q T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432",
         "East: more than four suits in a hand"},
        {"three suits", "N:AKQJ.AKQ.AKQAKQ T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432",
         "North: a hand of fewer than four suits"},
    };
    for (const BadDealCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportedDeals imported =
            ImportPbnDeals(DealTag(lesson::firstDeal) + "\n% the next one\n" + DealTag(c.deal));
        ASSERT_EQ(imported.deals.size(), 1u);
        ASSERT_EQ(imported.skipped.size(), 1u);
        EXPECT_EQ(imported.skipped[0], std::string("deal 2 (line 3): ") + c.said);
    }
}

struct BadGameCase {
    const char* name;
    std::string game; // the lines of a game, the first a fault
    // The whole message, compared for equality, so a change of wording in the import has to be
    // made here too.
    const char* said;
};

// A game whose text is wrong is passed over whole, with its number and the
// line of its fault, whatever tag it is in; the next game is read, and the
// deals are counted on from the Deal tags read.
TEST(PbnImport, ABadGameAmongGoodOnesIsPassedOver)
{
    // Put after the fault in several cases: a good deal that must not be imported, because its
    // game is passed over. If reading went on after the fault, there would be three deals and not
    // two.
    const std::string firstTag = DealTag(lesson::firstDeal) + "\n";
    // The last case puts braces around pbnMaxLineLength dashes, which makes a line two bytes over
    // the limit. It is a well formed comment otherwise, so its length is the one thing wrong with
    // it.
    const BadGameCase cases[] = {
        {"a quote inside a value", "[Event \"He said \"hi\"\"]\n" + firstTag,
         "game 2 (line 4): tag Event is not closed by ]"},
        {"a Deal tag not closed", "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T987.JT9\n",
         "game 2 (line 4): the value of tag Deal is not closed"},
        {"text after a tag", "[Board \"3\"] 3\n" + firstTag,
         "game 2 (line 4): text after tag Board: \"3\""},
        {"a control byte in a note", "[Note \"page\x0c\"]\n" + firstTag,
         "game 2 (line 4): a control byte: not a text file"},
        {"a tag name from a digit", "[1Event \"x\"]\n",
         "game 2 (line 4): not a tag name: \"[1Event \"x\"]\""},
        {"a line past the cap", "{" + std::string(pbnMaxLineLength, '-') + "}\n" + firstTag,
         "game 2 (line 4): a line longer than 16384 bytes"},
    };
    for (const BadGameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = firstTag + "[Event \"?\"]\n\n" + c.game + "[Dealer \"N\"]\n\n" +
                                 DealTag(lesson::secondDeal) + "\n\n[Deal \"N:- - - -\"]\n";
        const ImportedDeals imported = ImportPbnDeals(text);
        ASSERT_EQ(imported.deals.size(), 2u);
        ExpectHands(imported.deals[0], first, "the first deal");
        ExpectHands(imported.deals[1], second, "the deal after the bad game");
        ASSERT_EQ(imported.skipped.size(), 2u);
        EXPECT_EQ(imported.skipped[0], c.said);
        EXPECT_EQ(imported.skipped[1].rfind("deal 3 (line ", 0), 0u) << imported.skipped[1];
    }
    // A Deal tag read before the fault of its game is passed over with the
    // game, and counted.
    const ImportedDeals counted = ImportPbnDeals(firstTag + "[Note \"\x01\"]\n\n" +
                                                 DealTag(lesson::secondDeal) + "\n[Deal \"-\"]\n");
    ASSERT_EQ(counted.deals.size(), 1u);
    ExpectHands(counted.deals[0], second, "the deal after the bad game");
    EXPECT_EQ(counted.skipped,
              (std::vector<std::string>{"game 1 (line 2): a control byte: not a text file",
                                        "deal 3 (line 5): not a deal"}));
}

// One file to write and what ImportPbnDealsFile should make of it: isRead is the expected return
// value, and said is a part of the refusal, left empty for a file that is read.
struct FileCase {
    const char* name;
    std::string bytes;
    bool isMissing; // no file at all
    bool isRead;
    const char* said;
};

// Whole files: read when they hold a usable deal; otherwise one line why.
TEST(PbnImport, FilesThatHoldNoUsableDealAreRefused)
{
    // The process id in the directory name keeps two runs at the same time from writing over each
    // other's file.
    const fs::path path =
        fs::temp_directory_path() / ("vb-import-" + std::to_string(getpid())) / "lesson.pbn";
    fs::create_directories(path.parent_path());
    const std::string good =
        "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432\"]\n";
    // The "not text" bytes need their length of 16, since a string made from the pointer alone
    // would end at the first zero, after 8 bytes. A good deal follows them, and the file is
    // refused all the same. The deal cut to 40 bytes ends inside the second hand, so its value is
    // not closed.
    const FileCase cases[] = {
        {"a good deal", good, false, true, ""},
        {"empty", "", false, false, "holds no usable deal"},
        {"only tags of other kinds", "[Event \"x\"]\n[Board \"1\"]\n", false, false,
         "holds no usable deal"},
        {"only bad deals", "[Deal \"N:- - - -\"]\n", false, false, "holds no usable deal"},
        {"not text", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + good, false, false,
         "is not a text file"},
        {"random bytes without a zero", std::string("\xff\xfe[Deal \"\x80\x81"), false, false,
         "holds no usable deal"},
        {"a deal cut short at the end", good.substr(0, 40), false, false, "holds no usable deal"},
        {"missing", "", true, false, "no such file"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before has left, so that "missing" really finds no file. Removing a
        // file that is not there is no error.
        fs::remove(path);
        if (!c.isMissing) {
            // Binary mode, so that the CR, LF and zero bytes arrive in the file as the case gives
            // them.
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
            // Closed before the import, as the bytes may stay in the stream's buffer until then.
            std::fclose(file);
        }
        ImportedDeals imported;
        std::string why;
        EXPECT_EQ(ImportPbnDealsFile(path.string(), &imported, &why), c.isRead) << why;
        if (c.isRead) {
            ASSERT_EQ(imported.deals.size(), 1u);
            ExpectHands(imported.deals[0], first, c.name);
        } else {
            // A refusal has to give the reason, name the file by its path and stay on one line.
            EXPECT_NE(why.find(c.said), std::string::npos) << why;
            EXPECT_NE(why.find(path.string()), std::string::npos) << why;
            EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        }
        // Read, never changed.
        EXPECT_EQ(Slurp(path), c.isMissing ? std::string() : c.bytes);
    }
    // A file past the cap is refused unread.
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string line = good;
        // Writes whole good lines until the total is past pbnImportMaxBytes, by one line at most.
        // Since every line is a usable deal, the size is the one ground for a refusal.
        for (std::size_t written = 0; written <= pbnImportMaxBytes; written += line.size())
            std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
        ImportedDeals imported;
        std::string why;
        EXPECT_FALSE(ImportPbnDealsFile(path.string(), &imported, &why));
        // No deal is handed over, although the file begins with thousands of bytes of good ones
        // only if read: the refusal comes with an empty result.
        EXPECT_TRUE(imported.deals.empty());
    }
    fs::remove_all(path.parent_path());
}

} // namespace
