// The PBN text as games of tags, with no bridge in it: what the tokenizer
// keeps and skips, the line each fault names, the caps at their edges, and
// values written by the writing side read back as they were.

#include "files/PbnDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pbn::Fault;
using pbn::SectionAt;
using pbn::Tokenize;

// The fault Tokenize throws for `text`, or a fault with line 0 and the
// what "accepted" when it throws none.
Fault FaultOf(const std::string& text, bool needsHeader = true)
{
    try {
        Tokenize(text, needsHeader);
    } catch (const Fault& fault) {
        return fault;
    }
    return {0, "accepted"};
}

TEST(PbnDocument, GamesTagsAndTheirLinesWithCommentsSkipped)
{
    const std::string text = "% PBN 2.1\r\n"
                             "% EXPORT\n"
                             "[Event \"One\"]\r\n"
                             "; a comment line\n"
                             "[Auction \"N\"]\n"
                             "1C Pass\r\n"
                             "{ a comment\n"
                             "  of two lines }\n"
                             "AP\n"
                             " \t \n"
                             "\n"
                             "{ one line }\n"
                             "[Event \"Two\"]\n"
                             "[Note  \"a \\\"quoted\\\" word, a \\\\ and \\2R\"]  \n";
    const std::vector<SectionAt> sections = Tokenize(text);
    ASSERT_EQ(sections.size(), 2u);
    ASSERT_EQ(sections[0].tags.size(), 2u);
    EXPECT_EQ(sections[0].line, 3u);
    EXPECT_EQ(sections[0].tags[0].tag, (PbnTag{"Event", "One", {}}));
    const pbn::TagAt& auction = sections[0].tags[1];
    EXPECT_EQ(auction.tag, (PbnTag{"Auction", "N", {"1C Pass", "AP"}}));
    EXPECT_EQ(auction.line, 5u);
    EXPECT_EQ(auction.lineNumbers, (std::vector<std::size_t>{6, 9}));
    ASSERT_EQ(sections[1].tags.size(), 2u);
    EXPECT_EQ(sections[1].line, 13u);
    EXPECT_EQ(sections[1].tags[1].tag.value, "a \"quoted\" word, a \\ and \\2R");
    EXPECT_EQ(pbn::FindTag(sections[1], "Note"), &sections[1].tags[1]);
    EXPECT_EQ(pbn::FindTag(sections[1], "Auction"), nullptr);
}

TEST(PbnDocument, TheHeaderIsNeededOnlyWhenAsked)
{
    const std::string text = "[Event \"x\"]\n[Deal \"N:...\"]\n";
    const Fault fault = FaultOf(text);
    EXPECT_EQ(fault.line, 1u);
    EXPECT_NE(fault.what.find("not a PBN file"), std::string::npos) << fault.what;
    const std::vector<SectionAt> sections = Tokenize(text, false);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].tags.size(), 2u);
    EXPECT_EQ(sections[0].line, 1u);
}

struct FaultCase {
    const char* name;
    std::string text;
    std::size_t line;
    const char* expected; // a part of the message
};

