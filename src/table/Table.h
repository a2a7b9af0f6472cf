#pragma once
// The root of the box tree and the owner of the game: four seats, the two
// decks and the deal in progress as the game has them, the score sheet, and
// three handles that share the window between the playing area, the waiting
// deck and the score sheet. Gestures send commands; the table applies them
// to the game once the event is handled and then brings its widgets up to
// the game's state. Played-out deals are the game's records; only what is
// on screen has widgets.

#include "cards/CardStyle.h"
#include "deal/Deal.h"
#include "deal/Score.h"
#include "analysis/Analyser.h"
#include "game/Game.h"
#include "shapes/ShapeBox.h"
#include "table/AnalysisPanel.h"
#include "table/ClaimPanel.h"
#include "table/Deck.h"
#include "text/SpriteBox.h"
#include "text/TextBox.h"

#include <SFML/Graphics/Font.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Table;

// ---- Where the parts go: plain arithmetic ----

// A player strip's parts: 0 the name, 1 the picture, 2 the spacer, 3 the turn
// dot. `turn` is (seat - viewer + 4) mod 4: odd turns give a vertical strip.
Region PlayerPartRegion(unsigned index, const sf::Vector2f& size, int turn, bool isActive);

// The corner (0 top left, clockwise) where a deck of `dealer` in `state` lies,
// seen by `viewer`.
int DeckCorner(int dealer, int state, int viewer);

// What the table's layout reads from the table.
struct TableLayoutInput {
    sf::Vector2f size;
    float sideFraction = 0.2f;  // the side panel's share of the window
    float deckFraction = 0.25f; // the waiting deck's share of the window along the panel
    float seatFraction = 0.05f; // the seat strips' share of the playing area
    int viewer = 3;
    int currentDealer = 0;
    int currentState = 0;
    int nextDealer = 1;
    int nextState = 0;
};

// Where every part of the table goes.
struct TableLayout {
    int nextCorner = 0;    // P
    int currentCorner = 0; // Q
    bool isWide = true;
    bool isPanelFar = false; // right (wide) or bottom (tall)
    bool isDeckFar = false;  // bottom (wide) or right end (tall) of the panel
    float panel = 0.f;       // panel thickness p
    sf::Vector2f deckSize;   // dw, dh
    float strip = 0.f;       // seat strip thickness k
    sf::FloatRect playArea;  // X, Y, Wt, Ht
    sf::FloatRect inner;     // IX, IY, IW, IH: where a deal goes
    Region score;
    Region seats[4];    // by seat
    Region currentDeck; // while not dealt
    Region nextDeck;
    Region deckBar;
    Region sideBar;
    Region seatDonut;
    // The empty corners of the playing area beside the viewer's strip.
    Region undoButton;
    Region redoButton;
    // The empty corners of the playing area either side of the strip across it.
    Region analysisButton;
    Region claimButton;
    float deckBarLimit = 1.f; // the largest deck fraction the panel allows
};

TableLayout LayOutTable(const TableLayoutInput& in);

// ---- Player ----

// The strip that stands for one seat: picture, name and seat, and a green dot
// while the seat is to act. Takes no input.
class Player : public Box {
public:
    Player(Table& table, const sf::Font& font, int seat, std::string name, std::string pictureName);

    Table& getTable() const { return *myTable; }
    // "Name-Seat", or the seat name alone without a name.
    std::string MakeLabel() const;
    // Whether this seat is the one to act now, read from the table.
    bool IsActive() const;

    // The dot only while active.
    unsigned GetChildCount() const override { return IsActive() ? 4u : 3u; }
    Box& GetChild(unsigned index) override;
    Region GetChildRegion(unsigned index, const sf::Vector2f& size) const override;

    Table* myTable; // not owned
    int seat;
    std::string name;
    AutoTextBox nameBox;
    PictureBox picture;
    TransparentBox spacer;
    CircleBox turnDot;
};

// ---- Buttons in the corners of the playing area ----

// A small captioned button in an empty corner of the playing area, white
// with a black outline, yellow while a pointer presses it. The table makes
// each a child only while it has something to do.
class CornerButton : public ClickableBox<RectangleTextBox> {
public:
    CornerButton(Table& table, const sf::Font& font, const char* caption);

    Table* myTable; // not owned

protected:
    void Light(bool isLit) override;
};

// Takes the last step back (or makes it again), for fingers; shown while
// there is something to take back (make again). The step is taken once the
// release has been handled.
class StepButton : public CornerButton {
public:
    StepButton(Table& table, const sf::Font& font, bool isRedo);

    bool IsSelectable() const override;

    bool isRedo;

protected:
    void Click() override;
    const char* GestureName() const override { return "StepButton"; }
};

// ---- The analysis of the last deal ----

