// The evening and the view kept on disk through the client, as a restart
// sees them: a client opened on the same files comes back with the same
// evening, the same undo history and the same picture; Ctrl+N and a start
// with a new evening put the old file away; a bad file at start is kept
// aside and a fresh evening begins; a folder that cannot be written does
// not stop the game. XDG_DATA_HOME and XDG_CONFIG_HOME point at a folder of
// the test's own.

#include "shell/Client.h"

#include "files/Storage.h"
#include "support/Events.h"
#include "support/GameDriver.h"
#include "support/KeptFolders.h"
#include "support/LessonDeals.h"
#include "support/PlayDriver.h"
#include "support/Printers.h"
#include "support/Render.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Put(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of `log` that contain `part`.
std::vector<std::string> LinesWith(const std::string& log, const std::string& part)
{
    std::vector<std::string> found;
    for (const std::string& line : Lines(log))
        if (line.find(part) != std::string::npos)
            found.push_back(line);
    return found;
}

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
    return files;
}

// What a restart must bring back.
struct Snapshot {
    Evening evening;
    std::vector<HistoryStep> undoSteps;
    std::vector<HistoryStep> redoSteps;
    ViewSettings view;
    sf::Image picture;
};

class KeptEvening : public ::testing::Test {
public:
    void SetUp() override
    {
        folders = std::make_unique<KeptFolders>(
            std::string("vb-kept-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        root = folders->Root();
        eveningPath = EveningPath();
        viewPath = ViewPath();
        glyphPagesPath = GlyphPagesPath();
    }

    void TearDown() override
    {
        driver.reset();
        client.reset();
        folders.reset();
    }

    // Closes the client there is (as a kill would: nothing more is saved
    // than what each event and the frame after it saved, but the writer's
    // last text) and opens one on the same files. Returns what it wrote to
    // standard error.
    std::string Restart(bool isNewEvening = false)
    {
        return RestartWith(folders->Files(isNewEvening));
    }
    std::string RestartWith(const KeptFiles& files)
    {
        driver.reset();
        client.reset();
        ::testing::internal::CaptureStderr();
        client = std::make_unique<Client>(files);
        const std::string log = ::testing::internal::GetCapturedStderr();
        driver = std::make_unique<GameDriver>(*client);
        return log;
    }

    // The client draws a frame first, as the program does after every
    // event (and keeps its glyph pages' order then).
    Snapshot Now()
    {
        client->RelayoutToWindow();
        client->DrawFrame();
        const Table& table = client->table;
        return {table.game.GetEvening(), table.game.UndoSteps(), table.game.RedoSteps(),
                client->CurrentView(), RenderToImage(table, client->window.getSize())};
    }

    // The same game, history and view, and the same picture, pixel for
    // pixel: the glyph pages' order is kept with them, so the letters of the
    // new client's font lie in its pages where the old one's did.
    void ExpectSame(const Snapshot& now, const Snapshot& then, const char* what)
    {
        ExpectSameGame(now, then, what);
        EXPECT_TRUE(now.redoSteps == then.redoSteps) << what;
        EXPECT_TRUE(now.view == then.view) << what << ":\n"
                                           << WriteViewSettings(now.view) << "against\n"
                                           << WriteViewSettings(then.view);
        ASSERT_EQ(now.picture.getSize(), then.picture.getSize()) << what;
        unsigned changed = 0;
        for (unsigned y = 0; y < now.picture.getSize().y; ++y)
            for (unsigned x = 0; x < now.picture.getSize().x; ++x)
                if (now.picture.getPixel(x, y) != then.picture.getPixel(x, y))
                    ++changed;
        EXPECT_EQ(changed, 0u) << what;
    }

    // The same evening and steps to take back (an undo adds a step to redo).
    void ExpectSameGame(const Snapshot& now, const Snapshot& then, const char* what)
    {
        EXPECT_TRUE(now.evening == then.evening) << what;
        EXPECT_TRUE(now.undoSteps == then.undoSteps) << what;
    }

    Table& table() { return client->table; }
    // A fresh evening: one deal, nothing called yet, nothing to take back.
    void ExpectFreshEvening(const char* what)
    {
        const Evening& evening = table().game.GetEvening();
        ASSERT_EQ(evening.deals.size(), 1u) << what;
        EXPECT_TRUE(evening.deals[0].calls.empty()) << what;
        EXPECT_TRUE(evening.rows.empty()) << what;
        EXPECT_FALSE(table().game.CanUndo()) << what;
    }

    std::unique_ptr<KeptFolders> folders;
    fs::path root;
    std::string eveningPath;
    std::string viewPath;
    std::string glyphPagesPath;
    std::unique_ptr<Client> client;
    std::unique_ptr<GameDriver> driver;
};

TEST_F(KeptEvening, TheFilesAreTheProgramsOwnInTheXdgFolders)
{
    EXPECT_EQ(eveningPath, (root / "data" / "vellimor-bridge" / "evening.pbn").string());
    EXPECT_EQ(viewPath, (root / "config" / "vellimor-bridge" / "view.conf").string());
    const std::string log = Restart();
    EXPECT_EQ(LinesWith(log, "evening"), std::vector<std::string>{"new evening: " + eveningPath})
        << log;
    // The fresh evening is on disk before the first event.
    EXPECT_TRUE(fs::is_regular_file(eveningPath));
    // A client made without files keeps nothing.
    client.reset();
    fs::remove_all(root);
    {
        Client unkept;
        unkept.HandleEvent(ev::Key(sf::Keyboard::End));
        unkept.HandleEvent(ev::Resize(900, 700));
    }
    EXPECT_FALSE(fs::exists(root));
}

// Calls of two deals, an End between them, the window resized, the handles
// dragged and the hands sorted another way: a client opened afterwards on the
// same files holds the same evening, history and view, and shows the same
// picture; undo goes on where it stopped.
TEST_F(KeptEvening, ARestartBringsBackTheEveningTheHistoryAndTheView)
{
    Restart();
    driver->ResizeWindow(1300, 820);
    driver->Drag(table().sideBar, {-90, 0});
    driver->ClickCalls({{1, 0}, {1, 3}, {0, 0}});
    driver->PressKey(sf::Keyboard::End);
    driver->ClickCall(1, 2);
    // The ranks turned low first with a tap on the rank tile.
    driver->ClickVisible(table().CurrentDeal().handSorter.tiles.back());
    ASSERT_FALSE(table().CurrentDeal().handSorter.descending);
    table().CurrentDeal().handSorter.MoveStrain(4, 0);
    // The card size: the ring of the size handle dragged inwards.
    const sf::FloatRect ring = driver->ScreenRect(table().CurrentDeal().sizeHandle);
    const sf::Vector2i grip(static_cast<int>(ring.left + ring.width / 2),
                            static_cast<int>(ring.top + 8.f));
    const float handBefore = table().CurrentDeal().sizeHandle.fract;
    driver->Drag(grip, grip + sf::Vector2i(0, 30));
    ASSERT_NE(table().CurrentDeal().sizeHandle.fract, handBefore);
    const Snapshot beforeLastCall = Now();
    driver->ClickCall(2, 0);
    const Snapshot last = Now();
    ASSERT_EQ(last.evening.deals.size(), 2u);
    ASSERT_NE(last.view.table, TableView());
    ASSERT_EQ(last.view.window.size, sf::Vector2u(1300, 820));

    const std::string log = Restart();
    EXPECT_EQ(LinesWith(log, "evening"),
              std::vector<std::string>{"resumed evening " + eveningPath + ": 2 deals"})
        << log;
    ExpectSame(Now(), last, "after the restart");
    EXPECT_FALSE(table().CurrentDeal().handSorter.descending);

    driver->PressKey(sf::Keyboard::Z, false, true);
    ExpectSameGame(Now(), beforeLastCall, "the last call taken back after the restart");
    driver->PressKey(sf::Keyboard::Y, false, true);
    ExpectSame(Now(), last, "and made again");
    // The undo was saved as well.
    driver->PressKey(sf::Keyboard::Z, false, true);
    const Snapshot undone = Now();
    Restart();
    ExpectSame(Now(), undone, "an undo kept over a restart");
}

// Played out to the end of a deal and on past the waiting deck's click.
TEST_F(KeptEvening, EveryKindOfChangeIsSavedBeforeTheNextEvent)
{
    Restart();
    driver->ClickCalls({{1, 4}, {0, 0}, {0, 0}, {0, 0}});
    for (unsigned k = 0; k < cardsPerDeck; ++k) {
        const Card* card = LegalCard(table());
        ASSERT_NE(card, nullptr) << "card " << k;
        driver->ClickVisible(*card);
        // Each card is on disk as soon as its click is handled and the
        // writer thread has written it.
        client->FinishSaving();
        EveningStore reader(eveningPath);
        std::string line;
        ASSERT_EQ(reader.Load(&line).GetEvening(), table().game.GetEvening())
            << "card " << k << ": " << line;
    }
    driver->ClickWaitingDeck();
    ASSERT_EQ(table().game.GetEvening().rows.size(), 1u);
    const Snapshot dealt = Now();
    Restart();
    ExpectSame(Now(), dealt, "the deal scored and the next dealt");
}

// The window mode and its remembered size come back; Home puts the default
// view back, and that is kept too.
TEST_F(KeptEvening, FullScreenAndHomeAreKept)
{
    Restart();
    const sf::Vector2u defaults = client->window.getSize();
    driver->ResizeWindow(1000, 700);
    driver->PressKey(sf::Keyboard::Escape);
    ASSERT_TRUE(client->window.isFullscreen);
    const Snapshot full = Now();

    Restart();
    EXPECT_TRUE(client->window.isFullscreen);
    ExpectSame(Now(), full, "full screen after the restart");
    driver->PressKey(sf::Keyboard::Escape);
    EXPECT_FALSE(client->window.isFullscreen);
    EXPECT_EQ(client->window.getSize(), sf::Vector2u(1000, 700));

    driver->Drag(table().sideBar, {-90, 0});
    driver->ClickVisible(table().CurrentDeal().handSorter.tiles.back()); // the rank tile
    ASSERT_FALSE(table().CurrentDeal().handSorter.descending);
    driver->PressKey(sf::Keyboard::Home);
    EXPECT_TRUE(table().CurrentDeal().handSorter.descending);
    const Snapshot home = Now();
    EXPECT_EQ(home.view.table, TableView());
    Restart();
    EXPECT_EQ(client->window.getSize(), defaults);
    ExpectSame(Now(), home, "the default view after Home and a restart");
    EXPECT_TRUE(table().CurrentDeal().handSorter.descending);
}

// Ctrl+N in the game and --new-evening at start: the evening file moves to
// evenings/ byte for byte with one line saying where, and a fresh evening
// begins and is kept.
// An event that changes the view has it saved once the frame it asked for
// is drawn, not while it is handled (where the window is takes round trips
// to the window server); the close saves one not drawn yet.
TEST_F(KeptEvening, AChangedViewIsOnDiskAfterItsFrame)
{
    struct Case {
        const char* what;
        std::function<void(GameDriver&, Table&)> change;
    };
    const Case cases[] = {
        {"a handle dragged", [](GameDriver& d, Table& t) { d.Drag(t.sideBar, {-90, 0}); }},
        {"a key", [](GameDriver& d, Table&) { d.PressKey(sf::Keyboard::H); }},
        {"a resize", [](GameDriver& d, Table&) { d.ResizeWindow(1100, 700); }},
    };
    for (const Case& c : cases) {
        Restart();
        client->DrawFrame();
        const std::string before = Slurp(viewPath);
        c.change(*driver, table());
        const std::string changed = WriteViewSettings(client->CurrentView());
        ASSERT_NE(changed, before) << c.what;
        EXPECT_TRUE(client->IsViewCheckDue()) << c.what;
        EXPECT_EQ(Slurp(viewPath), before) << c.what;
        // The loop's next turn draws the frame, and the view follows it.
        client->RunOnce(std::chrono::milliseconds(0));
        EXPECT_FALSE(client->IsViewCheckDue()) << c.what;
        EXPECT_EQ(Slurp(viewPath), changed) << c.what;
    }
    // Ctrl+W straight after a change, before any frame.
    driver->Drag(table().sideBar, {60, 0});
    const std::string last = WriteViewSettings(client->CurrentView());
    client->HandleEvent(ev::Text(23));
    ASSERT_FALSE(client->window.isOpen());
    EXPECT_EQ(Slurp(viewPath), last);
}

TEST_F(KeptEvening, ANewEveningPutsTheOldOneAway)
{
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Ctrl+N" : "--new-evening");
        fs::remove_all(root);
        Restart();
        driver->ClickCalls({{1, 0}, {0, 0}});
        driver->PressKey(sf::Keyboard::End);
        driver->ClickCall(1, 1);
        client->FinishSaving();
        const std::string oldBytes = Slurp(eveningPath);
        ASSERT_FALSE(oldBytes.empty());

        std::string log;
        if (byKey) {
            ::testing::internal::CaptureStderr();
            driver->PressKey(sf::Keyboard::N, false, true);
            driver->PressKey(sf::Keyboard::N, false, true);
            log = ::testing::internal::GetCapturedStderr();
        } else {
            log = Restart(true);
        }
        const std::vector<fs::path> kept =
            FilesIn(fs::path(eveningPath).parent_path() / "evenings");
        ASSERT_EQ(kept.size(), 1u) << log;
        EXPECT_EQ(Slurp(kept[0]), oldBytes);
        EXPECT_EQ(kept[0].extension(), ".pbn");
        EXPECT_EQ(
            LinesWith(log, "evening"),
            std::vector<std::string>{"new evening begun; the last one kept as " + kept[0].string()})
            << log;
        ExpectFreshEvening("the new evening");
        const Snapshot fresh = Now();
        client->FinishSaving();
        EXPECT_NE(Slurp(eveningPath), oldBytes);

        Restart();
        ExpectSame(Now(), fresh, "the new evening after a restart");
    }
}

// Ctrl+N asks on the table first: the evening stays until a second press
// confirms. Whatever else the players do in between, or the question
// running out, takes it back, and the next press only asks again.
TEST_F(KeptEvening, CtrlNAsksBeforeItPutsTheEveningAway)
{
    const fs::path putAway = fs::path(eveningPath).parent_path() / "evenings";
    const auto pressCtrlN = [this] { driver->PressKey(sf::Keyboard::N, false, true); };
    Restart();
    driver->ClickCall(1, 2);
    client->FinishSaving();
    const Evening before = table().game.GetEvening();
    const std::string bytes = Slurp(eveningPath);

    pressCtrlN();
    EXPECT_TRUE(client->IsNewEveningAsked());
    EXPECT_EQ(table().note.GetText(),
              "Press Ctrl+N again to put this evening away and begin a new one");
    EXPECT_TRUE(table().game.GetEvening() == before);
    client->FinishSaving();
    EXPECT_EQ(Slurp(eveningPath), bytes);
    EXPECT_TRUE(FilesIn(putAway).empty());
    // Ctrl let go and pressed again between the two presses is no other step.
    client->HandleEvent(ev::Key(sf::Keyboard::LControl));
    EXPECT_TRUE(client->IsNewEveningAsked());
    pressCtrlN();
    EXPECT_FALSE(client->IsNewEveningAsked());
    EXPECT_FALSE(table().note.IsShown());
    ExpectFreshEvening("after the second press");
    client->FinishSaving();
    ASSERT_EQ(FilesIn(putAway).size(), 1u);
    EXPECT_EQ(Slurp(FilesIn(putAway)[0]), bytes);

    struct Cancel {
        const char* name;
        std::function<void(KeptEvening&)> step;
        std::chrono::milliseconds wait{5000}; // how long the question waits
    };
    const Cancel cancels[] = {
        {"another key", [](KeptEvening& t) { t.client->HandleEvent(ev::Key(sf::Keyboard::H)); }},
        {"a click",
         [](KeptEvening& t) {
             t.client->HandleEvent(ev::MousePress(sf::Mouse::Left, 3, 3));
             t.client->HandleEvent(ev::MouseRelease(sf::Mouse::Left, 3, 3));
         }},
        {"a tap",
         [](KeptEvening& t) {
             t.client->HandleEvent(ev::TouchBegin(0, 3, 3));
             t.client->HandleEvent(ev::TouchEnd(0, 3, 3));
         }},
        {"a call clicked", [](KeptEvening& t) { t.driver->ClickCall(1, 3); }},
        {"the question running out",
         [](KeptEvening& t) {
             std::this_thread::sleep_for(std::chrono::milliseconds(40));
             // The loop takes the note away without any event.
             t.client->RunOnce(std::chrono::milliseconds(0));
         },
         std::chrono::milliseconds(30)},
    };
    for (const Cancel& cancel : cancels) {
        SCOPED_TRACE(cancel.name);
        fs::remove_all(root);
        Restart();
        driver->ClickCall(1, 2);
        client->SetNewEveningWindow(cancel.wait);
        pressCtrlN();
        ASSERT_TRUE(table().note.IsShown());
        cancel.step(*this);
        EXPECT_FALSE(client->IsNewEveningAsked());
        EXPECT_FALSE(table().note.IsShown());
        const Evening kept = table().game.GetEvening();
        EXPECT_FALSE(kept.deals[0].calls.empty());
        // The next press asks again and puts nothing away.
        client->SetNewEveningWindow(std::chrono::milliseconds(5000));
        pressCtrlN();
        EXPECT_TRUE(client->IsNewEveningAsked());
        EXPECT_TRUE(table().game.GetEvening() == kept);
        client->FinishSaving();
        EXPECT_TRUE(FilesIn(putAway).empty());
    }
}

// --evening FILE: a good file becomes the kept evening, the one kept before
// is put away, and FILE stays where and as it was; a bad or a missing file
// is one line, and the kept evening goes on as it was.
TEST_F(KeptEvening, AnEveningFileOpensToGoOnWith)
{
    const fs::path putAway = fs::path(eveningPath).parent_path() / "evenings";
    const fs::path lesson = root / "lesson" / "old evening.pbn";
    Restart();
    driver->ClickCalls({{1, 0}, {0, 0}});
    driver->PressKey(sf::Keyboard::End);
    driver->ClickCall(1, 1);
    client->FinishSaving();
    const Snapshot old = Now();
    const std::string oldBytes = Slurp(eveningPath);
    Put(lesson, oldBytes);
    // The evening kept now has gone further.
    driver->ClickCalls({{0, 0}, {2, 4}});
    client->FinishSaving();
    const Evening current = table().game.GetEvening();
    const std::string currentBytes = Slurp(eveningPath);

    KeptFiles files = folders->Files();
    files.openEvening = lesson.string();
    std::string log = RestartWith(files);
    EXPECT_EQ(LinesWith(log, "opened").size(), 1u) << log;
    ExpectSameGame(Now(), old, "the evening opened");
    EXPECT_EQ(Slurp(lesson), oldBytes);
    const std::vector<fs::path> kept = FilesIn(putAway);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Slurp(kept[0]), currentBytes);
    // It goes on in the kept place, and comes back with a plain restart.
    driver->ClickCall(3, 3);
    client->FinishSaving();
    EXPECT_EQ(Slurp(lesson), oldBytes);
    const Evening goneOn = table().game.GetEvening();
    Restart();
    EXPECT_TRUE(table().game.GetEvening() == goneOn);

