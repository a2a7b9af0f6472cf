#include "analysis/DealAnalyses.h"

#include "support/GameCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace commands;

// A table that tells deals apart: each seat's count follows its first card.
DealAnalysis FakeAnalysis(const DealRecord& deal)
{
    DealAnalysis analysis;
    for (unsigned seat = 0; seat < 4; ++seat)
        for (unsigned strain = 0; strain < NUM_STRAINS; ++strain)
            analysis.table.tricks[seat][strain] = (deal.hands[seat][0] + strain) % 14;
    analysis.par.score = 10 * static_cast<int>(deal.board);
    analysis.par.contracts = {ParContract{1, 4, false, 0x5u}};
    return analysis;
}

// A stand-in solver: the fake table, a refusal for one board, and a gate
// the test may hold shut to keep results back.
struct FakeSolver {
    std::atomic<int> calls{0};
    unsigned failingBoard = 0;
    std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = true;

    AnalyserSolver Solver()
    {
        AnalyserSolver solver;
        solver.analyse = [this](const DealRecord& deal, const std::function<bool()>&) {
            {
                std::unique_lock<std::mutex> hold(mutex);
                opened.wait(hold, [this] { return isOpen; });
            }
            ++calls;
            if (deal.board == failingBoard) {
                DealAnalysis failed;
                failed.error = "board " + std::to_string(deal.board) + ": refused by the test";
                return failed;
            }
            return FakeAnalysis(deal);
        };
        return solver;
    }
    void SetOpen(bool open)
    {
        std::lock_guard<std::mutex> hold(mutex);
        isOpen = open;
        opened.notify_all();
    }
};

