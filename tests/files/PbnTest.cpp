// The evening as a PBN file: every kind of deal and a whole rubber written
// and read back as the same model and history, the file read by a checker
// of the tests' own as another program would, the cached writer against a
// whole rewrite, and bad files, each refused with one line.

#include "files/Pbn.h"

#include "support/GameCommands.h"
#include "support/PbnChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace commands;

constexpr int C = 0, H = 2, S = 3, NT = 4;
const CallCode pass = passCall;
const std::string date = "2026.12.15";

void Apply(Game& game, const Command& command)
{
    std::string why;
    ASSERT_TRUE(game.Apply(command, &why)) << why;
}

void Calls(Game& game, const std::vector<CallCode>& calls)
{
    for (const CallCode& call : calls)
        Apply(game, Call(call));
}

void PlayLowest(Game& game, unsigned count)
{
    for (unsigned k = 0; k < count; ++k) {
        const CardId card = LowestPlayable(game);
        ASSERT_NE(card, noCardId) << "card " << k;
        Apply(game, Card(card));
    }
}

Game SeededGame(unsigned seed)
{
    std::srand(seed);
    return Game();
}

// A pack that gives `declarer` every spade, the partner every heart, the
// left-hand opponent every club and the right-hand one every diamond.
std::array<CardId, cardsPerDeck> Stacked(int declarer)
{
    const std::array<int, 4> suitFromDeclarer{S, C, H, 1};
    std::array<CardId, cardsPerDeck> order{};
    for (int seat = 0; seat < 4; ++seat)
        for (int k = 0; k < 13; ++k)
            order[static_cast<unsigned>(13 * seat + k)] =
                MakeCardId(k, suitFromDeclarer[static_cast<unsigned>((seat - declarer + 4) % 4)]);
    return order;
}

// An evening of every kind of deal, in this order: passed out; ended by End
// during the auction; ended during the play; played out; doubled and played
// out; redoubled and ended in the play; four spades with all five honours;
// then the deal in progress, in its play, with steps to undo and to redo.
Game EveryKindOfDeal()
{
    Game game = SeededGame(5);
    Calls(game, {pass, pass, pass, pass});
    Apply(game, DeckStep(false));
    Calls(game, {{1, C}, pass});
    Apply(game, End());
    Calls(game, {{1, H}, pass, pass, pass});
    PlayLowest(game, 17);
    Apply(game, End());
    Calls(game, {pass, {2, NT}, pass, pass, pass});
    PlayLowest(game, cardsPerDeck);
    Apply(game, DeckStep(true));
    Calls(game, {{1, S}, doubleCall, pass, pass, pass});
    PlayLowest(game, cardsPerDeck);
    Apply(game, End());
    Calls(game, {{3, C}, doubleCall, redoubleCall, pass, pass, pass});
    PlayLowest(game, 9);
    // The next deal stacked: the dealer holds every spade.
    Evening evening = game.GetEvening();
    evening.packs[1].order = Stacked(evening.packs[1].dealer);
    game = Game(evening);
    Apply(game, End());
    Calls(game, {{4, S}, pass, pass, pass});
    PlayLowest(game, cardsPerDeck);
    Apply(game, DeckStep(true));
    Calls(game, {{1, NT}, pass, {3, NT}, pass, pass, pass});
    PlayLowest(game, 10);
    game.Undo();
    game.Undo();
    game.Undo();
    return game;
}

// The waiting pack stacked for `declarer` (the history before is dropped).
void StackWaitingPack(Game& game, int declarer)
{
    Evening evening = game.GetEvening();
    evening.packs[1].order = Stacked(declarer);
    game = Game(evening);
}

