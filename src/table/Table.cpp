/*
 * Turns each queued gesture into a change of the game and then brings decks, deal, players and
 * panels up to the resulting evening. The steps that change the deals or the seats follow one
 * order: KeepView saves the view of the deal on screen, the game changes, gameChanges goes up, and
 * ShowGame reuses or rebuilds the widgets. The Update and Show helpers set the flags that decide
 * which optional children exist, so they have to run before LayOutChanges, which compares those
 * flags with the last layout. Child indices, child count and child regions are computed afresh
 * from the same flags and must agree.
 */
#include "table/Table.h"
#include "model/DealResult.h"
#include "model/Names.h"
#include "model/Visibility.h"

#include <algorithm>
#include <utility>

namespace {

// The undo and redo buttons, the analysis button and panel, the claim button
// and panel, the deal's state.
constexpr unsigned optionalChildren = 8;
// The first of them, after the parts always there.
constexpr unsigned firstOptional = 11;

} // namespace

// Fractions are compared exactly, so the smallest drag of a handle makes two views differ. A field
// added to TableView needs a term here, or views that differ in it alone compare equal.
bool TableView::operator==(const TableView& other) const
{
    for (unsigned done = 0; done < 2; ++done)
        for (unsigned k = 0; k < 2; ++k)
            if (deal.bars[done][k] != other.deal.bars[done][k])
                return false;
    return sideFraction == other.sideFraction && deckFraction == other.deckFraction &&
           seatFraction == other.seatFraction && deal.handFraction == other.deal.handFraction &&
           deal.order == other.deal.order && deal.descending == other.deal.descending &&
           isAnalysisShown == other.isAnalysisShown && isPrivate == other.isPrivate;
}

// Members are initialised in the order the class declares them, not in the order written here;
// game stands before score there, so the score is given a game already filled from game_.
Table::Table(const sf::Font& font_, Game game_, const TableView& view)
    : font(&font_), game(std::move(game_)), dealView(view.deal), score(game, font_),
      sideBar(view.sideFraction, true, false), deckBar(view.deckFraction, true, true),
      seatDonut(view.seatFraction, 1.f), undoButton(*this, font_, false),
      redoButton(*this, font_, true), analysisButton(*this, font_), analysisPanel(*this, font_),
      claimButton(*this, font_), claimPanel(*this, font_), handsButton(*this, font_),
      statePanel(*this, font_), note(font_), isAnalysisShown(view.isAnalysisShown), isPrivate(view.isPrivate)
{
    // SetPrivateHands returns early when nothing changes, so the switch has to be given its
    // starting state here.
    handsButton.ShowPrivate(isPrivate);
    // Added in seat order, so that players[seat] is that seat and child index 1 + seat. Growing
    // the vector may move the players, so pointers to them are taken only after this loop.
    for (int seat = 0; seat < 4; ++seat)
        players.emplace_back(*this, font_, seat, "", "");
    // Indexed by a pack's style in ShowGame through at(), which throws for anything but 0 or 1.
    styles = {CardStyle{4, 3, 1, 2}, CardStyle{2, 3, 1, 2}};
    // Logs the default seat; ShowGame below logs a second line only if it turns the table to
    // another one.
    LogLine("viewer=" + std::string(names::seats.at(static_cast<unsigned>(viewer))));

    static const char* const names[4] = {"Tovin", "Marisande", "Quell", "Dabri"};
    static const char* const pictures[4] = {"KD", "QD", "JD", "JC"};
    for (unsigned seat = 0; seat < 4; ++seat) {
        Player& p = players[seat];
        if (p.name != names[seat]) {
            p.name = names[seat];
            // The strip takes the evening's name for the seat, not p.name; nullptr says that no
            // name is being typed.
            p.ShowName(game.GetEvening().names[seat], nullptr);
            p.ResetRegion();
        }
        p.personPicture = pictures[seat];
        p.picture.name = pictures[seat];
        p.picture.Load();
        p.picture.ResetRegion();
        p.ResetRegion();
    }
    // Comes last because it walks the players and builds the decks from styles. From here on both
    // decks exist, which CurrentDeck, NextDeck and Check rely on.
    ShowGame();
}

// The explicit reset ends the deal while every other member still exists. Left to the order of
// declaration it would go after the score, the bars and the panels declared below it.
Table::~Table()
{
    // The deal names cards of the current deck.
    deal.reset();
}

const Deal& Table::CurrentDeal() const
{
    VB_ASSERT(deal != nullptr);
    return *deal;
}

Deal& Table::CurrentDeal()
{
    VB_ASSERT(deal != nullptr);
    return *deal;
}

// Nothing changes until ApplyPending, so the widget whose gesture led here still exists when its
// handler goes on.
void Table::Send(const Command& command)
{
    pending.push_back({PendingStep::COMMAND, command});
}

void Table::SendStep(bool isRedo)
{
    pending.push_back({isRedo ? PendingStep::REDO : PendingStep::UNDO, Command()});
}