// Shows or hides the analysis panel; shown while there is an analysis to show.
class AnalysisButton : public CornerButton {
public:
    AnalysisButton(Table& table, const sf::Font& font) : CornerButton(table, font, "Analysis") {}

    bool IsSelectable() const override { return true; }

protected:
    void Click() override;
    const char* GestureName() const override { return "AnalysisButton"; }
};

// ---- Claims ----

// With it the declaring side claims the tricks left; shown while a claim
// can be made.
class ClaimButton : public CornerButton {
public:
    ClaimButton(Table& table, const sf::Font& font) : CornerButton(table, font, "Claim") {}

    bool IsSelectable() const override { return true; }

protected:
    void Click() override;
    const char* GestureName() const override { return "ClaimButton"; }
};

// ---- Table ----

constexpr unsigned decksPerTable = 2;

// How the players left the table: the three handles and their view of the
// deals. Kept on disk between runs of the program.
struct TableView {
    float sideFraction = 0.2f;
    float deckFraction = 0.25f;
    float seatFraction = 0.05f;
    DealView deal;

    bool operator==(const TableView& other) const;
    bool operator!=(const TableView& other) const { return !(*this == other); }
};

class Table : public MainBox, public CommandSink {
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
    void SendStep(bool isRedo);
    // Queues showing or hiding the analysis panel, from a gesture.
    void SendAnalysisToggle();
    // Applies the queued commands in order and shows the result. A command
    // the game refuses by then is logged and dropped.
    void ApplyPending();
    // Applies one command at once and shows the result; false (and the
    // reason in `why`) when the game refuses it.
    bool Apply(const Command& command, std::string* why = nullptr);
    // Takes the last step back / makes it again, and shows the result; false
    // when there is nothing to undo / redo.
    bool Undo();
    bool Redo();
    // Brings the decks, the deal and the score up to the game's state.
    void ShowGame();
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
    void SendClaim();
    // Key C and the claim's controls: claims the tricks left for the
    // declaring side, sending the claim to the solver; accepts a doubtful
    // claim. False (logged) when neither can be done now.
    bool MakeClaim();
    // The solver's answer to the claim with the same key: a claim that holds
    // is applied as a command (the play is over), one that does not is shown
    // as doubtful. Answers to a claim withdrawn since are dropped. True when
    // the table changed.
    bool ClaimChecked(const AnalyserResult& result);
    const PendingClaim& GetClaim() const { return claim; }
    // A claim can be made now: a checker, a deal in play, no claim pending.
    bool CanClaim() const;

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

    unsigned GetChildCount() const override;
    // 0 score, 1-4 players, 5 current deck or its deal, 6 next deck,
    // 7 deckBar, 8 sideBar, 9 seatDonut, then the undo button while the game
    // can undo, the redo button while it can redo, the analysis button while
    // there is an analysis to offer, the analysis panel over the score sheet
    // while it is shown, the claim button while a claim can be made and the
    // claim panel over the score sheet while a claim is pending.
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
    // Commands and steps from gestures, applied after the event's dispatch.
    struct PendingStep {
        enum Kind { COMMAND, UNDO, REDO, TOGGLE_ANALYSIS, CLAIM } kind;
        Command command;
    };
    std::vector<PendingStep> pending;

private:
    // Keeps the players' view of the deal on screen before the game changes.
    void KeepView();
    // Offers the analysis of AnalysedDeal() and gives the panel its text;
    // true when the text changed. Lays nothing out.
    bool UpdateAnalysisPanel();
    // Withdraws a pending claim once its deal is no longer as claimed, offers
    // the button when a claim can be made, and gives the claim panel its
    // text; true when the text changed. `isChildChanged` tells whether the
    // button or the panel came or went.
    bool UpdateClaim(bool* isChildChanged);
    // UpdateClaim, and the layout the claim's controls need after a change
    // outside ShowGame.
    void ShowClaim();
    enum OptionalChild {
        UNDO_BUTTON,
        REDO_BUTTON,
        ANALYSIS_BUTTON,
        ANALYSIS_PANEL,
        CLAIM_BUTTON,
        CLAIM_PANEL
    };
    // The optional child at `index` (from 10 on), or false past the last.
    bool OptionalChildAt(unsigned index, OptionalChild* which) const;

    unsigned long gameChanges = 0;
    const DealAnalyses* analyses = nullptr;
    bool isAnalysisShown = true;
    bool isAnalysisOffered = false; // the button and, when shown, the panel are children
    Analyser* claimChecker = nullptr;
    PendingClaim claim;
    // When the claim was last updated: CanClaim() (the button is a child) and
    // a claim pending (the panel is).
    bool isClaimOffered = false;
    bool isClaimShown = false;
    std::size_t claimKeys = 0; // keys given to claims so far
};
