#include "files/PbnCheck.h"

#include <algorithm>
#include <array>

namespace pbn {

namespace {

// The index after the last row that ended a rubber, among the first `end` rows.
std::size_t RubberStart(const std::vector<ScoreRow>& rows, std::size_t end)
{
    std::array<unsigned, 2> games{0, 0};
    std::size_t start = 0;
    for (std::size_t k = 0; k < end; ++k) {
        if (rows[k].isGame && ++games[rows[k].side] == 2) {
            games = {0, 0};
            start = k + 1;
        }
    }
    return start;
}

} // namespace

// Why `evening` is not one the game can have reached, looking at the deals
// and rows from `from` on (those before are known to be sound); empty if none.
std::string EveningFault(const Evening& evening, std::size_t from)
{
    std::string fault = ProcedureFault(evening);
    if (fault.empty())
        FirstUnsoundDeal(evening, from, &fault);
    return fault;
}

std::size_t FirstUnsoundDeal(const Evening& evening, std::size_t from, std::string* why)
{
    from = std::min(from, evening.deals.size());
    const std::size_t upto = std::min(from, evening.rows.size());
    // The rows of the rubber in progress at `from`: all that its score depends on.
    std::vector<ScoreRow> rubber(evening.rows.begin() +
                                     static_cast<std::ptrdiff_t>(RubberStart(evening.rows, upto)),
                                 evening.rows.begin() + static_cast<std::ptrdiff_t>(upto));
    for (std::size_t k = from; k < evening.deals.size(); ++k) {
        const DealRecord& deal = evening.deals[k];
        const std::string board = "board " + std::to_string(k + 1) + ": ";
        std::string fault;
        if (deal.board != k + 1)
            fault = board + "numbered " + std::to_string(deal.board);
        else if (!IsConsistent(deal))
            fault = board + "not a legal deal";
        for (unsigned side = 0; side < 2 && fault.empty(); ++side)
            if (deal.vulnerable[side] != SideIsVulnerable(rubber, side))
                fault = board + "the vulnerability does not follow from the score";
        if (fault.empty() && k < evening.rows.size() &&
            !(evening.rows[k] == ScoreDeal(deal, rubber)))
            fault = board + "the score row is not what the deal scores";
        if (!fault.empty()) {
            *why = fault;
            return k;
        }
        if (k >= evening.rows.size())
            continue;
        rubber.push_back(evening.rows[k]);
        if (RubberIsOver(rubber))
            rubber.clear();
    }
    why->clear();
    return evening.deals.size();
}

} // namespace pbn