// A rubber: a game for each side, the second game of North-South with the
// rubber bonus, then a deal in a new rubber.
Game WholeRubber()
{
    Evening start;
    start.packs[0] = Pack{0, STATE_SHUFFLED, 0, Stacked(0)};
    start.packs[1] = Pack{1, STATE_SHUFFLED, 1, Stacked(1)};
    start.packsMade = 2;
    std::srand(99);
    Game game(start);
    Apply(game, DeckStep(false));
    Calls(game, {{4, S}, pass, pass, pass});
    PlayLowest(game, cardsPerDeck);
    Apply(game, DeckStep(true));
    Calls(game, {{2, S}, pass, pass, pass});
    PlayLowest(game, cardsPerDeck);
    StackWaitingPack(game, 2);
    Apply(game, End());
    Calls(game, {{4, S}, pass, pass, pass});
    PlayLowest(game, cardsPerDeck);
    Apply(game, End());
    return game;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

void ExpectComesBack(const Game& game)
{
    const std::string text = WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
    EveningFile file;
    std::string why;
    ASSERT_TRUE(ReadPbn(text, &file, &why)) << why << "\n" << text;
    EXPECT_EQ(file.evening, game.GetEvening());
    EXPECT_TRUE(file.undoSteps == game.UndoSteps());
    EXPECT_TRUE(file.redoSteps == game.RedoSteps());
    EXPECT_EQ(file.date, date);
    EXPECT_EQ(file.extraTags.size(), game.GetEvening().deals.size());
    // Written again, the same bytes: nothing was lost or reordered.
    EXPECT_EQ(WritePbn(file.evening, file.undoSteps, file.redoSteps, file.date), text);
}

TEST(PbnRoundTrip, EveryKindOfDealComesBackExactly)
{
    const Game game = EveryKindOfDeal();
    ASSERT_EQ(game.GetEvening().deals.size(), 8u);
    ASSERT_TRUE(game.CanUndo());
    ASSERT_TRUE(game.CanRedo());
    // The honours deal scored its 150 above the line.
    EXPECT_EQ(game.GetEvening().rows[6].above.front(), 150u);
    ExpectComesBack(game);
}

TEST(PbnRoundTrip, AWholeRubberComesBackExactly)
{
    Game game = WholeRubber();
    ASSERT_TRUE(RubberIsOver(game.GetEvening().rows));
    ExpectComesBack(game);
    // The next deal, in a new rubber: nobody vulnerable again.
    Calls(game, {{1, C}, pass});
    EXPECT_EQ(game.GetEvening().deals.back().vulnerable, (std::array<bool, 2>{false, false}));
    ExpectComesBack(game);
}

// A deal claimed in the middle of a trick and recorded, then a claim in the
// deal in progress, taken back and made again (a step to redo).
TEST(PbnRoundTrip, ClaimsComeBackExactly)
{
    Game game = SeededGame(11);
    Calls(game, {{2, H}, pass, pass, pass});
    PlayLowest(game, 14); // three tricks and two cards of the fourth
    Command claim;
    claim.kind = CMD_CLAIM;
    Apply(game, claim);
    const DealRecord claimed = game.GetEvening().deals.back();
    Apply(game, DeckStep(true));
    Calls(game, {{1, NT}, pass, pass, pass});
    PlayLowest(game, 4);
    Apply(game, claim);
    ExpectComesBack(game);
    ASSERT_TRUE(game.Undo());
    ExpectComesBack(game);

    const std::string text = WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
    // The first deal: Result counts the ten tricks claimed; the play shows
    // the four tricks begun, the last with the two cards not played as "-".
    const std::string first = text.substr(0, text.find("[Board \"2\"]"));
    EXPECT_NE(first.find("[Result \"" + std::to_string(TricksWon(claimed)[0]) + "\"]"),
              std::string::npos);
    EXPECT_GE(TricksWon(claimed)[0], 10u);
    const std::size_t play = first.find("[Play ");
    ASSERT_NE(play, std::string::npos);
    const std::string playLines = first.substr(first.find('\n', play) + 1,
                                               first.find("[Score ") - first.find('\n', play) - 1);
    EXPECT_EQ(std::count(playLines.begin(), playLines.end(), '\n'), 4);
    EXPECT_EQ(std::count(playLines.begin(), playLines.end(), '-'), 2);
    // The history names the claim and marks the deal claimed.
    EXPECT_NE(text.find("claim "), std::string::npos);
    EXPECT_NE(text.find("*"), std::string::npos);

    // A Result that is neither the tricks played nor the tricks claimed is
    // refused like any other.
    const std::string result = "[Result \"" + std::to_string(TricksWon(claimed)[0]) + "\"]";
    std::string bad = text;
    bad.replace(bad.find(result), result.size(), "[Result \"5\"]");
    EveningFile file;
    std::string why;
    EXPECT_FALSE(ReadPbn(bad, &file, &why));
    EXPECT_NE(why.find("Result \"5\" does not match the play"), std::string::npos) << why;
}

// A deal ended by End during the play: Result "?" with the tricks played so
// far in the Play section, read back as the same deal with the same score;
// a file written when such a Result held the tricks won so far reads as it
// did, and any other number is still refused.
TEST(PbnRoundTrip, ADealEndedInThePlayHasNoResultAndReadsBack)
{
    Game game = SeededGame(17);
    Calls(game, {{1, NT}, pass, pass, pass});
    PlayLowest(game, 6); // one trick and two cards of the next
    Apply(game, End());
    const DealRecord& ended = game.GetEvening().deals.front();
    ASSERT_EQ(game.GetEvening().rows.size(), 1u);
    const ScoreRow row = game.GetEvening().rows.front();
    const std::string text = WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
    const std::string first = text.substr(0, text.find("[Board \"2\"]"));
    EXPECT_NE(first.find("[Contract \"1NT\"]\n[Result \"?\"]\n"), std::string::npos) << first;
    // The Play section: the trick played and the two cards of the next.
    const std::size_t play = first.find("[Play ");
    ASSERT_NE(play, std::string::npos);
    const std::string playLines = first.substr(play, first.find("\n[", play) - play);
    EXPECT_EQ(std::count(playLines.begin(), playLines.end(), '\n'), 2) << playLines;
    EXPECT_EQ(std::count(playLines.begin(), playLines.end(), '-'), 2) << playLines;
    ExpectComesBack(game);
    EveningFile file;
    std::string why;
    ASSERT_TRUE(ReadPbn(text, &file, &why)) << why;
    EXPECT_EQ(file.evening.deals.front().played, ended.played);
    EXPECT_FALSE(file.evening.deals.front().claimed);
    EXPECT_EQ(file.evening.rows.front(), row);

    // The same evening as written before: the tricks won so far as Result.
    const std::string won = std::to_string(TricksWon(ended)[0]);
    const std::string before = Replace(text, "[Contract \"1NT\"]\n[Result \"?\"]",
                                       "[Contract \"1NT\"]\n[Result \"" + won + "\"]");
    EveningFile old;
    ASSERT_TRUE(ReadPbn(before, &old, &why)) << why;
    EXPECT_EQ(old.evening, game.GetEvening());
    EXPECT_FALSE(old.evening.deals.front().claimed);
    // Written again, it is the honest file.
    EXPECT_EQ(WritePbn(old.evening, old.undoSteps, old.redoSteps, old.date), text);
    const std::string made =
        Replace(text, "[Contract \"1NT\"]\n[Result \"?\"]", "[Contract \"1NT\"]\n[Result \"7\"]");
    EXPECT_FALSE(ReadPbn(made, &old, &why));
    EXPECT_NE(why.find("Result \"7\" does not match the play"), std::string::npos) << why;
}

TEST(PbnRoundTrip, EveryStateOfRandomEveningsComesBack)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Game game = SeededGame(seed);
        std::mt19937 random(seed);
        for (unsigned step = 0; step < 400 && !HasFailure(); ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            RandomStep(game, random);
            ExpectComesBack(game);
        }
        EXPECT_GE(game.GetEvening().deals.size(), 3u);
    }
}

