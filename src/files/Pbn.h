#pragma once
// The evening as a PBN 2.1 file (export format), written and read back.
//
// One game section per deal, oldest first, the deal in progress last. Each
// opens with the fifteen tags every PBN reader expects, in their order:
//
//   [Event "Rubber bridge evening"]  [Site "?"]  [Date "2024.05.01"]
//   [Board "7"]  [West "West"] [North "North"] [East "East"] [South "South"]
//   [Dealer "S"]  [Vulnerable "NS"]  [Deal "N:AK4.QJ3.T98.7654 ..."]
//   [Scoring "Rubber"]  [Declarer "E"]  [Contract "3NTX"]  [Result "8"]
//
// The players are named as they named their seats on the table, and a seat
// without a name by the seat's own (North, East, South, West), so that a
// reader shows each hand under the name the players saw; every quote and
// backslash in a name is escaped. While the auction runs Declarer,
// Contract and Result are "?" (not known yet); a passed-out deal has
// Contract "Pass" and empty Declarer and Result. Result counts the tricks
// the declarer won once the play is over; after a claim it counts the
// tricks claimed too, so that a play which stops short of its thirteen
// tricks with a Result above what it shows the declarer winning reads back
// as claimed. A play not over (in progress, or ended early by End) has
// Result "?", the way PBN marks a value not known, so that no reader scores
// it; files that wrote the tricks won so far there read as before. Then:
//
//   [Auction "S"]       the calls from the dealer, four a line; "AP" for
//   1C Pass 1NT Pass    the three closing passes of a bid auction
//   3NT X AP
//   [Play "W"]          a trick a line, the columns from the opening
//   S3 SQ S2 SA         leader's seat on; "-" for the cards not played
//   ...                 when the deal was ended during a trick
//   [Score "EW 100"]    the deal's net points (a deal that was scored)
//
// and the program's own tags, which other programs skip:
//
//   [VellimorDealt "..."]         the 52 cards in the order dealt, North's
//                                 13 first: the hands' order within a hand
//   [VellimorScoreRow "NS:1:30:120:"]  the score row: side, game, then the
//                                 points above, below, and given above to
//                                 the other side, each list comma-separated
//
// followed by whatever tags other parts of the program keep with the deal
// (ExtraTags: the analysis; [VellimorDealsFrom "lesson3.pbn"] on a deal
// dealt from another program's file). The last section also holds the evening itself:
//
//   [VellimorVersion "1"]         the format; a newer one is refused
//   [VellimorRobots "NES"]        the seats robots play, when any does (their
//                                 name tags in every game read "Robot")
//
// The seats' names of the evening are those of the last section.
//   [VellimorPacks "14"]          packs made, then a line per pack
//   N 4 0 SAH3...                 (current, next): dealer, state, back, order
//   E 1 1 C9DK...
//   [VellimorHistory "12 3"]      the undo and the redo steps, a line each
//
// A history line holds the command, the step's first deal and row, and one
// side of the step (the state before it for an undo step, the state after
// it for a redo step) written as its difference from the other side, which
// the reader recovers by walking from the evening through the steps.
//
// An evening with no deal is one section whose standard tags are empty,
// holding the evening's tags alone.
//
// The reader takes the text as outside input: every line, tag, section and
// the whole text have a cap; every deal, auction, play, result, score row,
// pack and history step is checked against the rules; the first fault found
// is reported as "line N: what is wrong" and nothing is returned.
//
// The layers below: PbnDocument reads the text as games of tags and quotes
// values for writing, PbnNotation reads and writes bridge in PBN's terms,
// PbnHistory the undo history's lines and PbnCheck the evening's checks;
// this file maps an evening to games and back.

#include "files/PbnDocument.h"
#include "model/Game.h"

#include <cstddef>
#include <string>
#include <vector>

// The tag of a deal dealt from another program's file (--deals): the file's
// name. Kept with the deal's other tags (ExtraTags).
constexpr const char* pbnDealsFromTag = "VellimorDealsFrom";

// The format this program writes and the newest it reads.
constexpr unsigned pbnFormatVersion = 1;
// The tags that other parts of the program keep with one deal. Each name is
// letters, digits and underscores, beginning with a letter, and not one of
// the tags above; each data line is not empty and does not begin with one
// of "[", "%", ";" or "{" (which would open a tag, a game or a comment).
using ExtraTags = std::vector<PbnTag>;

// An evening as read back.
struct EveningFile {
    Evening evening;
    std::vector<HistoryStep> undoSteps; // as Game::UndoSteps
    std::vector<HistoryStep> redoSteps; // as Game::RedoSteps
    std::string date;                   // the Date tag of the first section
    // By deal: the tags this reader does not know, in file order.
    std::vector<ExtraTags> extraTags;
};

// "YYYY.MM.DD"; a field out of its range is written as question marks, the
// way PBN writes an unknown part of a date.
std::string PbnDate(int year, int month, int day);

// The whole file at once. `date` is the evening's (PbnDate); `extraTags` is
// indexed by deal and may be shorter than the deals.
std::string WritePbn(const Evening& evening, const std::vector<HistoryStep>& undoSteps,
                     const std::vector<HistoryStep>& redoSteps, const std::string& date,
                     const std::vector<ExtraTags>& extraTags = {});

// Writes the file again and again as an evening goes on, rendering only the
// deals whose text can have changed: a deal's section is kept while its
// record, score row and extra tags are what they were. The text is the same
// as WritePbn's.
class EveningWriter {
public:
    const std::string& Write(const Evening& evening, const std::vector<HistoryStep>& undoSteps,
                             const std::vector<HistoryStep>& redoSteps, const std::string& date,
                             const std::vector<ExtraTags>& extraTags = {});
    const std::string& Write(const Game& game, const std::string& date,
                             const std::vector<ExtraTags>& extraTags = {})
    {
        return Write(game.GetEvening(), game.UndoSteps(), game.RedoSteps(), date, extraTags);
    }
    const std::string& Text() const { return text; }

private:
    struct Section {
        DealRecord deal;
        bool hasRow = false;
        ScoreRow row;
        ExtraTags extra;
        std::array<bool, 4> robots{};
        std::array<std::string, 4> names{};
        std::string text;
    };
    std::vector<Section> sections;
    std::string sectionDate;
    std::string text;
};

// Reads a file written by WritePbn. On success fills `file` (whose history
// fits its evening, so Game(file.evening, file.undoSteps, file.redoSteps)
// takes it); otherwise leaves `file` alone and puts one line in `why`.
bool ReadPbn(const std::string& text, EveningFile* file, std::string* why);

// What can be saved of a text ReadPbn refuses: the deals of the games before
// the first one that does not read and check whole (with its score row, and
// dealt in its turn), oldest first, with their score rows and extra tags, as
// the earlier deals of an evening whose next deal is dealt from a new pack:
// dealer, vulnerability and the packs' backs as the program's own evening
// has them after those deals. Nothing else is kept: not the deal in progress,
// the history, the robots' seats nor the packs. The names are those of the
// last game taken (but "Robot"); `date` that of the first game when a deal
// is recovered, else empty.
// Fills `file` always (a fresh evening when nothing is recovered) and
// returns the number of deals recovered.
std::size_t RecoverPbn(const std::string& text, EveningFile* file);
