#pragma once
// The evening kept on disk: read back when the program starts, written
// after every change, moved aside when a new evening begins. A file that
// cannot be read never costs the evening it held: it is kept aside byte for
// byte and the program goes on with a fresh evening; a folder that cannot
// be written is reported and tried again at the next save.
//
// The text of each change is made on the caller's thread and written on a
// thread of the store's own (FileWriterThread): a save never waits for the
// disk, and the file on disk is always a whole evening, the newest the disk
// has taken. The writes' results come back when the caller collects them.
//
// Every problem is one line on standard error (LogLine) naming the file.

#include "files/FileWriterThread.h"
#include "files/Pbn.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the players are shown while the evening cannot be saved, for the
// cause `error` (an errno value); empty for 0.
std::string UnsavedNote(int error);

// What the players are shown, and the log says, once the deals of a damaged
// evening file were taken into a new evening and the file was kept aside at
// `keptAt` (named by its file name alone).
std::string RecoveredNote(std::size_t deals, const std::string& keptAt);

class EveningStore {
public:
    // The evening file at `path` (EveningPath() in the program; empty when
    // there is nowhere to keep it, and then nothing is read or written),
    // written with `write` (WriteWholeFileAtomically when empty). `wake`
    // (may be empty) is called on the writer's thread when a write's result
    // differs from the one before, so that the owner collects it (Collect).
    explicit EveningStore(std::string path, WholeFileWrite write = {},
                          std::function<void()> wake = {});
    // Waits for the writer's last text.
    ~EveningStore();
    EveningStore(const EveningStore&) = delete;
    EveningStore& operator=(const EveningStore&) = delete;

    // The evening the file holds, or a fresh one when there is no file or it
    // cannot be read (then it is moved aside). A file that is read but
    // refused gives the new evening the deals it holds whole before the
    // damage (RecoverPbn), and a second line (RecoveredNote) once it is kept
    // aside. `logLine` receives the first line logged, for the caller's own use.
    Game Load(std::string* logLine = nullptr);

    // Hands the game's state to the writer when it differs from the text
    // handed over last (or that text's write failed), and returns at once.
    // False when nothing can be written now: no path, or an old file that
    // must leave first could not be moved (logged once until a save works
    // again); the next call tries again. With `isHeld` the text is made but
    // kept back until HandOver, the next Save without it, or anything that
    // waits for the writer (Finish, Load, NewEvening, the destructor): the
    // client holds a click's step while the frame it asked for is drawn, so
    // that neither waking the writer nor its disk work is in that frame.
    bool Save(const Game& game, bool isHeld = false);
    // Hands a text kept back by Save to the writer; nothing when there is none.
    void HandOver();
    // Save kept a text back that the writer has not been handed yet.
    bool IsHandOverDue() const { return isHandOverDue; }
    // Takes the results of the writes finished since the last call, without
    // waiting: a failure is logged once until a save works again, which is
    // logged too. True when Problem() changed.
    bool Collect();
    // Hands over a text kept back, waits until the text handed over last is
    // written or its write failed, then collects. True when the file holds
    // the text handed over last.
    bool Finish();
    // Why the last save failed (an errno value: ENOSPC for a full disk), 0
    // while the evening is saved. Known from the last Collect or Finish.
    int Problem() const { return problem; }
    // What the table's note says: why the evening is not saved; else, from
    // the load of a damaged file until DropRecoveredNote, its RecoveredNote;
    // else nothing.
    std::string Note() const;
    void DropRecoveredNote() { recoveredNote.clear(); }

    // Moves the evening file to "evenings" beside it and returns a fresh
    // evening, which is saved at once; one line says where the old one went
    // (or that a new one began, when there was none). A write under way is
    // finished first. When the old file cannot be moved (logged), it stays,
    // and each save tries the move again before it writes: an old evening is
    // never written over.
    Game NewEvening();

    const std::string& Path() const { return path; }
    // The evening's date as PBN writes it: the day it began.
    const std::string& Date() const { return date; }
    // By deal: the tags other parts of the program keep with it, as read
    // back and written with every save.
    std::vector<ExtraTags>& Extras() { return extras; }

private:
    enum class Pending { Nothing, MoveDamaged, Archive };

    void StartFresh();
    // Moves the file as `pending` asks, once no write is under way; false
    // (logged) when it cannot.
    bool MoveAway();
    void LogOnce(const std::string& why);

    std::string path;
    std::string date;
    std::vector<ExtraTags> extras;
    EveningWriter writer;
    std::string handed;    // the text last handed to the writer (or read, or kept back)
    bool isHandOverDue = false; // `handed` is kept back from the writer
    std::string lastError; // the failure last logged; empty once a save works
    int problem = 0;
    WholeFileWrite write;
    std::function<void()> wake;
    // Started at the first save; destroyed first, so that its last write
    // still finds everything above.
    std::unique_ptr<FileWriterThread> thread;
    // A file that must leave before a save may take its name.
    Pending pending = Pending::Nothing;
    // The deals taken from a damaged file that is still to be moved aside
    // (-1 when none), and the note about it.
    long recoveredDeals = -1;
    std::string recoveredNote;
};