// Robots at some seats: their name tags read "Robot" in every game, the
// evening keeps the seats; with four people again the text is exactly that
// of an evening never seated otherwise.
TEST(PbnRoundTrip, RobotSeatsComeBackAndFourPeopleWriteAsBefore)
{
    Game game = EveryKindOfDeal();
    const std::string fourPeople =
        WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
    EXPECT_EQ(fourPeople.find("Robot"), std::string::npos);

    game.SetRobots({true, true, false, true});
    const std::string text = WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
    EXPECT_NE(text.find("[VellimorRobots \"NEW\"]"), std::string::npos);
    const std::size_t games = game.GetEvening().deals.size();
    const auto count = [&text](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("[North \"Robot\"]"), games);
    EXPECT_EQ(count("[East \"Robot\"]"), games);
    EXPECT_EQ(count("[West \"Robot\"]"), games);
    EXPECT_EQ(count("[South \"South\"]"), games);
    ExpectComesBack(game);

    // The cached writer follows a change of seats in games already written,
    // and of names.
    EveningWriter writer;
    writer.Write(game, date);
    game.SetRobots({});
    EXPECT_EQ(writer.Write(game, date), fourPeople);
    ExpectComesBack(game);
    game.SetName(3, "Wen");
    EXPECT_EQ(writer.Write(game, date),
              WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date));
    game.SetName(3, "");
    EXPECT_EQ(writer.Write(game, date), fourPeople);
}

