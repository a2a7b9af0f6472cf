/*
 * Keeps an evening's game in one file at `path` and turns trouble with it into notes and log
 * lines. Load reads the file into a Game or recovers what deals it can. Save renders the game into
 * `handed`, and HandOver passes that text to a writer thread, whose result reaches `problem` only
 * through Collect. A file that must not be overwritten is marked in `pending`, and Save moves it
 * away before any new text is handed over.
 */
#include "files/EveningStore.h"

#include "core/Assert.h"
#include "files/Storage.h"

#include <cerrno>
#include <utility>

std::string UnsavedNote(int error)
{
    switch (error) {
    case 0:
        return std::string();
    case ENOSPC:
    case EDQUOT:
        return "Not saved: disk full";
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case EEXIST:
    case ENOENT:
        return "Not saved: folder not writable";
    default:
        return "Not saved: disk error";
    }
}

std::string RecoveredNote(std::size_t deals, const std::string& keptAt)
{
    // Only the file name is shown: "/a/b.pbn" gives "b.pbn". Without a slash, rfind gives npos,
    // and npos + 1 wraps to 0, so the whole string is kept.
    return "The evening file was damaged: " + std::to_string(deals) +
           (deals == 1 ? " deal" : " deals") + " recovered; the file is kept as " +
           keptAt.substr(keptAt.rfind('/') + 1);
}

EveningStore::EveningStore(std::string path_, WholeFileWrite write_, std::function<void()> wake_)
    : path(std::move(path_)),
      write(write_ ? std::move(write_) : WholeFileWrite(WriteWholeFileAtomically)),
      wake(std::move(wake_))
{
    StartFresh();
}

// Text that a held Save kept back is still handed over here.
EveningStore::~EveningStore()
{
    Finish();
}

// Leaves `problem`, `pending` and `lastError` alone; Load and NewEvening set `pending` themselves
// afterwards. A `recoveredDeals` of -1 means that no recovery note waits for a move.
void EveningStore::StartFresh()
{
    int year = 0;
    int month = 0;
    int day = 0;
    LocalDate(&year, &month, &day);
    date = PbnDate(year, month, day);
    extras.clear();
    handed.clear();
    recoveredDeals = -1;
    recoveredNote.clear();
}

// A current save problem hides the recovery note, which shows again once `problem` is back to 0.
std::string EveningStore::Note() const
{
    const std::string unsaved = UnsavedNote(problem);
    return unsaved.empty() ? recoveredNote : unsaved;
}

// Repeated saves failing for the same reason log one line. Collect clears `lastError` after a good
// write, so a later failure is logged anew.
void EveningStore::LogOnce(const std::string& why)
{
    if (why != lastError)
        LogLine(why + "; the evening goes on and is saved at the next change");
    lastError = why;
}

// Returns true when `path` is free for a new file. On failure `pending` stays set, so the next
// Save tries the move again.
bool EveningStore::MoveAway()
{
    if (pending == Pending::Nothing)
        return true;
    // Never a file that a write is still replacing.
    Finish();
    if (!FileExists(path)) {
        pending = Pending::Nothing;
        return true;
    }
    std::string keptAt;
    std::string why;
    const bool moved = pending == Pending::Archive
                           ? ArchiveEvening(path, LocalTimeStamp(), &keptAt, &why)
                           : MoveDamagedAside(path, LocalTimeStamp(), &keptAt, &why);
    if (!moved) {
        problem = errno;
        LogOnce(why);
        return false;
    }
    LogLine((pending == Pending::Archive ? "new evening begun; the last one kept as "
                                         : "unreadable evening kept as ") +
            keptAt);
    // Set only when Load recovered deals but could not move the file; the note had to wait for the
    // name it is kept under.
    if (pending == Pending::MoveDamaged && recoveredDeals >= 0) {
        recoveredNote = RecoveredNote(static_cast<std::size_t>(recoveredDeals), keptAt);
        LogLine(recoveredNote);
    }
    recoveredDeals = -1;
    pending = Pending::Nothing;
    return true;
}

