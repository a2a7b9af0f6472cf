#include "files/EveningStore.h"

#include "core/Assert.h"
#include "files/Storage.h"

#include <utility>

EveningStore::EveningStore(std::string path_) : path(std::move(path_))
{
    StartFresh();
}

void EveningStore::StartFresh()
{
    int year = 0;
    int month = 0;
    int day = 0;
    LocalDate(&year, &month, &day);
    date = PbnDate(year, month, day);
    extras.clear();
    written.clear();
}

void EveningStore::LogOnce(const std::string& why)
{
    if (why != lastError)
        LogLine(why + "; the evening goes on and is saved at the next change");
    lastError = why;
}

bool EveningStore::MoveAway()
{
    if (pending == Pending::Nothing || !FileExists(path)) {
        pending = Pending::Nothing;
        return true;
    }
    std::string keptAt;
    std::string why;
    const bool moved = pending == Pending::Archive
                           ? ArchiveEvening(path, LocalTimeStamp(), &keptAt, &why)
                           : MoveDamagedAside(path, LocalTimeStamp(), &keptAt, &why);
    if (!moved) {
        LogOnce(why);
        return false;
    }
    LogLine((pending == Pending::Archive ? "new evening begun; the last one kept as "
                                         : "unreadable evening kept as ") +
            keptAt);
    pending = Pending::Nothing;
    return true;
}

Game EveningStore::Load(std::string* logLine)
{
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
                written = bytes;
                line = "resumed evening " + path + ": " + std::to_string(deals) +
                       (deals == 1 ? " deal" : " deals");
                break;
            }
            std::string keptAt;
            std::string moveWhy;
            if (MoveDamagedAside(path, LocalTimeStamp(), &keptAt, &moveWhy)) {
                line = path + ": " + why + "; kept as " + keptAt + "; a new evening begins";
            } else {
                pending = Pending::MoveDamaged;
                line = path + ": " + why + "; " + moveWhy + "; a new evening begins";
            }
            break;
        }
        }
    }
    LogLine(line);
    if (logLine != nullptr)
        *logLine = line;
    return game;
}

bool EveningStore::Save(const Game& game)
{
    if (path.empty() || !MoveAway())
        return false;
    const std::string& text = writer.Write(game, date, extras);
    if (text == written)
        return true;
    std::string why;
    if (!WriteFileAtomically(path, text, &why)) {
        LogOnce(why);
        return false;
    }
    if (!lastError.empty())
        LogLine("evening saved again: " + path);
    lastError.clear();
    written = text;
    return true;
}

Game EveningStore::NewEvening()
{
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
    Save(game);
    return game;
}