TEST(PbnDocument, EachFaultNamesItsLine)
{
    const std::string head = "% PBN 2.1\n[Event \"x\"]\n";
    const FaultCase cases[] = {
        {"no name", head + "[ \"y\"]\n", 3, "not a tag name: \"[ \"y\"]\""},
        {"a name from a digit", head + "[2Site \"y\"]\n", 3, "not a tag name"},
        {"a name too long", head + "[" + std::string(65, 'A') + " \"y\"]\n", 3, "not a tag name"},
        {"no value", head + "[Site y]\n", 3, "tag Site has no quoted value"},
        {"a value not closed", head + "[Site \"y]\n", 3, "the value of tag Site is not closed"},
        {"an escaped closing quote", head + "[Site \"y\\\"]\n", 3, "is not closed"},
        {"no bracket", head + "[Site \"y\"\n", 3, "tag Site is not closed by ]"},
        {"text after the tag", head + "[Site \"y\"] z\n", 3, "text after tag Site: \"z\""},
        {"data before any tag", "% PBN\n\n1C Pass\n", 3, "a line outside any tag: \"1C Pass\""},
        {"data after a blank line", head + "\nAP\n", 4, "a line outside any tag"},
        {"a control byte", head + "[Site \"a\x01\"]\n", 3, "control byte"},
        {"a comment left open", head + "{ open\n\n[Site \"y\"]\n", 5, "never closed"},
        {"comments only", "% PBN\n% more\n; and more\n", 3, "no game in the file"},
        {"empty", "", 0, "the file is empty"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Fault fault = FaultOf(c.text);
        EXPECT_EQ(fault.line, c.line) << fault.what;
        EXPECT_NE(fault.what.find(c.expected), std::string::npos) << fault.what;
    }
    EXPECT_EQ((Fault{7, "what"}).Message(), "line 7: what");
    EXPECT_EQ((Fault{0, "the file is empty"}).Message(), "the file is empty");
}

TEST(PbnDocument, CapsHoldAtTheirEdges)
{
    const std::string head = "% PBN 2.1\n";
    // A line of the cap's length, its value filling it.
    const std::string tagOf = "[Site \"\"]";
    const std::string longest =
        "[Site \"" + std::string(pbnMaxLineLength - tagOf.size(), 'x') + "\"]";
    ASSERT_EQ(longest.size(), pbnMaxLineLength);
    EXPECT_EQ(FaultOf(head + longest + "\n").what, "accepted");
    EXPECT_EQ(FaultOf(head + "[Site \"x" + longest.substr(7) + "\n").line, 2u);

    std::string tags = head;
    for (std::size_t k = 0; k < pbnMaxTagsPerSection; ++k)
        tags += "[Note \"" + std::to_string(k) + "\"]\n";
    EXPECT_EQ(FaultOf(tags).what, "accepted");
    const Fault tooMany = FaultOf(tags + "[Note \"one more\"]\n");
    EXPECT_EQ(tooMany.line, pbnMaxTagsPerSection + 2);
    EXPECT_NE(tooMany.what.find("more than 64 tags"), std::string::npos) << tooMany.what;
    // The cap is per game: a blank line begins the count again.
    EXPECT_EQ(FaultOf(tags + "\n" + tags.substr(head.size())).what, "accepted");

    std::string lines = head + "[Play \"W\"]\n";
    for (std::size_t k = 0; k < pbnMaxLinesPerTag; ++k)
        lines += "-\n";
    EXPECT_EQ(FaultOf(lines).what, "accepted");
    const Fault tooLong = FaultOf(lines + "-\n");
    EXPECT_EQ(tooLong.line, pbnMaxLinesPerTag + 3);
    EXPECT_NE(tooLong.what.find("tag Play has more than 5000 lines"), std::string::npos)
        << tooLong.what;

    std::string huge = head + "[Note \"x\"]\n";
    const std::string line = "; " + std::string(1000, 'c') + "\n";
    while (huge.size() <= pbnMaxBytes)
        huge += line;
    const Fault tooBig = FaultOf(huge);
    EXPECT_EQ(tooBig.line, 0u);
    EXPECT_EQ(tooBig.what, "the file is larger than 32 MiB");
    huge.resize(pbnMaxBytes);
    EXPECT_EQ(FaultOf(huge).what, "accepted");
}

// Values the writing side quotes come back from the reader as they were.
TEST(PbnDocument, WrittenValuesReadBackAsTheyWere)
{
    const std::vector<std::string> values{
        "",           "plain",       "a \"quote\"", "\\",
        "ends in \\", "\\\"",        "\\\\",        "Declarer;Denomination\\2R",
        "\"",         "two  spaces", "ä, ü and ♠"};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        std::string text = "% PBN\n";
        pbn::AppendTag(text, PbnTag{"Note", value, {"1C Pass", "AP"}});
        pbn::AppendNameTag(text, "North", value);
        const std::vector<SectionAt> sections = Tokenize(text);
        ASSERT_EQ(sections.size(), 1u);
        ASSERT_EQ(sections[0].tags.size(), 2u);
        EXPECT_EQ(sections[0].tags[0].tag, (PbnTag{"Note", value, {"1C Pass", "AP"}}));
        EXPECT_EQ(sections[0].tags[1].tag, (PbnTag{"North", value, {}}));
    }
    // A backslash before anything else stays as it is, the way the column
    // formats of other programs have it; in a name every one is escaped.
    std::string text;
    pbn::AppendTag(text, "Note", "\\2R");
    pbn::AppendNameTag(text, "West", "\\2R");
    EXPECT_EQ(text, "[Note \"\\2R\"]\n[West \"\\\\2R\"]\n");
}