Game EveningStore::Load(std::string* logLine)
{
    Finish();
    StartFresh();
    pending = Pending::Nothing;
    std::string line;
    std::string bytes;
    std::string why;
    Game game;
    if (path.empty()) {
        line = "evening not kept: neither XDG_DATA_HOME nor HOME names a folder";
    } else {
        RemoveStaleTemporaries(path);
        switch (ReadFileCapped(path, pbnMaxBytes, &bytes, &why)) {
        case ReadResult::Missing:
            line = "new evening: " + path;
            break;
        case ReadResult::Failed:
            // Kept aside before the first save, as a bad file is.
            pending = Pending::MoveDamaged;
            line = why + "; a new evening begins";
            break;
        case ReadResult::Read: {
            EveningFile file;
            if (ReadPbn(bytes, &file, &why)) {
                const std::size_t deals = file.evening.deals.size();
                game = Game(std::move(file.evening), std::move(file.undoSteps),
                            std::move(file.redoSteps));
                date = file.date;
                extras = std::move(file.extraTags);
                // The text just read counts as handed over, so saving an unchanged game that
                // renders to the same bytes writes nothing.
                handed = bytes;
                line = "resumed evening " + path + ": " + std::to_string(deals) +
                       (deals == 1 ? " deal" : " deals");
                break;
            }
            // The deals before the damage begin the new evening.
            const std::size_t deals = RecoverPbn(bytes, &file);
            // Only the deals are carried over, without undo or redo steps. `handed` stays empty,
            // so the next Save writes the recovered evening out.
            game = Game(std::move(file.evening));
            if (!file.date.empty())
                date = file.date;
            extras = std::move(file.extraTags);
            std::string keptAt;
            std::string moveWhy;
            if (MoveDamagedAside(path, LocalTimeStamp(), &keptAt, &moveWhy)) {
                line = path + ": " + why + "; kept as " + keptAt + "; a new evening begins";
                recoveredNote = RecoveredNote(deals, keptAt);
            } else {
                pending = Pending::MoveDamaged;
                recoveredDeals = static_cast<long>(deals);
                line = path + ": " + why + "; " + moveWhy + "; a new evening begins";
            }
            break;
        }
        }
    }
    LogLine(line);
    if (!recoveredNote.empty())
        LogLine(recoveredNote);
    if (logLine != nullptr)
        *logLine = line;
    return game;
}

// True means the text was accepted, not that it is on disk. With `isHeld` it waits for the next
// Save that is not held, or for Finish.
bool EveningStore::Save(const Game& game, bool isHeld)
{
    if (path.empty() || !MoveAway())
        return false;
    const std::string& text = writer.Write(game, date, extras);
    // After an error even unchanged text is due again, since the last attempt may not have reached
    // the disk.
    if (text != handed || problem != 0) {
        handed = text;
        isHandOverDue = true;
    }
    if (!isHeld)
        HandOver();
    return true;
}

void EveningStore::HandOver()
{
    // The flag is separate from `handed` so that text held earlier still goes out when the next
    // Save brings the same text.
    if (!isHandOverDue)
        return;
    isHandOverDue = false;
    if (thread == nullptr)
        thread = std::make_unique<FileWriterThread>(path, write, wake);
    thread->Put(handed);
}

// Returns whether `problem` changed. If a write fails and a later one succeeds before this call,
// both the failure and "saved again" are logged, yet 0 stays 0 and the result is false.
bool EveningStore::Collect()
{
    if (thread == nullptr)
        return false;
    const FileWriterThread::Outcome outcome = thread->Take();
    if (!outcome.isNew)
        return false;
    const int before = problem;
    // A failure that a later write made good before this call is still told.
    if (!outcome.failedWhy.empty())
        LogOnce(outcome.failedWhy);
    problem = outcome.error;
    if (outcome.error == 0) {
        if (!lastError.empty())
            LogLine("evening saved again: " + path);
        lastError.clear();
    }
    return problem != before;
}

bool EveningStore::Finish()
{
    HandOver();
    // No thread means nothing was ever handed over, so success rests on having a path, no failed
    // move and no file still to be moved.
    if (thread == nullptr)
        return !path.empty() && problem == 0 && pending == Pending::Nothing;
    thread->Finish();
    Collect();
    return problem == 0;
}

Game EveningStore::NewEvening()
{
    // The old evening is whole on disk before it is looked for and moved.
    Finish();
    StartFresh();
    Game game;
    if (path.empty()) {
        LogLine("new evening begun, not kept: neither XDG_DATA_HOME nor HOME names a folder");
        return game;
    }
    if (FileExists(path)) {
        pending = Pending::Archive; // the line comes when it is moved
    } else {
        pending = Pending::Nothing;
        LogLine("new evening begun: " + path);
    }
    // Moves the old file away at once and hands over the empty evening; if the move fails,
    // `pending` keeps it for a later Save.
    Save(game);
    return game;
}
