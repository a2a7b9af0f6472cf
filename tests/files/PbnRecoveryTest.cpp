// A damaged evening file costs at most the deal it broke in: the file cut at
// every point of a stretch and at a step through the whole of it, and
// damaged in one game in the middle, gives back every whole deal before the
// damage and none after, scored as it was, with the next deal dealt as the
// program's own evening would deal it.

#include "files/Pbn.h"

#include "files/PbnCheck.h"
#include "support/GameCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace commands;

const std::string date = "2026.12.16";

void Apply(Game& game, const Command& command)
{
    std::string why;
    ASSERT_TRUE(game.Apply(command, &why)) << why;
}

// The pack the next deal is dealt from stacked: its dealer holds every spade.
void StackNextDeal(Game& game)
{
    Evening evening = game.GetEvening();
    Pack& pack = evening.packs[DealInProgress(evening) != nullptr ? 1 : 0];
    const std::array<int, 4> suitFromDealer{3, 0, 2, 1};
    for (int seat = 0; seat < 4; ++seat)
        for (int k = 0; k < 13; ++k)
            pack.order[static_cast<unsigned>(13 * seat + k)] =
                MakeCardId(k, suitFromDealer[static_cast<unsigned>((seat - pack.dealer + 4) % 4)]);
    game = Game(evening);
}

// Deals of every ending (passed out, played out, claimed, ended by End in
// the auction and in the play), games made by a dealer holding every spade
// (two rubbers of East-West), and the deal in progress in its play, with
// steps to undo.
Game SeveralDeals()
{
    std::srand(11);
    Game game;
    for (unsigned deal = 0; deal < 12; ++deal) {
        const unsigned kind = deal % 6;
        if (kind == 0) {
            for (int k = 0; k < 4; ++k)
                Apply(game, Call(passCall));
            StackNextDeal(game);
            Apply(game, End());
            continue;
        }
        // Four spades by the dealer holding them all; other deals four of
        // some strain, the others pass.
        const bool stacked = kind == 1 || kind == 5;
        Apply(game, Call({4, stacked ? 3 : static_cast<int>(deal % 5)}));
        if (kind == 4) {
            StackNextDeal(game);
            Apply(game, End()); // ended in the auction
            continue;
        }
        for (int k = 0; k < 3; ++k)
            Apply(game, Call(passCall));
        const unsigned cards = kind == 2 ? 21 : kind == 3 ? 30 : cardsPerDeck;
        for (unsigned k = 0; k < cards; ++k)
            Apply(game, Card(LowestPlayable(game)));
        if (kind == 3) {
            Command claim;
            claim.kind = CMD_CLAIM;
            Apply(game, claim);
        }
        Apply(game, End());
    }
    Apply(game, Call({1, 4}));
    for (int k = 0; k < 3; ++k)
        Apply(game, Call(passCall));
    for (unsigned k = 0; k < 6; ++k)
        Apply(game, Card(LowestPlayable(game)));
    return game;
}

std::string TextOf(const Game& game)
{
    return WritePbn(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date);
}

// Where each finished deal's section has all that makes it whole: the end
// of its score row's tag.
std::vector<std::size_t> WholeAt(const std::string& text, std::size_t deals)
{
    std::vector<std::size_t> ends;
    for (std::size_t k = 0; k < deals; ++k) {
        const std::size_t board = text.find("[Board \"" + std::to_string(k + 1) + "\"]");
        const std::size_t row = text.find("[VellimorScoreRow ", board);
        ends.push_back(text.find(']', text.find('"', row + 19)) + 1);
    }
    return ends;
}

// The evening after `ended` deals ended by End, the next one dealt: the
// packs as the program's own procedure has them.
Evening AfterEnds(std::size_t ended)
{
    Game game;
    for (std::size_t k = 0; k < ended; ++k)
        Apply(game, End());
    return game.GetEvening();
}

