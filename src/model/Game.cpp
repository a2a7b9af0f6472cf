/*
 * Runs an evening of rubber bridge with two packs, one current and one waiting, and keeps a
 * history for undo and redo. A command is first tested for a reason to refuse it, then carried out
 * by a short-lived helper that moves the packs through their states, deals hands and records
 * scores. The end of the evening that a command can change is copied before and after it, and undo
 * and redo put one copy or the other back. Deals, rows and packs share their numbering: row k
 * scores deal k, which pack k deals.
 */
#include "model/Game.h"
#include "model/Names.h"

#include "core/Assert.h"
#include "model/Shuffle.h"

#include <algorithm>
#include <numeric>
#include <utility>

bool operator==(const Pack& a, const Pack& b)
{
    return a.dealer == b.dealer && a.state == b.state && a.style == b.style && a.order == b.order;
}

bool operator==(const Evening& a, const Evening& b)
{
    return a.deals == b.deals && a.rows == b.rows && a.packs == b.packs &&
           a.packsMade == b.packsMade && a.robots == b.robots && a.names == b.names;
}

std::string KeptName(int seat, const std::string& name)
{
    std::string kept;
    for (char c : name) {
        // Made unsigned because char may be signed: the bytes of a UTF-8 character, 0x80 and up,
        // would then be negative and be dropped as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f)
            kept += c;
    }
    if (kept.size() > maxNameBytes) {
        // Looks at the first byte to be cut off. If a three-byte character starts one byte before
        // the limit, that byte is a continuation byte, so the end moves back by one and the whole
        // character goes.
        std::size_t end = maxNameBytes;
        // Back to the first byte of the character the cut would split.
        while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xc0) == 0x80)
            --end;
        kept.resize(end);
    }
    // The seat's own name is kept as an empty one, so typing it is the same as giving no name.
    if (kept == names::seats.at(static_cast<unsigned>(seat)))
        kept.clear();
    return kept;
}

bool operator==(const Command& a, const Command& b)
{
    if (a.kind != b.kind)
        return false;
    // Only the field that the kind uses is compared; commands that differ in an unused field are
    // equal.
    switch (a.kind) {
    case CMD_CALL:
        return a.call == b.call;
    case CMD_CARD:
        return a.card == b.card;
    case CMD_DECK_STEP:
        return a.isNext == b.isNext;
    case CMD_END_DEAL:
    case CMD_CLAIM:
        break;
    }
    return true;
}

bool operator==(const EveningTail& a, const EveningTail& b)
{
    return a.packs == b.packs && a.packsMade == b.packsMade && a.deals == b.deals &&
           a.rows == b.rows;
}

bool operator==(const HistoryStep& a, const HistoryStep& b)
{
    return a.command == b.command && a.firstDeal == b.firstDeal && a.firstRow == b.firstRow &&
           a.before == b.before && a.after == b.after;
}

bool IsConsistent(const Pack& pack)
{
    // The state is read into the type only when it is one of the states.
    return pack.dealer >= 0 && pack.dealer <= 3 && pack.state <= STATE_PLAYED && pack.style <= 1 &&
           IsWholePack(pack.order);
}

const DealRecord* DealInProgress(const Evening& evening)
{
    // The current pack's state decides, not the list of deals: after a pass-out the last deal is a
    // recorded one. The pointer returned goes into evening.deals and must not be used after a deal
    // is added or removed.
    const DeckState state = evening.packs[0].state;
    if (evening.deals.empty() || (state != STATE_DEALT && state != STATE_BID))
        return nullptr;
    return &evening.deals.back();
}

bool IsDealtFrom(const DealRecord& deal, const Pack& pack)
{
    return deal.dealer == pack.dealer && deal.hands == HandsDealtFrom(pack.order);
}