void Table::SendAnalysisToggle()
{
    pending.push_back({PendingStep::TOGGLE_ANALYSIS, Command()});
}

void Table::ApplyPending()
{
    // The queue is emptied before the first step runs. A step queued while these are applied lands
    // in pending and waits for the next call, and the loop never walks a vector that is growing.
    std::vector<PendingStep> steps;
    steps.swap(pending);
    for (const PendingStep& step : steps) {
        std::string why;
        if (step.kind == PendingStep::UNDO)
            Undo();
        else if (step.kind == PendingStep::REDO)
            Redo();
        else if (step.kind == PendingStep::TOGGLE_ANALYSIS)
            ToggleAnalysis();
        else if (step.kind == PendingStep::CLAIM) {
            // Apply leaves areRobotsHeld alone, so the hold is released here, and only when the
            // claim got somewhere. Undo, Redo and SetRobot set the flag themselves.
            if (MakeClaim())
                areRobotsHeld = false;
        } else if (step.kind == PendingStep::TOGGLE_HANDS)
            TogglePrivateHands();
        else if (step.kind == PendingStep::TOGGLE_SEAT)
            SetRobot(step.seat, !IsRobot(step.seat));
        else if (step.kind == PendingStep::EDIT_NAME)
            BeginNameEdit(step.seat);
        else if (!Apply(step.command, &why))
            LogLine("command refused: " + why);
        else
            areRobotsHeld = false; // a person acted
    }
}

// A refused command returns before gameChanges is raised or anything is shown again. The caller
// decides what to do with the hold on the robots.
bool Table::Apply(const Command& command, std::string* why)
{
    KeepView();
    // A copy from before the command, because the deal's end is recognised by comparing the
    // evening before and after it.
    const DealProgress before = ProgressOf(game.GetEvening());
    if (!game.Apply(command, why))
        return false;
    const std::string ended = EndedDealText(before, game.GetEvening());
    if (!ended.empty())
        LogLine(ended);
    // Raised before ShowGame, so the new count is already there while the widgets are brought up
    // to date.
    ++gameChanges;
    ShowGame();
    return true;
}

// After a successful undo, RedoSteps().back() is the step just taken back. With a person's call
// followed by three robots' calls, the first undo takes a robot's call, the loop takes two more
// and then the person's, and stops because that last one was no robot's. If only robots' steps
// remain, the loop ends when game.Undo() fails.
bool Table::Undo()
{
    KeepView();
    if (!game.Undo()) {
        LogLine("undo: nothing to take back");
        return false;
    }
    const std::array<bool, 4>& robots = game.GetEvening().robots;
    // Robots alone, or people alone, go back a single step; the loop is for a table with both.
    const bool isMixed = game.HasRobot() && std::find(robots.begin(), robots.end(), false) !=
                                                robots.end();
    // Back past the robots' steps to a person's step, which goes too.
    if (isMixed)
        while (IsRobotStep(game.RedoSteps().back(), robots) && game.Undo()) {
        }
    // Without this hold the robots could at once make again the steps just taken back.
    areRobotsHeld = game.HasRobot();
    LogLine("undo");
    // One count for the whole undo, however many steps the loop took back.
    ++gameChanges;
    ShowGame();
    return true;
}

// The mirror of Undo: here RedoSteps().back() is the step that would be made next, so it is tested
// before each Redo. After an undo of a person's call and three robots' calls, the first Redo
// brings back the person's, the loop the other three, and it stops before a person's step or when
// nothing is left.
bool Table::Redo()
{
    KeepView();
    if (!game.Redo()) {
        LogLine("redo: nothing to make again");
        return false;
    }
    // The robots' steps that followed, as they were.
    const std::array<bool, 4>& robots = game.GetEvening().robots;
    // With four robots there is no person's step to stop at, so one redo makes one step.
    if (std::find(robots.begin(), robots.end(), false) != robots.end())
        while (game.CanRedo() && IsRobotStep(game.RedoSteps().back(), robots))
            game.Redo();
    areRobotsHeld = false;
    LogLine("redo");
    ++gameChanges;
    ShowGame();
    return true;
}

// `seat` must be 0 to 3; at() throws otherwise. Asking for what the seat already is does nothing
// at all: no log line, no count, and held robots stay held.
void Table::SetRobot(int seat, bool isRobot)
{
    std::array<bool, 4> robots = game.GetEvening().robots;
    if (robots.at(static_cast<unsigned>(seat)) == isRobot)
        return;
    robots[static_cast<unsigned>(seat)] = isRobot;
    // A robot's name is not typed (BeginNameEdit refuses it), so typing at this seat ends and the
    // typed text is dropped. ShowGame then puts the evening's name back on the strip.
    if (isRobot && seat == nameEditSeat)
        nameEditSeat = noSeat;
    // The change may leave one person and turn the table, which makes ShowGame build the deal anew
    // from dealView.
    KeepView();
    game.SetRobots(robots);
    LogLine(std::string(names::seats.at(static_cast<unsigned>(seat))) +
            (isRobot ? ": robot" : ": person"));
    areRobotsHeld = false;
    ++gameChanges;
    ShowGame();
}