// `file`, recovered with `count` deals from `original`, holds exactly its
// first `count` deals and rows, then a new deal as the program deals it.
void ExpectRecovered(const EveningFile& file, std::size_t count, const Evening& original)
{
    const Evening& evening = file.evening;
    ASSERT_EQ(evening.rows.size(), count);
    ASSERT_EQ(evening.deals.size(), count + 1);
    EXPECT_TRUE(std::equal(evening.rows.begin(), evening.rows.end(), original.rows.begin()));
    EXPECT_TRUE(std::equal(evening.deals.begin(), evening.deals.end() - 1, original.deals.begin()));
    EXPECT_EQ(pbn::EveningFault(evening, 0), "");
    EXPECT_TRUE(file.undoSteps.empty() && file.redoSteps.empty());
    if (count > 0) {
        EXPECT_EQ(file.date, date);
    }
    // The next deal is dealt by the seat and with the vulnerability of the
    // program's own next deal, its packs have the backs the procedure gives.
    const DealRecord& next = evening.deals.back();
    EXPECT_EQ(next.board, count + 1);
    EXPECT_EQ(next.dealer, original.deals[count].dealer);
    EXPECT_EQ(next.vulnerable, original.deals[count].vulnerable);
    EXPECT_TRUE(next.calls.empty() && next.played.empty());
    const Evening own = AfterEnds(count);
    EXPECT_EQ(evening.packsMade, own.packsMade);
    for (unsigned k = 0; k < 2; ++k) {
        EXPECT_EQ(evening.packs[k].dealer, own.packs[k].dealer) << k;
        EXPECT_EQ(evening.packs[k].style, own.packs[k].style) << k;
        EXPECT_EQ(evening.packs[k].state, own.packs[k].state) << k;
    }
    // The evening goes on and is written and read as any other.
    EveningFile again;
    std::string why;
    EXPECT_TRUE(ReadPbn(WritePbn(evening, {}, {}, date), &again, &why)) << why;
}

class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = SeveralDeals();
        text = TextOf(game);
        ended = game.GetEvening().rows.size();
        wholeAt = WholeAt(text, ended);
    }

    // The number of deals whole in the first `size` bytes.
    std::size_t WholeIn(std::size_t size) const
    {
        return static_cast<std::size_t>(std::upper_bound(wholeAt.begin(), wholeAt.end(), size) -
                                        wholeAt.begin());
    }

    void ExpectCut(std::size_t size)
    {
        SCOPED_TRACE("cut at " + std::to_string(size) + " of " + std::to_string(text.size()));
        const std::string cut = text.substr(0, size);
        EveningFile file;
        std::string why;
        if (ReadPbn(cut, &file, &why)) {
            // Only the last line's end cut off: nothing is missing.
            EXPECT_EQ(size, text.size() - 1);
            EXPECT_EQ(file.evening, game.GetEvening());
            return;
        }
        const std::size_t count = RecoverPbn(cut, &file);
        ASSERT_EQ(count, WholeIn(size));
        ExpectRecovered(file, count, game.GetEvening());
    }

    Game game;
    std::string text;
    std::size_t ended = 0;
    std::vector<std::size_t> wholeAt;
};

TEST_F(DamagedFile, TheEveningHasGamesARubberAndEveryEnding)
{
    const Evening& evening = game.GetEvening();
    ASSERT_EQ(ended, 12u);
    EXPECT_GE(std::count_if(evening.rows.begin(), evening.rows.end(),
                            [](const ScoreRow& row) { return row.isGame; }),
              3);
    EXPECT_TRUE(std::any_of(evening.deals.begin(), evening.deals.end(),
                            [](const DealRecord& deal) { return deal.vulnerable[1]; }));
    EXPECT_TRUE(std::any_of(evening.deals.begin(), evening.deals.end(),
                            [](const DealRecord& deal) { return IsPassedOut(deal); }));
    EXPECT_TRUE(std::any_of(evening.deals.begin(), evening.deals.end(),
                            [](const DealRecord& deal) { return deal.claimed; }));
    // Read whole, nothing is lost either.
    EveningFile file;
    EXPECT_EQ(RecoverPbn(text, &file), ended);
    ExpectRecovered(file, ended, evening);
}