    struct Unusable {
        const char* name;
        const char* bytes; // nullptr: no such file
        const char* said;
    };
    const Unusable unusable[] = {
        {"not an evening", "[Event \"?\"]\n[Deal \"N:AKQ.. - - -\"]\n", "not an evening"},
        {"not text", "\x01\xff\xfe\x00 binary", "not an evening"},
        {"missing", nullptr, "no such file"},
    };
    for (const Unusable& c : unusable) {
        SCOPED_TRACE(c.name);
        fs::remove(lesson);
        if (c.bytes != nullptr)
            Put(lesson, c.bytes);
        const std::string bad = Slurp(lesson);
        client->FinishSaving();
        const std::string keptBytes = Slurp(eveningPath);
        log = RestartWith(files);
        const std::vector<std::string> lines = LinesWith(log, lesson.string());
        ASSERT_EQ(lines.size(), 1u) << log;
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        EXPECT_TRUE(table().game.GetEvening() == goneOn);
        EXPECT_EQ(FilesIn(putAway).size(), 1u);
        EXPECT_EQ(Slurp(eveningPath), keptBytes);
        EXPECT_EQ(fs::exists(lesson), c.bytes != nullptr);
        EXPECT_EQ(Slurp(lesson), bad);
    }
}

// The cards of a hand written "S.H.D.C", as a set (a hand's order is the
// table's to choose).
std::set<CardId> Cards(const std::string& hand)
{
    std::set<CardId> cards;
    const std::string ranks = "23456789TJQKA";
    int suit = 3;
    for (char c : hand) {
        if (c == '.')
            --suit;
        else
            cards.insert(MakeCardId(static_cast<int>(ranks.find(c)), suit));
    }
    return cards;
}

