#include "shell/Client.h"

#include "platform/Platform.h"
#include "files/PbnImport.h"
#include "files/Storage.h"
#include "model/Names.h"
#include "model/Visibility.h"
#include "records/HandRecords.h"
#include "robots/ProgramMind.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <utility>

namespace {

// How often a sleeping frame loop looks at the window's events: while the
// player is at it, the step of SFML's own waitEvent (which in this version
// polls too); after a second without events or frames, less often. Each look
// costs the window library a round of system calls (X and the joysticks):
// 100 a second kept an untouched program at 1.8 % of a core. A redraw
// request ends the sleep at once either way.
constexpr std::chrono::milliseconds activePollInterval(10);
constexpr std::chrono::milliseconds idlePollInterval(50);
constexpr std::chrono::milliseconds activeSpan(1000);

// A page order is a few kilobytes (a line for each size drawn since the
// pages were last dropped); one this large was not written by the program.
constexpr std::size_t glyphPagesMaxBytes = 16u << 20;

// Events the program does not read: they change nothing on screen.
bool IsIgnoredEvent(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickButtonReleased:
    case sf::Event::JoystickMoved:
    case sf::Event::JoystickConnected:
    case sf::Event::JoystickDisconnected:
    case sf::Event::SensorChanged:
        return true;
    default:
        return false;
    }
}

// A key, click or tap of the players' (a modifier alone is none: Ctrl may
// be let go and pressed again between two presses of Ctrl+N).
bool IsOtherStep(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::KeyPressed:
        switch (event.key.code) {
        case sf::Keyboard::LControl:
        case sf::Keyboard::RControl:
        case sf::Keyboard::LShift:
        case sf::Keyboard::RShift:
        case sf::Keyboard::LAlt:
        case sf::Keyboard::RAlt:
        case sf::Keyboard::LSystem:
        case sf::Keyboard::RSystem:
            return false;
        default:
            return true;
        }
    case sf::Event::MouseButtonPressed:
    case sf::Event::TouchBegan:
        return true;
    default:
        return false;
    }
}

const char* const newEveningQuestion =
    "Press Ctrl+N again to put this evening away and begin a new one";
const char* const dealsDoneNote = "The file's deals are all dealt: the packs are shuffled again";
// The tag each deal dealt from a file of deals carries, with the file's base name.
const char* const dealsFromTag = pbnDealsFromTag;

} // namespace

Client::Client() : Client(static_cast<const KeptFiles*>(nullptr)) {}

Client::Client(const KeptFiles& files) : Client(&files) {}

Client::Client(const KeptFiles* files)
    : eveningStore(files != nullptr
                       ? std::make_unique<EveningStore>(files->evening, files->eveningWrite,
                                                        [this] { redraw.Request(); })
                       : nullptr),
      viewFile(files != nullptr ? std::make_unique<ViewFile>(files->view) : nullptr),
      glyphPagesFile(files != nullptr && !files->glyphPages.empty()
                         ? std::make_unique<KeptFile>(files->glyphPages, glyphPagesMaxBytes,
                                                      "glyph page order",
                                                      "the glyph pages are filled afresh", false)
                         : nullptr),
      hasStartView(viewFile != nullptr && viewFile->Load(&startView)), font(StartingFont()),
      fontName("Arial"),
      window(font, hasStartView && startView.hasWindow ? &startView.window : nullptr),
      table(font, StartingGame(files), startView.table),
      robots(std::make_unique<RobotDriver>(ProgramMind(), [this] { redraw.Request(); }))
{
    if (eveningStore != nullptr && files->isAnalysed) {
        // A finished analysis wakes the frame loop, which collects it. When
        // the worker runs out of work it hands the solver's memory back, and
        // the heap's free pages with it (the solver takes tens of megabytes
        // for a deal).
        AnalyserSolver solver;
        solver.release = [] {
            ReleaseSolverMemory();
            ReturnFreeMemory();
        };
        // What the solver took when it loaded goes back too until the first
        // analysis (nothing solves yet: no wait).
        solver.release();
        analyser = std::make_unique<Analyser>([this] { redraw.Request(); }, solver);
        analyses = std::make_unique<DealAnalyses>(*analyser);
        // The deals of a resumed evening analysed by no earlier run are
        // queued; those analysed are read from their tags.
        analyses->Update(table.game.GetEvening(), eveningStore->Extras());
        shownAnalyses = analyses->Changes();
        table.SetAnalyses(analyses.get());
        table.SetClaimChecker(analyser.get());
    }
    if (files != nullptr && !files->dealsFile.empty())
        DealFromFile(files->dealsFile);
    RelayoutToWindow();
    // A fresh evening is on disk before the first event: a restart finds
    // the same cards. (A resumed one is not written again.)
    if (eveningStore != nullptr) {
        eveningStore->Save(table.game);
        FinishSaving();
    }
}