bool Table::IsRobot(int seat) const
{
    return game.GetEvening().robots.at(static_cast<unsigned>(seat));
}

void Table::SendSeatToggle(int seat)
{
    PendingStep step{PendingStep::TOGGLE_SEAT, Command()};
    step.seat = seat;
    pending.push_back(step);
}

void Table::SendNameEdit(int seat)
{
    PendingStep step{PendingStep::EDIT_NAME, Command()};
    step.seat = seat;
    pending.push_back(step);
}

void Table::BeginNameEdit(int seat)
{
    // A second tap on the name being typed changes nothing, so the text typed so far is not
    // replaced by the old name.
    if (seat == nameEditSeat || IsRobot(seat))
        return;
    // Has to come before the two assignments below: it reads nameEditSeat and typedName for the
    // earlier seat and then clears both.
    EndNameEdit(true);
    nameEditSeat = seat;
    // Typing starts from the present name, decoded from UTF-8 to whole characters, so that a
    // backspace removes a character and not one byte of it.
    typedName =
        sf::String::fromUtf8(game.GetEvening().names.at(static_cast<unsigned>(seat)).begin(),
                             game.GetEvening().names.at(static_cast<unsigned>(seat)).end());
    ShowName(seat);
}

void Table::EndNameEdit(bool keep)
{
    if (nameEditSeat == noSeat)
        return;
    const int seat = nameEditSeat;
    // Cleared before ShowName below, which then passes nullptr and shows the game's name instead
    // of the typed text.
    nameEditSeat = noSeat;
    if (keep) {
        const std::string& was = game.GetEvening().names.at(static_cast<unsigned>(seat));
        std::string typed;
        const std::basic_string<sf::Uint8> utf8 = typedName.toUtf8();
        typed.assign(utf8.begin(), utf8.end());
        // The present name is compared with what the game would keep of the typed text, not with
        // the text itself, so typing that ends in the same name is neither logged nor counted.
        if (KeptName(seat, typed) != was) {
            game.SetName(seat, typed);
            // The name is read back from the game, since what was kept may differ from what was
            // typed.
            LogLine(std::string(names::seats.at(static_cast<unsigned>(seat))) + ": named \"" +
                    game.GetEvening().names.at(static_cast<unsigned>(seat)) + "\"");
            ++gameChanges;
        }
    }
    typedName.clear();
    ShowName(seat);
}

// Lays the strip out only when its content changed. The seat being typed shows typedName; any
// other shows the evening's name.
void Table::ShowName(int seat)
{
    Player& p = players.at(static_cast<unsigned>(seat));
    if (p.ShowName(game.GetEvening().names.at(static_cast<unsigned>(seat)),
                   seat == nameEditSeat ? &typedName : nullptr))
        LayOutChanges(false, {&p});
}

// Without a name being typed the text goes the usual way through the boxes. Otherwise code 8 is
// the backspace, codes below 32 and 127 are ignored, and so are a backspace on an empty name and a
// character past typedNameLength; those return without showing the name again.
void Table::EnterText(PointerId pointer, const sf::Vector2f& atPos, sf::Uint32 code)
{
    if (nameEditSeat == noSeat) {
        Box::EnterText(pointer, atPos, code);
        return;
    }
    // Enter and Esc come as keys (EndNameEdit); other control codes are no text.
    if (code == 8 && !typedName.isEmpty())
        typedName.erase(typedName.getSize() - 1);
    else if (code >= 32 && code != 127 && typedName.getSize() < typedNameLength)
        typedName += code;
    else
        return;
    ShowName(nameEditSeat);
}

void Table::PressPointer(PointerId pointer, const sf::Vector2f& atPos)
{
    // A press anywhere but on the name being typed keeps the name.
    if (nameEditSeat != noSeat) {
        sf::Vector2f local;
        // Asks which box lies under the press before the press is passed on, so the typed name is
        // in the game by the time that box reacts. `local` is filled by FindItem and not used.
        if (FindItem(atPos, local, nullptr) !=
            &players.at(static_cast<unsigned>(nameEditSeat)).nameBox)
            EndNameEdit(true);
    }
    Box::PressPointer(pointer, atPos);
}

bool Table::WithdrawClaim()
{
    if (!claims.Withdraw())
        return false;
    // The withdrawal changes just the claim's state; this takes the panel off the table and tells
    // the hands that no claim is pending.
    ShowClaim();
    return true;
}

// Must run before the deal can be destroyed, since a later Deal is built from dealView. Without a
// deal, dealView keeps what the last one left.
void Table::KeepView()
{
    if (deal != nullptr)
        deal->KeepView(dealView);
}

bool Table::ShowNote(const std::string& text)
{
    if (!note.Show(text))
        return false;
    // Placed when it comes or goes; its new text laid out in place when its
    // place stays (a note hidden and shown again keeps its last region).
    LayOutChanges(false, note.IsShown() ? std::vector<Box*>{&note} : std::vector<Box*>{});
    return true;
}