bool WaitIdle(const Analyser& analyser)
{
    for (int k = 0; k < 1000; ++k) {
        if (analyser.IsIdle())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void Bid(Game& game, CallCode bid)
{
    game.Apply(Call(bid));
    for (int n = 0; n < 3; ++n)
        game.Apply(Call(passCall));
}

// Four deals recorded the four ways (played out, passed out, ended in the
// play, ended in the auction) and a fifth in progress.
Game FourRecorded()
{
    std::srand(5);
    Game game;
    Bid(game, {1, 4});
    PlayLowest(game, cardsPerDeck);
    game.Apply(DeckStep(true));
    for (int n = 0; n < 4; ++n)
        game.Apply(Call(passCall));
    game.Apply(End());
    Bid(game, {2, 3});
    PlayLowest(game, 9);
    game.Apply(End());
    game.Apply(Call({1, 0}));
    game.Apply(End());
    return game;
}

DealAnalysis TagsRead(const ExtraTags& tags)
{
    DealAnalysis read;
    std::string why;
    EXPECT_TRUE(ReadAnalysisTags(tags, &read, &why)) << why;
    return read;
}

TEST(DealAnalyses, ResultsGoToTheirDealsAndIntoTheFile)
{
    FakeSolver fake;
    Analyser analyser({}, fake.Solver());
    DealAnalyses analyses(analyser);
    const Game game = FourRecorded();
    const Evening& evening = game.GetEvening();
    ASSERT_EQ(evening.rows.size(), 4u);
    ASSERT_EQ(evening.deals.size(), 5u);
    std::vector<ExtraTags> extras(5);
    extras[1].push_back(PbnTag{"Annotator", "someone else's", {}});

    analyses.Update(evening, extras);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NE(analyses.StateOf(k), DealAnalyses::NONE) << k;
    EXPECT_EQ(analyses.StateOf(4), DealAnalyses::NONE); // in progress
    ASSERT_TRUE(WaitIdle(analyser));
    bool changed = false;
    EXPECT_TRUE(analyses.Collect(evening, extras, &changed).empty());
    EXPECT_TRUE(changed);
    EXPECT_EQ(fake.calls, 4);

    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(analyses.StateOf(k), DealAnalyses::READY);
        const DealAnalysis expected = FakeAnalysis(evening.deals[k]);
        EXPECT_EQ(analyses.AnalysisOf(k).table, expected.table);
        const DealAnalysis read = TagsRead(extras[k]);
        EXPECT_EQ(read.table, expected.table);
        EXPECT_EQ(read.par, expected.par);
    }
    EXPECT_FALSE(HasAnalysisTags(extras[4]));
    EXPECT_EQ(extras[1].front().name, "Annotator"); // other tags stay first

    // Written and read back as the evening file.
    const std::string text =
        WritePbn(evening, game.UndoSteps(), game.RedoSteps(), "2024.05.01", extras);
    EXPECT_NE(text.find("[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]"),
              std::string::npos);
    EveningFile file;
    std::string why;
    ASSERT_TRUE(ReadPbn(text, &file, &why)) << why;
    ASSERT_GE(file.extraTags.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(TagsRead(file.extraTags[k]).table, FakeAnalysis(evening.deals[k]).table) << k;

    // Nothing new: nothing changes and nothing is queued again.
    EXPECT_FALSE(analyses.Update(evening, extras));
    ASSERT_TRUE(WaitIdle(analyser));
    EXPECT_EQ(fake.calls, 4);
}

TEST(DealAnalyses, ResumedDealsQueuedUnlessTheirTagsHoldAnAnalysis)
{
    FakeSolver fake;
    Analyser analyser({}, fake.Solver());
    DealAnalyses analyses(analyser);
    const Game game = FourRecorded();
    const Evening& evening = game.GetEvening();
    // As read back: deal 0 analysed by an earlier run, deal 1 not, deal 2
    // with a table cut short by another program.
    std::vector<ExtraTags> extras(5);
    DealAnalysis earlier = FakeAnalysis(evening.deals[0]);
    earlier.table.tricks[0][0] = 13; // not what the solver would give now
    extras[0] = AnalysisTagsOf(earlier);
    extras[2] = AnalysisTagsOf(FakeAnalysis(evening.deals[2]));
    extras[2][0].lines.pop_back();

    testing::internal::CaptureStderr();
    EXPECT_TRUE(analyses.Update(evening, extras));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("board 3: analysis tags not used"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_FALSE(HasAnalysisTags(extras[2])); // dropped until analysed again

    EXPECT_EQ(analyses.StateOf(0), DealAnalyses::READY);
    EXPECT_EQ(analyses.AnalysisOf(0).table, earlier.table);
    ASSERT_TRUE(WaitIdle(analyser));
    bool changed = false;
    analyses.Collect(evening, extras, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(fake.calls, 3); // deals 1, 2 and 3
    EXPECT_EQ(TagsRead(extras[0]).table, earlier.table);
    for (std::size_t k = 1; k < 4; ++k)
        EXPECT_EQ(TagsRead(extras[k]).table, FakeAnalysis(evening.deals[k]).table) << k;
}

TEST(DealAnalyses, RefusedDealHasNoAnalysisAndOneLine)
{
    FakeSolver fake;
    fake.failingBoard = 2;
    Analyser analyser({}, fake.Solver());
    DealAnalyses analyses(analyser);
    const Game game = FourRecorded();
    std::vector<ExtraTags> extras;
    analyses.Update(game.GetEvening(), extras);
    ASSERT_TRUE(WaitIdle(analyser));

    testing::internal::CaptureStderr();
    bool changed = false;
    analyses.Collect(game.GetEvening(), extras, &changed);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("no analysis: board 2: refused by the test"), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(analyses.StateOf(1), DealAnalyses::FAILED);
    EXPECT_FALSE(HasAnalysisTags(extras.at(1)));
    for (std::size_t k : {0u, 2u, 3u})
        EXPECT_EQ(analyses.StateOf(k), DealAnalyses::READY) << k;
    // Not tried again while the program runs.
    analyses.Update(game.GetEvening(), extras);
    ASSERT_TRUE(WaitIdle(analyser));
    EXPECT_EQ(fake.calls, 4);
}

// An undo takes the ending of a deal back; a redeal may put other cards at
// the same board. Neither may keep or get the tags of the deal analysed.
TEST(DealAnalyses, UndoneAndRedealtDealsKeepNoStaleAnalysis)
{
    FakeSolver fake;
    Analyser analyser({}, fake.Solver());
    DealAnalyses analyses(analyser);
    Game game = FourRecorded();
    const Evening recorded = game.GetEvening();
    std::vector<ExtraTags> extras;
    analyses.Update(recorded, extras);
    ASSERT_TRUE(WaitIdle(analyser));
    bool changed = false;
    analyses.Collect(recorded, extras, &changed);
    ASSERT_TRUE(HasAnalysisTags(extras.at(3)));

    // The last End undone: deal 3 is in progress again and loses its tags;
    // made again, it gets them back without the solver.
    ASSERT_TRUE(game.Undo());
    EXPECT_TRUE(analyses.Update(game.GetEvening(), extras));
    EXPECT_FALSE(HasAnalysisTags(extras.at(3)));
    ASSERT_TRUE(game.Redo());
    EXPECT_TRUE(analyses.Update(game.GetEvening(), extras));
    EXPECT_EQ(TagsRead(extras.at(3)).table, FakeAnalysis(recorded.deals[3]).table);

    // Other cards at board 4, recorded while the first cards' analysis is
    // still on its way: that result is dropped, the new cards get theirs.
    Evening redealt = recorded;
    std::swap(redealt.deals[3].hands[0][0], redealt.deals[3].hands[1][0]);
    Evening undone = recorded;
    undone.rows.pop_back();
    std::vector<ExtraTags> fresh;
    FakeSolver gated;
    gated.SetOpen(false);
    Analyser second({}, gated.Solver());
    DealAnalyses again(second);
    again.Update(recorded, fresh); // board 4 queued with the first cards
    again.Update(undone, fresh);   // its ending taken back
    again.Update(redealt, fresh);  // other cards recorded: queued too
    gated.SetOpen(true);
    ASSERT_TRUE(WaitIdle(second));
    again.Collect(redealt, fresh, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(again.StateOf(3), DealAnalyses::READY);
    EXPECT_EQ(again.AnalysisOf(3).table, FakeAnalysis(redealt.deals[3]).table);
    EXPECT_NE(FakeAnalysis(redealt.deals[3]).table, FakeAnalysis(recorded.deals[3]).table);
    EXPECT_EQ(TagsRead(fresh.at(3)).table, FakeAnalysis(redealt.deals[3]).table);
}

TEST(DealAnalyses, TagsWrittenAndReadBackWithOtherTagsKept)
{
    DealAnalysis analysis = FakeAnalysis(FourRecorded().GetEvening().deals[0]);
    ExtraTags tags{PbnTag{"Annotator", "x", {}}};
    const ExtraTags analysisTags = AnalysisTagsOf(analysis);
    tags.insert(tags.end(), analysisTags.begin(), analysisTags.end());
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[1].name, "OptimumResultTable");
    EXPECT_EQ(tags[1].lines.size(), 20u);
    EXPECT_EQ(tags[2].name, "ParContract");
    EXPECT_EQ(tags[2].value, "NS 1NT");
    EXPECT_EQ(tags[3].name, "OptimumScore");
    EXPECT_EQ(tags[3].value, "NS 10");
    const DealAnalysis read = TagsRead(tags);
    EXPECT_EQ(read.table, analysis.table);
    EXPECT_EQ(read.par, analysis.par);

    struct Case {
        const char* what;
        std::size_t drop;
    } cases[] = {{"no OptimumResultTable", 1}, {"no ParContract", 2}, {"no OptimumScore", 3}};
    for (const Case& c : cases) {
        ExtraTags cut = tags;
        cut.erase(cut.begin() + static_cast<std::ptrdiff_t>(c.drop));
        std::string why;
        DealAnalysis untouched;
        EXPECT_FALSE(ReadAnalysisTags(cut, &untouched, &why));
        EXPECT_EQ(why, std::string(c.what) + " tag");
    }
    DropAnalysisTags(tags);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].name, "Annotator");
}

} // namespace