Client::~Client()
{
    // The writer wakes the loop through `redraw`, which goes before the store.
    if (eveningStore != nullptr)
        eveningStore->Finish();
}

TrackedFont Client::StartingFont()
{
    TrackedFont loaded = LoadProgramFont("Arial");
    if (glyphPagesFile != nullptr) {
        glyphPagesFile->Load([&loaded](const std::string& text, std::string* why) {
            if (loaded.SeedPageOrder(text))
                return true;
            *why = "not a glyph page order this program wrote";
            return false;
        });
        savedPageOrder = loaded.PageOrderChanges();
    }
    return loaded;
}

void Client::SaveGlyphPages()
{
    if (glyphPagesFile == nullptr || font.PageOrderChanges() == savedPageOrder)
        return;
    glyphPagesFile->Save(font.PageOrder());
    savedPageOrder = font.PageOrderChanges();
}

Game Client::StartingGame(const KeptFiles* files)
{
    if (eveningStore == nullptr)
        return Game();
    if (!files->openEvening.empty())
        return OpenedEvening(*files);
    if (files->isNewEvening)
        return eveningStore->NewEvening();
    return eveningStore->Load();
}

Game Client::OpenedEvening(const KeptFiles& files)
{
    const std::string& from = files.openEvening;
    const std::string& kept = eveningStore->Path();
    std::string bytes;
    std::string why;
    switch (ReadFileCapped(from, pbnMaxBytes, &bytes, &why)) {
    case ReadResult::Missing:
        LogLine("--evening: no such file: " + from + "; the kept evening goes on");
        return eveningStore->Load();
    case ReadResult::Failed:
        LogLine("--evening: " + why + "; the kept evening goes on");
        return eveningStore->Load();
    case ReadResult::Read:
        break;
    }
    EveningFile file;
    if (!ReadPbn(bytes, &file, &why)) {
        LogLine("--evening: " + from + " is not an evening this program can go on with: " + why +
                "; the kept evening goes on");
        return eveningStore->Load();
    }
    if (kept.empty()) {
        // Nowhere to keep it: it is played, and nothing is written.
        LogLine("evening opened from " + from + ", not kept");
        return Game(std::move(file.evening), std::move(file.undoSteps), std::move(file.redoSteps));
    }
    std::error_code error;
    if (std::filesystem::equivalent(from, kept, error)) {
        LogLine("--evening names the kept evening itself: " + from);
        return eveningStore->Load();
    }
    // The kept evening is put away first, as Ctrl+N does; the opened one
    // goes on in the kept place, so that the file named stays as it is.
    std::string keptAt;
    if (FileExists(kept) && !ArchiveEvening(kept, LocalTimeStamp(), &keptAt, &why)) {
        LogLine(why + "; " + from + " is not opened and the kept evening goes on");
        return eveningStore->Load();
    }
    const WholeFileWrite write =
        files.eveningWrite ? files.eveningWrite : WholeFileWrite(WriteWholeFileAtomically);
    if (write(kept, bytes, &why) != 0) {
        LogLine(why + "; " + from + " is not opened");
        return eveningStore->Load();
    }
    LogLine("evening opened from " + from +
            (keptAt.empty() ? std::string() : "; the last one kept as " + keptAt));
    return eveningStore->Load();
}

void Client::ProcessEvents()
{
    table.Check();
    VB_ASSERT(window.isOpen());
    HandleTouches();
    sf::Event event;
    while (window.pollEvent(event))
        if (!touch.IsEmulatedMouse(event))
            HandleEvent(event);
}

void Client::HandleTouches()
{
    for (const FingerEvent& finger : touch.Poll(window.getSystemHandle()))
        HandleFinger(finger);
}

