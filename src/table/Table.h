#pragma once
// The root of the box tree and the owner of the game: four seats, the two
// decks and the deal in progress as the game has them, the score sheet, and
// three handles that share the window between the playing area, the waiting
// deck and the score sheet. Gestures send commands (the table is their
// sink); the table applies them to the game once the event is handled and
// then brings its widgets up to the game's state in one pass, laying out
// once what changed. Played-out deals are the game's records; only what is
// on screen has widgets. Where the parts go is TableLayout; the claim's
// course is ClaimState.

#include "cards/CardStyle.h"
#include "deal/Deal.h"
#include "deal/Score.h"
#include "analysis/Analyser.h"
#include "model/Game.h"
#include "shapes/ShapeBox.h"
#include "table/AnalysisPanel.h"
#include "table/ClaimPanel.h"
#include "table/ClaimState.h"
#include "table/CornerButtons.h"
#include "table/DealState.h"
#include "table/Deck.h"
#include "table/Player.h"
#include "table/TableLayout.h"
#include "table/TableNote.h"
#include "table/TableSink.h"
#include "text/SpriteBox.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

constexpr unsigned decksPerTable = 2;

// How the players left the table: the three handles and their view of the
// deals. Kept on disk between runs of the program.
struct TableView {
    float sideFraction = 0.2f;
    float deckFraction = 0.25f;
    float seatFraction = 0.05f;
    DealView deal;
    // Whether the analysis panel is shown when there is an analysis to show
    // (the players hide it with a tap or key A).
    bool isAnalysisShown = true;
    // Private hands (the players see their own and dummy's); false: the open
    // table, every hand face up.
    bool isPrivate = false;

    bool operator==(const TableView& other) const;
    bool operator!=(const TableView& other) const { return !(*this == other); }
};

class Table : public MainBox, public TableSink, public AuctionHolder {
public:
    // The table of `game` (a fresh evening by default), seen as `view` says.
    explicit Table(const sf::Font& font, Game game = Game(), const TableView& view = TableView());
    // Players, decks and deals point at their table: it stays where it is.
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table() override;

    // Queues a command from a gesture; ApplyPending applies it.
    void Send(const Command& command) override;
    // Queues an undo or a redo from a gesture, in turn with the commands.
    void SendStep(bool isRedo) override;
    // Queues showing or hiding the analysis panel, from a gesture.
    void SendAnalysisToggle() override;
    // Applies the queued commands in order and shows the result. A command
    // the game refuses by then is logged and dropped.
    void ApplyPending();
    // Applies one command at once and shows the result; false (and the
    // reason in `why`) when the game refuses it.
    bool Apply(const Command& command, std::string* why = nullptr);
    // Takes the last step back / makes it again, and shows the result; false
    // when there is nothing to undo / redo. With robots and a person seated,
    // one undo takes back the robots' steps since a person's last step and
    // that step; one redo makes again the next step and the robots' steps
    // after it, up to the next person's step (StepSeat says whose a step
    // was, by the seats as they are now).
    bool Undo();
    bool Redo();

    // Who sits where: a robot or a person at `seat` (logged, "North:
    // robot"); not a step of the game, but a change of it (GameChanges).
    // With one person left the table turns to their seat.
    void SetRobot(int seat, bool isRobot);
    bool IsRobot(int seat) const;
    // Queues switching the seat between a person and a robot, from its picture.
    void SendSeatToggle(int seat);
    // A tap on a person's name: the players type a new one for the seat
    // (applied after the event; a name being typed elsewhere is kept first).
    // Text then goes to that name wherever the pointer is: a backspace takes
    // the last character back, control codes are dropped, and at most
    // typedNameLength characters are taken.
    void SendNameEdit(int seat);
    // The seat whose name is being typed, or noSeat.
    int NameEditSeat() const { return nameEditSeat; }
    // Ends the typing (nothing without one): `keep` names the seat as typed
    // (Game::SetName; a change of the game, not a step, and one log line),
    // otherwise its name stays as it was.
    void EndNameEdit(bool keep);
    void EnterText(PointerId pointer, const sf::Vector2f& atPos, sf::Uint32 code) override;
    // A press anywhere but on the name being typed keeps that name first.
    void PressPointer(PointerId pointer, const sf::Vector2f& atPos) override;
    // After an undo the robots wait, so that undo can get back past them,
    // until a person acts (a command from a gesture, a claim, End), redoes
    // or changes a seat.
    bool AreRobotsHeld() const { return areRobotsHeld; }
    void HoldRobots(bool isHeld) { areRobotsHeld = isHeld; }
    // The robot defenders play on after a doubtful claim: it is withdrawn
    // (logged as any withdrawn claim). False when no claim is pending.
    bool WithdrawClaim();
    // Brings the decks, the deal, the players and the score up to the game's
    // state, then lays out what changed once (LayOutChanges).
    void ShowGame();
    // How many times the table has laid its parts out since it was made: each
    // pass over its children, whether at the window's size or at an empty
    // one (ResetRegion makes two).
    unsigned long LayoutPasses() const { return layoutPasses; }
    // Puts another evening on the table (a new one, one read back): its
    // decks and deal are built anew, seen as the players see the deals now.
    void ReplaceGame(Game replacement);
    // Counts every change of the game: each command applied, step taken
    // back or made again, evening replaced. Whoever keeps the game compares it.
    unsigned long GameChanges() const { return gameChanges; }

