#pragma once
// The client owns everything the program shows: the font, the window and the
// root of the box tree. Window events enter the program only here.

#include "fonts/Fonts.h"
#include "files/KeptFile.h"
#include "platform/TouchInput.h"
#include "analysis/DealAnalyses.h"
#include "box/FramePainter.h"
#include "files/EveningStore.h"
#include "robots/RobotDriver.h"
#include "shell/EventTranslator.h"
#include "shell/ViewSettings.h"
#include "shell/Redraw.h"
#include "shell/Window.h"
#include "table/Table.h"

#include <SFML/Graphics/Font.hpp>

#include <chrono>
#include <memory>
#include <string>

// Where the program keeps what outlives one run of it.
struct KeptFiles {
    std::string evening; // EveningPath() in the program
    std::string view;    // ViewPath()
    // Put the evening in the file away unread and begin a fresh one.
    bool isNewEvening = false;
    // An evening file to go on with (--evening): read as outside input; when
    // it is good, the kept evening is put away as by Ctrl+N and a copy of it
    // becomes the kept evening. The file itself is never changed or moved.
    std::string openEvening;
    // A PBN file of deals to deal in its order rather than shuffle (--deals);
    // empty: every pack is shuffled.
    std::string dealsFile;
    std::string glyphPages; // GlyphPagesPath(): empty, the pages are not kept
    // Analyse the recorded deals into the evening file (the program always
    // does; a benchmark turns it off to compare).
    bool isAnalysed = true;
    // How the evening file is written, on the store's writer thread (empty:
    // WriteWholeFileAtomically; tests put a slow or a failing disk here).
    WholeFileWrite eveningWrite;
};

class Client : private WindowCommands {
    // Read before the window opens; declared first so they are.
    std::unique_ptr<EveningStore> eveningStore; // nullptr: the evening is not kept
    std::unique_ptr<ViewFile> viewFile;         // nullptr: the view is not kept
    // The order of the font's glyph pages, kept so that a program started
    // again draws its letters to the same pixels (TrackedFont::PageOrder).
    std::unique_ptr<KeptFile> glyphPagesFile; // nullptr: not kept
    unsigned long savedPageOrder = 0;         // the font's PageOrderChanges() when last kept
    ViewSettings startView;
    bool hasStartView = false;

public:
    // Keeps nothing on disk: a fresh evening in the default view.
    Client();
    // Resumes the evening and the view kept in `files` (or begins a fresh
    // evening, as they say) and keeps both there: the evening after every
    // change of the game, the view after every event that may change it.
    explicit Client(const KeptFiles& files);
    // Waits for the evening's last text to be written.
    ~Client() override;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Handles every pending window event; the window must be open. The
    // touches read since the last call come first (HandleTouches), so that a
    // mouse event the server made from one of them is recognised and dropped.
    void ProcessEvents();
    // Handles the touches the touch input has read since its last poll.
    void HandleTouches();
    // One window event, exactly as ProcessEvents handles it. Any event makes
    // a frame due, except those the program never reads (joysticks and
    // sensors). Losing the focus also cancels the touches under way. Drops
    // the fonts' glyph pages afterwards when they hold many sizes.
    void HandleEvent(const sf::Event& event);
    // One finger event from the touch input: as a window event, or a cancel.
    // Either makes a frame due.
    void HandleFinger(const FingerEvent& finger);
    // Check, paint what changed since the last frame (everything after a
    // new size, Home, full screen or a drop of the glyph pages), show;
    // counts the frame and makes none due. Drops the fonts' glyph pages
    // afterwards when they hold many sizes.
    void DrawFrame();
    // A frame is due after start-up, after an event and after a request.
    bool IsFrameDue() const { return isFrameDue; }
    // One turn of the frame loop: the pending events, then a frame if one is
    // due. With none due it sleeps until an event or a redraw request comes,
    // at most `longest`, and handles what came.
    void RunOnce(std::chrono::milliseconds longest);
    // What the frame loop does once a pause has begun: what the driver
    // kept of the last frame and the heap's free pages go back to the
    // system.
    void ReturnMemoryForPause();

    // Frames drawn by DrawFrame since the client was made.
    unsigned long framesDrawn = 0;
    // Window events handled that made a frame due, since the client was made.
    unsigned long eventsHandled = 0;
    // For work on other threads that changes the picture.
    RedrawRequests redraw;

