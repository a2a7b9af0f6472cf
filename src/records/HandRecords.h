#pragma once
// The evening's hand records: a PDF of A4 pages, as a bridge club hands them
// out after a session. Six deals to a page, two columns of three; for each
// deal the four hands in the usual diagram (North at the top, West at the
// left, East at the right, South at the bottom; a line a suit, its symbol in
// its colour, the ranks high to low, "—" for a void), the board, dealer and
// vulnerability, the auction in columns W N E S, the contract with its
// declarer and result, and, when the evening holds the deal's analysis, the
// double-dummy tricks of each declarer in each strain and the par.
//
// The deals are those the evening recorded (a score row each): played out,
// claimed, passed out, or ended early with End, which the result says as it
// was. The deal still on the table is left out.
//
// Drawn through Cairo with the program's own font (Liberation Sans, through
// fontconfig), which has the suit signs. Nothing here throws: a failure comes
// back as one line naming the file.

#include "files/Pbn.h"

#include <cstddef>
#include <string>
#include <vector>

// The deals a page holds, and its size in points (A4 portrait).
constexpr std::size_t recordsColumns = 2;
constexpr std::size_t recordsRows = 3;
constexpr std::size_t dealsPerRecordsPage = recordsColumns * recordsRows;
constexpr double recordsPageWidth = 595.276;  // 210 mm
constexpr double recordsPageHeight = 841.890; // 297 mm

// A rectangle on a page, in points from its top left corner.
struct RecordsBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
// Where the deal at `place` (0 to dealsPerRecordsPage - 1, row by row) of a
// page lies, and within it the four lines of `seat`'s hand.
RecordsBox RecordsDealBox(std::size_t place);
RecordsBox RecordsHandBox(std::size_t place, int seat);

// The deals of `evening` that go into its hand records: those with a score row.
std::size_t RecordedDeals(const Evening& evening);

// The PDF of `evening`'s hand records in `pdf`. `date` is the evening's as its
// file writes it ("2024.05.01"); `extraTags` by deal (may be shorter), where
// the analysis tags are. False with one line in `why` when there is no deal to
// record or Cairo fails.
bool RenderHandRecords(const Evening& evening, const std::string& date,
                       const std::vector<ExtraTags>& extraTags, std::string* pdf, std::string* why);

// Renders and writes the PDF to `outPath` atomically (a new file, flushed and
// renamed over the old). Returns an empty text on success, otherwise the one
// line saying what went wrong.
std::string WriteHandRecords(const Evening& evening, const std::string& date,
                             const std::vector<ExtraTags>& extraTags, const std::string& outPath);

// The hand records of the evening file at `eveningPath` (outside input, read
// with the program's reader), written to `outPath`. `outPath` is refused when
// it is the evening file itself or one of `keptPaths` (the program's own
// evening file), however named (links included). Returns an empty text on
// success, otherwise one line.
std::string WriteHandRecordsOfFile(const std::string& eveningPath, const std::string& outPath,
                                   const std::vector<std::string>& keptPaths = {});

// The hand records beside the evening file `eveningPath`: its name without
// ".pbn" and "-hand-records.pdf" ("/x/evening.pbn": "/x/evening-hand-records.pdf").
std::string HandRecordsPathBeside(const std::string& eveningPath);