void Client::HandleEvent(const sf::Event& event)
{
    // Marked before the handling, so that a refused gesture (logged) or an
    // exception still leaves the picture to be drawn again.
    if (!IsIgnoredEvent(event)) {
        MarkFrameDue();
        ++eventsHandled;
    }
    const unsigned long presses = newEveningPresses;
    events.HandleEvent(event, table, *this);
    if (presses == newEveningPresses && IsOtherStep(event))
        CancelNewEvening();
    // Made before the next event is handled, and handed to the writer once
    // the frame this event asks for is drawn.
    SaveEvening(true);
    CollectSaving();
    switch (event.type) {
    case sf::Event::MouseButtonReleased: // a handle dragged
    case sf::Event::TouchEnded:
    case sf::Event::Resized:
    case sf::Event::KeyPressed:  // full screen, Home
    case sf::Event::TextEntered: // Ctrl+R
    case sf::Event::LostFocus:   // the window moved, perhaps, or about to be
    case sf::Event::GainedFocus:
        // Saved after the frame this event asks for: where the window is
        // takes round trips to the window server (0.15 - 0.25 ms), which
        // the picture of a click need not wait for.
        isViewCheckDue = true;
        break;
    default:
        break;
    }
    if (event.type == sf::Event::GainedFocus || event.type == sf::Event::MouseEntered)
        // The window system may have lost what the window showed while
        // another window lay over it (SFML reports no exposes): the next
        // frame shows the kept picture whole again.
        painter.ShowWhole();
    if (event.type == sf::Event::LostFocus)
        for (const FingerEvent& finger : touch.CancelAll("the window lost the focus"))
            HandleFinger(finger);
    DropFontPagesIfMany();
}

void Client::UpdateAnalyses()
{
    if (analyses == nullptr)
        return;
    analyses->Update(table.game.GetEvening(), eveningStore->Extras());
    if (analyses->Changes() != shownAnalyses) {
        shownAnalyses = analyses->Changes();
        table.ShowAnalysis();
    }
}

bool Client::CollectAnalyses()
{
    if (analyses == nullptr)
        return false;
    bool isFileChanged = false;
    bool isClaimChanged = false;
    for (const AnalyserResult& claim :
         analyses->Collect(table.game.GetEvening(), eveningStore->Extras(), &isFileChanged))
        if (table.ClaimChecked(claim))
            isClaimChanged = true;
    // On this thread, between events: no analysis is ever written while
    // the file is.
    if (table.GameChanges() != savedChanges)
        SaveEvening();
    else if (isFileChanged)
        eveningStore->Save(table.game);
    if (analyses->Changes() == shownAnalyses)
        return isClaimChanged;
    shownAnalyses = analyses->Changes();
    table.ShowAnalysis();
    return true;
}

bool Client::StopAnalyses(std::chrono::milliseconds limit)
{
    return analyser == nullptr || analyser->StopWithin(limit);
}

void Client::ToggleAnalysis()
{
    table.ToggleAnalysis();
}

void Client::Claim()
{
    if (table.MakeClaim())
        table.HoldRobots(false);
}

void Client::TogglePrivateHands()
{
    table.TogglePrivateHands();
}

void Client::HoldAuction(bool isHeld)
{
    table.HoldAuctionByKey(isHeld);
}

void Client::HoldLastTrick(bool isHeld)
{
    table.HoldLastTrickByKey(isHeld);
}

void Client::SaveEvening(bool isHeldToFrame)
{
    if (table.GameChanges() == savedChanges)
        return;
    UpdateAnalyses();
    TagDealsFromFile();
    // A failed save is logged by the store and made at the next change; the
    // note about a recovered evening goes with the players' first step.
    if (eveningStore != nullptr) {
        eveningStore->DropRecoveredNote();
        eveningStore->Save(table.game, isHeldToFrame);
    }
    savedChanges = table.GameChanges();
}

bool Client::CollectSaving()
{
    if (eveningStore == nullptr)
        return ShowNotes();
    // The store may have collected already, waiting for the writer itself
    // (Ctrl+N): the note follows what it knows now.
    eveningStore->Collect();
    return ShowNotes();
}

void Client::FinishSaving()
{
    if (eveningStore == nullptr)
        return;
    eveningStore->Finish();
    ShowNotes();
}

bool Client::ShowNotes()
{
    return table.ShowNote(NoteText());
}