TableView Table::GetView() const
{
    TableView view;
    view.sideFraction = sideBar.fract;
    view.deckFraction = deckBar.fract;
    view.seatFraction = seatDonut.fract;
    // The kept view is the base, and a deal on screen then writes its present state over the copy;
    // dealView itself stays as it was.
    view.deal = dealView;
    if (deal != nullptr)
        deal->KeepView(view.deal);
    view.isAnalysisShown = isAnalysisShown;
    view.isPrivate = isPrivate;
    return view;
}

void Table::ReplaceGame(Game replacement)
{
    KeepView();
    // The deal names cards of the current deck: it goes first.
    deal.reset();
    // Serials start over with each evening, so an old deck with the same serial and dealer could
    // be taken by ShowGame for one of the new evening. Emptying the slots forces new decks.
    for (std::unique_ptr<Deck>& deck : decks)
        deck.reset();
    game = std::move(replacement);
    nameEditSeat = noSeat;
    ++gameChanges;
    ShowGame();
}

// Works in a fixed order: decks, viewer, deal, players, marks, score, claim, hands, analysis, and
// one layout at the end. Each part compares itself with the evening and reports whether it
// changed; isRebuilt asks for the whole table to be placed, `changed` for single boxes in place.
void Table::ShowGame()
{
    const Evening& evening = game.GetEvening();
    // The widgets whose content changed; the table itself is laid out again
    // only when its parts or what places them change.
    std::vector<Box*> changed;
    bool isRebuilt = false;
    // The packs of the evening are numbered in the order made: the waiting
    // pack is the last one made, the current pack the one before.
    VB_ASSERT(evening.packsMade >= decksPerTable);
    // With packsMade at 5 the current deck has serial 3 and the waiting one 4. When a sixth pack
    // is made, first becomes 4: the waiting deck moves to slot 0 and a new deck with serial 5
    // fills slot 1.
    const unsigned first = evening.packsMade - decksPerTable;
    std::array<std::unique_ptr<Deck>, decksPerTable> old;
    old.swap(decks);
    // A copy, because the loop writes deckSerial[k] while later rounds still look up the old
    // serials.
    const unsigned oldSerial[decksPerTable] = {deckSerial[0], deckSerial[1]};
    // A deal names the cards of the current deck by their places in it: when
    // the pack lies in another order, the deal is dealt anew.
    bool isReordered = false;
    for (unsigned k = 0; k < decksPerTable; ++k) {
        const unsigned serial = first + k;
        const Pack& pack = evening.packs[k];
        for (unsigned j = 0; j < decksPerTable; ++j)
            if (old[j] != nullptr && oldSerial[j] == serial && old[j]->dealer == pack.dealer) {
                // The deck object itself moves over, so its address and that of its cards stay the
                // same; the test of deal->cards below depends on it.
                decks[k] = std::move(old[j]);
                if (j != k)
                    isRebuilt = true;
            }
        if (decks[k] == nullptr) {
            decks[k] = std::make_unique<Deck>(this, font, pack, styles.at(pack.style));
            isRebuilt = true;
        }
        // Compared before ShowPack hands the deck the new pack; afterwards a difference in order
        // might no longer be seen. Only the current deck matters, as no deal names cards of the
        // waiting one.
        if (k == 0)
            isReordered = !std::equal(pack.order.begin(), pack.order.begin() + cardsPerDeck,
                                      decks[0]->cards.begin(), [](CardId id, const Card& card) {
                                          return MakeCardId(card.value, card.suit) == id;
                                      });
        decks[k]->ShowPack(pack);
        Command step;
        step.kind = CMD_DECK_STEP;
        step.isNext = k == 1;
        // The command is only tried: an empty refusal means the game would accept this deck's step
        // now.
        decks[k]->ShowStep(step.isNext, game.Refusal(step).empty());
        deckSerial[k] = serial;
    }
    undoButton.ShowAvailable(game.CanUndo());
    redoButton.ShowAvailable(game.CanRedo());

    // A lone person sees the table from their seat; otherwise West does.
    const int person = LonePerson(evening.robots);
    const int seen = person != noSeat ? person : 3;
    const bool isTurned = seen != viewer;
    if (isTurned) {
        viewer = seen;
        LogLine("viewer=" + std::string(names::seats.at(static_cast<unsigned>(viewer))));
    }
    const DealRecord* record = DealInProgress(evening);
    // The deal widget survives only if the deck, the order of its cards and the viewer are
    // unchanged and it can show the record. Replaced decks are still alive in `old`, so a new deck
    // cannot happen to have the old address and pass the pointer test.
    const bool isSame = deal != nullptr && record != nullptr && !isReordered && !isTurned &&
                        deal->cards == &decks[0]->cards && deal->CanShow(*record);
    if (!isSame && deal != nullptr) {
        // A new deal bids with the bars of a deal ended while bidding, or
        // with the whole panel after a deal that was bid out.
        if (record == nullptr || record->board != deal->board) {
            // Written after the caller's KeepView, which would otherwise put the ended deal's bars
            // back over these.
            if (deal->auction.IsDone())
                dealView.bars[0][0] = dealView.bars[0][1] = 1.f;
        }
        deal.reset(); // before the deck whose cards it names may go
        isRebuilt = true;
    }
    // Replaced decks are destroyed here, once a deal that named their cards has been reset above.
    old = {};
    if (record != nullptr) {
        if (deal == nullptr) {
            deal = std::make_unique<Deal>(*record, decks[0]->cards, *font, game, *this, viewer,
                                          dealView);
            isRebuilt = true;
        } else if (deal->Show(*record)) {
            // A card goes from its hand to the trick, a count changes, or the
            // auction ends: the panel and the hands change. A call alone lays
            // out the auction itself.
            changed.push_back(deal.get());
        }
    }
    // People partnering a robot read its calls by holding them.
    if (deal != nullptr)
        deal->auction.ShowMeaningsOnHold(game.HasRobot());
    for (Player& p : players) {
        const bool isNamed = p.ShowName(evening.names[static_cast<unsigned>(p.seat)],
                                        p.seat == nameEditSeat ? &typedName : nullptr);
        // ShowRobot stands first in the condition so that it runs in any case; behind isNamed it
        // would be skipped for a seat whose name has just changed. ShowActive below is placed the
        // same way.
        if (p.ShowRobot(evening.robots[static_cast<unsigned>(p.seat)]) || isNamed)
            changed.push_back(&p);
        const bool isMoved = p.ShowViewer(viewer);
        if (p.ShowActive(IsSeatToAct(evening, p.seat)) || isMoved)
            changed.push_back(&p);
    }
    if (ShowDealState(changed))
        isRebuilt = true;
    if (score.Rebuild())
        changed.push_back(&score);
    // UpdateClaim sets isClaimShown, so the order of the two operands matters. The analysis line
    // below works the same way with HasAnalysisPanel.
    if (UpdateClaim() && isClaimShown)
        changed.push_back(&claimPanel);
    // Reads the pending claim, so it follows UpdateClaim. It also gives a deal built above its
    // privacy.
    ShowHands();
    if (UpdateAnalysisPanel() && HasAnalysisPanel())
        changed.push_back(&analysisPanel);
    LayOutChanges(isRebuilt, changed);
    Check();
}