int PackStepSeat(const Pack& pack)
{
    // The state is the last step taken, and the seat is the one to take the next. With North (0)
    // dealing, East (1) shuffles, West (3) cuts and North deals; once dealt, a pack waits for
    // nobody.
    switch (pack.state) {
    case STATE_CREATED:
        return (pack.dealer + 1) % 4;
    case STATE_SHUFFLED:
    case STATE_ACCEPTED_CUT:
        return pack.dealer;
    case STATE_REQUESTED_CUT:
        return (pack.dealer + 3) % 4;
    case STATE_DEALT:
    case STATE_BID:
    case STATE_PLAYED:
        break;
    }
    return noSeat;
}

bool IsSeatToAct(const Evening& evening, int seat)
{
    const Pack& current = evening.packs[0];
    const Pack& next = evening.packs[1];
    if (seat == PackStepSeat(current))
        return true;
    const DealRecord* deal = DealInProgress(evening);
    if (deal != nullptr && !deal->claimed && seat == SeatToAct(*deal))
        return true;
    // The waiting pack gives a seat something to do only while it is unshuffled; dealing it
    // depends on the deal in progress.
    return next.state == STATE_CREATED && seat == PackStepSeat(next);
}

std::string ProcedureFault(const Evening& evening)
{
    for (unsigned k = 0; k < 2; ++k)
        if (!IsConsistent(evening.packs[k]))
            return std::string(k == 0 ? "the current" : "the next") + " pack is not a pack";
    for (const ScoreRow& row : evening.rows)
        if (row.side > 1)
            return "a score row of no side";
    const Pack& current = evening.packs[0];
    const Pack& next = evening.packs[1];
    // The evening starts with two packs and each recorded deal brings in one more, so three rows
    // go with five packs.
    if (evening.packsMade != evening.rows.size() + 2)
        return std::to_string(evening.packsMade) + " packs made for " +
               std::to_string(evening.rows.size()) + " deals ended";
    if (next.dealer != (current.dealer + 1) % 4)
        return "the next pack is not dealt by the seat after the current one's dealer";
    if (next.state != STATE_CREATED && next.state != STATE_SHUFFLED)
        return "the next pack is past shuffling";
    // EndPlay passes through this state and replaces the pack in the same step, so it is not one
    // an evening rests in.
    if (current.state == STATE_PLAYED)
        return "the current pack is played out";
    const bool dealt = current.state >= STATE_DEALT;
    // The deal on the table has no row yet, which makes one deal more than rows. This check also
    // ensures that there is a last deal to read below.
    if (evening.deals.size() != evening.rows.size() + (dealt ? 1 : 0))
        return std::to_string(evening.deals.size()) + " deals with " +
               std::to_string(evening.rows.size()) + " score rows while the current pack is " +
               (dealt ? "dealt" : "not dealt");
    if (dealt) {
        const DealRecord& last = evening.deals.back();
        if (!IsDealtFrom(last, current))
            return last.hands == HandsDealtFrom(current.order)
                       ? "the deal in progress has another dealer than the current pack"
                       : "the deal in progress is not the current pack as dealt";
        const bool bid = current.state == STATE_BID;
        // The pack's state and the calls must agree on whether the auction is over. A passed-out
        // deal cannot be on the table at all, since EndAuction records it at once.
        if (bid != IsAuctionDone(last) || IsPassedOut(last))
            return bid ? "the current pack is bid but the auction is not over"
                       : "the current pack is in the auction but the auction is over";
    }
    return std::string();
}

namespace {

Pack NewPack(int dealer, unsigned style)
{
    Pack pack;
    pack.dealer = dealer;
    pack.style = style;
    std::iota(pack.order.begin(), pack.order.end(), CardId{0});
    return pack;
}

// The steps of the two-pack procedure, in the order the table takes them:
// the order of the shuffles decides which cards each deal gets from rand().
class Procedure {
public:
    Procedure(Evening& evening_, const PackSource& source_) : evening(evening_), source(source_) {}

    Pack& Current() { return evening.packs[0]; }
    Pack& PackAt(bool isNext) { return evening.packs[isNext ? 1 : 0]; }