// The seats' names are outside input: whatever the players typed comes back
// as it was kept, in every game's name tags with every quote and backslash
// escaped, so that the file stays PBN another program reads.
TEST(PbnRoundTrip, NamesComeBackWithTheirEscapes)
{
    const std::string longName(1000, 'n');
    const struct {
        const char* what;
        std::string name;
        std::string tag; // the North tag's value as written
    } cases[] = {
        {"plain", "Anna", "Anna"},
        {"quotes", "Bob \"Ace\" O'Neil", "Bob \\\"Ace\\\" O'Neil"},
        {"backslashes", "C:\\x\\", "C:\\\\x\\\\"},
        {"a backslash before a quote", "a\\\"b", "a\\\\\\\"b"},
        {"not ASCII", "Zo\xc3\xab \xc5\x81ukasz \xe6\x9d\x8e",
         "Zo\xc3\xab \xc5\x81ukasz \xe6\x9d\x8e"},
        {"empty: the seat's own", "", "North"},
        {"the seat's own name", "North", "North"},
        {"very long: kept at its cap", longName, longName.substr(0, maxNameBytes)},
        {"control characters dropped", "Tab\tNew\nline", "TabNewline"},
        {"cut between characters", std::string(maxNameBytes - 1, 'a') + "\xc3\xa9",
         std::string(maxNameBytes - 1, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Game game = EveryKindOfDeal();
            game.SetName(0, c.name);
            game.SetName(2, "South's \"own\"");
            const std::string text =
                WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
            const std::size_t games = game.GetEvening().deals.size();
            std::size_t tags = 0;
            const std::string tag = "[North \"" + c.tag + "\"]\n";
            for (std::size_t at = text.find(tag); at != std::string::npos;
                 at = text.find(tag, at + 1))
                ++tags;
            EXPECT_EQ(tags, games) << text.substr(0, 400);
            ExpectComesBack(game);
            std::string fault;
            EXPECT_EQ(CheckPbn(text, &fault).size(), games);
            EXPECT_EQ(fault, "");
        }
    }
    // With no deal yet, the names stand in the one section.
    Evening start;
    start.packs[0] = Pack{2, STATE_SHUFFLED, 0, Stacked(0)};
    start.packs[1] = Pack{3, STATE_CREATED, 1, Stacked(1)};
    start.packsMade = 2;
    Game empty(start);
    empty.SetName(3, "W\\\"");
    const std::string text = WritePbn(empty.GetEvening(), {}, {}, date);
    EXPECT_NE(text.find("[West \"W\\\\\\\"\"]\n[North \"\"]"), std::string::npos) << text;
    ExpectComesBack(empty);
}

// A named seat a robot takes is the robot's: "Robot" in the file, and the
// person's name is gone; the seats' names the file gives a robot are not read.
TEST(PbnRoundTrip, ARobotTakesTheSeatWithoutItsName)
{
    Game game = EveryKindOfDeal();
    game.SetName(1, "Erin");
    game.SetName(2, "Sam");
    game.SetRobots({false, true, false, false});
    EXPECT_EQ(game.GetEvening().names, (std::array<std::string, 4>{"", "", "Sam", ""}));
    const std::string text = WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
    EXPECT_EQ(text.find("Erin"), std::string::npos);
    EXPECT_NE(text.find("[East \"Robot\"]"), std::string::npos);
    ExpectComesBack(game);
    // A person back at the seat has the seat's own name until named again.
    game.SetRobots({});
    EXPECT_EQ(game.GetEvening().names[1], "");
}

TEST(PbnRoundTrip, AnEveningWithoutDealsAndExtraTags)
{
    Evening start;
    start.packs[0] = Pack{2, STATE_SHUFFLED, 0, Stacked(0)};
    start.packs[1] = Pack{3, STATE_CREATED, 1, Stacked(1)};
    start.packsMade = 2;
    ExpectComesBack(Game(start));

    // Tags of other parts of the program stay with their deal.
    const Game game = EveryKindOfDeal();
    std::vector<ExtraTags> extras(2);
    extras[1] = {
        {"OptimumResultTable", "Declarer;Denomination\\2R;Result\\2R", {"N  S 10", "N NT  9"}},
        {"ParContract", "NS 4S", {}},
        {"Note", "a \"quoted\" \\ value", {}},
        {"Path", "C:\\\\\\\"x\\", {}}};
    const std::string text =
        WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date, extras);
    // As other programs write them: a backslash is escaped only where it
    // could be read as an escape.
    EXPECT_NE(text.find("[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n"),
              std::string::npos);
    EXPECT_NE(text.find("[Note \"a \\\"quoted\\\" \\ value\"]\n"), std::string::npos);
    EXPECT_NE(text.find("[Path \"C:\\\\\\\\\\\\\\\"x\\\\\"]\n"), std::string::npos);
    EveningFile file;
    std::string why;
    ASSERT_TRUE(ReadPbn(text, &file, &why)) << why;
    ASSERT_EQ(file.extraTags.size(), game.GetEvening().deals.size());
    EXPECT_TRUE(file.extraTags[0].empty());
    EXPECT_TRUE(file.extraTags[1] == extras[1]);
    EXPECT_EQ(file.evening, game.GetEvening());
}