TEST_F(DamagedFile, CutAtEveryByteAroundADealsEnd)
{
    // From the middle of the fourth game to the middle of the sixth: every
    // line and tag of the fifth cut in every place.
    const std::size_t from = (wholeAt[2] + wholeAt[3]) / 2;
    const std::size_t to = (wholeAt[4] + wholeAt[5]) / 2;
    for (std::size_t size = from; size <= to; ++size)
        ExpectCut(size);
}

TEST_F(DamagedFile, CutThroughTheWholeFile)
{
    for (std::size_t size = 0; size < text.size(); size += 13)
        ExpectCut(size);
    // The evening's own tags and the history, cut at a finer step: every
    // ended deal.
    for (std::size_t size = text.find("[VellimorVersion"); size < text.size(); size += 3)
        ExpectCut(size);
}

TEST_F(DamagedFile, DamageInAMiddleGameKeepsTheDealsBeforeIt)
{
    const std::size_t damaged = 7; // the eighth game, of board 8: four spades made
    const std::size_t begin = text.find("[Board \"" + std::to_string(damaged + 1) + "\"]");
    const std::size_t end = text.find("[Event ", begin);
    const auto inGame = [&](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from, begin);
        EXPECT_LT(at, end) << from;
        std::string bad = text;
        return bad.replace(at, from.size(), to);
    };
    const std::size_t deal = text.find("[Deal \"N:", begin) + 9;
    const std::string row = text.substr(text.find("[VellimorScoreRow \"", begin) + 19, 2);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a control byte", inGame("[Dealer", std::string("[Dea\x01ler"))},
        {"a tag not closed", inGame("[Scoring \"Rubber\"]", "[Scoring \"Rubber\"")},
        {"a card of the deal changed",
         std::string(text).replace(deal, 1, text[deal] == 'A' ? "K" : "A")},
        {"the result changed", inGame("[Result \"", "[Result \"1")},
        {"the row given to the other side",
         inGame("[VellimorScoreRow \"" + row,
                "[VellimorScoreRow \"" + std::string(row == "NS" ? "EW" : "NS"))},
        {"the row lost", inGame("[VellimorScoreRow ", "[VellimorScoreRaw ")},
        {"the vulnerability changed", inGame("[Vulnerable \"", "[Vulnerable \"X")},
        {"the board numbered again", inGame("[Board \"8\"]", "[Board \"7\"]")},
        {"a game lost", std::string(text).erase(begin, end - begin)},
        {"the auction cut", inGame("[Auction \"", "[Auctio \"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EveningFile file;
        std::string why;
        ASSERT_FALSE(ReadPbn(c.text, &file, &why));
        ASSERT_EQ(RecoverPbn(c.text, &file), damaged);
        ExpectRecovered(file, damaged, game.GetEvening());
    }
}

TEST_F(DamagedFile, NothingToRecover)
{
    for (const std::string& bad : {std::string(), std::string("% PBN 2.1\n"),
                                   std::string("\x89PNG\r\n\x1a\n", 8), text.substr(0, 300)}) {
        EveningFile file;
        file.date = "untouched";
        EXPECT_EQ(RecoverPbn(bad, &file), 0u);
        EXPECT_EQ(file.date, "");
        ExpectRecovered(file, 0, game.GetEvening());
    }
}

TEST_F(DamagedFile, NamesComeFromTheLastGameRecoveredButARobotsName)
{
    Evening evening = game.GetEvening();
    evening.names = {"Ann \"A\" Lee", "", "Sam\\", ""};
    evening.robots = {false, true, false, false};
    std::string named = WritePbn(evening, {}, {}, date);
    named.resize(named.find("[VellimorVersion"));
    EveningFile file;
    ASSERT_EQ(RecoverPbn(named, &file), ended);
    EXPECT_EQ(file.evening.names, (std::array<std::string, 4>{"Ann \"A\" Lee", "", "Sam\\", ""}));
    EXPECT_EQ(file.evening.robots, (std::array<bool, 4>{}));
    EXPECT_EQ(file.date, date);
}

} // namespace
