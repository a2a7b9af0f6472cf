// The hand records as a reader of the PDF sees them: poppler's pdftotext
// reads each hand back from where the diagram puts it, and every card of
// every hand must be there in its suit's line; every board, contract and
// result stands in its deal's frame; the pages are as many as the deals
// need; the suit signs come from the program's own font. A bad evening file
// or a place that cannot be written is one line and no file.

#include "records/HandRecords.h"

#include "analysis/DealAnalyses.h"
#include "files/Storage.h"
#include "model/Names.h"
#include "support/FileBytes.h"
#include "support/GameCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace commands;

namespace {

// What a command printed on its standard output.
std::string Output(const std::string& command)
{
    // Standard output is all that comes back. A pipe that cannot be opened gives an empty string,
    // and the exit status is not looked at, so a failed tool shows in the tests as text that is
    // missing.
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        // The buffer is not null-terminated and the last read may be short, so exactly the n bytes
        // read are appended.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// The shell's `command -v` exits with 0 when it finds the tool. The name goes into the command
// unquoted, so it must be a plain word.
bool HasTool(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Single quotes keep spaces and other special characters of a path from the shell. The text itself
// must hold no single quote, which would end the quoting early.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// The text pdftotext reads in `box` of page `page` (from 1), laid out as on
// the page.
std::string TextIn(const fs::path& pdf, std::size_t page, const RecordsBox& box)
{
    std::ostringstream command;
    // The same page is given as first and last, and the lone dash at the end sends the text to
    // standard output. The crop takes whole numbers: the corner is rounded down and the size grows
    // by up to a point before it is cut, so a width of 100.5 is asked for as 101.
    command << "pdftotext -q -layout -f " << page << " -l " << page << " -x "
            << static_cast<int>(box.x) << " -y " << static_cast<int>(box.y) << " -W "
            << static_cast<int>(box.width + 1) << " -H " << static_cast<int>(box.height + 1) << " "
            << Quoted(pdf.string()) << " -";
    return Output(command.str());
}

std::string PageText(const fs::path& pdf, std::size_t page)
{
    // The same command without the crop, for what stands outside the deals' frames, such as the
    // date and the page number.
    return Output("pdftotext -q -layout -f " + std::to_string(page) + " -l " +
                  std::to_string(page) + " " + Quoted(pdf.string()) + " -");
}

// Splits the text into trimmed lines and drops the blank ones, so that a test compares what is
// printed and not how pdftotext padded it.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The form feed counts as blank because pdftotext ends a page with one. Otherwise it would
        // stay behind as a line of its own, and a hand would read as five lines instead of four.
        const auto first = line.find_first_not_of(" \f\t");
        if (first == std::string::npos)
            continue;
        // A character that is not blank was found above, so this search cannot fail. For "  ab "
        // first is 2 and last is 3, which keeps two characters.
        const auto last = line.find_last_not_of(" \f\t");
        lines.push_back(line.substr(first, last - first + 1));
    }
    return lines;
}

// A hand's four lines as a player writes them: spades to clubs, the sign,
// a space, the ranks from the ace down ("10" for the ten), a dash for none.
std::vector<std::string> ExpectedHand(const DealRecord& deal, int seat)
{
    // Indexed by suit number, clubs 0 to spades 3, while the loop below counts down so that spades
    // come first.
    const char* const signs[4] = {"\u2663", "\u2666", "\u2665", "\u2660"};
    const std::string ranks = "AKQJT98765432";
    std::vector<std::string> lines;
    for (int suit = 3; suit >= 0; --suit) {
        std::string held;
        // The ranks are the outer loop, so the cards come out from the ace down whatever their
        // order in the deal. A ten is the letter T in the program's names but is printed as 10.
        for (char rank : ranks)
            for (CardId card : deal.hands[seat])
                if (CardSuit(card) == suit && names::rankLetters[CardValue(card)] == rank)
                    held += rank == 'T' ? std::string("10") : std::string(1, rank);
        // A void still gets its line, with a dash, so a hand is four lines long whatever its
        // shape.
        lines.push_back(std::string(signs[suit]) + " " + (held.empty() ? "\u2014" : held));
    }
    return lines;
}

std::size_t PageCount(const fs::path& pdf)
{
    // Kept in a named string because the match points into it and is read after the search.
    const std::string info = Output("pdfinfo " + Quoted(pdf.string()));
    std::smatch match;
    // No page count in the output, as for a file pdfinfo cannot read, gives 0, which no test
    // expects.
    if (!std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")))
        return 0;
    return std::stoul(match[1]);
}

// How a scripted deal ends.
enum class Ending { PlayedOut, PassedOut, EndedInPlay, EndedInBidding, Doubled };

struct ScriptedDeal {
    Ending ending;
    const char* said; // what its frame must say about the result
};

// Plays the deal in progress to `ending` and deals the next.
void Play(Game& game, Ending ending)
{
    // Each branch takes the deal to its end and then moves the game on, by a deck step or by End,
    // so that calls of this function can follow one another on the same game.
    switch (ending) {
    case Ending::PlayedOut:
        // Two no-trump, closed by three passes. Strains are numbered from clubs at 0 up to
        // no-trump, so below {4, 2} is four hearts, {1, 3} one spade and {1, 0} one club.
        game.Apply(Call({2, noTrump}));
        for (int n = 0; n < 3; ++n)
            game.Apply(Call(passCall));
        PlayLowest(game, cardsPerDeck);
        game.Apply(DeckStep(true));
        break;
    case Ending::Doubled:
        game.Apply(Call({4, 2}));
        // The double comes from the next seat. Three more passes are needed after it, since a
        // double keeps the auction open.
        game.Apply(Call(doubleCall));
        for (int n = 0; n < 3; ++n)
            game.Apply(Call(passCall));
        PlayLowest(game, cardsPerDeck);
        game.Apply(DeckStep(true));
        break;
    case Ending::PassedOut:
        // Four passes with no bid before them end the auction without a contract, so there are no
        // cards to play.
        for (int n = 0; n < 4; ++n)
            game.Apply(Call(passCall));
        game.Apply(DeckStep(false));
        break;
    case Ending::EndedInPlay:
        game.Apply(Call({1, 3}));
        for (int n = 0; n < 3; ++n)
            game.Apply(Call(passCall));
        // 5 x 4 + 2 cards: the sixth trick is left open, and the frame must count the five
        // finished ones alone.
        PlayLowest(game, 22); // five tricks and two cards
        game.Apply(End());
        break;
    case Ending::EndedInBidding:
        // One pass after the bid leaves the auction open, so the deal ends with a bid made but no
        // contract settled.
        game.Apply(Call({1, 0}));
        game.Apply(Call(passCall));
        game.Apply(End());
        break;
    }
}

// Plays one deal for each ending and leaves one more on the table with a call made, so the evening
// holds a deal beyond those recorded. The fixed seed comes before the game is made, so that
// anything drawn from std::rand repeats from run to run.
Evening ScriptedEvening(const std::vector<Ending>& endings)
{
    std::srand(23);
    Game game;
    for (Ending ending : endings)
        Play(game, ending);
    // The next deal under way: not in the records.
    game.Apply(Call({1, 1}));
    // The evening is copied out, since the game it belongs to ends with this function.
    return game.GetEvening();
}

// Gives each test an empty folder of its own and sees to it that the poppler tools are there
// before the test body runs.
class HandRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here leaves SetUp, and GoogleTest then skips the test body, so a
        // missing tool is reported by name and not as a row of empty texts.
        for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts"})
            ASSERT_TRUE(HasTool(tool))
                << tool << " is missing: the hand records' tests read the PDF with "
                << "poppler-utils (apt-get install poppler-utils; tools/setup.sh installs it)";
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        folder = fs::temp_directory_path() /
                 ("vb-records-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run cut short may have left under the same name, so that the checks for a
        // file that must not exist start from an empty folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// Every ending at least once, and one deal more than a page holds, so the last deal falls in the
// first place of page 2.
const std::vector<Ending> sevenDeals{Ending::PlayedOut,      Ending::PassedOut, Ending::EndedInPlay,
                                     Ending::EndedInBidding, Ending::Doubled,   Ending::PassedOut,
                                     Ending::PlayedOut};

TEST_F(HandRecords, EveryCardOfEveryHandStandsInItsSeatsPlace)
{
    const Evening evening = ScriptedEvening(sevenDeals);
    ASSERT_EQ(RecordedDeals(evening), sevenDeals.size());
    const fs::path pdf = folder / "records.pdf";
    // An empty string means the file was written; otherwise the string says what went wrong.
    ASSERT_EQ(WriteHandRecords(evening, "2026.12.16", {}, pdf.string()), "");
    ASSERT_EQ(PageCount(pdf), 2u);

    for (std::size_t index = 0; index < sevenDeals.size(); ++index) {
        const DealRecord& deal = evening.deals[index];
        // Pages count from 1 as pdftotext wants them, places from 0. With six deals to a page,
        // index 5 is page 1, place 5, and index 6 is page 2, place 0.
        const std::size_t page = index / dealsPerRecordsPage + 1;
        const std::size_t place = index % dealsPerRecordsPage;
        for (int seat = 0; seat < 4; ++seat) {
            SCOPED_TRACE("board " + std::to_string(deal.board) + ", " + names::seats[seat]);
            EXPECT_EQ(Lines(TextIn(pdf, page, RecordsHandBox(place, seat))),
                      ExpectedHand(deal, seat));
        }
    }
    // The places read from are the diagram's: North above, West left, East
    // right, South below, inside the deal's frame.
    for (std::size_t place = 0; place < dealsPerRecordsPage; ++place) {
        // The hands above were read from the boxes the program itself gives, so they would be
        // found even if two seats changed places on the page. These checks tie the boxes to the
        // diagram. Seats run North 0, East 1, South 2, West 3.
        const RecordsBox frame = RecordsDealBox(place);
        std::array<RecordsBox, 4> hand;
        for (int seat = 0; seat < 4; ++seat) {
            hand[seat] = RecordsHandBox(place, seat);
            EXPECT_GE(hand[seat].x, frame.x);
            EXPECT_LE(hand[seat].x + hand[seat].width, frame.x + frame.width);
            EXPECT_GE(hand[seat].y, frame.y);
            EXPECT_LE(hand[seat].y + hand[seat].height, frame.y + frame.height);
        }
        // The point added lets the two boxes touch, or overlap by less than a point.
        EXPECT_LT(hand[3].x + hand[3].width, hand[1].x + 1) << "West left of East";
        EXPECT_EQ(hand[0].x, hand[2].x);
        EXPECT_LT(hand[3].x, hand[0].x);
        EXPECT_LT(hand[0].x, hand[1].x);
        EXPECT_EQ(hand[3].y, hand[1].y);
        EXPECT_LE(hand[0].y + hand[0].height, hand[3].y) << "North above West and East";
        EXPECT_LE(hand[3].y + hand[3].height, hand[2].y) << "South below them";
    }
    // The deal left on the table is in no frame.
    EXPECT_EQ(PageText(pdf, 2).find("Board " + std::to_string(evening.deals.back().board)),
              std::string::npos);
}

TEST_F(HandRecords, EachFrameSaysTheBoardTheContractAndHowTheDealEnded)
{
    const Evening evening = ScriptedEvening(sevenDeals);
    const fs::path pdf = folder / "records.pdf";
    ASSERT_EQ(WriteHandRecords(evening, "2026.12.16", {}, pdf.string()), "");

    for (std::size_t index = 0; index < sevenDeals.size(); ++index) {
        const DealRecord& deal = evening.deals[index];
        const std::size_t page = index / dealsPerRecordsPage + 1;
        // Cropped to the one frame, so that a result printed in a neighbour's frame cannot satisfy
        // the checks.
        const std::string text = TextIn(pdf, page, RecordsDealBox(index % dealsPerRecordsPage));
        SCOPED_TRACE("deal " + std::to_string(index) + ":\n" + text);
        const std::string declarer = names::seats[ContractOf(deal).declarer];
        EXPECT_NE(text.find("Board " + std::to_string(deal.board)), std::string::npos);
        EXPECT_NE(text.find(std::string("Dealer: ") + names::seats[deal.dealer]),
                  std::string::npos);
        // The first number is the tricks of declarer's side, the one the frame reports.
        const std::array<unsigned, 2> won = TricksWon(deal);
        switch (sevenDeals[index]) {
        case Ending::PlayedOut: {
            EXPECT_NE(text.find("2NT by " + declarer), std::string::npos);
            // Two no-trump needs 6 + 2 = 8 tricks. Nine tricks must read "Made 3 (9 tricks)" and
            // six "Down 2 (6 tricks)": tricks made count above six, tricks down count from the
            // contract.
            const std::string said = won[0] >= 8 ? "Made " + std::to_string(won[0] - 6)
                                                 : "Down " + std::to_string(8 - won[0]);
            EXPECT_NE(text.find(said + " (" + std::to_string(won[0]) + " tricks)"),
                      std::string::npos);
            break;
        }
        case Ending::Doubled: {
            EXPECT_NE(text.find("4\u2665X by " + declarer), std::string::npos);
            // Four hearts needs 6 + 4 = 10 tricks, so eleven read "Made 5" and eight "Down 2". The
            // double changes the contract's text and not this count.
            const std::string said = won[0] >= 10 ? "Made " + std::to_string(won[0] - 6)
                                                  : "Down " + std::to_string(10 - won[0]);
            EXPECT_NE(text.find(said + " (" + std::to_string(won[0]) + " tricks)"),
                      std::string::npos);
            break;
        }
        case Ending::PassedOut:
            EXPECT_NE(text.find("Passed out"), std::string::npos);
            EXPECT_NE(text.find("All Pass"), std::string::npos);
            // The word stands between a contract and its declarer, so finding it here would mean a
            // contract was printed for a deal that has none.
            EXPECT_EQ(text.find(" by "), std::string::npos);
            break;
        case Ending::EndedInPlay:
            EXPECT_NE(text.find("1\u2660 by " + declarer), std::string::npos);
            EXPECT_NE(text.find("Ended early after 5 tricks"), std::string::npos);
            EXPECT_NE(text.find("Declarer won " + std::to_string(won[0]) + ": no result"),
                      std::string::npos);
            // The tricks won so far are shown, but with cards still to play the contract is
            // neither made nor down.
            EXPECT_EQ(text.find("Made"), std::string::npos);
            EXPECT_EQ(text.find("Down"), std::string::npos);
            break;
        case Ending::EndedInBidding:
            EXPECT_NE(text.find("Ended during the bidding"), std::string::npos);
            // The bid made before the end must still be seen in the auction, though it became no
            // contract.
            EXPECT_NE(text.find("1\u2663"), std::string::npos);
            break;
        }
        // No analysis in this evening: no tricks table, no par.
        EXPECT_EQ(text.find("Par"), std::string::npos);
    }
}

TEST_F(HandRecords, TheAuctionStandsInTheCallersColumns)
{
    // Board 1 is dealt by North: West's column stays empty in the first row.
    const Evening evening = ScriptedEvening({Ending::Doubled});
    // The row checked below depends on the dealer, so this is made sure of first.
    ASSERT_EQ(evening.deals[0].dealer, 0);
    const fs::path pdf = folder / "records.pdf";
    ASSERT_EQ(WriteHandRecords(evening, "2026.12.16", {}, pdf.string()), "");
    const std::vector<std::string> lines = Lines(TextIn(pdf, 1, RecordsDealBox(0)));
    // The columns start with West. The pattern is anchored at both ends, so the line must hold the
    // four names and nothing else.
    const auto header = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return std::regex_search(line, std::regex("^West\\s+North\\s+East\\s+South$"));
    });
    ASSERT_NE(header, lines.end());
    // Makes sure that there is a row under the header before header[1] is read. Lines has trimmed
    // West's empty column away, so that row begins with North's bid.
    ASSERT_GE(lines.end() - header, 2);
    // North's bid, East's double, and the three passes that close it from South on.
    EXPECT_TRUE(std::regex_match(header[1], std::regex("4\u2665\\s+X\\s+All Pass"))) << header[1];
}

TEST_F(HandRecords, TheAnalysisShowsWhereTheEveningHasIt)
{
    const Evening evening = ScriptedEvening({Ending::PassedOut, Ending::PlayedOut});
    // North-South take ten tricks in spades, East-West seven in clubs at best.
    TrickTable table;
    // In this order: clubs 6, diamonds 7, hearts 8, spades 10, no-trump 9.
    const std::array<int, NUM_STRAINS> northSouth{6, 7, 8, 10, 9}; // clubs .. spades, no-trump
    // Even seats are North and South. The thirteen tricks are shared between the sides, so East
    // and West get the rest: 7, 6, 5, 3 and 4 from clubs to no-trump.
    for (int seat = 0; seat < 4; ++seat)
        for (int strain = 0; strain < NUM_STRAINS; ++strain)
            table.tricks[seat][strain] =
                seat % 2 == 0 ? northSouth[strain] : 13 - northSouth[strain];
    const DealRecord& analysed = evening.deals[1];
    // The extras go by the deal's index. The first entry stays empty, so one evening shows a frame
    // without analysis beside one with it.
    std::vector<ExtraTags> extras(2);
    // Par depends on who deals and who is vulnerable, so both are taken from the very deal that
    // carries the tags.
    extras[1] = AnalysisTagsOf(WithPar(table, analysed.dealer, analysed.vulnerable));
    const fs::path pdf = folder / "records.pdf";
    ASSERT_EQ(WriteHandRecords(evening, "2026.12.16", extras, pdf.string()), "");

    EXPECT_EQ(TextIn(pdf, 1, RecordsDealBox(0)).find("Par"), std::string::npos);
    const std::string text = TextIn(pdf, 1, RecordsDealBox(1));
    SCOPED_TRACE(text);
    // Columns NT, spades, hearts, diamonds, clubs; rows N, S, E, W.
    EXPECT_TRUE(std::regex_search(text, std::regex("NT\\s+\u2660\\s+\u2665\\s+\u2666\\s+\u2663")));
    // The printed columns run from no-trump down to clubs, so the numbers stand in another order
    // than in the array above. The blanks asked for on both sides of a row keep a 6 at its end
    // from matching the start of a longer number.
    for (const char* row : {"N\\s+9\\s+10\\s+8\\s+7\\s+6", "S\\s+9\\s+10\\s+8\\s+7\\s+6",
                            "E\\s+4\\s+3\\s+5\\s+6\\s+7", "W\\s+4\\s+3\\s+5\\s+6\\s+7"})
        EXPECT_TRUE(std::regex_search(text, std::regex(std::string("(^|\\s)") + row + "(\\s|$)")))
            << row;
    // Four spades by either of North and South, which no sacrifice pays against.
    EXPECT_NE(text.find("Par"), std::string::npos);
    EXPECT_TRUE(std::regex_search(text, std::regex("4\u2660 N-S(\\s|$)")));
    // Four spades made scores 4 x 30 = 120, plus 300 for game, or 500 when vulnerable: 420 or 620.
    // Clubs at the five level would leave East-West, with seven tricks, four down, which doubled
    // costs at least 800.
    EXPECT_NE(text.find(analysed.vulnerable[0] ? "N-S +620" : "N-S +420"), std::string::npos);
}

TEST_F(HandRecords, PagesHoldSixDealsWithTheDateAndPageNumbers)
{
    struct Case {
        std::size_t deals;
        std::size_t pages;
    };
    // One deal, a full page, one deal past it, and one past two full pages: the counts at which
    // rounding the number of pages wrongly would show.
    for (const Case& c : {Case{1, 1}, Case{6, 1}, Case{7, 2}, Case{13, 3}}) {
        SCOPED_TRACE(std::to_string(c.deals) + " deals");
        const Evening evening =
            ScriptedEvening(std::vector<Ending>(c.deals, Ending::EndedInBidding));
        const fs::path pdf = folder / ("records-" + std::to_string(c.deals) + ".pdf");
        ASSERT_EQ(WriteHandRecords(evening, "2026.03.07", {}, pdf.string()), "");
        ASSERT_EQ(PageCount(pdf), c.pages);
        for (std::size_t page = 1; page <= c.pages; ++page) {
            const std::string text = PageText(pdf, page);
            // The date goes in as year, month, day with leading zeros and must be printed with the
            // month's name and no zero before the day.
            EXPECT_NE(text.find("7 March 2026"), std::string::npos) << text;
            EXPECT_NE(text.find("Page " + std::to_string(page) + " of " + std::to_string(c.pages)),
                      std::string::npos);
            const std::size_t first = (page - 1) * dealsPerRecordsPage + 1;
            // The last page may be part full: for 13 deals page 3 runs from board 13 to min(13,
            // 18) = 13.
            const std::size_t last = std::min(c.deals, page * dealsPerRecordsPage);
            // Goes through all the boards on every page, so a board printed twice or on the wrong
            // page fails as well as one left out. The word boundary keeps "Board 1" from being
            // found in "Board 13".
            for (std::size_t board = 1; board <= c.deals; ++board)
                EXPECT_EQ(text.find("Board " + std::to_string(board) + "\n") != std::string::npos ||
                              std::regex_search(
                                  text, std::regex("Board " + std::to_string(board) + "\\b")),
                          board >= first && board <= last)
                    << "board " << board << " on page " << page;
        }
    }
}

TEST_F(HandRecords, TheSuitSignsComeFromTheProgramsFontEmbedded)
{
    const fs::path pdf = folder / "records.pdf";
    ASSERT_EQ(
        WriteHandRecords(ScriptedEvening({Ending::PlayedOut}), "2026.12.16", {}, pdf.string()), "");
    const std::vector<std::string> lines = Lines(Output("pdffonts " + Quoted(pdf.string())));
    ASSERT_GE(lines.size(), 3u); // a header, a rule, the fonts
    for (std::size_t k = 2; k < lines.size(); ++k) {
        EXPECT_NE(lines[k].find("LiberationSans"), std::string::npos) << lines[k];
        // The columns for embedded and for subset stand side by side, so a font that is both shows
        // yes twice in a row.
        EXPECT_TRUE(std::regex_search(lines[k], std::regex("\\s+yes\\s+yes\\s+")))
            << "not embedded as a subset: " << lines[k];
    }
    // The signs read back as the characters they are, not as boxes.
    const std::string text = PageText(pdf, 1);
    // A font can draw the right sign and still give a reader the wrong character; reading the text
    // back checks the character.
    for (const char* sign : {"\u2660", "\u2665", "\u2666", "\u2663"})
        EXPECT_NE(text.find(sign), std::string::npos) << sign;
}

TEST_F(HandRecords, AnEveningWithNoDealRecordedWritesNothing)
{
    const fs::path pdf = folder / "records.pdf";
    // The evening is not empty: it has the deal on the table with one call made. That deal does
    // not count, so the writer must answer with a reason and leave no file.
    const std::string said = WriteHandRecords(ScriptedEvening({}), "2026.12.16", {}, pdf.string());
    EXPECT_NE(said.find("no deal"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(pdf));
}

// ---- From an evening file ----

// The evening file of `endings`; with `isAnalysed` every recorded deal
// carries the solver's analysis tags, as the program keeps them.
std::string EveningText(const std::vector<Ending>& endings, bool isAnalysed = false)
{
    std::srand(5);
    Game game;
    for (Ending ending : endings)
        Play(game, ending);
    const Evening& evening = game.GetEvening();
    std::vector<ExtraTags> extras;
    // Without `isAnalysed` the loop does not run and the list stays empty. With it there is one
    // entry for each recorded deal, in order, and none for the deal that is on the table.
    for (std::size_t k = 0; isAnalysed && k < RecordedDeals(evening); ++k)
        extras.push_back(AnalysisTagsOf(AnalyseDeal(evening.deals[k])));
    // The undo and redo steps are written too, so the reader is given a file with the game's
    // history in it and not just the deals.
    return WritePbn(evening, game.UndoSteps(), game.RedoSteps(), "2026.12.16", extras);
}

// An assertion that fails here leaves this helper alone: the test is marked as failed, but the
// caller goes on. GoogleTest's fatal assertions also need the function to return void.
void Put(const fs::path& path, const std::string& bytes)
{
    std::string why;
    ASSERT_TRUE(WriteFileAtomically(path.string(), bytes, &why)) << why;
}

TEST_F(HandRecords, AnEveningFileIsReadWithTheProgramsReader)
{
    const fs::path evening = folder / "club.pbn";
    Put(evening, EveningText({Ending::PlayedOut, Ending::PassedOut, Ending::EndedInPlay}, true));
    const fs::path pdf = folder / "club-records.pdf";
    ASSERT_EQ(WriteHandRecordsOfFile(evening.string(), pdf.string()), "");
    EXPECT_EQ(PageCount(pdf), 1u);
    const std::string text = PageText(pdf, 1);
    for (const char* part :
         {"Board 1", "Board 2", "Board 3", "Passed out", "Ended early after 5 tricks"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // After the third deal the game has moved on to another, which is in the file but not
    // recorded.
    EXPECT_EQ(text.find("Board 4"), std::string::npos);
    // The analysis the file keeps with each deal: its tricks table and par.
    for (std::size_t place = 0; place < 3; ++place) {
        const std::string deal = TextIn(pdf, 1, RecordsDealBox(place));
        // Asked of all three frames, the passed-out deal's too, since the analysis was made for
        // each recorded deal however it ended.
        EXPECT_NE(deal.find("Par"), std::string::npos) << deal;
        EXPECT_TRUE(std::regex_search(deal, std::regex("NT\\s+\u2660\\s+\u2665"))) << deal;
    }
}

TEST_F(HandRecords, ABadEveningFileIsOneLineAndNoFile)
{
    const std::string good = EveningText({Ending::PlayedOut});
    struct Case {
        const char* name;
        std::string bytes; // nothing written for the missing file
        const char* said;
    };
    // Keeps "[Deal " and six characters more, so the file breaks off inside the tag. For this case
    // the message must also name a line.
    std::string cut = good.substr(0, good.find("[Deal ") + 12);
    std::string binary(300, '\0');
    // 37 is odd, so the products run through all 256 byte values before they repeat, and 300 bytes
    // hold each at least once: zeros, line ends and bytes above 127 among them.
    for (std::size_t k = 0; k < binary.size(); ++k)
        binary[k] = static_cast<char>(k * 37);
    const std::vector<Case> cases{
        {"missing", "", "no such file"},
        {"cut", cut, "is not an evening this program can read: line"},
        {"binary", binary, "is not an evening this program can read"},
        {"empty", " ", "is not an evening this program can read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path evening = folder / (std::string(c.name) + ".pbn");
        // The missing case must leave no file at all, as an empty one would be a different error.
        if (std::string(c.name) != "missing")
            Put(evening, c.bytes);
        const fs::path pdf = folder / (std::string(c.name) + ".pdf");
        const std::string said = WriteHandRecordsOfFile(evening.string(), pdf.string());
        // The message must name the evening file that was at fault, give the reason, and hold no
        // line break.
        EXPECT_NE(said.find(evening.string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(pdf));
    }
}

TEST_F(HandRecords, APlaceThatCannotBeWrittenIsOneLine)
{
    const fs::path evening = folder / "club.pbn";
    Put(evening, EveningText({Ending::PlayedOut}));
    // A file where the folder should be stops even a process that may write anywhere.
    Put(folder / "plain-file", "x");
    const fs::path pdf = folder / "plain-file" / "records.pdf";
    const std::string said = WriteHandRecordsOfFile(evening.string(), pdf.string());
    // Here the evening can be read and the output is at fault, so the message names the PDF's
    // path.
    EXPECT_NE(said.find(pdf.string()), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << said;
    // The file that stood in the way must be left as it was.
    EXPECT_EQ(Slurp(folder / "plain-file"), "x");
}

TEST_F(HandRecords, TheEveningFileIsNeverWrittenOver)
{
    const fs::path evening = folder / "club.pbn";
    const std::string bytes = EveningText({Ending::PlayedOut});
    Put(evening, bytes);
    const fs::path kept = folder / "kept.pbn";
    Put(kept, bytes);
    // The links end in .pdf, so neither the extension nor a comparison of the path's text would
    // show that they lead to an evening file.
    fs::create_symlink(evening, folder / "link.pdf");
    fs::create_symlink(kept, folder / "kept-link.pdf");
    struct Case {
        fs::path out;
        const char* name;
    };
    // Both files are to be protected, each by its own path and through a link, and the input also
    // by a path spelled another way.
    for (const Case& c :
         {Case{evening, "the input itself"},
          Case{folder / "." / "club.pbn", "the input by another name"},
          Case{folder / "link.pdf", "a link to the input"}, Case{kept, "the kept evening"},
          Case{folder / "kept-link.pdf", "a link to the kept evening"}}) {
        SCOPED_TRACE(c.name);
        // The last argument lists further files that must not be replaced. The kept evening is not
        // the input here, so this list is how the function learns of it.
        const std::string said =
            WriteHandRecordsOfFile(evening.string(), c.out.string(), {kept.string()});
        EXPECT_NE(said.find("would replace the evening file"), std::string::npos) << said;
        EXPECT_EQ(Slurp(evening), bytes);
        EXPECT_EQ(Slurp(kept), bytes);
        // Comparing bytes is not enough for a link: a write that renames a new file into place
        // would replace the link and leave the evening behind it unchanged.
        EXPECT_TRUE(fs::is_symlink(folder / "link.pdf"));
    }
}

TEST(HandRecordsPath, TheRecordsLieBesideTheEveningFile)
{
    struct Case {
        const char* evening;
        const char* records;
    };
    // A lower-case ".pbn" is dropped before the ending is added, and other names are kept whole.
    // The dot in the folder "y.z" is no extension, a file called just ".pbn" keeps its name, and
    // ".PBN" in capitals stays.
    for (const Case& c : {Case{"/x/evening.pbn", "/x/evening-hand-records.pdf"},
                          Case{"/x/y.z/club", "/x/y.z/club-hand-records.pdf"},
                          Case{"/x/.pbn", "/x/.pbn-hand-records.pdf"},
                          Case{"rel/evening.PBN", "rel/evening.PBN-hand-records.pdf"}})
        EXPECT_EQ(HandRecordsPathBeside(c.evening), c.records) << c.evening;
}

} // namespace