void Client::DealFromFile(const std::string& path)
{
    ImportedDeals imported;
    std::string why;
    const bool isRead = ImportPbnDealsFile(path, &imported, &why);
    for (const std::string& skipped : imported.skipped)
        LogLine(path + ": " + skipped + "; skipped");
    if (!isRead) {
        LogLine("--deals: " + why + "; the packs are shuffled as usual");
        return;
    }
    Game game = table.game;
    const std::size_t count = imported.deals.size();
    game.DealFrom(std::move(imported.deals));
    table.ReplaceGame(std::move(game));
    dealsFileName = std::filesystem::path(path).filename().string();
    LogLine("deals from " + path + ": " + std::to_string(count) + (count == 1 ? " deal" : " deals") +
            " dealt in the file's order from board " +
            std::to_string(table.game.Source().firstDeal + 1) +
            "; dealer and vulnerability follow the rubber, not the file");
    SaveEvening();
    ShowNotes();
}

void Client::TagDealsFromFile()
{
    const PackSource& source = table.game.Source();
    if (eveningStore == nullptr || source.deals.empty())
        return;
    std::vector<ExtraTags>& extras = eveningStore->Extras();
    const std::size_t end = std::min(table.game.GetEvening().deals.size(), source.EndDeal());
    if (extras.size() < end)
        extras.resize(end);
    for (std::size_t k = source.firstDeal; k < end; ++k) {
        ExtraTags& tags = extras[k];
        const bool isTagged = std::any_of(tags.begin(), tags.end(),
                                          [](const PbnTag& tag) { return tag.name == dealsFromTag; });
        if (!isTagged)
            tags.push_back({dealsFromTag, dealsFileName, {}});
    }
}

ViewSettings Client::CurrentView() const
{
    ViewSettings view;
    view.hasWindow = true;
    view.window = window.GetPlace();
    view.table = table.GetView();
    return view;
}

void Client::SaveView()
{
    isViewCheckDue = false;
    if (viewFile != nullptr && window.isOpen())
        viewFile->Save(CurrentView());
}

void Client::HandleFinger(const FingerEvent& finger)
{
    // A cancelled gesture may have moved or highlighted something too.
    MarkFrameDue();
    if (finger.type == FingerEvent::Cancelled)
        events.CancelTouch(finger.finger, table);
    else
        HandleEvent(finger.ToEvent());
}

void Client::DrawFrame()
{
    table.Check();
    isFrameDue = false;
    redraw.Take();
    if (FontPageDrops() != paintedPageDrops) {
        paintedPageDrops = FontPageDrops();
        painter.PaintWhole();
    }
    painter.Show(window, table);
    // The step of the events drawn, kept back from the writer until now.
    if (eveningStore != nullptr)
        eveningStore->HandOver();
    // Kept after the frame that drew with them: a program killed now and
    // started again fills its pages as this one did.
    SaveGlyphPages();
    // The view an event may have changed, once its picture is shown.
    if (isViewCheckDue)
        SaveView();
    ++framesDrawn;
    if (table.GameChanges() != shownChanges) {
        shownChanges = table.GameChanges();
        shownAt = std::chrono::steady_clock::now();
    }
    lastActivity = std::chrono::steady_clock::now();
    isMemoryReturned = false;
    DropFontPagesIfMany();
}

void Client::RunOnce(std::chrono::milliseconds longest)
{
    ProcessEvents();
    if (!window.isOpen())
        return;
    if (CollectAnalyses())
        isFrameDue = true;
    if (CollectSaving())
        isFrameDue = true;
    if (StepRobots())
        isFrameDue = true;
    if (redraw.Take())
        isFrameDue = true;
    if (isNewEveningAsked && std::chrono::steady_clock::now() >= newEveningUntil &&
        CancelNewEvening())
        isFrameDue = true;
    if (isFrameDue) {
        DrawFrame();
        return;
    }
    std::chrono::milliseconds wait = RobotsDueIn(longest);
    if (isNewEveningAsked)
        // Woken when the question runs out, to take the note away.
        wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                  newEveningUntil - std::chrono::steady_clock::now()) +
                                  std::chrono::milliseconds(1));
    WaitForWork(std::max(std::chrono::milliseconds(0), wait));
}