    // The analyses the panel reads (nullptr: none, and no panel), owned by
    // whoever runs the Analyser; ShowAnalysis() after each change of them.
    void SetAnalyses(const DealAnalyses* analyses);
    // Brings the analysis panel and its button up to the analyses and the game.
    void ShowAnalysis();
    // Shows or hides the panel (key A and the button); Home shows it again.
    void ToggleAnalysis();
    void SetAnalysisShown(bool isShown);
    bool IsAnalysisShown() const { return isAnalysisShown; }
    // The index of the deal whose analysis the table offers: the deal last
    // recorded, from its recording until the next deal's first call. npos
    // when there is none.
    std::size_t AnalysedDeal() const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Whether the panel is on the table now.
    bool HasAnalysisPanel() const;

    // Where claims are checked (nullptr: none, and no claim is offered),
    // owned by whoever runs it; its claim results come back through
    // ClaimChecked.
    void SetClaimChecker(Analyser* checker);
    // Queues MakeClaim from a gesture.
    void SendClaim() override;
    // Key C and the claim's controls: claims the tricks left for the
    // declaring side, sending the claim to the solver; accepts a doubtful
    // claim. False (logged) when neither can be done now.
    bool MakeClaim();
    // The solver's answer to the claim with the same key: a claim that holds
    // is applied as a command (the play is over), one that does not is shown
    // as doubtful. Answers to a claim withdrawn since are dropped. True when
    // the table changed.
    bool ClaimChecked(const AnalyserResult& result);
    const PendingClaim& GetClaim() const { return claims.Get(); }
    // A claim can be made now: a checker, a deal in play, no claim pending.
    bool CanClaim() const;

    // Queues TogglePrivateHands from the hands switch.
    void SendHandsToggle() override;
    // Key H and the hands switch: private hands or the open table (logged).
    void TogglePrivateHands();
    void SetPrivateHands(bool isPrivate);
    bool IsPrivateHands() const { return isPrivate; }
    // The auction shown during the play while held: by the contract's panel
    // (any pointer on it) or by the key B. Showing it is not a step.
    void HoldAuction(bool isHeld) override;
    void HoldAuctionByKey(bool isHeld);
    // The last completed trick shown face up while the key L is down.
    void HoldLastTrickByKey(bool isHeld);

    // A short line about the program in the viewer's strip, over the far end
    // (TableNote); empty hides it. Not a change of the game. False when that
    // text is shown already.
    bool ShowNote(const std::string& text);

    // The handles and the view of the deals as they are now, the deal on
    // screen included.
    TableView GetView() const;

    // The current deck, the next deck, the deal in progress (which must exist).
    const Deck& CurrentDeck() const { return *decks[0]; }
    const Deck& NextDeck() const { return *decks[1]; }
    const Deal& CurrentDeal() const;
    Deck& CurrentDeck() { return *decks[0]; }
    Deck& NextDeck() { return *decks[1]; }
    Deal& CurrentDeal();
    bool HasDeal() const { return deal != nullptr; }

    // The links to players, decks and the deal, and their own checks; run
    // before every event and every frame. The same after deal 500 as after
    // deal 1: played-out deals are records.
    void Check() const;

    // What the layout reads, for the table's present size.
    TableLayoutInput GetLayoutInput(const sf::Vector2f& size) const;

    // Releases act through commands applied once the release is handled.
    void ReleasePointer(PointerId pointer, const sf::Vector2f& atPos) override;
    // Counts the passes (LayoutPasses).
    void SetSize(const sf::Vector2f& boxSize) override;

