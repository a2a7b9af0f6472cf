// Private hands at the table through the course of deals: a claim faces the
// declarer's hand while it is checked or doubted and until it is withdrawn,
// a claim that holds faces every hand for the review, an undo takes the
// faces back with the step, and each new deal is dealt face down.

#include "support/GameCommands.h"
#include "support/Render.h"
#include "support/TableSetup.h"
#include "table/Table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

class PrivateHandsAtTheTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::srand(23);
        table.SetClaimChecker(&analyser);
        table.SetRegion(Region({0.f, 0.f, 1536.f, 864.f}, 0.f, 4));
        table.SetPrivateHands(true);
    }

    AnalyserSolver Solver()
    {
        AnalyserSolver solver;
        solver.checkClaim = [this](const DealRecord& deal, int side) {
            ClaimCheck check;
            check.side = side;
            check.remaining = TricksRemaining(deal);
            check.sure = check.remaining > short_ ? check.remaining - short_ : 0;
            return check;
        };
        return solver;
    }
    // The solver's answers handed to the table, as the client's loop does.
    void Settle()
    {
        for (int k = 0; k < 1000 && !analyser.IsIdle(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(analyser.IsIdle());
        for (const AnalyserResult& result : analyser.Collect())
            table.ClaimChecked(result);
    }
    // North opens four spades, all pass; `cards` cards are played.
    void Play(unsigned cards)
    {
        ASSERT_TRUE(table.Apply(commands::Call({4, 3})));
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE(table.Apply(commands::Call(passCall)));
        for (unsigned k = 0; k < cards; ++k)
            ASSERT_TRUE(table.Apply(commands::Card(commands::LowestPlayable(table.game))));
    }
    // By seat, "NESW" with '-' for a hand face down and '?' for one of both.
    std::string Faces()
    {
        std::string text;
        for (const Hand& hand : table.CurrentDeal().hands) {
            unsigned up = 0;
            for (unsigned index : hand.cardIndexes)
                up += hand.GetCard(index).faceUp ? 1u : 0u;
            text += up == hand.cardIndexes.size() ? "NESW"[hand.seat] : up == 0 ? '-' : '?';
        }
        return text;
    }

    std::atomic<unsigned> short_{0};
    Table table{ProgramFont()};
    Analyser analyser{{}, Solver()};
};

TEST_F(PrivateHandsAtTheTable, AClaimFacesTheDeclarersHandUntilItIsSettled)
{
    Play(6);
    EXPECT_EQ(Faces(), "--S-");
    short_ = 2;
    ASSERT_TRUE(table.MakeClaim());
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::CHECKING);
    EXPECT_EQ(Faces(), "N-S-");
    Settle();
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::DOUBTFUL);
    EXPECT_EQ(Faces(), "N-S-");
    // Played on: the claim is withdrawn and the declarer's hand goes down.
    ASSERT_TRUE(table.Apply(commands::Card(commands::LowestPlayable(table.game))));
    EXPECT_EQ(table.GetClaim().kind, PendingClaim::NONE);
    EXPECT_EQ(Faces(), "--S-");

    // A claim that holds ends the deal: every hand faces for the review.
    short_ = 0;
    ASSERT_TRUE(table.MakeClaim());
    Settle();
    ASSERT_TRUE(table.CurrentDeal().GetRecord().claimed);
    EXPECT_EQ(Faces(), "NESW");
    // Taken back, the deal is in play again and the hands lie as before.
    ASSERT_TRUE(table.Undo());
    EXPECT_FALSE(table.CurrentDeal().GetRecord().claimed);
    EXPECT_EQ(Faces(), "--S-");
    // Opened, every hand shows; private again, as before.
    table.SetPrivateHands(false);
    EXPECT_EQ(Faces(), "NESW");
    table.SetPrivateHands(true);
    EXPECT_EQ(Faces(), "--S-");
}

TEST_F(PrivateHandsAtTheTable, EveryNewDealIsDealtFaceDown)
{
    Play(9);
    EndDeal(table); // ended in the play; the next deal is dealt at once
    EXPECT_TRUE(table.CurrentDeal().GetRecord().calls.empty());
    EXPECT_EQ(Faces(), "----");
    PassOut(table); // no deal on the table until the waiting pack is dealt
    EXPECT_FALSE(table.HasDeal());
    StepDeck(table, false);
    ASSERT_TRUE(table.HasDeal());
    EXPECT_EQ(Faces(), "----");
    // The open table deals face up, as it always has.
    table.SetPrivateHands(false);
    EndDeal(table);
    EXPECT_EQ(Faces(), "NESW");
}

} // namespace