TEST(PbnWriter, CachedSectionsGiveTheWholeRewriteAfterEveryStep)
{
    Game game = SeededGame(4);
    std::mt19937 random(4);
    EveningWriter writer;
    std::vector<ExtraTags> extras;
    for (unsigned step = 0; step < 1500 && !HasFailure(); ++step) {
        RandomStep(game, random);
        // Now and then another part of the program adds a tag to a deal.
        if (step % 97 == 0)
            extras.resize(game.GetEvening().deals.size(),
                          ExtraTags{{"Note", std::to_string(step), {}}});
        const std::string& cached = writer.Write(game, date, extras);
        ASSERT_EQ(cached,
                  WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date, extras))
            << "step " << step;
    }
    // A new date renders every section again.
    EXPECT_EQ(
        writer.Write(game, "2027.01.01", extras),
        WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), "2027.01.01", extras));
}

TEST(PbnWriter, DatesAndEscapes)
{
    EXPECT_EQ(PbnDate(2026, 3, 7), "2026.03.07");
    EXPECT_EQ(PbnDate(2026, 13, 0), "2026.??.??");
    EXPECT_EQ(PbnDate(-1, 12, 31), "????.12.31");
}

// ---- The file as another program reads it ----

TEST(PbnForOtherPrograms, EveryGameIsLegalPbn)
{
    const Game game = EveryKindOfDeal();
    const std::string text = WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
    std::string fault;
    const std::vector<CheckedGame> games = CheckPbn(text, &fault);
    EXPECT_EQ(fault, "");
    ASSERT_EQ(games.size(), 8u);
    // A play ended early, or still going, tells another program no result:
    // "?" where a number would be scored as made or down.
    const struct {
        const char* contract;
        const char* declarer;
        int tricks;
        std::size_t cards;
        const char* result; // nullptr: a number, the tricks counted
    } expected[] = {
        {"Pass", "", -1, 0, ""},
        {"?", "?", -1, 0, ""},
        {"1H", nullptr, -2, 17, "?"},
        {"2NT", nullptr, -2, 52, nullptr},
        {"1SX", nullptr, -2, 52, nullptr},
        {"3CXX", nullptr, -2, 9, "?"},
        {"4S", nullptr, 13, 52, "13"},
        {"3NT", nullptr, -2, 7, "?"}, // the deal in progress, 3 cards undone
    };
    for (unsigned k = 0; k < 8; ++k) {
        SCOPED_TRACE("game " + std::to_string(k + 1));
        EXPECT_EQ(games[k].board, k + 1);
        EXPECT_EQ(games[k].contract, expected[k].contract);
        if (expected[k].declarer != nullptr) {
            EXPECT_EQ(games[k].declarer, expected[k].declarer);
        }
        if (expected[k].tricks != -2) {
            EXPECT_EQ(games[k].declarerTricks, expected[k].tricks);
        }
        EXPECT_EQ(games[k].cards, expected[k].cards);
        EXPECT_EQ(games[k].result, expected[k].result != nullptr
                                       ? expected[k].result
                                       : std::to_string(games[k].declarerTricks));
    }
    // Each deal's calls as the model holds them.
    for (unsigned k = 0; k < games.size(); ++k)
        EXPECT_EQ(games[k].calls, game.GetEvening().deals[k].calls.size()) << "game " << k + 1;
}