// The order must match the enum OptionalChild, because OptionalChildAt turns a position in this
// array into that enum.
Table::Presence Table::OptionalChildren() const
{
    return {game.CanUndo(),     game.CanRedo(), isAnalysisOffered,    HasAnalysisPanel(),
            isClaimOffered,     isClaimShown,   statePanel.IsShown(), note.IsShown()};
}

bool Table::ShowDealState(std::vector<Box*>& changed)
{
    const Evening& evening = game.GetEvening();
    const SeatMarks marks = MarksOf(evening);
    for (Player& p : players) {
        const std::string role = PlayerRoleText(p.seat == marks.declarer, p.seat == marks.dummy);
        // Seats 0 and 2 share one vulnerability and seats 1 and 3 the other, hence the remainder
        // by 2. ShowGame may have listed the player already, so the list is searched before adding
        // it.
        if (p.ShowMarks(p.seat == marks.dealer, role,
                        marks.vulnerable[static_cast<unsigned>(p.seat % 2)]) &&
            std::find(changed.begin(), changed.end(), &p) == changed.end())
            changed.push_back(&p);
    }
    for (unsigned k = 0; k < decksPerTable; ++k)
        decks[k]->ShowNextHand(DealsNextHand(evening, k == 1));
    // The auction can be held up once it is bid out, while the deal is on the table.
    const bool isHoldable = deal != nullptr && deal->auction.IsDone();
    // Shown state and line count are taken before Show changes them. A panel that comes or goes is
    // noticed by LayOutChanges through OptionalChildren; here only a panel that stays is judged.
    // Its border depends on the line count, so going from one line to two needs a new place, while
    // new text on as many lines is laid out where it is.
    const bool wasShown = statePanel.IsShown();
    const unsigned lines = statePanel.GetLineCount();
    bool isMoved = false;
    if (statePanel.Show(DealStateText(evening), isHoldable) && statePanel.IsShown() && wasShown) {
        // Placed anew when its lines changed; laid out in place otherwise.
        if (statePanel.GetLineCount() == lines)
            changed.push_back(&statePanel);
        else
            isMoved = true;
    }
    // When nothing can be held up, the pointers' hold ends here. The key's flag stays until
    // HoldAuctionByKey clears it.
    if (!statePanel.IsShown() || !isHoldable) {
        statePanel.ForgetHolds();
        isAuctionPanelHeld = false;
    }
    if (deal != nullptr) {
        const bool isHeld = isAuctionPanelHeld || isAuctionKeyHeld;
        // Called on its own line so that it runs even when HoldAuction returns true. It also tells
        // a deal built while the key is down that the key is held.
        const bool isTrickChanged = deal->play.HoldLastTrickByKey(isLastTrickKeyHeld);
        if ((deal->HoldAuction(isHeld) || isTrickChanged) &&
            std::find(changed.begin(), changed.end(), deal.get()) == changed.end())
            changed.push_back(deal.get());
    }
    return isMoved;
}

