#pragma once
// The evening at the table as a value, and the commands that change it.
// Every change the players make is a Command: the model checks it against
// the rules, refuses it with a reason or applies it as one step that Undo
// takes back and Redo makes again with the very same result.
//
// Two packs are used the rubber-bridge way: while one is dealt, bid and
// played (the current pack), the other waits shuffled (the next pack). When
// a deal ends, a new pack takes the place of the waiting one and the waiting
// one becomes current.

#include "model/DealRecord.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The states a pack passes, in order; each is entered from the one before,
// except STATE_CREATED, which may be entered from any state.
enum DeckState {
    STATE_CREATED = 0,
    STATE_SHUFFLED = 1,
    STATE_REQUESTED_CUT = 2,
    STATE_ACCEPTED_CUT = 3,
    STATE_DEALT = 4,
    STATE_BID = 5,
    STATE_PLAYED = 6,
};

struct Pack {
    int dealer = 0;
    DeckState state = STATE_CREATED;
    unsigned style = 0; // which of the table's two card backs
    // Position 0 first; dealing gives positions 13 * seat to 13 * seat + 12 to seat.
    PackOrder order{};

    friend bool operator==(const Pack& a, const Pack& b);
};

// Whether a pack read from outside can be one: dealer 0 to 3, a known state
// and back, each of the 52 cards once.
bool IsConsistent(const Pack& pack);

struct Evening {
    // Every deal dealt, oldest first; while the current pack is dealt, the
    // last one is the deal in progress.
    std::vector<DealRecord> deals;
    std::vector<ScoreRow> rows; // one per deal ended
    std::array<Pack, 2> packs;  // 0 current, 1 next
    unsigned packsMade = 0;     // packs made so far, for the alternating backs
    // By seat: the program plays it (a robot) rather than a person. Who sits
    // where is no step of the game: undo leaves it as it is.
    std::array<bool, 4> robots{};
    // By seat: the name the players gave it (UTF-8, as KeptName keeps it);
    // empty for the table's own. Like the seating, no step of the game.
    std::array<std::string, 4> names{};

    friend bool operator==(const Evening& a, const Evening& b);
    friend bool operator!=(const Evening& a, const Evening& b) { return !(a == b); }
};

// The longest name a seat keeps, in bytes of UTF-8.
constexpr std::size_t maxNameBytes = 256;
// `name`, typed by the players or read from a file, as the evening keeps it
// for `seat`: control characters dropped, cut to maxNameBytes without
// splitting a character, and empty (the table's own name) when nothing is
// left or it is the seat's name ("North").
std::string KeptName(int seat, const std::string& name);

// The deal in progress: the last deal record while the current pack (pack
// 0) is dealt and not played out; nullptr otherwise.
const DealRecord* DealInProgress(const Evening& evening);

// ---- The two-pack procedure: who handles a pack, and what an evening must be ----

// Whether `deal` holds the hands `pack` deals, and has its dealer.
bool IsDealtFrom(const DealRecord& deal, const Pack& pack);

// The seat that takes the next step with `pack`: its dealer's left-hand
// neighbour shuffles it when new, the dealer asks for the cut, the
// right-hand neighbour cuts, the dealer deals; noSeat once it is dealt.
int PackStepSeat(const Pack& pack);

// Whether `seat` is to act: the seat of the current pack's next step, the
// deal in progress's seat to act (nobody plays on after a claim), and the
// shuffler of a new waiting pack.
bool IsSeatToAct(const Evening& evening, int seat);

// What in the packs, rows and deal in progress of `evening` no evening
// played by the procedure can show, or an empty string: each pack a pack,
// each row of a side, two packs more made than deals ended, the waiting
// pack of the next dealer and not past shuffling, the current one not
// played out, a deal record for each row and one more while the current
// pack is dealt, which it deals, bid as far as the pack's state says.
std::string ProcedureFault(const Evening& evening);

enum CommandKind {
    CMD_CALL,      // `call` by the seat to call
    CMD_CARD,      // `card` by its holder
    CMD_DECK_STEP, // the click on a pack (`isNext`): the step its state offers
    CMD_END_DEAL,  // End: the deal in progress ends as it stands, the next is dealt
                   // (after a passed-out deal: the waiting pack is cut and dealt)
    CMD_CLAIM,     // the declaring side takes every trick not yet won; the play
                   // is over (whoever settles a claim decides when it stands)
};

struct Command {
    CommandKind kind = CMD_CALL;
    CallCode call{};        // CMD_CALL
    CardId card = noCardId; // CMD_CARD
    bool isNext = false;    // CMD_DECK_STEP

    // Equal in kind and in the field that kind reads.
    friend bool operator==(const Command& a, const Command& b);
    friend bool operator!=(const Command& a, const Command& b) { return !(a == b); }
};

// The end of an evening that one step may change: both packs, the count of
// packs made, and the deals and score rows from a step's first indexes on.
// A step changes at most the last deal record and appends deal records and
// score rows; everything before those indexes stays as it was.
struct EveningTail {
    std::array<Pack, 2> packs;
    unsigned packsMade = 0;
    std::vector<DealRecord> deals; // from HistoryStep::firstDeal on
    std::vector<ScoreRow> rows;    // from HistoryStep::firstRow on

    friend bool operator==(const EveningTail& a, const EveningTail& b);
};