    unsigned GetChildCount() const override;
    // 0 score, 1-4 players, 5 current deck or its deal, 6 next deck,
    // 7 deckBar, 8 sideBar, 9 seatDonut, 10 the hands switch, then the undo
    // button while the game
    // can undo, the redo button while it can redo, the analysis button while
    // there is an analysis to offer, the analysis panel over the score sheet
    // while it is shown, the claim button while a claim can be made, the
    // claim panel over the score sheet while a claim is pending, the deal's
    // state (its contract or its result) while there is one to state, and
    // the note while it has a text.
    Box& GetChild(unsigned index) override;
    // Also points the two bars the right way and keeps the deck fraction
    // within what the panel allows.
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    const sf::Font* font;
    Game game;
    std::vector<Player> players; // by seat
    std::vector<CardStyle> styles;
    std::array<std::unique_ptr<Deck>, decksPerTable> decks; // current, next
    unsigned deckSerial[decksPerTable] = {0, 0}; // which pack of the evening each deck draws
    std::unique_ptr<Deal> deal;                  // while the current deck is dealt
    DealView dealView; // the players' view of the deals, kept from deal to deal
    Score score;
    // The layout points the bars' direction at the panel and the deck.
    mutable ResizeBar sideBar;
    mutable ResizeBar deckBar;
    ResizeDonut seatDonut;
    int viewer = 3;
    StepButton undoButton;
    StepButton redoButton;
    AnalysisButton analysisButton;
    AnalysisPanel analysisPanel;
    ClaimButton claimButton;
    ClaimPanel claimPanel;
    HandsButton handsButton;
    DealStatePanel statePanel; // the contract, or the result of the deal ended
    TableNote note;
    // Commands and steps from gestures, applied after the event's dispatch.
    struct PendingStep {
        enum Kind {
            COMMAND,
            UNDO,
            REDO,
            TOGGLE_ANALYSIS,
            CLAIM,
            TOGGLE_HANDS,
            TOGGLE_SEAT,
            EDIT_NAME
        } kind;
        Command command;
        int seat = noSeat; // TOGGLE_SEAT, EDIT_NAME
    };
    std::vector<PendingStep> pending;

private:
    void BeginNameEdit(int seat);
    // Brings the seat's name on its strip up to the game and the typing.
    void ShowName(int seat);
    int nameEditSeat = noSeat;
    sf::String typedName;

    // Keeps the players' view of the deal on screen before the game changes.
    void KeepView();
    // Offers the analysis of AnalysedDeal() and gives the panel its text;
    // true when the text changed. Lays nothing out.
    bool UpdateAnalysisPanel();
    // Withdraws a pending claim once its deal is no longer as claimed, offers
    // the button when a claim can be made, and gives the claim panel its
    // text; true when the text changed. Lays nothing out.
    bool UpdateClaim();
    // UpdateClaim, and the layout the claim's controls need after a change
    // outside ShowGame.
    void ShowClaim();
    // Turns the deal's hands as the privacy and the claim pending say; true
    // when a card turned (it is laid out in place already).
    bool ShowHands();
    enum OptionalChild {
        UNDO_BUTTON,
        REDO_BUTTON,
        ANALYSIS_BUTTON,
        ANALYSIS_PANEL,
        CLAIM_BUTTON,
        CLAIM_PANEL,
        STATE_PANEL,
        NOTE
    };
    // The optional child at `index` (from 11 on), or false past the last.
    bool OptionalChildAt(unsigned index, OptionalChild* which) const;
    // Which optional children are in the tree now, by OptionalChild.
    using Presence = std::array<bool, 8>;
    Presence OptionalChildren() const;

    // Lays out what changed since the table was last brought up to the game:
    // when its parts came, went or were made anew (`isRebuilt`), or the decks
    // moved, the table's children in one pass, in which those whose regions
    // stay return at once; then each box of `changed` (a child whose content
    // changed) in place, unless the pass has just laid it out elsewhere.
    // Nothing is laid out before the table has a region.
    void LayOutChanges(bool isRebuilt, const std::vector<Box*>& changed);
    // One pass over the children at the present size.
    void LayOutChildren();
    // What the last LayOutChanges found: the optional children in the tree
    // and the decks' dealers and states, which place the parts.
    Presence shownChildren{};
    int shownDecks[4] = {-1, -1, -1, -1};
    unsigned long layoutPasses = 0;

    unsigned long gameChanges = 0;
    const DealAnalyses* analyses = nullptr;
    bool isAnalysisShown = true;
    bool isAnalysisOffered = false; // the button and, when shown, the panel are children
    ClaimState claims;
    // When the claim was last updated: CanClaim() (the button is a child) and
    // a claim pending (the panel is).
    bool isClaimOffered = false;
    bool isClaimShown = false;
    bool isPrivate = false;
    bool areRobotsHeld = false;
    // The auction held up by the panel or by the key B; the key L.
    bool isAuctionPanelHeld = false;
    bool isAuctionKeyHeld = false;
    bool isLastTrickKeyHeld = false;
    // Shows the seats' marks, the packs' next-hand captions and the state
    // panel as the game stands; adds what changed to `changed`. True when
    // the panel must be placed anew (the table's parts laid out).
    bool ShowDealState(std::vector<Box*>& changed);
};