TEST(PbnForOtherPrograms, RandomEveningsAreLegalPbn)
{
    Game game = SeededGame(8);
    std::mt19937 random(8);
    for (unsigned step = 0; step < 3000; ++step)
        RandomStep(game, random);
    const Evening& evening = game.GetEvening();
    const std::string text = WritePbn(evening, game.UndoSteps(), game.RedoSteps(), date);
    std::string fault;
    const std::vector<CheckedGame> games = CheckPbn(text, &fault);
    EXPECT_EQ(fault, "");
    ASSERT_EQ(games.size(), evening.deals.size());
    for (std::size_t k = 0; k < games.size(); ++k) {
        const DealRecord& deal = evening.deals[k];
        EXPECT_EQ(games[k].cards, deal.played.size()) << "game " << k + 1;
        if (IsAuctionDone(deal) && !IsPassedOut(deal)) {
            EXPECT_EQ(static_cast<unsigned>(games[k].declarerTricks), TricksWon(deal)[0]);
        }
    }
}

// ---- Bad files ----

std::string GoodFile()
{
    const Game game = EveryKindOfDeal();
    return WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
}

// The n-th line that begins with `prefix`, and the text after it.
std::size_t LineStart(const std::string& text, const std::string& prefix, unsigned n = 0)
{
    std::size_t at = 0;
    for (unsigned k = 0;; ++k) {
        at = text.find("\n" + prefix, at) + 1;
        if (at == 0 || k == n)
            return at;
    }
}

std::string ReplaceLine(std::string text, const std::string& prefix, const std::string& line,
                        unsigned n = 0)
{
    const std::size_t at = LineStart(text, prefix, n);
    EXPECT_NE(at, 0u) << prefix;
    return text.replace(at, text.find('\n', at) - at, line);
}

// The play of a played-out deal with one player's card that follows suit
// swapped with a card of another suit that player played later: a revoke.
std::string WithRevoke(const std::string& good)
{
    const Game game = EveryKindOfDeal();
    const DealRecord& deal = game.GetEvening().deals[3]; // 2NT, played out
    const std::vector<TrickRecord> tricks = TricksOf(deal);
    for (unsigned t = 0; t < tricks.size(); ++t) {
        const int led = CardSuit(tricks[t].cards[static_cast<unsigned>(tricks[t].leader)]);
        for (unsigned seat = 0; seat < 4; ++seat) {
            const CardId followed = tricks[t].cards[seat];
            if (static_cast<int>(seat) == tricks[t].leader || CardSuit(followed) != led)
                continue;
            for (unsigned u = t + 1; u < tricks.size(); ++u) {
                const CardId later = tricks[u].cards[seat];
                if (CardSuit(later) == led)
                    continue;
                std::string text = good;
                const std::size_t section = text.find("[Board \"4\"]");
                const std::size_t play = text.find("[Play ", section);
                const std::string a = std::string(1, "CDHS"[CardSuit(followed)]) +
                                      "23456789TJQKA"[CardValue(followed)];
                const std::string b =
                    std::string(1, "CDHS"[CardSuit(later)]) + "23456789TJQKA"[CardValue(later)];
                const std::size_t at = text.find(a, play);
                const std::size_t bt = text.find(b, play);
                text.replace(at, 2, b);
                text.replace(bt, 2, a);
                return text;
            }
        }
    }
    ADD_FAILURE() << "no revoke to make";
    return good;
}

