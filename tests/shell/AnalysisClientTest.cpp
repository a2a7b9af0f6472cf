// The analysis through the client, as the program runs it: a deal ended by
// End is analysed by the solver off the UI thread, collected by the loop,
// shown on the table and written into the evening file; an undo of the End
// takes the tags out again; a resumed evening's deals without analysis are
// analysed after start-up. XDG_DATA_HOME and XDG_CONFIG_HOME point at a
// folder of the test's own.

#include "shell/Client.h"

#include "files/Storage.h"
#include "analysis/AnalysisTags.h"
#include "support/FileBytes.h"
#include "support/GameCommands.h"
#include "support/Events.h"
#include "support/GameDriver.h"
#include "support/KeptFolders.h"
#include "support/Render.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class AnalysisClient : public ::testing::Test {
public:
    void SetUp() override
    {
        folders = std::make_unique<KeptFolders>(
            std::string("vb-analysis-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    void TearDown() override
    {
        driver.reset();
        client.reset();
        folders.reset();
    }

    void Open()
    {
        driver.reset();
        client.reset();
        client = std::make_unique<Client>(folders->Files());
        driver = std::make_unique<GameDriver>(*client);
    }

    // Turns of the loop's collection until the solver has nothing left.
    void Settle()
    {
        for (int k = 0; k < 2000 && client->IsAnalysing(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(client->IsAnalysing());
        client->CollectAnalyses();
    }

    // The evening file once the client's writer has written its last text.
    std::string File()
    {
        if (client != nullptr)
            client->FinishSaving();
        return Slurp(EveningPath());
    }
    static std::size_t Count(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<KeptFolders> folders;
    std::unique_ptr<Client> client;
    std::unique_ptr<GameDriver> driver;
};

TEST_F(AnalysisClient, EndedDealAnalysedShownAndKeptUntilItsEndIsUndone)
{
    Open();
    const DealRecord first = client->table.game.GetEvening().deals[0];
    driver->PressKey(sf::Keyboard::End);
    ASSERT_EQ(client->table.AnalysedDeal(), 0u);
    Settle();
    ASSERT_EQ(client->Analyses()->StateOf(0), DealAnalyses::READY);
    const DealAnalysis& analysis = client->Analyses()->AnalysisOf(0);
    EXPECT_EQ(analysis.table, AnalyseDeal(first).table); // the solver's own, for these cards
    EXPECT_TRUE(client->table.analysisPanel.Shown().message.empty());
    EXPECT_FALSE(client->table.analysisPanel.Shown().grid.empty());

    // In the file, with the first deal only.
    std::string text = File();
    EXPECT_EQ(Count(text, "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n"), 1u);
    EXPECT_EQ(Count(text, "[ParContract \"" + FormatParContract(analysis.par) + "\"]\n"), 1u);
    EXPECT_EQ(Count(text, "[OptimumScore \"" + FormatOptimumScore(analysis.par) + "\"]\n"), 1u);
    EXPECT_LT(text.find("[OptimumScore "), text.find("[Board \"2\"]"));

    // A hides it, and it stays hidden until Home.
    driver->PressKey(sf::Keyboard::A);
    EXPECT_FALSE(client->table.HasAnalysisPanel());
    driver->PressKey(sf::Keyboard::Home);
    EXPECT_TRUE(client->table.HasAnalysisPanel());

    // The End taken back: the deal is in progress again, with no tags.
    driver->PressKey(sf::Keyboard::Z, false, true);
    EXPECT_EQ(Count(File(), "[OptimumResultTable "), 0u);
    EXPECT_FALSE(client->table.HasAnalysisPanel());
    // Made again: the tags come back at once, the solver not asked again.
    driver->PressKey(sf::Keyboard::Y, false, true);
    EXPECT_FALSE(client->IsAnalysing());
    EXPECT_EQ(Count(File(), "[OptimumResultTable "), 1u);
    EXPECT_TRUE(client->table.HasAnalysisPanel());
}

// What the players hid is part of the screen: the panel hidden with a tap on
// its button stays hidden when the program is killed and started again, and
// the whole window comes back as it was.
TEST_F(AnalysisClient, APanelHiddenByATapStaysHiddenAfterARestart)
{
    Open();
    driver->PressKey(sf::Keyboard::End);
    Settle();
    ASSERT_TRUE(client->table.HasAnalysisPanel());
    const sf::Vector2i button = driver->Centre(client->table.analysisButton);
    client->HandleEvent(ev::TouchBegin(0, button.x, button.y));
    client->HandleEvent(ev::TouchEnd(0, button.x, button.y));
    ASSERT_FALSE(client->table.HasAnalysisPanel());
    client->DrawFrame();
    const sf::Image before = RenderToImage(client->table, client->window.getSize());

    Open(); // nothing saved but what each event saved, as after SIGKILL
    Settle();
    EXPECT_FALSE(client->table.HasAnalysisPanel());
    EXPECT_FALSE(client->table.IsAnalysisShown());
    client->DrawFrame();
    const sf::Image after = RenderToImage(client->table, client->window.getSize());
    ASSERT_EQ(after.getSize(), before.getSize());
    unsigned changed = 0;
    for (unsigned y = 0; y < after.getSize().y; ++y)
        for (unsigned x = 0; x < after.getSize().x; ++x)
            if (after.getPixel(x, y) != before.getPixel(x, y))
                ++changed;
    EXPECT_EQ(changed, 0u);

    // Home shows it again, and that is kept too.
    driver->PressKey(sf::Keyboard::Home);
    ASSERT_TRUE(client->table.HasAnalysisPanel());
    client->DrawFrame(); // the view is saved after the frame its key asked for
    Open();
    Settle();
    EXPECT_TRUE(client->table.HasAnalysisPanel());
}

// The loop sleeps while nothing changes; the worker's result wakes it, and
// the next frame shows the analysis. Without the wake-up each turn would
// sleep its whole ten seconds.
TEST_F(AnalysisClient, AFinishedAnalysisWakesTheSleepingLoop)
{
    Open();
    driver->PressKey(sf::Keyboard::End);
    const auto start = std::chrono::steady_clock::now();
    const unsigned long framesBefore = client->framesDrawn;
    for (int turn = 0; turn < 20 && !client->table.analysisPanel.Shown().message.empty(); ++turn)
        client->RunOnce(std::chrono::milliseconds(10000));
    client->RunOnce(std::chrono::milliseconds(0)); // the frame the result made due
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(client->table.analysisPanel.Shown().message.empty());
    EXPECT_GT(client->framesDrawn, framesBefore);
    EXPECT_FALSE(client->IsFrameDue());
}

TEST_F(AnalysisClient, ResumedDealsWithoutAnalysisAnalysedAfterStartUp)
{
    // An evening of three recorded deals written by a program without analysis.
    std::srand(9);
    Game game;
    for (int k = 0; k < 3; ++k)
        game.Apply(commands::End());
    fs::create_directories(fs::path(EveningPath()).parent_path());
    {
        EveningStore store(EveningPath());
        ASSERT_TRUE(store.Save(game));
    }
    ASSERT_EQ(Count(File(), "[OptimumResultTable "), 0u);

    Open();
    EXPECT_TRUE(client->IsAnalysing());
    Settle();
    const std::string text = File();
    EXPECT_EQ(Count(text, "[OptimumResultTable "), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(client->Analyses()->StateOf(k), DealAnalyses::READY) << k;

    // Started again: read from the file, nothing analysed anew.
    Open();
    EXPECT_FALSE(client->IsAnalysing());
    EXPECT_EQ(client->Analyses()->StateOf(2), DealAnalyses::READY);
    EXPECT_EQ(File(), text);
}

// North holds every spade, South every heart, East every club and West
// every diamond. Seven spades by North: the claim holds before the lead.
// One no-trump by North: East runs thirteen clubs, the claim is doubtful
// (none sure), and C accepts it all the same.
TEST_F(AnalysisClient, KeyCClaimsAndTheSolverSettlesIt)
{
    std::array<CardId, cardsPerDeck> order{};
    const int suitOf[4] = {3, 0, 2, 1}; // by seat: spades, clubs, hearts, diamonds
    for (int seat = 0; seat < 4; ++seat)
        for (int k = 0; k < 13; ++k)
            order[static_cast<unsigned>(13 * seat + k)] = MakeCardId(k, suitOf[seat]);
    Evening start;
    start.packs[0] = Pack{0, STATE_SHUFFLED, 0, order};
    start.packs[1] = Pack{1, STATE_SHUFFLED, 1, order};
    start.packsMade = 2;
    Game game(start);
    ASSERT_TRUE(game.Apply(commands::DeckStep(false)));
    fs::create_directories(fs::path(EveningPath()).parent_path());
    {
        EveningStore store(EveningPath());
        ASSERT_TRUE(store.Save(game));
    }
    Open();
    const auto bid = [this](CallCode call) {
        ASSERT_TRUE(client->table.Apply(commands::Call(call)));
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE(client->table.Apply(commands::Call(passCall)));
    };
    bid({7, 3});
    driver->PressKey(sf::Keyboard::C);
    Settle();
    ASSERT_TRUE(client->table.game.GetEvening().deals.back().claimed);
    std::string text = File();
    EXPECT_EQ(Count(text, "[Result \"13\"]\n"), 1u);
    EXPECT_EQ(Count(text, "\nclaim "), 1u); // the step in the history

    // Taken back with the calls; one no-trump instead.
    for (int n = 0; n < 5; ++n)
        driver->PressKey(sf::Keyboard::Z, false, true);
    ASSERT_TRUE(client->table.game.GetEvening().deals.back().calls.empty());
    bid({1, 4});
    driver->PressKey(sf::Keyboard::C);
    Settle();
    ASSERT_EQ(client->table.GetClaim().kind, PendingClaim::DOUBTFUL);
    EXPECT_EQ(client->table.GetClaim().sure, 0u);
    EXPECT_EQ(client->table.GetClaim().remaining, 13u);
    EXPECT_FALSE(client->table.game.GetEvening().deals.back().claimed);
    driver->PressKey(sf::Keyboard::C);
    EXPECT_TRUE(client->table.game.GetEvening().deals.back().claimed);
    EXPECT_EQ(Count(File(), "[Result \"13\"]\n"), 1u);
    EXPECT_EQ(Count(File(), "[Contract \"1NT\"]\n"), 1u);
}

} // namespace