bool HoldsHands(const DealRecord& deal, const std::array<const char*, 4>& hands)
{
    for (unsigned seat = 0; seat < 4; ++seat)
        if (std::set<CardId>(deal.hands[seat].begin(), deal.hands[seat].end()) !=
            Cards(hands[seat]))
            return false;
    return true;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// --deals: a lesson's deals, one of them bad, given from East for a change,
// are dealt in order at the table's seats; then the packs are shuffled
// again and the table says so. The evening file names the file for each
// deal it gave; a restart without the option goes on shuffling.
TEST_F(KeptEvening, DealsFromAFileAreDealtInItsOrder)
{
    const std::array<const char*, 4>& first = lesson::firstHands;
    const std::array<const char*, 4>& second = lesson::secondHands;
    const fs::path lesson = root / "lessons" / "lesson3.pbn";
    Put(lesson, "% written by another program\n[Event \"Lesson 3\"]\n[Dealer \"W\"]\n"
                "[Deal \"E:t987.jt9.jt9.jt9 6543.876.876.876 2.5432.5432.5432 akqj.akq.akq.akq\"]\n"
                "\n[Deal \"N:- - - -\"]\n\n"
                "[Deal \"" + std::string(lesson::secondDeal) + "\"]\n");
    KeptFiles files = folders->Files();
    files.dealsFile = lesson.string();
    const std::string log = RestartWith(files);
    EXPECT_EQ(LinesWith(log, "dealer and vulnerability follow the rubber").size(), 1u) << log;
    const std::vector<std::string> skipped = LinesWith(log, "skipped");
    ASSERT_EQ(skipped.size(), 1u) << log;
    EXPECT_NE(skipped[0].find("deal 2 (line 6)"), std::string::npos) << skipped[0];

    const Evening& evening = table().game.GetEvening();
    ASSERT_EQ(evening.deals.size(), 1u);
    EXPECT_TRUE(HoldsHands(evening.deals[0], first));
    EXPECT_EQ(evening.deals[0].dealer, 0); // the rubber's dealer, not the file's
    EXPECT_FALSE(table().note.IsShown());
    driver->ClickCalls({{1, 0}, {0, 0}});
    driver->PressKey(sf::Keyboard::End);
    ASSERT_EQ(evening.deals.size(), 2u);
    EXPECT_TRUE(HoldsHands(evening.deals[1], second));
    EXPECT_EQ(evening.deals[1].dealer, 1);
    EXPECT_FALSE(table().note.IsShown());
    driver->PressKey(sf::Keyboard::End);
    ASSERT_EQ(evening.deals.size(), 3u);
    EXPECT_FALSE(HoldsHands(evening.deals[2], first));
    EXPECT_FALSE(HoldsHands(evening.deals[2], second));
    EXPECT_EQ(table().note.GetText(), "The file's deals are all dealt: the packs are shuffled again");
    // Taken back, the deal of the file is at the table again, and the note goes.
    driver->PressKey(sf::Keyboard::Z, false, true);
    EXPECT_TRUE(HoldsHands(evening.deals.back(), second));
    EXPECT_FALSE(table().note.IsShown());
    driver->PressKey(sf::Keyboard::Y, false, true);
    driver->PressKey(sf::Keyboard::End);
    EXPECT_FALSE(table().note.IsShown());
    client->FinishSaving();
    const std::string text = Slurp(eveningPath);
    EXPECT_EQ(Count(text, "[VellimorDealsFrom \"lesson3.pbn\"]"), 2u) << text;
    EXPECT_EQ(Count(text, "lessons"), 0u);

    // A restart without the option resumes the evening and shuffles on.
    const Evening played = evening;
    const std::string restartLog = Restart();
    EXPECT_TRUE(table().game.GetEvening() == played) << restartLog;
    EXPECT_TRUE(table().game.Source().deals.empty());
    driver->PressKey(sf::Keyboard::End);
    client->FinishSaving();
    EXPECT_EQ(Count(Slurp(eveningPath), "[VellimorDealsFrom \"lesson3.pbn\"]"), 2u);

    // A file with no usable deal: one line, and the evening as it was.
    const Evening kept = table().game.GetEvening();
    for (const std::string& bytes :
         {std::string("[Deal \"N:- - - -\"]\n"), std::string("\x7f" "ELF\0\0\1", 7), std::string()}) {
        Put(lesson, bytes);
        const std::string badLog = RestartWith(files);
        const std::vector<std::string> lines = LinesWith(badLog, lesson.string());
        EXPECT_EQ(LinesWith(badLog, "--deals: ").size(), 1u) << badLog;
        EXPECT_FALSE(lines.empty()) << badLog;
        EXPECT_TRUE(table().game.GetEvening() == kept);
        EXPECT_TRUE(table().game.Source().deals.empty());
        EXPECT_EQ(Slurp(lesson), bytes);
    }
}

struct BadFileCase {
    const char* name;
    const std::string KeptEvening::*path;
    std::string bytes;
    const char* said; // part of the one line
};

// A bad evening, view or glyph page file at start: one line naming it and where it is
// kept, the file kept aside byte for byte, and the program goes on with a
// fresh evening or the default view.
TEST_F(KeptEvening, ABadFileAtStartIsKeptAsideAndTheProgramGoesOn)
{
    const std::string cutShort = "[Event \"Rubber bridge evening\"]\n[Site \"?\"]\n[Date \"20";
    const BadFileCase cases[] = {
        {"not PBN", &KeptEvening::eveningPath, "This is not a bridge evening.\n", "evening.pbn"},
        {"cut short", &KeptEvening::eveningPath, cutShort, "evening.pbn"},
        {"binary", &KeptEvening::eveningPath, std::string("\0\xff\xfe[Event", 9), "evening.pbn"},
        {"view not key=value", &KeptEvening::viewPath, "window.width 1200\n",
         "line 1 is not key=value"},
        {"view value out of range", &KeptEvening::viewPath, "# x\nhandle.side=1.5\n",
         "line 2: handle.side cannot be \"1.5\""},
        {"view order not every key once", &KeptEvening::viewPath, "suit.order=3,2,0,1,1\n",
         "suit.order cannot be"},
        {"view size not a number", &KeptEvening::viewPath, "window.width=wide\n",
         "window.width cannot be"},
        {"glyph pages of another kind", &KeptEvening::glyphPagesPath,
         "vellimor-bridge glyph pages 1\n18 78\n", "not a glyph page order this program wrote"},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        client.reset();
        fs::remove_all(root);
        const std::string path = this->*c.path;
        Put(path, c.bytes);
        const std::string log = Restart();
        const std::vector<std::string> lines = LinesWith(log, path);
        ASSERT_EQ(lines.size(), 1u) << log;
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        const std::size_t keptAt = lines[0].find("kept as ");
        ASSERT_NE(keptAt, std::string::npos) << lines[0];
        const std::string kept =
            lines[0].substr(keptAt + 8, lines[0].find(';', keptAt) - keptAt - 8);
        EXPECT_EQ(kept.rfind(path + ".damaged-", 0), 0u) << kept;
        EXPECT_EQ(Slurp(kept), c.bytes);
        ExpectFreshEvening(c.name);
        EXPECT_EQ(client->CurrentView().table, TableView());
        // The game goes on and is kept.
        driver->ClickCall(1, 2);
        Restart();
        EXPECT_EQ(table().game.GetEvening().deals[0].calls.size(), 1u);
    }
}

// Settings of a later version: keys this one does not know are skipped.
TEST_F(KeptEvening, UnknownViewKeysAreSkipped)
{
    Put(viewPath, "window.width=1100\nwindow.height=640\nwindow.x=30\nwindow.y=40\n"
                  "table.colour=green\nhandle.side=0.3\n");
    const std::string log = Restart();
    EXPECT_TRUE(LinesWith(log, viewPath).empty()) << log;
    EXPECT_EQ(client->window.getSize(), sf::Vector2u(1100, 640));
    EXPECT_EQ(table().sideBar.fract, 0.3f);
    EXPECT_TRUE(fs::is_regular_file(viewPath));
}

// The data folder cannot be written: one line, the game goes on, each change
// tries again, and once `clear` has cleared the way the evening is saved
// whole and resumed.
void PlayWhileTheFolderCannotBeWritten(KeptEvening& test, const std::function<void()>& clear)
{
    std::string log = test.Restart();
    ::testing::internal::CaptureStderr();
    test.driver->ClickCalls({{1, 0}, {1, 1}, {0, 0}});
    test.driver->PressKey(sf::Keyboard::End);
    log += ::testing::internal::GetCapturedStderr();
    const std::vector<std::string> lines = LinesWith(log, "cannot");
    ASSERT_EQ(lines.size(), 1u) << log;
    EXPECT_NE(lines[0].find(fs::path(test.eveningPath).parent_path().string()), std::string::npos)
        << lines[0];
    EXPECT_EQ(test.client->table.game.GetEvening().deals.size(), 2u);

    clear();
    ::testing::internal::CaptureStderr();
    test.driver->ClickCall(1, 3);
    test.client->FinishSaving();
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(LinesWith(log, "evening saved again").size(), 1u) << log;
    const Snapshot played = test.Now();
    test.Restart();
    test.ExpectSame(test.Now(), played, "saved once the folder could be written");
}

TEST_F(KeptEvening, AFileWhereTheFolderShouldBeDoesNotStopTheGame)
{
    const fs::path folder = fs::path(eveningPath).parent_path();
    Put(folder, "a file where the program's folder should be");
    PlayWhileTheFolderCannotBeWritten(*this, [&] { fs::remove(folder); });
}

TEST_F(KeptEvening, AReadOnlyFolderDoesNotStopTheGame)
{
    const fs::path folder = fs::path(eveningPath).parent_path();
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(folder.c_str(), W_OK) == 0) {
        fs::permissions(folder, fs::perms::owner_all);
        GTEST_SKIP() << "this process may write into a read-only folder (root), so the refusal "
                        "cannot be seen here";
    }
    PlayWhileTheFolderCannotBeWritten(*this,
                                      [&] { fs::permissions(folder, fs::perms::owner_all); });
}

} // namespace