// The tail of `evening` from the deal and row indexes given on (which must
// not pass its deals and rows), and the evening with its tail from those
// indexes replaced by `tail`.
EveningTail TailOf(const Evening& evening, std::size_t firstDeal, std::size_t firstRow);
void PutTail(Evening& evening, std::size_t firstDeal, std::size_t firstRow,
             const EveningTail& tail);

// One applied command, with the evening's tail before and after it: Undo puts
// `before` back, Redo puts `after` back, so a redone shuffle gives the order
// it gave the first time.
struct HistoryStep {
    Command command;
    std::size_t firstDeal = 0; // the last deal record before the step (0 without one)
    std::size_t firstRow = 0;  // the row count before the step
    EveningTail before;
    EveningTail after;

    // The step appended a deal record (dealt a pack).
    bool DealsPack() const { return after.deals.size() > before.deals.size(); }
    friend bool operator==(const HistoryStep& a, const HistoryStep& b);
};

// The seat whose turn a step of `step.command` was, from the evening's tail
// before it: the seat to call, the seat to play (declarer for dummy's card),
// the declarer for a claim, the seat whose step it was with the pack; noSeat
// for End, which anyone may press.
int StepSeat(const HistoryStep& step);
// Whether a robot made `step`: its StepSeat is a robot's in `robots`.
bool IsRobotStep(const HistoryStep& step, const std::array<bool, 4>& robots);

// Hands given for the packs from some deal on (a lesson's deals, in order),
// in place of shuffles: the pack that deals the evening's deal `firstDeal +
// j` (counting from 0; pack k deals deal k) is made so that dealing it gives
// `deals[j]`. Packs past the last hands given are shuffled.
struct PackSource {
    std::size_t firstDeal = 0;
    std::vector<DealtHands> deals;

    // The hands given for deal `index`, or nullptr.
    const DealtHands* HandsFor(std::size_t index) const
    {
        return index >= firstDeal && index - firstDeal < deals.size() ? &deals[index - firstDeal]
                                                                      : nullptr;
    }
    // The index of the first deal dealt from a shuffle again.
    std::size_t EndDeal() const { return firstDeal + deals.size(); }
};

class Game {
public:
    // A new evening: packs dealt by North and East, both shuffled, the
    // first cut and dealt.
    Game();
    // An evening as it was (already checked by whoever read it).
    explicit Game(Evening evening);
    // An evening with its history, which HistoryFits must accept: the undo
    // steps oldest first, the redo steps with the next to redo last. Undo
    // steps older than Apply keeps are dropped.
    Game(Evening evening, std::vector<HistoryStep> undoSteps, std::vector<HistoryStep> redoSteps);

    // Whether the steps lead back from `evening` one by one (each undo
    // step's `after` is the evening as the later steps leave it) and forward
    // again (each redo step's `before` is the evening as the steps before it
    // leave it), and every pack and deal in them is consistent: what a
    // history read from outside must pass. Whether each step is what its
    // command does is not checked (a shuffle cannot be done again).
    static bool HistoryFits(const Evening& evening, const std::vector<HistoryStep>& undoSteps,
                            const std::vector<HistoryStep>& redoSteps);

    const Evening& GetEvening() const { return evening; }

    // The packs not dealt yet are made from `hands` (each whole: every card
    // once) in their order from now on: the waiting pack, and the current
    // one too while no call of its deal is made (its deal is dealt again).
    // Dealer and vulnerability stay as the rubber gives them. The packs
    // change outside any step, so the history to undo and redo is dropped.
    void DealFrom(std::vector<DealtHands> hands);
    // Where packs come from; no deals when every pack is shuffled.
    const PackSource& Source() const { return source; }
    // Seats a person or a robot at each seat; not a step (nothing to undo).
    // A seat a robot takes loses the name its person gave it.
    void SetRobots(const std::array<bool, 4>& robots);
    // Names a seat (KeptName); not a step either.
    void SetName(int seat, const std::string& name);
    bool HasRobot() const;

    // Why `command` may not be applied now; empty when it may. One of: "no
    // deal in progress" (a call, a card or End while the current pack is not
    // dealt), "the auction is over", "not a legal call now", "no such card",
    // "the auction is not over", "the play is over", "card not playable now",
    // "pack already dealt", "the deal in progress is not finished", "pack not
    // ready". A claim is refused as a card is, for the same reasons but the
    // card's own.
    std::string Refusal(const Command& command) const;
    // Applies an allowed command as one step and drops what could be redone;
    // returns false (with the reason in `why`) and changes nothing otherwise.
    bool Apply(const Command& command, std::string* why = nullptr);

    bool CanUndo() const;
    bool CanRedo() const;
    // Back to the state before the last step / forward again to the state
    // after it. False when there is nothing to undo / redo.
    bool Undo();
    bool Redo();

    // The steps Undo would take back, oldest first, and those Redo would make
    // again, the next one last. Undo reaches at least back to the step that
    // dealt the previous deal; older steps are dropped, so the history holds
    // about two deals' steps however long the evening.
    const std::vector<HistoryStep>& UndoSteps() const { return undoSteps; }
    const std::vector<HistoryStep>& RedoSteps() const { return redoSteps; }

private:
    // Drops the undo steps older than the one that dealt the previous deal.
    void TrimHistory();

    Evening evening;
    PackSource source;
    std::vector<HistoryStep> undoSteps;
    std::vector<HistoryStep> redoSteps;
};

// Where widgets send the commands of the players' gestures; whoever owns the
// game applies them once the event that made them has been handled.
class CommandSink {
public:
    virtual void Send(const Command& command) = 0;

protected:
    ~CommandSink() = default;
};