void Table::HoldAuction(bool isHeld)
{
    // Panel and key have separate flags and the auction is up while either is set, so letting go
    // of one does not hide what the other still holds.
    isAuctionPanelHeld = isHeld;
    if (deal != nullptr && deal->HoldAuction(isAuctionPanelHeld || isAuctionKeyHeld))
        LayOutChanges(false, {deal.get()});
}

void Table::HoldAuctionByKey(bool isHeld)
{
    isAuctionKeyHeld = isHeld;
    if (deal != nullptr && deal->HoldAuction(isAuctionPanelHeld || isAuctionKeyHeld))
        LayOutChanges(false, {deal.get()});
}

void Table::HoldLastTrickByKey(bool isHeld)
{
    // Kept even without a deal; ShowDealState passes it on to the next one.
    isLastTrickKeyHeld = isHeld;
    if (deal != nullptr)
        deal->play.HoldLastTrickByKey(isHeld);
}

void Table::LayOutChanges(bool isRebuilt, const std::vector<Box*>& changed)
{
    const Presence present = OptionalChildren();
    const TableLayoutInput in = GetLayoutInput(getLastSize());
    const int decksNow[4] = {in.currentDealer, in.currentState, in.nextDealer, in.nextState};
    // The children stay where they are unless something was rebuilt, an optional child came or
    // went, or a pack changed its dealer or state. shownDecks starts at -1.
    const bool isPlaced = !isRebuilt && present == shownChildren &&
                          std::equal(decksNow, decksNow + 4, shownDecks);
    // Recorded before the return below, so that the next call compares with what the table has now
    // and not with an older state.
    shownChildren = present;
    std::copy(decksNow, decksNow + 4, shownDecks);
    // A table without a region is laid out whole when it gets one.
    if (getLastRegion() == Region())
        return;
    // Regions are noted before the pass. A box whose region differs afterwards was laid out by the
    // pass with its new content already; one whose region is the same was passed over and still
    // needs ResetRegion.
    std::vector<Region> before;
    for (const Box* box : changed)
        before.push_back(box->getLastRegion());
    if (!isPlaced)
        LayOutChildren();
    for (std::size_t k = 0; k < changed.size(); ++k)
        if (changed[k]->getLastRegion() == before[k])
            changed[k]->ResetRegion();
}

void Table::LayOutChildren()
{
    ++layoutPasses;
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        Box& child = GetChild(i);
        const Region region = GetChildRegion(i, lastSize);
        // Children that keep their region are skipped, which is why LayOutChanges has to reset the
        // changed ones itself.
        if (region == child.getLastRegion())
            continue;
        // A part that moves is laid out afresh, as a reset lays it out: a
        // deck turned towards another corner keeps its pile's size, which
        // alone would not lay the pile out again.
        child.SetRegion(Region());
        child.SetRegion(region);
    }
}

void Table::SetSize(const sf::Vector2f& boxSize)
{
    // Tested before the base class takes the size, while lastSize is still the previous one; the
    // same size again counts no pass.
    if (boxSize != lastSize)
        ++layoutPasses;
    MainBox::SetSize(boxSize);
}

// Compares recorded rows with deals. With 3 rows and 3 deals the answer is index 2; with 4 deals
// it is still 2 as long as the fourth has no call, and npos from its first call on. No rows, or
// more rows than deals, also give npos.
std::size_t Table::AnalysedDeal() const
{
    const Evening& evening = game.GetEvening();
    const std::size_t recorded = evening.rows.size();
    if (recorded == 0 || recorded > evening.deals.size())
        return npos;
    // After a passed-out deal no pack is dealt until End or a click deals one.
    if (evening.deals.size() == recorded)
        return recorded - 1;
    if (evening.deals.size() == recorded + 1 && evening.deals.back().calls.empty())
        return recorded - 1;
    return npos;
}

bool Table::HasAnalysisPanel() const
{
    return isAnalysisOffered && isAnalysisShown;
}

void Table::SetAnalyses(const DealAnalyses* analyses_)
{
    analyses = analyses_;
    ShowAnalysis();
}

// The panel gets its text even while it is hidden, so SetAnalysisShown can bring it up without
// making the text first. Without analyses or a deal to offer, the button and the panel both cease
// to be children at the next layout.
bool Table::UpdateAnalysisPanel()
{
    const std::size_t index = analyses != nullptr ? AnalysedDeal() : npos;
    isAnalysisOffered = index != npos;
    if (!isAnalysisOffered)
        return false;
    const Evening& evening = game.GetEvening();
    return analysisPanel.Show(MakeAnalysisText(analyses->StateOf(index), evening.deals[index],
                                               analyses->AnalysisOf(index)));
}