    // Enters `state`: one step forward, or back to a fresh pack in id order.
    static void Enter(Pack& pack, DeckState state)
    {
        // Counts on the states being numbered one after another in the order of the procedure. A
        // skipped or repeated step stops here.
        VB_ASSERT(pack.state + 1 == state || state == STATE_CREATED);
        if (state == STATE_CREATED) {
            std::iota(pack.order.begin(), pack.order.end(), CardId{0});
        } else if (state == STATE_SHUFFLED) {
            // ShuffleCards works on a vector, so the order is copied out and back.
            std::vector<CardId> cards(pack.order.begin(), pack.order.end());
            ShuffleCards(cards);
            std::copy(cards.begin(), cards.end(), pack.order.begin());
        }
        pack.state = state;
    }

    void CreatePack(bool isNext)
    {
        // For the current pack this goes all the way: the shuffle leads on to the cut and the
        // deal. The waiting pack stops at shuffled.
        Enter(PackAt(isNext), STATE_CREATED);
        ShufflePack(isNext);
    }

    // The current pack goes on to be cut and dealt. A pack given by the
    // source is made in its order instead of the shuffle's.
    void ShufflePack(bool isNext)
    {
        Enter(PackAt(isNext), STATE_SHUFFLED);
        // Pack k deals deal k; the two packs are the last two made.
        const std::size_t number = evening.packsMade - (isNext ? 1u : 2u);
        // With five packs made, the current one is number 3 and the waiting one number 4. The
        // shuffle above has run in either case; given hands overwrite its order.
        if (const DealtHands* hands = source.HandsFor(number))
            PackAt(isNext).order = OrderDealing(*hands);
        if (!isNext)
            CutPack(false);
    }

    void CutPack(bool finishFirst)
    {
        // Finishing the deal makes the waiting pack current, so the steps below act on a different
        // pack from the one before. The refusals see to it that the waiting pack is shuffled by
        // then, the state from which a cut can be entered.
        if (finishFirst)
            FinishDeal();
        // The cut moves no cards: for these two states Enter changes nothing but the state.
        Enter(Current(), STATE_REQUESTED_CUT);
        Enter(Current(), STATE_ACCEPTED_CUT);
        DealPack();
    }

    // Takes the current pack through every step it has not taken, up to
    // played; a step may bring in another pack, so the state is read anew.
    void FinishDeal()
    {
        if (Current().state == STATE_CREATED)
            ShufflePack(false);
        if (Current().state <= STATE_SHUFFLED)
            CutPack(false);
        if (Current().state <= STATE_REQUESTED_CUT) {
            Enter(Current(), STATE_ACCEPTED_CUT);
            DealPack();
        }
        if (Current().state <= STATE_ACCEPTED_CUT)
            DealPack();
        // An auction cut short goes through the bid state with its calls as they stand, and
        // EndPlay then scores the deal unfinished.
        if (Current().state <= STATE_DEALT)
            EndAuction();
        if (Current().state <= STATE_BID)
            EndPlay();
    }

    void DealPack()
    {
        Pack& pack = Current();
        Enter(pack, STATE_DEALT);
        DealRecord deal;
        // Boards count from 1, so the deal at index k is board k + 1.
        deal.board = static_cast<unsigned>(evening.deals.size() + 1);
        deal.dealer = pack.dealer;
        // Fixed in the deal now, from the rows before it; rows added later do not change it.
        for (unsigned side = 0; side < 2; ++side)
            deal.vulnerable[side] = SideIsVulnerable(evening.rows, side);
        deal.hands = HandsDealtFrom(pack.order);
        evening.deals.push_back(std::move(deal));
    }

    void EndAuction()
    {
        Enter(Current(), STATE_BID);
        // With no play to come, a passed-out deal is scored and its pack replaced right away.
        if (IsPassedOut(evening.deals.back()))
            EndPlay();
    }