struct BadCase {
    const char* name;
    std::string text;
    const char* expected; // a part of the one-line error
};

TEST(PbnBadFiles, EachIsRefusedWithOneClearLine)
{
    const std::string good = GoodFile();
    {
        EveningFile file;
        std::string why;
        ASSERT_TRUE(ReadPbn(good, &file, &why)) << why;
    }
    const std::size_t history = good.find("[VellimorHistory");
    const std::string firstStep = good.substr(LineStart(good, "card:"), 40);
    const std::string madeCount =
        firstStep.substr(firstStep.find("made:"),
                         firstStep.find(' ', firstStep.find("made:")) - firstStep.find("made:"));
    std::string manyTags = good;
    for (int k = 0; k < 60; ++k)
        manyTags = Replace(manyTags, "[Scoring \"Rubber\"]\n",
                           "[Scoring \"Rubber\"]\n[Note \"" + std::to_string(k) + "\"]\n");
    const BadCase cases[] = {
        {"empty", "", "the file is empty"},
        {"only the header", "% PBN 2.1\n% EXPORT\n", "no game in the file"},
        {"cut in the first game", good.substr(0, good.find("[Board \"2\"]") - 200), "line "},
        {"cut after game 4", good.substr(0, good.find("[Event", good.find("[Board \"4\"]"))),
         "no VellimorVersion"},
        {"cut in a tag line", good.substr(0, good.find("[VellimorPacks") + 10), "line "},
        {"cut in the history", good.substr(0, history + (good.size() - history) / 2), "cut short"},
        {"cut before the last step's end", good.substr(0, good.size() - 5), "history"},
        {"binary junk",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10) +
             good,
         "control byte"},
        {"not PBN", "Hello, this is text.\n[Event \"x\"]\n", "not a PBN file"},
        {"a line over the cap",
         Replace(good, "[Site \"?\"]", "[Site \"" + std::string(pbnMaxLineLength, 'x') + "\"]"),
         "longer than"},
        {"too many tags", manyTags, "more than 64 tags"},
        {"an unknown hand", Replace(good, "[Deal \"N:", "[Deal \"N:-"), "no rank"},
        {"51 cards",
         ReplaceLine(good, "[Deal ",
                     "[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ "
                     "765.432.AKQJ.T98 432.AKQJ.T98.76\"]"),
         "holds 12 cards"},
        {"a card twice",
         ReplaceLine(good, "[Deal ",
                     "[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ "
                     "765.432.AKQJ.T98 432.AKQJ.T98.764\"]"),
         "the card C4 twice"},
        {"an insufficient bid", Replace(good, "1C Pass\n", "1C Pass 1C\n"), "insufficient bid"},
        {"a double of the own side", Replace(good, "Pass 2NT AP\n", "Pass 2NT Pass X\n"),
         "a double that is not"},
        {"a revoke", WithRevoke(good), "does not follow suit"},
        {"Result not matching", Replace(good, "[Result \"13\"]", "[Result \"5\"]"),
         "Result \"5\" does not match the play"},
        {"Contract not matching", Replace(good, "[Contract \"1SX\"]", "[Contract \"1S\"]"),
         "does not match the auction"},
        {"a history that does not fit",
         Replace(good, firstStep, Replace(firstStep, madeCount, "made:77")), "history"},
        {"a newer version", Replace(good, "[VellimorVersion \"1\"]", "[VellimorVersion \"2\"]"),
         "newer version"},
        {"a path as a count",
         Replace(good, "[VellimorPacks \"", "[VellimorPacks \"../../etc/passwd"),
         "not a count of packs"},
        {"a huge board number", Replace(good, "[Board \"1\"]", "[Board \"99999999999999999999\"]"),
         "not a board number"},
        {"a huge step count",
         Replace(good, "[VellimorHistory \"", "[VellimorHistory \"99999999999 "), "not two step"},
        {"huge points",
         Replace(good, "[VellimorScoreRow \"NS:0:", "[VellimorScoreRow \"NS:0:4294967296"),
         "not a score row"},
        {"a score row changed",
         Replace(good, "[VellimorScoreRow \"EW:0::", "[VellimorScoreRow \"EW:1::"),
         "score row is not what the deal scores"},
        {"a comment never closed", good + "{ and so on\n", "never closed"},
        {"robots at no seat", good + "[VellimorRobots \"NX\"]\n", "not seat letters"},
        {"a robot seated twice", good + "[VellimorRobots \"NN\"]\n", "not seat letters"},
        {"robots named by nothing", good + "[VellimorRobots \"\"]\n", "not seat letters"},
        {"robots in a game that is not the last",
         Replace(good, "[Auction \"", "[VellimorRobots \"N\"]\n[Auction \""),
         "not the last"},
        {"robots twice", good + "[VellimorRobots \"N\"]\n[VellimorRobots \"E\"]\n",
         "a second VellimorRobots"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EveningFile file;
        file.date = "untouched";
        std::string why;
        EXPECT_FALSE(ReadPbn(c.text, &file, &why));
        EXPECT_NE(why.find(c.expected), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_EQ(file.date, "untouched");
    }
}

TEST(PbnBadFiles, APathInATagIsOnlyText)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "vb-pbn-path-test";
    fs::remove_all(folder);
    fs::create_directories(folder / "a" / "b");
    const fs::path before = fs::current_path();
    fs::current_path(folder / "a" / "b");
    const std::string text = Replace(
        Replace(GoodFile(), "[Event \"Rubber bridge evening\"]", "[Event \"../../etc/passwd\"]"),
        "[Site \"?\"]", "[Site \"../../x.pbn\"]");
    EveningFile file;
    std::string why;
    const bool read = ReadPbn(text, &file, &why);
    fs::current_path(before);
    EXPECT_TRUE(read) << why;
    EXPECT_EQ(file.evening, EveryKindOfDeal().GetEvening());
    // Nothing was made or opened anywhere near.
    std::size_t entries = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u); // a and a/b
    fs::remove_all(folder);
}