    // The root gets the whole window, centred.
    void ResizeToWindow();
    // An empty region first, so the whole tree is laid out even when the
    // window size did not change (start-up, Home).
    void RelayoutToWindow();
    void ResetToDefaults() override;
    void NextHand() override;
    void Undo() override;
    void Redo() override;
    // Ctrl+N. The first press asks on the table (the note) whether to put
    // the evening away; a second press within NewEveningWindow() does it
    // (kept in "evenings" beside the evening file when it is kept) and
    // begins a fresh one. Any other key, click or tap in between, or the
    // window passing, takes the question back.
    void NewEvening() override;
    // The first press of Ctrl+N waits for the second (and the note shows).
    bool IsNewEveningAsked() const { return isNewEveningAsked; }
    // How long a first press of Ctrl+N waits for the second (5 s unless set).
    void SetNewEveningWindow(std::chrono::milliseconds span) { newEveningWindow = span; }
    std::chrono::milliseconds NewEveningWindow() const { return newEveningWindow; }
    void ToggleAnalysis() override;
    void Claim() override;
    void TogglePrivateHands() override;
    void HoldAuction(bool isHeld) override;
    void HoldLastTrick(bool isHeld) override;
    // Writes the evening's hand records beside the evening file
    // (HandRecordsPathBeside): one line on standard error, and a note on the
    // table saying where (or why not) until the game changes.
    void PrintHandRecords() override;
    bool IsTyping() const override { return table.NameEditSeat() != noSeat; }
    void EndTyping(bool keep) override { table.EndNameEdit(keep); }

    // Saves the evening when the game changed since it was last saved
    // (queuing the deals recorded by the change for analysis first): its
    // text goes to the store's writer thread, and the event goes on. With
    // `isHeldToFrame` (an event's step) the text is made now and handed to
    // the writer after the next frame is drawn (or by FinishSaving, or any
    // way out): neither the writer's wake-up nor its disk work competes
    // with that frame.
    void SaveEvening(bool isHeldToFrame = false);
    // Takes the writer's results without waiting (it wakes the loop when
    // one changes): a save that failed shows a note on the table until a
    // save works. True when the note changed.
    bool CollectSaving();
    // Waits until the evening's last text is on disk (or its write failed),
    // then collects. Every way out of the program comes through here.
    void FinishSaving();
    // Takes the analyses finished since the last call, without waiting for
    // one: their tags go into the evening file, which is saved again, and
    // the table shows them; claims checked go to the table, and a claim that
    // holds is saved as the game's step. True when the picture may have
    // changed.
    bool CollectAnalyses();
    // Ends the analysis within `limit`: false when a solver step is left
    // running, and the program must then end by std::_Exit (its files
    // written) rather than return from main.
    bool StopAnalyses(std::chrono::milliseconds limit);
    const DealAnalyses* Analyses() const { return analyses.get(); }
    // The solver has work queued or under way.
    bool IsAnalysing() const { return analyser != nullptr && !analyser->IsIdle(); }
    // Saves the view when it differs from the one last saved; nothing once
    // the window is closed.
    void SaveView();
    // An event that may have changed the view (a release, a key, a resize,
    // the focus) has its view saved after the frame it asked for is drawn,
    // or sooner by SaveView.
    bool IsViewCheckDue() const { return isViewCheckDue; }

    // ---- Robots ----
    // Seats robots where `robots` says and people elsewhere, as the command
    // line asks; with a robot seated, private hands go on.
    void SeatRobots(const std::array<bool, 4>& robots);
    // The pause before a robot acts (0.8 s unless set; 0 for none).
    void SetRobotPace(std::chrono::milliseconds pace);
    // The robots think with `mind` from now on (the program's is ProgramMind).
    void SetRobotMind(RobotMind mind);
    // A robot's turn: starts its thinking on the worker, and applies the
    // decision made for the state on screen once the pace has passed since
    // that state was shown (at pace 0 at once, drawn or not). A doubtful
    // claim is played on when both defenders are robots. True when the
    // table changed. Nothing while the robots are held after an undo.
    bool StepRobots();
    // How long the loop may sleep before a robot's decision falls due;
    // `longest` when none waits for its time.
    std::chrono::milliseconds RobotsDueIn(std::chrono::milliseconds longest) const;
    // Ends the robots' worker within `limit`: false when a decision is left
    // running (the program must then end by std::_Exit).
    bool StopRobots(std::chrono::milliseconds limit);
    // Asks the robots' worker to end without waiting (StopRobots then waits).
    void RequestRobotsStop();
    const RobotDriver& Robots() const { return *robots; }
    // The view now: the window's place and mode, the table's handles and
    // its view of the deals.
    ViewSettings CurrentView() const;