    // The deal is scored, the waiting pack becomes current and a new pack,
    // dealt by the next seat with the other back, waits shuffled.
    void EndPlay()
    {
        Enter(Current(), STATE_PLAYED);
        // Made before the packs move up, while index 1 still holds the waiting pack: if East (1)
        // deals that one, South (2) deals the new one.
        const Pack fresh = NewPack((evening.packs[1].dealer + 1) % 4, (evening.packsMade + 1) % 2);
        // Scored before its own row is added, so the vulnerability and part-score come from the
        // earlier deals alone.
        ScoreRow row = ScoreDeal(evening.deals.back(), evening.rows);
        evening.rows.push_back(std::move(row));
        evening.packs[0] = evening.packs[1];
        evening.packs[1] = fresh;
        // Must come before the shuffles below, because ShufflePack works out each pack's number
        // from this count.
        ++evening.packsMade;
        // A waiting pack that nobody has shuffled yet is shuffled, cut and dealt in one go here,
        // ahead of the new pack's shuffle.
        if (Current().state == STATE_CREATED)
            ShufflePack(false);
        ShufflePack(true);
    }

    // Checks almost nothing itself: the command must have passed Game::Refusal for this same
    // evening.
    void Execute(const Command& command)
    {
        switch (command.kind) {
        case CMD_CALL: {
            DealRecord& deal = evening.deals.back();
            deal.calls.push_back(command.call);
            // The reference to the deal is not used after this, since ending the auction can add a
            // deal and so move the records in memory.
            if (IsAuctionDone(deal))
                EndAuction();
            break;
        }
        case CMD_CARD:
            // The last card does not score the deal. It stays on the table, its pack in the bid
            // state, until the waiting pack is dealt or the deal is ended; a claim works the same
            // way.
            evening.deals.back().played.push_back(command.card);
            break;
        case CMD_DECK_STEP:
            switch (PackAt(command.isNext).state) {
            case STATE_CREATED:
                ShufflePack(command.isNext);
                break;
            case STATE_SHUFFLED:
                // Cutting the waiting pack means first finishing and scoring the deal in progress,
                // so the one flag serves for both.
                CutPack(command.isNext);
                break;
            case STATE_REQUESTED_CUT:
                Enter(Current(), STATE_ACCEPTED_CUT);
                DealPack();
                break;
            case STATE_ACCEPTED_CUT:
                DealPack();
                break;
            default:
                AssertFail("a deck step on a dealt pack", __FILE__, __LINE__);
            }
            break;
        case CMD_CLAIM:
            evening.deals.back().claimed = true;
            break;
        case CMD_END_DEAL:
            // With no deal in progress (a deal passed out) the waiting pack
            // is only cut and dealt: no deal is skipped.
            if (DealInProgress(evening) != nullptr)
                FinishDeal();
            CutPack(false);
            break;
        }
    }

private:
    Evening& evening;
    const PackSource& source;
};

std::string DeckStepRefusal(const Evening& evening, bool isNext)
{
    const Pack& pack = evening.packs[isNext ? 1 : 0];
    // The current pack may be stepped on until it is dealt, whatever the waiting pack is doing.
    if (!isNext)
        return pack.state <= STATE_ACCEPTED_CUT ? std::string() : "pack already dealt";
    // Shuffling the waiting pack does not touch the deal in progress, so it is allowed during the
    // bidding and play.
    if (pack.state == STATE_CREATED)
        return std::string();
    // A waiting pack is only ever new or shuffled.
    if (pack.state != STATE_SHUFFLED)
        return "pack not ready";
    const DealRecord* deal = DealInProgress(evening);
    if (deal == nullptr)
        return "no deal in progress";
    if (!IsDealFinished(*deal))
        return "the deal in progress is not finished";
    return std::string();
}

bool TailMatches(const Evening& evening, std::size_t firstDeal, std::size_t firstRow,
                 const EveningTail& tail)
{
    // The sizes are compared before the contents, because std::equal reads as many elements of the
    // evening as the tail has.
    return evening.packs == tail.packs && evening.packsMade == tail.packsMade &&
           evening.deals.size() == firstDeal + tail.deals.size() &&
           evening.rows.size() == firstRow + tail.rows.size() &&
           std::equal(tail.deals.begin(), tail.deals.end(),
                      evening.deals.begin() + static_cast<std::ptrdiff_t>(firstDeal)) &&
           std::equal(tail.rows.begin(), tail.rows.end(),
                      evening.rows.begin() + static_cast<std::ptrdiff_t>(firstRow));
}

// What a tail read from outside must be before it may be put into an evening.
bool IsConsistent(const EveningTail& tail)
{
    return std::all_of(tail.packs.begin(), tail.packs.end(),
                       [](const Pack& p) { return IsConsistent(p); }) &&
           std::all_of(tail.deals.begin(), tail.deals.end(),
                       [](const DealRecord& d) { return IsConsistent(d); }) &&
           std::all_of(tail.rows.begin(), tail.rows.end(),
                       [](const ScoreRow& r) { return r.side < 2; });
}

} // namespace