void Client::WaitForWork(std::chrono::milliseconds longest)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + longest;
    sf::Event event;
    for (;;) {
        // Touches first, as in ProcessEvents, so that a mouse event the
        // server made from one of them is known as such.
        HandleTouches();
        if (isFrameDue)
            return;
        if (window.pollEvent(event)) {
            if (!touch.IsEmulatedMouse(event))
                HandleEvent(event);
            return;
        }
        if (redraw.Take()) {
            isFrameDue = true;
            return;
        }
        const Clock::time_point now = Clock::now();
        if (now >= until)
            return;
        const bool isIdle = now - lastActivity >= activeSpan;
        if (isIdle && !isMemoryReturned) {
            // Once a pause: what start-up, a deal or a drag freed goes back
            // to the system rather than staying resident until reused.
            ReturnMemoryForPause();
            isMemoryReturned = true;
        }
        const std::chrono::milliseconds interval = isIdle ? idlePollInterval : activePollInterval;
        redraw.WaitFor(
            std::min(interval, std::chrono::duration_cast<std::chrono::milliseconds>(until - now) +
                                   std::chrono::milliseconds(1)));
    }
}

void Client::ReturnMemoryForPause()
{
    // What the driver kept of the last frame first, so that it is free heap
    // by the time the heap's free pages go back. (After every frame
    // instead, each frame would take those pages from the system again.)
    painter.LetGoOfDrawnCommands(window);
    ReturnFreeMemory();
}

void Client::MarkFrameDue()
{
    isFrameDue = true;
    lastActivity = std::chrono::steady_clock::now();
    isMemoryReturned = false;
}

void Client::ResizeToWindow()
{
    const sf::Vector2u size = window.getSize();
    table.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 4));
}

void Client::RelayoutToWindow()
{
    table.SetRegion(Region({0.f, 0.f, 0.f, 0.f}, 0.f, 4));
    ResizeToWindow();
}

void Client::ResetToDefaults()
{
    painter.PaintWhole();
    MyWindow::MeasureTitleBar();
    window.SetWindowDefaults();
    window.Recreate();
    table.sideBar.ResetFraction(0.2f);
    table.deckBar.ResetFraction(0.25f);
    table.seatDonut.ResetFraction(0.05f);
    table.dealView = DealView();
    table.SetAnalysisShown(true);
    if (table.HasDeal()) {
        Deal& deal = table.CurrentDeal();
        deal.sizeHandle.ResetFraction(0.2f);
        const float panel = deal.auction.IsDone() ? 0.5f : 1.f;
        deal.auction.heightBar.ResetFraction(panel);
        deal.auction.widthBar.ResetFraction(panel);
        deal.handSorter.order = defaultStrainOrder;
        deal.handSorter.descending = DealView().descending;
        deal.handSorter.Rebuild();
    }
    table.Check();
    RelayoutToWindow();
}

void Client::NextHand()
{
    Command command;
    command.kind = CMD_END_DEAL;
    std::string why;
    if (!table.Apply(command, &why))
        LogLine("command refused: " + why);
    else
        table.HoldRobots(false); // a person acted
    MarkFrameDue();
}

void Client::SeatRobots(const std::array<bool, 4>& seats)
{
    for (int seat = 0; seat < 4; ++seat)
        table.SetRobot(seat, seats[static_cast<unsigned>(seat)]);
    if (table.game.HasRobot())
        table.SetPrivateHands(true);
    events.DropVanishedGestures(table);
    SaveEvening();
}

void Client::SetRobotPace(std::chrono::milliseconds pace)
{
    robots->SetPace(pace);
}

void Client::SetRobotMind(RobotMind mind)
{
    const std::chrono::milliseconds pace = robots->Pace();
    robots = std::make_unique<RobotDriver>(std::move(mind), [this] { redraw.Request(); });
    robots->SetPace(pace);
}