// Random damage to a good file: never a crash, and whatever is accepted is
// an evening the game can take and write again as read.
TEST(PbnBadFiles, RandomMutationsNeverCrash)
{
    const std::string good = GoodFile();
    std::mt19937 random(2026);
    unsigned accepted = 0;
    const unsigned rounds = 3000;
    for (unsigned round = 0; round < rounds; ++round) {
        std::string text = good;
        const unsigned edits = 1 + random() % 4;
        for (unsigned e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 6) {
            case 0: // a byte changed
                text[at] = static_cast<char>(random() % 256);
                break;
            case 1: // a byte changed to a character the format uses
                text[at] = " \n[]\":.,=-0123456789NSEWXP"[random() % 27];
                break;
            case 2: // a piece removed
                text.erase(at, random() % 40);
                break;
            case 3: // a piece repeated
                text.insert(at, text.substr(at, random() % 60));
                break;
            case 4: // cut short
                text.resize(at);
                break;
            case 5: { // two lines swapped
                const std::size_t a = text.rfind('\n', at);
                const std::size_t b = text.find('\n', at + 1);
                if (a != std::string::npos && b != std::string::npos) {
                    const std::size_t c = text.find('\n', b + 1);
                    if (c != std::string::npos)
                        text = text.substr(0, a + 1) + text.substr(b + 1, c - b - 1) + "\n" +
                               text.substr(a + 1, b - a - 1) + text.substr(c);
                }
                break;
            }
            }
        }
        EveningFile file;
        std::string why;
        if (!ReadPbn(text, &file, &why)) {
            ASSERT_FALSE(why.empty());
            ASSERT_EQ(why.find('\n'), std::string::npos) << why;
            continue;
        }
        ++accepted;
        const Game game(file.evening, file.undoSteps, file.redoSteps);
        EveningFile again;
        ASSERT_TRUE(ReadPbn(WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(),
                                     file.date, file.extraTags),
                            &again, &why))
            << why;
        EXPECT_EQ(again.evening, file.evening);
    }
    // Most damage is found; some (a changed name, a comment) is harmless.
    EXPECT_LT(accepted, rounds / 2);
}

} // namespace