void Table::ShowAnalysis()
{
    std::vector<Box*> changed;
    if (UpdateAnalysisPanel() && HasAnalysisPanel())
        changed.push_back(&analysisPanel);
    LayOutChanges(false, changed);
}

void Table::SetAnalysisShown(bool isShown)
{
    if (isShown == isAnalysisShown)
        return;
    isAnalysisShown = isShown;
    // No box needs listing: HasAnalysisPanel now answers differently if an analysis is offered,
    // and LayOutChanges sees that as a child that came or went. With none offered nothing moves.
    LayOutChanges(false, {});
}

void Table::ToggleAnalysis()
{
    // Logged before the switch, so the flag still holds the old state and the text names the new
    // one. TogglePrivateHands does the same.
    LogLine(isAnalysisShown ? "analysis hidden" : "analysis shown");
    SetAnalysisShown(!isAnalysisShown);
}

void Table::SetClaimChecker(Analyser* checker)
{
    claims.SetChecker(checker);
    ShowClaim();
}

void Table::SendClaim()
{
    pending.push_back({PendingStep::CLAIM, Command()});
}

bool Table::CanClaim() const
{
    return claims.CanClaim(game);
}

bool Table::MakeClaim()
{
    // A claim that became a command goes through Apply, whose ShowGame updates the claim's
    // controls too; one that merely changed its state needs ShowClaim.
    switch (claims.Make(game)) {
    case ClaimState::APPLY_COMMAND:
        return Apply(ClaimCommand());
    case ClaimState::CHANGED:
        ShowClaim();
        return true;
    default:
        return false;
    }
}

bool Table::ClaimChecked(const AnalyserResult& result)
{
    switch (claims.Checked(result)) {
    case ClaimState::APPLY_COMMAND:
        Apply(ClaimCommand());
        return true;
    case ClaimState::CHANGED:
        ShowClaim();
        return true;
    default:
        return false;
    }
}

bool Table::UpdateClaim()
{
    // First of all, since a stale claim still pending would keep CanClaim from offering a new one.
    claims.WithdrawIfStale(game);
    isClaimOffered = CanClaim();
    isClaimShown = claims.Get().kind != PendingClaim::NONE;
    return claimPanel.Show(claims.Get());
}

void Table::ShowClaim()
{
    std::vector<Box*> changed;
    if (UpdateClaim() && isClaimShown)
        changed.push_back(&claimPanel);
    // Runs after UpdateClaim for the same reason as in ShowGame: the hands depend on whether a
    // claim is still pending.
    ShowHands();
    LayOutChanges(false, changed);
}

bool Table::ShowHands()
{
    if (deal == nullptr)
        return false;
    return deal->ShowPrivacy(isPrivate, claims.Get().kind != PendingClaim::NONE);
}

void Table::SendHandsToggle()
{
    pending.push_back({PendingStep::TOGGLE_HANDS, Command()});
}

void Table::TogglePrivateHands()
{
    LogLine(isPrivate ? "hands open" : "hands private");
    SetPrivateHands(!isPrivate);
}

void Table::SetPrivateHands(bool isPrivate_)
{
    if (isPrivate_ == isPrivate)
        return;
    isPrivate = isPrivate_;
    ShowHands();
    // The switch is a fixed child and keeps its place, so it is laid out again alone, without a
    // pass over the table.
    if (handsButton.ShowPrivate(isPrivate))
        handsButton.ResetRegion();
}

void Table::ReleasePointer(PointerId pointer, const sf::Vector2f& atPos)
{
    MainBox::ReleasePointer(pointer, atPos);
    // The widget that took the release has finished: now the game may change
    // and widgets may go.
    ApplyPending();
}

void Table::Check() const
{
    for (const Player& p : players)
        VB_ASSERT(&p.getTable() == this);
    for (const std::unique_ptr<Deck>& d : decks) {
        VB_ASSERT(d != nullptr && &d->getTable() == this);
        d->Check();
    }
    if (deal != nullptr) {
        // Fails if the deck was replaced while its deal was kept; ShowGame ends with this check.
        VB_ASSERT(deal->cards == &decks[0]->cards);
        deal->Check();
    }
    Box::Check();
}

// `size` is a parameter because GetChildRegion also asks for sizes the table does not have yet.
// LayOutChanges reads the dealers and states from here too, so both judge the decks by the same
// values.
TableLayoutInput Table::GetLayoutInput(const sf::Vector2f& size) const
{
    TableLayoutInput in;
    in.size = size;
    in.sideFraction = sideBar.fract;
    in.deckFraction = deckBar.fract;
    in.seatFraction = seatDonut.fract;
    in.viewer = viewer;
    const Evening& evening = game.GetEvening();
    in.currentDealer = evening.packs[0].dealer;
    in.currentState = evening.packs[0].state;
    in.nextDealer = evening.packs[1].dealer;
    in.nextState = evening.packs[1].state;
    return in;
}