bool Client::StepRobots()
{
    const Evening& evening = table.game.GetEvening();
    if (!table.game.HasRobot() || table.AreRobotsHeld()) {
        robots->Forget();
        return false;
    }
    const unsigned long serial = table.GameChanges();
    const PendingClaim& claim = table.GetClaim();
    if (claim.kind != PendingClaim::NONE) {
        // Robots defending against a doubtful claim play on; a claim being
        // checked is waited for, and people settle their own.
        const DealRecord* deal = DealInProgress(evening);
        robots->Forget();
        if (claim.kind != PendingClaim::DOUBTFUL || deal == nullptr)
            return false;
        const int declarer = ContractOf(*deal).declarer;
        if (!table.IsRobot((declarer + 1) % 4) || !table.IsRobot((declarer + 3) % 4))
            return false;
        noClaimChanges = serial;
        const bool isWithdrawn = table.WithdrawClaim();
        events.DropVanishedGestures(table);
        return isWithdrawn;
    }
    const RobotTurn turn = NextRobotTurn(evening);
    if (turn.kind == RobotTurn::NONE)
        return false;
    if (!robots->IsThinkingAbout(serial))
        robots->Think(evening, serial, turn, table.CanClaim() && noClaimChanges != serial);
    const bool isPaced = robots->Pace() > std::chrono::milliseconds(0);
    if (isPaced && (shownChanges != serial || std::chrono::steady_clock::now() < robots->DueAt(shownAt)))
        return false;
    Command command;
    if (!robots->Take(serial, &command))
        return false;
    if (command.kind == CMD_CLAIM) {
        if (!table.MakeClaim())
            noClaimChanges = serial;
        events.DropVanishedGestures(table);
        return true;
    }
    std::string why;
    if (!table.Apply(command, &why)) {
        // The robot would only decide the same again: it waits for a person.
        LogLine("robot's command refused: " + why);
        table.HoldRobots(true);
    }
    // A finger may hold a part of the deal the step took away.
    events.DropVanishedGestures(table);
    return true;
}

std::chrono::milliseconds Client::RobotsDueIn(std::chrono::milliseconds longest) const
{
    const unsigned long serial = table.GameChanges();
    if (shownChanges != serial || !robots->HasDecision(serial))
        return longest; // the worker wakes the loop when it has decided
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        robots->DueAt(shownAt) - std::chrono::steady_clock::now());
    return std::max(std::chrono::milliseconds(0), std::min(longest, left + std::chrono::milliseconds(1)));
}

void Client::RequestRobotsStop()
{
    robots->RequestStop();
}

bool Client::StopRobots(std::chrono::milliseconds limit)
{
    return robots->StopWithin(limit);
}

void Client::Undo()
{
    table.Undo();
    MarkFrameDue();
}

void Client::Redo()
{
    table.Redo();
    MarkFrameDue();
}

void Client::NewEvening()
{
    ++newEveningPresses;
    const auto now = std::chrono::steady_clock::now();
    if (isNewEveningAsked && now < newEveningUntil) {
        isNewEveningAsked = false;
        PutEveningAway();
        ShowNotes();
        return;
    }
    isNewEveningAsked = true;
    newEveningUntil = now + newEveningWindow;
    ShowNotes();
}

bool Client::CancelNewEvening()
{
    if (!isNewEveningAsked)
        return false;
    isNewEveningAsked = false;
    ShowNotes();
    return true;
}

void Client::PutEveningAway()
{
    if (eveningStore != nullptr) {
        table.ReplaceGame(eveningStore->NewEvening());
        // The store has saved the fresh evening.
        savedChanges = table.GameChanges();
        UpdateAnalyses();
    } else {
        LogLine("new evening (not kept on disk)");
        table.ReplaceGame(Game());
    }
}

std::string Client::NoteText() const
{
    // The question of Ctrl+N first, then a save that failed, the hand
    // records just written, the end of a file's deals (through the first
    // deal shuffled again), and what the store says of the file it started
    // from.
    if (isNewEveningAsked)
        return newEveningQuestion;
    const std::string unsaved = eveningStore != nullptr ? UnsavedNote(eveningStore->Problem()) : "";
    if (!unsaved.empty())
        return unsaved;
    if (!recordsNote.empty() && table.GameChanges() == recordsNoteChanges)
        return recordsNote;
    const PackSource& source = table.game.Source();
    if (!source.deals.empty() && table.game.GetEvening().deals.size() == source.EndDeal() + 1)
        return dealsDoneNote;
    return eveningStore != nullptr ? eveningStore->Note() : "";
}

