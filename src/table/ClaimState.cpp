/*
 * Carries one claim from Make through the solver's check to its end, and tells the owner by an
 * Outcome what to do next. Make records the deal and sends it to the checker under a new key;
 * Checked matches the answer to that record and then applies the claim, drops it or marks it
 * doubtful. A second Make accepts a doubtful claim, while WithdrawIfStale and Withdraw drop a
 * pending one.
 */
#include "table/ClaimState.h"

#include <string>

Command ClaimCommand()
{
    Command command;
    command.kind = CMD_CLAIM;
    return command;
}

void ClaimState::SetChecker(Analyser* checker_)
{
    checker = checker_;
    claim = PendingClaim();
}

bool ClaimState::CanClaim(const Game& game) const
{
    return checker != nullptr && claim.kind == PendingClaim::NONE &&
           game.Refusal(ClaimCommand()).empty();
}

ClaimState::Outcome ClaimState::Make(const Game& game)
{
    const Command command = ClaimCommand();
    // Comes before the Refusal and checker tests, which a doubtful claim already passed when it
    // was made.
    if (claim.kind == PendingClaim::DOUBTFUL) {
        LogLine("claim accepted");
        // Settled: the claim command that follows does not withdraw it.
        claim = PendingClaim();
        return APPLY_COMMAND;
    }
    if (claim.kind == PendingClaim::CHECKING) {
        LogLine("claim: the solver is checking it");
        return UNCHANGED;
    }
    const std::string why = game.Refusal(command);
    if (!why.empty() || checker == nullptr) {
        LogLine("claim refused: " + (why.empty() ? std::string("no solver to check it") : why));
        return UNCHANGED;
    }
    const DealRecord& record = game.GetEvening().deals.back();
    claim.kind = PendingClaim::CHECKING;
    claim.deal = record;
    // The count is not reset with the claim, so an answer to an earlier claim on the same deal
    // carries an older key and Checked ignores it.
    claim.key = ++keys;
    claim.remaining = TricksRemaining(record);
    claim.sure = 0;
    LogLine("claim made");
    checker->CheckClaim(claim.key, record, DeclaringSide(record));
    return CHANGED;
}

ClaimState::Outcome ClaimState::Checked(const AnalyserResult& result)
{
    if (result.kind != AnalyserResult::CLAIM || claim.kind != PendingClaim::CHECKING ||
        result.key != claim.key || result.deal != claim.deal)
        return UNCHANGED;
    const ClaimCheck& check = result.claim;
    if (!check.Ok()) {
        // The players settle it at the table as they would without the solver.
        LogLine(check.error);
        claim = PendingClaim();
        return CHANGED;
    }
    if (check.Holds()) {
        LogLine("claim holds");
        claim = PendingClaim();
        return APPLY_COMMAND;
    }
    LogLine("claim doubtful: " + std::to_string(check.sure) + " of " +
            std::to_string(check.remaining));
    claim.kind = PendingClaim::DOUBTFUL;
    claim.sure = check.sure;
    claim.remaining = check.remaining;
    return CHANGED;
}

void ClaimState::WithdrawIfStale(const Game& game)
{
    if (claim.kind == PendingClaim::NONE)
        return;
    const DealRecord* current = DealInProgress(game.GetEvening());
    // A claim stands only while the deal in progress equals the copy taken in Make.
    if (current == nullptr || *current != claim.deal) {
        LogLine("claim withdrawn");
        claim = PendingClaim();
    }
}

bool ClaimState::Withdraw()
{
    if (claim.kind == PendingClaim::NONE)
        return false;
    LogLine("claim withdrawn");
    claim = PendingClaim();
    return true;
}
