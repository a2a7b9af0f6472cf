#pragma once
// The evening kept on disk: read back when the program starts, written
// after every change, moved aside when a new evening begins. A file that
// cannot be read never costs the evening it held: it is kept aside byte for
// byte and the program goes on with a fresh evening; a folder that cannot
// be written is reported and tried again at the next save.
//
// Every problem is one line on standard error (LogLine) naming the file.

#include "files/Pbn.h"

#include <string>
#include <vector>

class EveningStore {
public:
    // The evening file at `path` (EveningPath() in the program; empty when
    // there is nowhere to keep it, and then nothing is read or written).
    explicit EveningStore(std::string path);

    // The evening the file holds, or a fresh one when there is no file or it
    // cannot be read (then it is moved aside). `logLine` receives the line
    // logged, for the caller's own use.
    Game Load(std::string* logLine = nullptr);

    // Writes the game's state when it differs from what was written last.
    // False when it could not be written (logged once until a save works
    // again); the next call tries again.
    bool Save(const Game& game);

    // Moves the evening file to "evenings" beside it and returns a fresh
    // evening, which is saved at once; one line says where the old one went
    // (or that a new one began, when there was none). When the old file
    // cannot be moved (logged), it stays, and each save tries the move again
    // before it writes: an old evening is never written over.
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
    // Moves the file as `pending` asks; false (logged) when it cannot.
    bool MoveAway();
    void LogOnce(const std::string& why);

    std::string path;
    std::string date;
    std::vector<ExtraTags> extras;
    EveningWriter writer;
    std::string written;   // the text of the last successful save
    std::string lastError; // the failure last logged; empty once a save works
    // A file that must leave before a save may take its name.
    Pending pending = Pending::Nothing;
};