void Client::PrintHandRecords()
{
    if (eveningStore == nullptr || eveningStore->Path().empty()) {
        LogLine("no hand records written: the evening is not kept in a file");
        recordsNote = "No hand records: the evening is not kept in a file";
    } else {
        // The analyses finished by now go in with their deals.
        SaveEvening();
        const std::string path = HandRecordsPathBeside(eveningStore->Path());
        const std::string why = WriteHandRecords(table.game.GetEvening(), eveningStore->Date(),
                                                 eveningStore->Extras(), path);
        if (why.empty()) {
            LogLine("hand records written to " + path);
            recordsNote = "Hand records written to " + path;
        } else {
            LogLine(why);
            recordsNote = why;
            recordsNote[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        }
    }
    recordsNoteChanges = table.GameChanges();
    if (eveningStore == nullptr)
        ShowNotes();
}

void Client::CheckTree()
{
    table.Check();
}

void Client::CloseWindow()
{
    SaveEvening();
    FinishSaving();
    SaveView();
    window.close();
}

void Client::WindowResized(unsigned width, unsigned height)
{
    window.setView(
        sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height))));
    ResizeToWindow();
}

void Client::ToggleFullscreen()
{
    window.ToggleFullscreen();
    painter.PaintWhole();
    ResizeToWindow();
}

void Client::ApplyCursor(sf::Cursor::Type type)
{
    window.ApplyCursor(type);
}

// ------------------------------------------------------------- entry point

int ReportCurrentException()
{
    try {
        throw;
    } catch (const reset_region& e) {
        LogLine(std::string("reset_region: ") + e.what());
        if (*e.cancel.what() != '\0')
            LogLine(std::string("\thas cancel_pointer: ") + e.cancel.what());
    } catch (const cancel_pointer& e) {
        LogLine(std::string("cancel_pointer: ") + e.what());
    } catch (const std::exception& e) {
        LogLine(e.what());
    } catch (const std::string& text) {
        LogLine(text);
    } catch (const char* text) {
        LogLine(text ? text : "");
    } catch (...) {
        LogLine("unknown exception type");
    }
    return 1;
}

bool ParseRobotSeats(const std::string& text, std::array<bool, 4>* robots)
{
    *robots = {};
    if (text == "none")
        return true;
    if (text.empty() || text.size() > 4)
        return false;
    for (char c : text) {
        const char* letter = std::strchr(names::seatLetters, c);
        if (c == '\0' || letter == nullptr)
            return false;
        const auto seat = static_cast<unsigned>(letter - names::seatLetters);
        if (seat >= 4 || (*robots)[seat])
            return false;
        (*robots)[seat] = true;
    }
    return true;
}

bool ParseRobotPace(const std::string& text, std::chrono::milliseconds* pace)
{
    if (text.empty() || text.size() > 12)
        return false;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !(seconds >= 0.0) || seconds > 60.0)
        return false;
    *pace = std::chrono::milliseconds(static_cast<long>(seconds * 1000.0 + 0.5));
    return true;
}

namespace {

const char* const usage =
    "usage: vellimor-bridge [--new-evening] [--robots SEATS] [--robot-pace SECONDS]";

struct HandRecordsOption {
    bool isAsked = false;
    std::string out;
    std::string evening; // empty: the kept evening
};

// --hand-records: no window; one line, and 0 when the PDF is written.
int WriteHandRecordsAndExit(const HandRecordsOption& records)
{
    const std::string kept = EveningPath();
    const std::string evening = records.evening.empty() ? kept : records.evening;
    if (evening.empty()) {
        LogLine("no evening file named, and no kept evening (neither XDG_DATA_HOME nor HOME is "
                "an absolute folder)");
        return 2;
    }
    const std::string why = WriteHandRecordsOfFile(evening, records.out, {kept});
    if (!why.empty()) {
        LogLine(why);
        return 1;
    }
    LogLine("hand records of " + evening + " written to " + records.out);
    return 0;
}

} // namespace