unsigned Table::GetChildCount() const
{
    // Seven fixed parts and four players make 11, which must equal firstOptional. With undo
    // possible and the state panel shown, and no other optional child, the count is 13.
    const unsigned fixed = 7 + static_cast<unsigned>(players.size());
    return fixed + (game.CanUndo() ? 1u : 0u) + (game.CanRedo() ? 1u : 0u) +
           (isAnalysisOffered ? 1u : 0u) + (HasAnalysisPanel() ? 1u : 0u) +
           (isClaimOffered ? 1u : 0u) + (isClaimShown ? 1u : 0u) + (statePanel.IsShown() ? 1u : 0u) +
           (note.IsShown() ? 1u : 0u);
}

// Numbers the present children without gaps. If only redo and the analysis button are present,
// redo is 11 and the analysis button 12; once undo becomes possible they move to 12 and 13. An
// index is therefore good only until the next change. `which` is not written when false is
// returned.
bool Table::OptionalChildAt(unsigned index, OptionalChild* which) const
{
    const Presence isPresent = OptionalChildren();
    unsigned k = firstOptional;
    for (unsigned child = 0; child < optionalChildren; ++child) {
        if (!isPresent[child])
            continue;
        if (k == index) {
            *which = static_cast<OptionalChild>(child);
            return true;
        }
        ++k;
    }
    return false;
}

// The cases must stay in step with GetChildRegion, which gives each index its place. Slot 5 is the
// deal while there is one and the bare deck otherwise, so the count does not change when a deal
// begins.
Box& Table::GetChild(unsigned index)
{
    switch (index) {
    case 0:
        return score;
    case 1:
    case 2:
    case 3:
    case 4:
        return players.at(index - 1);
    case 5:
        if (deal != nullptr)
            return *deal;
        return CurrentDeck();
    case 6:
        return NextDeck();
    case 7:
        return deckBar;
    case 8:
        return sideBar;
    case 9:
        return seatDonut;
    case 10:
        return handsButton;
    default: {
        // The buttons and the panel are children only while they have
        // something to offer.
        OptionalChild which = UNDO_BUTTON;
        if (index >= firstOptional + optionalChildren)
            AssertFail("0", __FILE__, __LINE__);
        if (!OptionalChildAt(index, &which))
            AssertFail("index < GetChildCount()", __FILE__, __LINE__);
        switch (which) {
        case UNDO_BUTTON:
            return undoButton;
        case REDO_BUTTON:
            return redoButton;
        case ANALYSIS_BUTTON:
            return analysisButton;
        case ANALYSIS_PANEL:
            return analysisPanel;
        case CLAIM_BUTTON:
            return claimButton;
        case STATE_PANEL:
            return statePanel;
        case NOTE:
            return note;
        default:
            return claimPanel;
        }
    }
    }
}

Region Table::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    // The whole layout is computed for each child asked for. It reads the fractions of the
    // handles, and the bars written here are mutable, so this const method does change them.
    const TableLayout t = LayOutTable(GetLayoutInput(size));
    sideBar.isReversed = t.isPanelFar;
    deckBar.isReversed = t.isDeckFar;
    switch (index) {
    case 0:
        return t.score;
    case 1:
    case 2:
    case 3:
    case 4:
        return t.seats[index - 1];
    case 5:
        if (deal != nullptr)
            return Region(t.inner, 0.f, 12);
        return t.currentDeck;
    case 6:
        return t.nextDeck;
    case 7:
        if (deckBar.fract > t.deckBarLimit)
            deckBar.fract = deckBar.savedFract = t.deckBarLimit;
        return t.deckBar;
    case 8:
        return t.sideBar;
    case 9:
        return t.seatDonut;
    case 10:
        return t.handsButton;
    default: {
        OptionalChild which = UNDO_BUTTON;
        if (index >= firstOptional + optionalChildren)
            AssertFail("0", __FILE__, __LINE__);
        if (!OptionalChildAt(index, &which))
            AssertFail("index < GetChildCount()", __FILE__, __LINE__);
        switch (which) {
        case UNDO_BUTTON:
            return t.undoButton;
        case REDO_BUTTON:
            return t.redoButton;
        case ANALYSIS_BUTTON:
            return t.analysisButton;
        case CLAIM_BUTTON:
            return t.claimButton;
        case STATE_PANEL: {
            // Without a deal widget the fraction kept from the last deal places the panel.
            const float fraction = deal != nullptr ? deal->GetHandFraction() : dealView.handFraction;
            const sf::FloatRect inner = t.inner;
            // The border is computed from the size of the inner area alone, as if its corner were
            // at 0, 0; the two additions move it to the table's coordinates. With inner.left at
            // 100 a border at 8 ends up at 108.
            sf::FloatRect border = DealStateBorder({inner.width, inner.height}, fraction,
                                                   statePanel.GetLineCount(), deal == nullptr);
            border.left += inner.left;
            border.top += inner.top;
            return Region(border, 0.f, 12);
        }
        case NOTE:
            return t.note;
        // The analysis panel and the claim panel both come here and take the score sheet's place.
        default:
            return t.score;
        }
    }
    }
}