EveningTail TailOf(const Evening& evening, std::size_t firstDeal, std::size_t firstRow)
{
    VB_ASSERT(firstDeal <= evening.deals.size() && firstRow <= evening.rows.size());
    EveningTail tail;
    tail.packs = evening.packs;
    tail.packsMade = evening.packsMade;
    // Only the end of the lists is copied: of five deals, a firstDeal of 4 keeps just the last.
    tail.deals.assign(evening.deals.begin() + static_cast<std::ptrdiff_t>(firstDeal),
                      evening.deals.end());
    tail.rows.assign(evening.rows.begin() + static_cast<std::ptrdiff_t>(firstRow),
                     evening.rows.end());
    return tail;
}

void PutTail(Evening& evening, std::size_t firstDeal, std::size_t firstRow, const EveningTail& tail)
{
    VB_ASSERT(firstDeal <= evening.deals.size() && firstRow <= evening.rows.size());
    // Robots and names are not part of a tail, so undo and redo leave them as they are.
    evening.packs = tail.packs;
    evening.packsMade = tail.packsMade;
    // The assertion above makes this a cut and never a growth, so no blank deals can appear.
    evening.deals.resize(firstDeal);
    evening.deals.insert(evening.deals.end(), tail.deals.begin(), tail.deals.end());
    evening.rows.resize(firstRow);
    evening.rows.insert(evening.rows.end(), tail.rows.begin(), tail.rows.end());
}

Game::Game()
{
    evening.packs[0] = NewPack(0, 0);
    evening.packs[1] = NewPack(1, 1);
    // Set before the procedure starts, as the shuffles number their packs by it.
    evening.packsMade = 2;
    Procedure procedure(evening, source);
    // The current pack comes first, so its shuffle draws from rand() before the waiting pack's. A
    // new game therefore begins with its first hand dealt.
    procedure.CreatePack(false);
    procedure.CreatePack(true);
}

Game::Game(Evening evening_) : evening(std::move(evening_)) {}

Game::Game(Evening evening_, std::vector<HistoryStep> undoSteps_,
           std::vector<HistoryStep> redoSteps_)
    : evening(std::move(evening_)), undoSteps(std::move(undoSteps_)),
      redoSteps(std::move(redoSteps_))
{
    // Checks the members, since the parameters have been moved from by now.
    VB_ASSERT(HistoryFits(evening, undoSteps, redoSteps));
    TrimHistory();
}

void Game::DealFrom(std::vector<DealtHands> hands)
{
    source = PackSource();
    if (hands.empty())
        return;
    Pack& current = evening.packs[0];
    const DealRecord* deal = DealInProgress(evening);
    // The current pack while nothing has been done with it, else the waiting one.
    const bool isCurrentFree = current.state < STATE_DEALT ||
                               (deal != nullptr && current.state == STATE_DEALT &&
                                deal->calls.empty() && deal->played.empty());
    // The number of the pack that takes the first of the given hands. With two packs made, that is
    // 0 if the current pack is free and 1 if not.
    source.firstDeal = evening.packsMade - (isCurrentFree ? 2u : 1u);
    source.deals = std::move(hands);
    for (unsigned k = isCurrentFree ? 0u : 1u; k < 2; ++k) {
        Pack& pack = evening.packs[k];
        const DealtHands* given = source.HandsFor(evening.packsMade - 2u + k);
        // A new pack takes its order when it is shuffled.
        if (given == nullptr || pack.state == STATE_CREATED)
            continue;
        // Only the current pack can be in the dealt state here. Its deal must change along with
        // the pack's order, or ProcedureFault would find that the two disagree.
        pack.order = OrderDealing(*given);
        if (pack.state == STATE_DEALT)
            evening.deals.back().hands = *given;
    }
    // The steps hold copies of the former hands, which an undo or redo would bring back.
    undoSteps.clear();
    redoSteps.clear();
}