int RunProgram(int argc, const char* const* argv)
{
    KeptFiles files;
    HandRecordsOption records;
    bool hasRobots = false;
    std::array<bool, 4> robots{};
    std::chrono::milliseconds pace(800);
    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        if (option == "--new-evening") {
            files.isNewEvening = true;
        } else if (option == "--evening") {
            if (k + 1 >= argc || *argv[k + 1] == '\0') {
                LogLine("--evening takes the evening file to go on with; " + std::string(usage));
                return 2;
            }
            files.openEvening = argv[++k];
        } else if (option == "--deals") {
            if (k + 1 >= argc || *argv[k + 1] == '\0') {
                LogLine("--deals takes a PBN file of deals; " + std::string(usage));
                return 2;
            }
            files.dealsFile = argv[++k];
        } else if (option == "--help" || option == "-h") {
            std::cout << usage
                      << "\n"
                         "  --new-evening         keep the last evening in evenings/ and begin a new one\n"
                         "  --evening FILE        go on with the evening in FILE (one put away in evenings/,\n"
                         "                        or any evening file of this program); the last evening is\n"
                         "                        kept in evenings/ and FILE itself stays as it is\n"
                         "  --deals FILE.pbn      deal the deals of a PBN file (its Deal tags) in the file's\n"
                         "                        order rather than shuffled packs; dealer and vulnerability\n"
                         "                        follow the rubber\n"
                         "  --robots SEATS        robots play these seats (letters of N, E, S, W, e.g. NES;\n"
                         "                        none: four people); private hands go on\n"
                         "  --robot-pace SECONDS  a robot's pause before each step (0.8; 0 for none)\n"
                         "  --hand-records OUT.pdf [EVENING.pbn]\n"
                         "                        write the hand records of an evening file (the kept\n"
                         "                        evening when none is named) as a PDF, and exit\n";
            return 0;
        } else if (option == "--robots") {
            const std::string value = k + 1 < argc ? argv[++k] : "";
            if (!ParseRobotSeats(value, &robots)) {
                LogLine("--robots takes seat letters of N, E, S, W (e.g. NES) or none, not \"" +
                        value + "\"; " + usage);
                return 2;
            }
            hasRobots = true;
        } else if (option == "--robot-pace") {
            const std::string value = k + 1 < argc ? argv[++k] : "";
            if (!ParseRobotPace(value, &pace)) {
                LogLine("--robot-pace takes seconds from 0 to 60, not \"" + value + "\"; " + usage);
                return 2;
            }
        } else if (option == "--hand-records") {
            if (k + 1 >= argc || argv[k + 1][0] == '\0') {
                LogLine("--hand-records takes the PDF file to write: "
                        "--hand-records OUT.pdf [EVENING.pbn]");
                return 2;
            }
            records.isAsked = true;
            records.out = argv[++k];
            if (k + 1 < argc && std::strncmp(argv[k + 1], "--", 2) != 0)
                records.evening = argv[++k];
        } else {
            LogLine("unknown option " + option + "; " + usage);
            return 2;
        }
    }
    if (files.isNewEvening && !files.openEvening.empty()) {
        LogLine("--new-evening and --evening do not go together; " + std::string(usage));
        return 2;
    }
    if (records.isAsked)
        return WriteHandRecordsAndExit(records);
    files.evening = EveningPath();
    files.view = ViewPath();
    files.glyphPages = GlyphPagesPath();
    return RunReported([&files, hasRobots, robots, pace] {
        LogLine("Starting ...");
        Client client(files);
        // Given on the command line, the seats override the evening's own.
        if (hasRobots)
            client.SeatRobots(robots);
        client.SetRobotPace(pace);
        client.touch.Start(OpenTouchConnection(), client.window.getSystemHandle());
        LogLine("Started.");
        // Frames are drawn only when something changed; in between the loop
        // sleeps (RunOnce).
        const std::chrono::milliseconds longest(1000);
        while (client.window.isOpen())
            client.RunOnce(longest);
        client.SaveEvening();
        client.FinishSaving();
        // A solver step cannot be cut short and may take most of a second.
        // Left running, it would crash a normal exit (the solver frees its
        // tables under it), so the program ends at once instead: every
        // file is written by now.
        // The robots' worker ends during the analysis's wait (a robot
        // deciding a card may be in a solver step too): no longer than before.
        using Clock = std::chrono::steady_clock;
        const Clock::time_point closing = Clock::now();
        client.RequestRobotsStop();
        const bool isAnalysisStopped = client.StopAnalyses(std::chrono::milliseconds(50));
        const auto left = std::chrono::milliseconds(50) -
                          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closing);
        const bool isRobotStopped =
            client.StopRobots(std::max(std::chrono::milliseconds(0), left));
        if (!isRobotStopped && isAnalysisStopped) {
            LogLine("closed while a robot thinks");
            std::fflush(nullptr);
            std::_Exit(0);
        }
        if (!isAnalysisStopped) {
            LogLine("closed during an analysis");
            std::fflush(nullptr);
            std::_Exit(0);
        }
    });
}
