// A long evening in one process: hundreds of deals through the client's event
// handling, ended while bidding, passed out, ended while playing and played
// to the thirteenth trick, with the table, the cards and the score checked
// after every deal. VB_EVENING_DEALS sets the number of deals (500).

#include "support/EveningRun.h"
#include "support/InputFuzzer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

namespace {

unsigned EveningDeals()
{
    const char* value = std::getenv("VB_EVENING_DEALS");
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : 500u;
}

// The program's diagnostics of the deal in progress, kept to report a failure.
class DealLog {
public:
    DealLog() : previous(std::cerr.rdbuf(text.rdbuf())) {}
    ~DealLog() { std::cerr.rdbuf(previous); }
    DealLog(const DealLog&) = delete;
    DealLog& operator=(const DealLog&) = delete;
    std::string Take()
    {
        std::string s = text.str();
        text.str("");
        return s.size() > 4000 ? s.substr(s.size() - 4000) : s;
    }

private:
    std::ostringstream text;
    std::streambuf* previous;
};

TEST(LongEvening, DealAfterDealEveryWayADealEnds)
{
    const unsigned deals = EveningDeals();
    const std::uint32_t seed = 20261215;
    std::srand(seed);
    DealLog log;
    Client client;
    EveningRun evening(client, seed);
    std::map<EveningRun::Ending, unsigned> endings;
    for (unsigned k = 1; k <= deals; ++k) {
        EveningRun::Ending ending{};
        try {
            ending = evening.PlayDeal();
        } catch (const std::exception& e) {
            FAIL() << "deal " << k << ": " << e.what() << "\nthe program's last lines:\n"
                   << log.Take();
        }
        ++endings[ending];
        const Table& table = client.table;
        const std::string problems = CheckCardsPlacedOnce(table) + CheckScoreAddsUp(table);
        ASSERT_EQ(problems, "") << "deal " << k << " (" << EveningRun::Name(ending) << ")";
        // Every deal ended is a record and a score row; the next is on the table.
        ASSERT_EQ(table.game.GetEvening().deals.size(), k + 1) << "deal " << k;
        ASSERT_EQ(table.score.Rows().size(), k) << "deal " << k;
        ASSERT_TRUE(table.HasDeal()) << "deal " << k;
        table.Check();
        DrawSmallFrame(client);
        log.Take();
    }
    // Every way a deal can end came up (the generator is seeded).
    for (EveningRun::Ending e :
         {EveningRun::Ending::EndWhileBidding, EveningRun::Ending::PassedOut,
          EveningRun::Ending::EndWhilePlaying, EveningRun::Ending::AllTricks})
        EXPECT_GT(endings[e], 0u) << EveningRun::Name(e);
    EXPECT_TRUE(client.window.isOpen());
}

} // namespace