    TrackedFont font;
    std::string fontName;
    MyWindow window;
    Table table; // built after the loading screen is shown
    // The window's picture kept between frames.
    FramePainter painter{sf::Color::White};
    EventTranslator events;
    TouchInput touch; // reads nothing until started (RunProgram starts it)

private:
    explicit Client(const KeptFiles* files);
    // The program's font, its pages to be filled in the order kept.
    TrackedFont StartingFont();
    // Keeps the order of the font's pages when it changed since last kept.
    void SaveGlyphPages();
    // The evening the table starts with.
    Game StartingGame(const KeptFiles* files);
    // The evening of `files->openEvening` as the kept one, the kept one put
    // away first; the kept evening as it was when the file cannot be used.
    Game OpenedEvening(const KeptFiles& files);

    // Ctrl+N's question: asked, and until when it waits for the second press.
    bool isNewEveningAsked = false;
    std::chrono::steady_clock::time_point newEveningUntil;
    std::chrono::milliseconds newEveningWindow{5000};
    unsigned long newEveningPresses = 0; // Ctrl+N presses, to tell them from other keys
    // Puts the evening away and begins a fresh one, at once.
    void PutEveningAway();
    // The packs from now on made from the deals of the PBN file at `path`
    // (the import's lines logged); the evening as it was when the file
    // cannot be read or holds no usable deal.
    void DealFromFile(const std::string& path);
    // The base name of that file, which the deals dealt from it carry in a
    // tag of their own in the evening file.
    std::string dealsFileName;
    void TagDealsFromFile();
    // Takes the question back (the note goes); false when none was asked.
    bool CancelNewEvening();
    // The note the table shows now: the question while asked, else why
    // the evening is not saved (or none). True when it changed.
    bool ShowNotes();

    // The note about the hand records last written, and the game's state
    // then: it stays until the game changes. An evening that cannot be
    // saved goes before it.
    std::string recordsNote;
    unsigned long recordsNoteChanges = 0;
    std::string NoteText() const;

    unsigned long savedChanges = 0;  // the table's GameChanges() when last saved
    unsigned long shownAnalyses = 0; // the analyses' Changes() the table shows
    // Queues the deals recorded and not analysed, drops stale tags.
    void UpdateAnalyses();

    // Sleeps in short steps, looking at the window's events in between,
    // until the window has an event (which it handles) or a redraw is
    // requested, at most `longest`.
    void WaitForWork(std::chrono::milliseconds longest);
    // Something on screen may have changed: the next turn of the loop draws.
    void MarkFrameDue();

    bool isFrameDue = true;
    // An event asked for the view to be saved, and SaveView has not run since.
    bool isViewCheckDue = false;
    // FontPageDrops() at the last frame: letters drawn after a drop may
    // differ by a step of shading, so the frame after one is painted whole.
    unsigned long paintedPageDrops = 0;
    // The last event handled or frame drawn: the loop looks at the window
    // more often for a while after it.
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    // Free heap memory was handed back since the last activity.
    bool isMemoryReturned = false;

    void CheckTree() override;
    void CloseWindow() override;
    void WindowResized(unsigned width, unsigned height) override;
    void ToggleFullscreen() override;
    void ApplyCursor(sf::Cursor::Type type) override;

    // The robots' driver; its worker wakes the loop through `redraw`.
    std::unique_ptr<RobotDriver> robots;
    // The game's state last drawn (its GameChanges) and when it was first
    // drawn: a robot's pause counts from then.
    unsigned long shownChanges = ~0ul;
    std::chrono::steady_clock::time_point shownAt;
    // The state at which a robot declarer's claim came to nothing (refused,
    // or played on): it plays a card there instead.
    unsigned long noClaimChanges = ~0ul;

    // The double-dummy analysis of every recorded deal, into the evening
    // file: only with a kept evening (nullptr otherwise). Last, so the
    // worker stops before anything its wake-up reaches goes.
    std::unique_ptr<Analyser> analyser;
    std::unique_ptr<DealAnalyses> analyses;
};

// Runs the program: the command line, start-up, frame loop, top-level
// report. Returns the exit status: 0 after a normal close (or --help), 1
// after an exception reached the top, 2 for a command line it cannot use.
int RunProgram(int argc, const char* const* argv);

// The seats of `--robots`: letters of N, E, S, W, each at most once, or
// "none"; false for anything else.
bool ParseRobotSeats(const std::string& text, std::array<bool, 4>* robots);
// The seconds of `--robot-pace`, 0 to 60; false for anything else.
bool ParseRobotPace(const std::string& text, std::chrono::milliseconds* pace);

// Runs `body` inside the top-level handler: an escaping exception gets its
// one report on standard error and a non-zero status.
template <typename Body> int RunReported(Body&& body);

// The report of the exception currently being handled; returns 1.
int ReportCurrentException();

template <typename Body> int RunReported(Body&& body)
{
    try {
        body();
        return 0;
    } catch (...) {
        return ReportCurrentException();
    }
}