bool Game::HistoryFits(const Evening& evening, const std::vector<HistoryStep>& undoSteps,
                       const std::vector<HistoryStep>& redoSteps)
{
    const auto fits = [](const HistoryStep& step) {
        return IsConsistent(step.before) && IsConsistent(step.after);
    };
    // Walks a copy back from the present, newest step first: each step's after must match where
    // the walk stands, and its before is then put in place for the next older one.
    Evening walked = evening;
    for (auto step = undoSteps.rbegin(); step != undoSteps.rend(); ++step) {
        if (!fits(*step) || !TailMatches(walked, step->firstDeal, step->firstRow, step->after))
            return false;
        PutTail(walked, step->firstDeal, step->firstRow, step->before);
    }
    walked = evening;
    // The next step to redo is the last in the list, so this walk also runs from the back, with
    // before and after changing places.
    for (auto step = redoSteps.rbegin(); step != redoSteps.rend(); ++step) {
        if (!fits(*step) || !TailMatches(walked, step->firstDeal, step->firstRow, step->before))
            return false;
        PutTail(walked, step->firstDeal, step->firstRow, step->after);
    }
    return true;
}

std::string Game::Refusal(const Command& command) const
{
    const DealRecord* deal = DealInProgress(evening);
    switch (command.kind) {
    case CMD_CALL:
        if (deal == nullptr)
            return "no deal in progress";
        if (evening.packs[0].state != STATE_DEALT || IsAuctionDone(*deal))
            return "the auction is over";
        if (!IsLegalCall(deal->calls, command.call))
            return "not a legal call now";
        return std::string();
    case CMD_CARD:
    case CMD_CLAIM:
        if (deal == nullptr)
            return "no deal in progress";
        if (command.kind == CMD_CARD && command.card >= cardsPerDeck)
            return "no such card";
        // The pack's state and the calls are both asked, so that a card or claim is taken only in
        // the play of a contract.
        if (evening.packs[0].state != STATE_BID || !IsAuctionDone(*deal))
            return "the auction is not over";
        if (IsPlayOver(*deal))
            return "the play is over";
        if (command.kind == CMD_CARD && !CanPlay(*deal, command.card))
            return "card not playable now";
        return std::string();
    case CMD_DECK_STEP:
        return DeckStepRefusal(evening, command.isNext);
    case CMD_END_DEAL:
        // With no deal on the table, as after a pass-out, ending just deals the current pack,
        // which must then be shuffled.
        if (deal == nullptr)
            return evening.packs[0].state == STATE_SHUFFLED ? std::string() : "pack not ready";
        // Ending brings the waiting pack in, which is always shuffled by now.
        if (evening.packs[1].state != STATE_SHUFFLED)
            return "pack not ready";
        return std::string();
    }
    // Reached only by a kind that is none of the listed ones.
    return "unknown command";
}

bool Game::Apply(const Command& command, std::string* why)
{
    // An empty reason means the command is allowed. When it is, the caller's string is left
    // untouched.
    std::string reason = Refusal(command);
    if (!reason.empty()) {
        if (why != nullptr)
            *why = std::move(reason);
        return false;
    }
    HistoryStep step;
    step.command = command;
    // A command can change the last deal or add new ones, but not the deals before it, and rows
    // are only added. With five deals and four rows the tail starts at deal 4 and row 4, so it
    // holds one deal and no rows.
    step.firstDeal = evening.deals.empty() ? 0 : evening.deals.size() - 1;
    step.firstRow = evening.rows.size();
    step.before = TailOf(evening, step.firstDeal, step.firstRow);
    Procedure(evening, source).Execute(command);
    // Measured from the same starting points as the first copy, so that either can replace the
    // other.
    step.after = TailOf(evening, step.firstDeal, step.firstRow);
    undoSteps.push_back(std::move(step));
    // The undone steps led on from a state that this command has now left behind.
    redoSteps.clear();
    TrimHistory();
    return true;
}