TEST(PbnDocument, WordsNumbersAndDates)
{
    EXPECT_EQ(pbn::Words(" \t1C  Pass\t2NT "), (std::vector<std::string>{"1C", "Pass", "2NT"}));
    EXPECT_TRUE(pbn::Words(" \t ").empty());
    EXPECT_EQ(pbn::Split("a..b", '.'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(pbn::Split("", ':'), (std::vector<std::string>{""}));

    const struct {
        const char* word;
        std::size_t maxDigits;
        long expected;
    } numbers[] = {{"0", 1, 0},           {"007", 3, 7},  {"123456789", 9, 123456789},
                   {"1234567890", 9, -1}, {"", 9, -1},    {"-1", 9, -1},
                   {"+1", 9, -1},         {"12a", 9, -1}, {"1 2", 9, -1}};
    for (const auto& n : numbers)
        EXPECT_EQ(pbn::Number(n.word, n.maxDigits), n.expected) << n.word;

    for (const char* date : {"2026.12.16", "????.??.??", "2026.??.01"})
        EXPECT_TRUE(pbn::IsDate(date)) << date;
    for (const char* date : {"2026-12-16", "2026.12.1", "2026.12.160", "20a6.12.16", ""})
        EXPECT_FALSE(pbn::IsDate(date)) << date;

    EXPECT_EQ(pbn::Quoted("a\tb"), "\"a?b\"");
    EXPECT_EQ(pbn::Quoted(std::string(41, 'x')), "\"" + std::string(40, 'x') + "...\"");
}

} // namespace

namespace {

// The names of a game's tags, in order.
std::vector<std::string> NamesOf(const pbn::GameAt& game)
{
    std::vector<std::string> names;
    for (const pbn::TagAt& at : game.section.tags)
        names.push_back(at.tag.name);
    return names;
}

} // namespace

// Files of other programs, read game by game: a fault is kept with its game,
// the rest of that game is passed over, and the next game is read whole.
TEST(PbnDocument, AFaultEndsOnlyItsOwnGame)
{
    const FaultCase cases[] = {
        {"a tag name from a digit", "[Event \"x\"]\n[2Site \"y\"]\n", 4, "not a tag name"},
        {"a quote inside a value", "[Event \"He said \"hi\"\"]\n", 3,
         "tag Event is not closed by ]"},
        {"a value not closed", "[Deal \"N:AKQ\n[Board \"2\"]\n", 3,
         "the value of tag Deal is not closed"},
        {"text after a tag", "[Event \"x\"] here\n", 3, "text after tag Event: \"here\""},
        {"a control byte", "[Event \"a\x01\"]\n", 3, "control byte"},
        {"a line past the cap", "[Event \"" + std::string(pbnMaxLineLength, 'x') + "\"]\n", 3,
         "a line longer than"},
        {"too many tags",
         [] {
             std::string tags;
             for (std::size_t k = 0; k <= pbnMaxTagsPerSection; ++k)
                 tags += "[Note \"" + std::to_string(k) + "\"]\n";
             return tags;
         }(),
         3 + pbnMaxTagsPerSection, "more than 64 tags"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            "[Board \"1\"]\n\n" + c.text + "[Dealer \"S\"]\n1C\n\n[Board \"3\"]\n";
        const std::vector<pbn::GameAt> games = pbn::TokenizeGames(text);
        ASSERT_EQ(games.size(), 3u);
        EXPECT_FALSE(games[0].fault);
        EXPECT_EQ(NamesOf(games[0]), std::vector<std::string>{"Board"});
        ASSERT_TRUE(games[1].fault);
        EXPECT_EQ(games[1].fault->line, c.line);
        EXPECT_NE(games[1].fault->what.find(c.expected), std::string::npos) << games[1].fault->what;
        // Nothing of the game after its fault is read.
        EXPECT_EQ(pbn::FindTag(games[1].section, "Dealer"), nullptr);
        EXPECT_FALSE(games[2].fault);
        EXPECT_EQ(games[2].section.tags[0].tag, (PbnTag{"Board", "3", {}}));
        // This program's own files are read strictly: the same fault stops them.
        const Fault strict = FaultOf(text, false);
        EXPECT_EQ(strict.line, c.line);
        EXPECT_EQ(strict.what, games[1].fault->what);
    }
}

// What files of other programs may hold that this program's own files may
// not: read as the program that wrote them meant it.
TEST(PbnDocument, FilesOfOtherProgramsAreReadLeniently)
{
    const std::string text = "[ Event  \"x\" ]\r\n"                   // 1: blanks in the brackets
                             "[Site \"y\"] [Date \"z\"] ; two tags\n" // 2: tags on a line
                             "  [Board \"1\"] { a comment } ; more\n" // 3: blanks before a tag
                             "some words of the program\n"            // 4: data of Board
                             "\n"
                             "a line outside any tag\n"   // 6: passed over
                             "[Deal \"N:\\\"]\\\\\"] {\n" // 7: a comment opened
                             "[Board \"in the comment\"]\n"
                             "\n"
                             "}\n"
                             "[Board \"2\"]"; // 11: no newline at the end
    const std::vector<pbn::GameAt> games = pbn::TokenizeGames(text);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_FALSE(games[0].fault);
    EXPECT_FALSE(games[1].fault);
    EXPECT_EQ(NamesOf(games[0]), (std::vector<std::string>{"Event", "Site", "Date", "Board"}));
    EXPECT_EQ(games[0].section.tags[0].tag.value, "x");
    EXPECT_EQ(games[0].section.tags[2].line, 2u);
    EXPECT_EQ(games[0].section.tags[3].tag, (PbnTag{"Board", "1", {"some words of the program"}}));
    EXPECT_EQ(games[0].section.tags[3].lineNumbers, std::vector<std::size_t>{4});
    EXPECT_EQ(NamesOf(games[1]), (std::vector<std::string>{"Deal", "Board"}));
    EXPECT_EQ(games[1].section.line, 7u);
    EXPECT_EQ(games[1].section.tags[0].tag.value, "N:\"]\\");
    EXPECT_EQ(games[1].section.tags[1].tag.value, "2");
    EXPECT_EQ(games[1].section.tags[1].line, 11u);

    // Lines ending in a lone CR, counted as lines, and a closing ^Z.
    const std::vector<pbn::GameAt> mac =
        pbn::TokenizeGames("[Board \"1\"]\r[Event \"x]\r\r[Board \"3\"]\x1a");
    ASSERT_EQ(mac.size(), 2u);
    ASSERT_TRUE(mac[0].fault);
    EXPECT_EQ(mac[0].fault->line, 2u);
    EXPECT_FALSE(mac[1].fault);
    EXPECT_EQ(mac[1].section.tags.at(0).tag, (PbnTag{"Board", "3", {}}));
    EXPECT_EQ(mac[1].section.line, 4u);

    // Each of these is a fault in this program's own files, with the
    // message it has always had.
    const FaultCase strictCases[] = {
        {"blanks in the brackets", "[ Event \"x\"]\n", 1, "not a tag name: \"[ Event \"x\"]\""},
        {"two tags on a line", "[Site \"y\"] [Date \"z\"]\n", 1, "text after tag Site: \"[Date"},
        {"a comment after a tag", "[Site \"y\"] ; more\n", 1, "text after tag Site: \"; more\""},
        {"blanks before a tag", "[Site \"y\"]\n  [Board \"1\"]\n\n  [Board \"2\"]\n", 4,
         "a line outside any tag"},
        {"a line outside any tag", "words\n", 1, "a line outside any tag"},
    };
    for (const FaultCase& c : strictCases) {
        SCOPED_TRACE(c.name);
        const Fault fault = FaultOf(c.text, false);
        EXPECT_EQ(fault.line, c.line);
        EXPECT_NE(fault.what.find(c.expected), std::string::npos) << fault.what;
        for (const pbn::GameAt& game : pbn::TokenizeGames(c.text))
            EXPECT_FALSE(game.fault) << game.fault->Message();
    }
}

// Comments go on across games, also in a game passed over after its fault;
// a comment never closed is the fault of the game it began in.
TEST(PbnDocument, CommentsAcrossGamesInTheGameByGameReading)
{
    const std::vector<pbn::GameAt> skipped = pbn::TokenizeGames(
        "[Event \"x]\n{ a comment\n\n[Board \"inside\"]\n}\n[Board \"after\"]\n\n[Board \"2\"]\n");
    ASSERT_EQ(skipped.size(), 2u);
    ASSERT_TRUE(skipped[0].fault);
    EXPECT_EQ(skipped[0].fault->line, 1u);
    EXPECT_TRUE(skipped[0].section.tags.empty());
    EXPECT_EQ(NamesOf(skipped[1]), std::vector<std::string>{"Board"});
    EXPECT_EQ(skipped[1].section.tags[0].tag.value, "2");

    const std::vector<pbn::GameAt> open =
        pbn::TokenizeGames("[Board \"1\"]\n\n[Board \"2\"]\n{ never closed\n\n[Board \"3\"]\n");
    ASSERT_EQ(open.size(), 2u);
    EXPECT_FALSE(open[0].fault);
    ASSERT_TRUE(open[1].fault);
    EXPECT_EQ(open[1].fault->line, 6u);
    EXPECT_EQ(open[1].fault->what, "a comment { is never closed");
    EXPECT_EQ(NamesOf(open[1]), std::vector<std::string>{"Board"});

    for (const char* nothing : {"", "% only\n; comments\n{ and a block }\n", "\n\n"})
        EXPECT_TRUE(pbn::TokenizeGames(nothing).empty()) << nothing;
}