bool Game::CanUndo() const
{
    return !undoSteps.empty();
}

bool Game::CanRedo() const
{
    return !redoSteps.empty();
}

bool Game::Undo()
{
    if (undoSteps.empty())
        return false;
    const HistoryStep& step = undoSteps.back();
    // The tail is put back before the step moves to the other list, because the reference points
    // at the entry about to be moved from.
    PutTail(evening, step.firstDeal, step.firstRow, step.before);
    redoSteps.push_back(std::move(undoSteps.back()));
    undoSteps.pop_back();
    return true;
}

bool Game::Redo()
{
    if (redoSteps.empty())
        return false;
    const HistoryStep& step = redoSteps.back();
    PutTail(evening, step.firstDeal, step.firstRow, step.after);
    undoSteps.push_back(std::move(redoSteps.back()));
    redoSteps.pop_back();
    // The redone step may itself deal a pack, which can put older steps out of reach.
    TrimHistory();
    return true;
}

void Game::TrimHistory()
{
    unsigned dealing = 0;
    // Goes from the newest step back to the second one that deals a pack, and drops what is older
    // than that. If steps 0, 2 and 4 of six deal a pack, it stops at 2 and erases 0 and 1, so undo
    // can still take back step 2.
    for (std::size_t k = undoSteps.size(); k-- > 0;) {
        if (undoSteps[k].DealsPack() && ++dealing == 2) {
            undoSteps.erase(undoSteps.begin(), undoSteps.begin() + static_cast<std::ptrdiff_t>(k));
            return;
        }
    }
}

void Game::SetRobots(const std::array<bool, 4>& robots)
{
    // Compared with the old flags, so this must run before they are replaced. A seat loses its
    // name when a robot takes it over, while one that already had a robot keeps its name.
    for (unsigned seat = 0; seat < 4; ++seat)
        if (robots[seat] && !evening.robots[seat])
            evening.names[seat].clear();
    evening.robots = robots;
}

void Game::SetName(int seat, const std::string& name)
{
    // A seat outside the four throws here or in KeptName, as both look it up with at().
    evening.names.at(static_cast<unsigned>(seat)) = KeptName(seat, name);
}

bool Game::HasRobot() const
{
    return std::find(evening.robots.begin(), evening.robots.end(), true) != evening.robots.end();
}

int StepSeat(const HistoryStep& step)
{
    // The state before the step tells whose turn it was; afterwards the turn has usually passed
    // on. The tail starts at the last deal, so its last entry is the one the step acted on.
    const EveningTail& before = step.before;
    const DealRecord* deal = before.deals.empty() ? nullptr : &before.deals.back();
    switch (step.command.kind) {
    case CMD_CALL:
        return deal != nullptr ? SeatToAct(*deal) : noSeat;
    case CMD_CARD: {
        if (deal == nullptr)
            return noSeat;
        const int seat = SeatToAct(*deal);
        const Contract contract = ContractOf(*deal);
        // Declarer plays dummy's cards.
        return seat == (contract.declarer + 2) % 4 ? contract.declarer : seat;
    }
    case CMD_CLAIM:
        return deal != nullptr ? ContractOf(*deal).declarer : noSeat;
    case CMD_DECK_STEP: {
        const Pack& pack = before.packs[step.command.isNext ? 1 : 0];
        // The waiting pack, shuffled, is cut and dealt by its dealer.
        return pack.state == STATE_SHUFFLED && step.command.isNext ? pack.dealer
                                                                   : PackStepSeat(pack);
    }
    // Ending a deal belongs to no seat, so IsRobotStep does not count it as a robot's.
    case CMD_END_DEAL:
        break;
    }
    return noSeat;
}

bool IsRobotStep(const HistoryStep& step, const std::array<bool, 4>& robots)
{
    const int seat = StepSeat(step);
    return seat != noSeat && robots[static_cast<unsigned>(seat)];
}
