/*
 * Lays out the deals of an evening as a PDF of hand records drawn with cairo.
 * WriteHandRecordsOfFile reads and parses an evening file and hands it to WriteHandRecords, which
 * has RenderHandRecords build the whole PDF in memory and then writes it out. Rendering goes page
 * by page and place by place through DrawDeal, whose parts take their positions from
 * RecordsDealBox and RecordsHandBox and draw through one shared Pen. The writing functions return
 * an empty string on success and otherwise a message for the user.
 */
#include "records/HandRecords.h"

#include "analysis/DealAnalyses.h"
#include "files/Storage.h"
#include "model/DealResult.h"
#include "model/Names.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// ---- The page's geometry, in points ----
constexpr double margin = 36;       // half an inch all round
constexpr double headerHeight = 24; // the page's title line and its rule
constexpr double cellPadding = 8;   // inside each deal's frame
constexpr double handLine = 11.5;   // a suit line of a hand
constexpr double handGap = 4;       // between the rows of the diagram
constexpr double handFont = 9.5;
constexpr double rankIndent = 11; // from a hand's suit sign to its ranks
constexpr double smallFont = 7.5; // the corners: board, result, tricks, par
constexpr double auctionFont = 8;
// The auction starts below the three rows of the diagram, each four suit lines and a gap high: 3 *
// (4 * 11.5 + 4) + 8 = 158 points under the cell's inner top. It follows handLine and handGap when
// they change.
constexpr double auctionTop = 3 * (4 * handLine + handGap) + 8;

// Suits from spades down, as a hand record lists them.
constexpr std::array<int, 4> suitsDown{3, 2, 1, 0};
// Indexed by suit number: 0 clubs, 1 diamonds, 2 hearts, 3 spades. There is no entry for no trump,
// so callers must test for that strain first.
const char* const suitSigns[4] = {"\u2663", "\u2666", "\u2665", "\u2660"}; // by suit
// Indexed by card value, 0 for the two up to 12 for the ace.
const char* const rankNames[13] = {"2", "3",  "4", "5", "6", "7", "8",
                                   "9", "10", "J", "Q", "K", "A"};
const char* const voidSign = "\u2014";
const char* const fontFamily = "Liberation Sans";

bool IsRed(int suit)
{
    return suit == 1 || suit == 2;
}

// A piece of text drawn in one colour.
struct Run {
    std::string text;
    bool isRed = false;
};
using Runs = std::vector<Run>;

Runs Plain(const std::string& text)
{
    return {{text, false}};
}

// "4♠", "3NT": a level and its strain, the suit sign in its colour.
Runs BidRuns(int level, int strain)
{
    if (strain == noTrump)
        return {{std::to_string(level) + "NT", false}};
    return {{std::to_string(level), false}, {suitSigns[strain], IsRed(strain)}};
}

Runs CallRuns(const CallCode& call)
{
    // The three calls that are not bids must be sorted out first, because only a bid has a level
    // and strain that BidRuns can show.
    if (call == passCall)
        return Plain("Pass");
    if (call == doubleCall)
        return Plain("X");
    if (call == redoubleCall)
        return Plain("XX");
    return BidRuns(call.level, call.strain);
}

// Bit n of the mask stands for seat n. Partners are visited together, so mask 5 (bits 0 and 2)
// gives "N-S"; a single bit gives one letter without a dash.
std::string SideText(unsigned seatsMask)
{
    std::string text;
    for (int seat : {0, 2, 1, 3}) {
        if ((seatsMask & (1u << seat)) == 0)
            continue;
        if (!text.empty())
            text += '-';
        text += names::seatLetters[seat];
    }
    return text;
}

std::string VulnerableText(const std::array<bool, 2>& vulnerable)
{
    if (vulnerable[0] && vulnerable[1])
        return "Both";
    if (vulnerable[0])
        return "N-S";
    if (vulnerable[1])
        return "E-W";
    return "None";
}

// "16 December 2026" for "2026.12.16"; the date as the file has it when a
// part is unknown ("2026.??.??").
std::string DateText(const std::string& date)
{
    static const char* const months[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    // The length and the dots are checked before any digit is looked at, so the indexes and
    // substrings below stay inside the string.
    if (date.size() != 10 || date[4] != '.' || date[7] != '.')
        return date;
    for (std::size_t k : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (date[k] < '0' || date[k] > '9')
            return date;
    // Both fields are known to be two digits by now, so stoi cannot throw.
    const int month = std::stoi(date.substr(5, 2));
    const int day = std::stoi(date.substr(8, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return date;
    // Going through int drops a leading zero: "2026.12.06" becomes "6 December 2026".
    return std::to_string(day) + " " + months[month - 1] + " " + date.substr(0, 4);
}

// ---- Drawing ----

enum class Align { Left, Centre, Right };

// Draws on a cairo context it does not own; RenderHandRecords creates and destroys it. The pen
// keeps its own copy of the font size and weight so that Text can shrink a line and then put the
// font back. Every drawing method leaves the colour black.
class Pen {
public:
    explicit Pen(cairo_t* cr_) : cr(cr_) {}

    void Font(double size, bool isBold = false)
    {
        cairo_select_font_face(cr, fontFamily, CAIRO_FONT_SLANT_NORMAL,
                               isBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        fontSize = size;
        bold = isBold;
    }

    double Width(const Runs& runs)
    {
        double width = 0;
        for (const Run& run : runs) {
            cairo_text_extents_t extents;
            cairo_text_extents(cr, run.text.c_str(), &extents);
            // The advance, unlike the inked width, counts leading and trailing spaces, so the sum
            // matches where cairo_show_text leaves the current point after the last run.
            width += extents.x_advance;
        }
        return width;
    }

    // Draws `runs` with its baseline at `y`, placed by `align` at `x`; made
    // smaller when wider than `maxWidth` (0: no limit). Returns the width.
    double Text(double x, double y, const Runs& runs, Align align = Align::Left,
                double maxWidth = 0)
    {
        // Kept aside because Font overwrites fontSize when the text has to shrink.
        const double size = fontSize;
        double width = Width(runs);
        if (maxWidth > 0 && width > maxWidth) {
            // Scales the font by the ratio of the widths: at size 8, a text 50 wide with 40
            // allowed is drawn at 6.4. The width is then measured again, since the alignment below
            // and the returned value need the width as drawn.
            Font(size * maxWidth / width, bold);
            width = Width(runs);
        }
        if (align == Align::Centre)
            x -= width / 2;
        else if (align == Align::Right)
            x -= width;
        cairo_move_to(cr, x, y);
        for (const Run& run : runs) {
            if (run.isRed)
                cairo_set_source_rgb(cr, 0.80, 0.0, 0.0);
            else
                cairo_set_source_rgb(cr, 0, 0, 0);
            // Showing a run moves the current point to its end, so the next run follows without
            // another move.
            cairo_show_text(cr, run.text.c_str());
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Without this, one long line would leave all later ones small.
        if (fontSize != size)
            Font(size, bold);
        return width;
    }

    void Rule(double x0, double y0, double x1, double y1, double grey, double width = 0.5)
    {
        // Grey runs from 0, black, to 1, white.
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_set_line_width(cr, width);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
    }

    void Frame(double x, double y, double width, double height, double grey)
    {
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_set_line_width(cr, 0.5);
        cairo_rectangle(cr, x, y, width, height);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
    }

private:
    cairo_t* cr;
    double fontSize = 10;
    bool bold = false;
};

// A third of a deal's inner width, for the diagram's West, middle and East columns. Every deal box
// has the same width, so place 0 stands for all of them.
double ColumnWidth()
{
    return (RecordsDealBox(0).width - 2 * cellPadding) / 3;
}

// The lines of the corner above and right of the diagram: the contract and
// how the deal ended.
std::vector<Runs> ResultLines(const DealRecord& deal, const ScoreRow& row)
{
    // The order of the lines matters: DrawDeal sets the first one larger and bold, as a heading.
    std::vector<Runs> lines;
    const std::string points = RowPointsText(row);
    const std::string score = points == "no score" ? "No score" : "Score: " + points;
    // Deals that were passed out or left during the bidding have to return before ContractOf is
    // asked for a contract.
    if (IsPassedOut(deal)) {
        lines.push_back(Plain("Passed out"));
        lines.push_back(Plain(score));
        return lines;
    }
    if (!IsAuctionDone(deal)) {
        lines.push_back(Plain("No contract"));
        lines.push_back(Plain("Ended during the bidding"));
        lines.push_back(Plain(score));
        return lines;
    }
    const Contract contract = ContractOf(deal);
    Runs name = BidRuns(contract.level, contract.strain);
    if (contract.multiplier == 2)
        name.push_back({"X", false});
    else if (contract.multiplier == 4)
        name.push_back({"XX", false});
    name.push_back({std::string(" by ") + names::seats[contract.declarer], false});
    lines.push_back(name);
    const unsigned won = TricksWon(deal)[0];
    if (IsPlayOver(deal)) {
        // Level 4 needs 10 tricks: 11 won reads "Made 5" and 8 won reads "Down 2". The comparison
        // also keeps the unsigned subtractions below from wrapping, because won is at least 7 in
        // the first branch and below needed in the second.
        const unsigned needed = 6u + static_cast<unsigned>(contract.level);
        const std::string tricks =
            " (" + std::to_string(won) + (deal.claimed ? " tricks, claimed)" : " tricks)");
        if (won >= needed)
            lines.push_back(Plain("Made " + std::to_string(won - 6) + tricks));
        else
            lines.push_back(Plain("Down " + std::to_string(needed - won) + tricks));
    } else {
        // Only finished tricks count, so a trick broken off halfway is not included.
        unsigned done = 0;
        for (const TrickRecord& trick : TricksOf(deal))
            done += trick.IsDone() ? 1 : 0;
        lines.push_back(Plain("Ended early after " + std::to_string(done) +
                              (done == 1 ? " trick" : " tricks")));
        lines.push_back(Plain("Declarer won " + std::to_string(won) + ": no result"));
    }
    lines.push_back(Plain(score));
    return lines;
}

// The auction in columns West North East South, the dealer's first call in
// the dealer's column; the passes that close a bid auction (or pass a deal
// out) are one "All Pass".
std::vector<Runs> AuctionCells(const DealRecord& deal, std::size_t* firstCell)
{
    std::vector<Runs> cells;
    std::size_t count = deal.calls.size();
    const bool isAllPass = IsAuctionDone(deal);
    // The closing passes are cut off and replaced by one cell: 1NT Pass Pass Pass keeps one call
    // and shows "1NT", "All Pass". A passed-out deal loses all four passes and shows "All Pass"
    // alone. An unfinished auction is listed call by call.
    if (isAllPass)
        count -= IsPassedOut(deal) ? 4 : 3;
    for (std::size_t k = 0; k < count; ++k)
        cells.push_back(CallRuns(deal.calls[k]));
    if (isAllPass)
        cells.push_back(Plain("All Pass"));
    *firstCell = static_cast<std::size_t>((deal.dealer + 1) % 4);
    // The first cell is the dealer's column counted from West: dealer 0 (North) gives 1, dealer 3
    // (West) gives 0.
    return cells;
}

void DrawHand(Pen& pen, const RecordsBox& box, const DealRecord& deal, int seat)
{
    pen.Font(handFont);
    // The baseline lies 2.5 points above the bottom of its line, leaving room for descenders. Four
    // steps of handLine fill exactly the height RecordsHandBox gives.
    double y = box.y + handLine - 2.5;
    for (int suit : suitsDown) {
        std::vector<int> values;
        for (CardId card : deal.hands[seat])
            if (CardSuit(card) == suit)
                values.push_back(CardValue(card));
        // Sorting through reverse iterators puts the highest card first.
        std::sort(values.rbegin(), values.rend());
        std::string ranks;
        // Ranks are joined without spaces, and the ten takes two characters: values 12, 8 and 3
        // give "A105".
        for (int value : values)
            ranks += rankNames[value];
        // The ranks stand in a column of their own, clear of the signs.
        pen.Text(box.x, y, Runs{{suitSigns[suit], IsRed(suit)}});
        // A long suit is shrunk to stay inside its hand's box; Text restores the font, so the next
        // suit starts at full size again.
        pen.Text(box.x + rankIndent, y, Plain(ranks.empty() ? voidSign : ranks), Align::Left,
                 box.width - rankIndent);
        y += handLine;
    }
}

// The little square in the middle of the diagram with the seats' letters.
void DrawCompass(Pen& pen, double centreX, double centreY, int dealer)
{
    const double half = 15;
    pen.Frame(centreX - half, centreY - half, 2 * half, 2 * half, 0.45);
    pen.Font(7);
    // Offsets from the centre for seats 0 to 3, that is top, right, bottom and left. Y grows
    // downwards and is a baseline, so the side letters sit 2.5 below the centre to look level with
    // it.
    const double points[4][2] = {
        {0, -half + 7.5}, {half - 5, 2.5}, {0, half - 2.5}, {-half + 5, 2.5}};
    for (int seat = 0; seat < 4; ++seat) {
        // The dealer's letter is the bold one.
        pen.Font(7, seat == dealer);
        pen.Text(centreX + points[seat][0], centreY + points[seat][1],
                 Plain(std::string(1, names::seatLetters[seat])), Align::Centre);
    }
}

void DrawAnalysis(Pen& pen, double x, double y, double parX, const DealAnalysis& analysis,
                  double cornerWidth)
{
    const double line = 8.6;
    const double label = 9;
    // Five strain columns share what the seat letters leave of the corner, each at most 13 points
    // wide.
    const double column = std::min(13.0, (cornerWidth - label) / 5);
    pen.Font(smallFont - 0.5, true);
    // The table is read from no trump down to clubs. The array holds strain numbers, so the tricks
    // must be looked up by strains[k] and not by the column k.
    const std::array<int, 5> strains{noTrump, 3, 2, 1, 0};
    for (std::size_t k = 0; k < strains.size(); ++k) {
        const int strain = strains[k];
        const Runs head =
            strain == noTrump ? Plain("NT") : Runs{{suitSigns[strain], IsRed(strain)}};
        pen.Text(x + label + column * (k + 0.5), y, head, Align::Centre);
    }
    // Row 0 is the heading line, so the seats start at 1. They go in the order North, South, East,
    // West, which keeps partners next to each other.
    int row = 1;
    for (int seat : {0, 2, 1, 3}) {
        pen.Font(smallFont - 0.5, true);
        pen.Text(x, y + row * line, Plain(std::string(1, names::seatLetters[seat])));
        pen.Font(smallFont - 0.5);
        for (std::size_t k = 0; k < strains.size(); ++k)
            pen.Text(x + label + column * (k + 0.5), y + row * line,
                     Plain(std::to_string(analysis.table.tricks[seat][strains[k]])), Align::Centre);
        ++row;
    }

    pen.Font(smallFont, true);
    pen.Text(parX, y, Plain("Par"), Align::Left, cornerWidth);
    pen.Font(smallFont);
    double parY = y + line + 1;
    // With no par contract the word "Pass" takes the first line, and the score still goes below
    // it.
    if (analysis.par.contracts.empty()) {
        pen.Text(parX, parY, Plain("Pass"), Align::Left, cornerWidth);
        parY += line + 1;
    }
    // At most two par contracts are listed, which bounds the height of the column; further ones
    // are left out.
    for (std::size_t k = 0; k < analysis.par.contracts.size() && k < 2; ++k) {
        const ParContract& contract = analysis.par.contracts[k];
        Runs runs = BidRuns(contract.level, contract.strain);
        if (contract.doubled)
            runs.push_back({"X", false});
        runs.push_back({" " + SideText(contract.seats), false});
        pen.Text(parX, parY, runs, Align::Left, cornerWidth);
        parY += line + 1;
    }
    // The score counts from North-South's side. A negative one is turned round: -420 is shown as
    // "E-W +420".
    const int score = analysis.par.score;
    pen.Text(parX, parY,
             Plain(score == 0 ? std::string("0")
                              : (score > 0 ? "N-S +" : "E-W +") +
                                    std::to_string(score > 0 ? score : -score)),
             Align::Left, cornerWidth);
}

void DrawDeal(Pen& pen, std::size_t place, const DealRecord& deal, const ScoreRow& row,
              const ExtraTags* tags)
{
    const RecordsBox cell = RecordsDealBox(place);
    pen.Frame(cell.x, cell.y, cell.width, cell.height, 0.7);
    const double left = cell.x + cellPadding;
    const double top = cell.y + cellPadding;
    const double column = ColumnWidth();
    const double cornerWidth = column - 4;

    // Top left: the board, its dealer and vulnerability.
    pen.Font(11, true);
    pen.Text(left, top + 10, Plain("Board " + std::to_string(deal.board)));
    pen.Font(smallFont);
    pen.Text(left, top + 23, Plain(std::string("Dealer: ") + names::seats[deal.dealer]));
    pen.Text(left, top + 33, Plain("Vul: " + VulnerableText(deal.vulnerable)));

    for (int seat = 0; seat < 4; ++seat)
        DrawHand(pen, RecordsHandBox(place, seat), deal, seat);
    // West's box is used only for the height of the diagram's middle row, on which the compass is
    // centred.
    const RecordsBox west = RecordsHandBox(place, 3);
    DrawCompass(pen, left + 1.5 * column - 8, west.y + west.height / 2 - 1, deal.dealer);

    // Top right: the contract and the result.
    const double rightX = left + 2 * column + 4;
    double y = top + 8;
    bool isFirst = true;
    for (const Runs& line : ResultLines(deal, row)) {
        pen.Font(smallFont + (isFirst ? 1 : 0), isFirst);
        // The limit is the distance to the cell's inner right edge, so a long result shrinks
        // instead of crossing the frame.
        pen.Text(rightX, y, line, Align::Left, cell.x + cell.width - cellPadding - rightX);
        y += isFirst ? 11 : 9.5;
        isFirst = false;
    }

    // Bottom corners: the double-dummy tricks and the par.
    DealAnalysis analysis;
    std::string why;
    // The tests run from left to right, so a null `tags` is never dereferenced. When the tags are
    // absent or cannot be read, the bottom corners stay empty and the rest of the deal is drawn as
    // usual.
    if (tags != nullptr && HasAnalysisTags(*tags) && ReadAnalysisTags(*tags, &analysis, &why)) {
        const RecordsBox south = RecordsHandBox(place, 2);
        DrawAnalysis(pen, left, south.y + 7, rightX, analysis, cornerWidth);
    }

    // Below: the auction.
    const double auctionY = top + auctionTop;
    const double auctionColumn = 44;
    pen.Font(auctionFont, true);
    // Column k belongs to seat (k + 3) % 4, so West, seat 3, comes first. AuctionCells counts its
    // first cell in the same order, and the two must agree.
    for (int k = 0; k < 4; ++k)
        pen.Text(left + auctionColumn * k, auctionY, Plain(names::seats[(k + 3) % 4]));
    pen.Rule(left, auctionY + 2.5, left + 4 * auctionColumn - 8, auctionY + 2.5, 0.5);
    std::size_t first = 0;
    const std::vector<Runs> cells = AuctionCells(deal, &first);
    // Rounded up, with the empty cells before the dealer counted in: first 1 and 8 cells make (1 +
    // 8 + 3) / 4 = 3 rows.
    const std::size_t rows = (first + cells.size() + 3) / 4;
    const double room = cell.y + cell.height - cellPadding - (auctionY + 3);
    // Rows are 10 points apart until they no longer fit, then share the room equally; 80 points
    // for 10 rows give 8 each and a font of 6.8. The test for zero rows avoids a division by zero.
    const double line = std::min(10.0, rows == 0 ? 10.0 : room / static_cast<double>(rows));
    pen.Font(std::min(auctionFont, line * 0.85));
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::size_t at = first + k;
        // Row at / 4 and column at % 4 place the call. The last column has no width limit, as no
        // auction column follows it; the others stop 2 points short of the next.
        pen.Text(left + auctionColumn * static_cast<double>(at % 4),
                 auctionY + 3 + line * static_cast<double>(at / 4 + 1) - 1.5, cells[k], Align::Left,
                 at % 4 == 3 ? 0 : auctionColumn - 2);
    }
}

void DrawHeader(Pen& pen, const std::string& date, std::size_t page, std::size_t pages)
{
    const double baseline = margin + 12;
    pen.Font(12, true);
    pen.Text(margin, baseline, Plain("Hand records"));
    pen.Font(10);
    pen.Text(recordsPageWidth / 2, baseline, Plain("Rubber bridge, " + DateText(date)),
             Align::Centre);
    pen.Text(recordsPageWidth - margin, baseline,
             Plain("Page " + std::to_string(page) + " of " + std::to_string(pages)), Align::Right);
    pen.Rule(margin, margin + headerHeight - 6, recordsPageWidth - margin,
             margin + headerHeight - 6, 0.3, 0.8);
}

// The write callback of the PDF surface. Cairo may hand over the document in several pieces, so
// each is appended to the string passed as the closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The same file under another name: the same device and inode.
bool IsSameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    // stat follows symbolic links, so a link counts as the file it points to. If either path
    // cannot be examined, for example because the output does not exist yet, the answer is false.
    if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

// Places run from left to right and then down. With two columns, place 3 would be the second
// column of the second row. The rows divide the height left between the header and the bottom
// margin.
RecordsBox RecordsDealBox(std::size_t place)
{
    const double top = margin + headerHeight;
    const double width = (recordsPageWidth - 2 * margin) / recordsColumns;
    const double height = (recordsPageHeight - margin - top) / recordsRows;
    return {margin + width * static_cast<double>(place % recordsColumns),
            top + height * static_cast<double>(place / recordsColumns), width, height};
}

// Seat 0 is at the top of the middle column, seat 1 on the right and seat 2 at the bottom; the
// default case is seat 3 on the left. East and West share the middle row.
RecordsBox RecordsHandBox(std::size_t place, int seat)
{
    const RecordsBox cell = RecordsDealBox(place);
    const double column = ColumnWidth();
    const double height = 4 * handLine;
    const double left = cell.x + cellPadding;
    const double top = cell.y + cellPadding;
    switch (seat) {
    case 0:
        return {left + column, top, column, height};
    case 1:
        return {left + 2 * column, top + height + handGap, column, height};
    case 2:
        return {left + column, top + 2 * (height + handGap), column, height};
    default:
        return {left, top + height + handGap, column, height};
    }
}

// The shorter list decides, so every index below this count is valid in both; a deal without a
// score row is not printed.
std::size_t RecordedDeals(const Evening& evening)
{
    return std::min(evening.deals.size(), evening.rows.size());
}

bool RenderHandRecords(const Evening& evening, const std::string& date,
                       const std::vector<ExtraTags>& extraTags, std::string* pdf, std::string* why)
{
    const std::size_t deals = RecordedDeals(evening);
    if (deals == 0) {
        *why = "the evening has no deal played yet";
        return false;
    }
    std::string bytes;
    // The surface keeps the address of `bytes`, so the string has to stay in place until the
    // surface is finished.
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        AppendBytes, &bytes, recordsPageWidth, recordsPageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                   ("Hand records, " + DateText(date)).c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Vellimor Bridge");
    cairo_t* cr = cairo_create(surface);
    Pen pen(cr);
    // Rounded up, so a last page that is only partly filled is still made.
    const std::size_t pages = (deals + dealsPerRecordsPage - 1) / dealsPerRecordsPage;
    for (std::size_t page = 0; page < pages; ++page) {
        DrawHeader(pen, date, page + 1, pages);
        for (std::size_t place = 0; place < dealsPerRecordsPage; ++place) {
            const std::size_t index = page * dealsPerRecordsPage + place;
            if (index >= deals)
                break;
            // The tags may cover fewer deals than were recorded; the remaining deals get null and
            // so no analysis.
            DrawDeal(pen, place, evening.deals[index], evening.rows[index],
                     index < extraTags.size() ? &extraTags[index] : nullptr);
        }
        // Puts the page out and leaves a blank one for the next round of the loop.
        cairo_show_page(cr);
    }
    // A cairo context keeps its first error and ignores later drawing, so one check here covers
    // all pages. It must be read before the context is destroyed.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing sends the rest of the document through AppendBytes, so `bytes` is complete only
    // from here on. An error in this step shows in the surface's status, which is why that is read
    // separately.
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
        *why = std::string("the PDF could not be made: ") +
               cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished);
        return false;
    }
    *pdf = std::move(bytes);
    return true;
}

std::string WriteHandRecords(const Evening& evening, const std::string& date,
                             const std::vector<ExtraTags>& extraTags, const std::string& outPath)
{
    std::string pdf;
    std::string why;
    // The document is complete in memory before the output path is touched, so a failed rendering
    // leaves an existing file there unchanged.
    if (!RenderHandRecords(evening, date, extraTags, &pdf, &why))
        return "no hand records written to " + outPath + ": " + why;
    if (!WriteFileAtomically(outPath, pdf, &why))
        return "no hand records written to " + outPath + ": " + why;
    return "";
}

std::string WriteHandRecordsOfFile(const std::string& eveningPath, const std::string& outPath,
                                   const std::vector<std::string>& keptPaths)
{
    if (outPath.empty())
        return "no file named for the hand records";
    // The output may not overwrite the evening being read or any path the caller wants kept.
    std::vector<std::string> inputs = keptPaths;
    inputs.push_back(eveningPath);
    // Empty entries are skipped. Comparing the text catches equal paths even when no such file
    // exists; IsSameFile catches another spelling or a link to an existing one.
    for (const std::string& input : inputs)
        if (!input.empty() && (input == outPath || IsSameFile(input, outPath)))
            return "the hand records would replace the evening file " + input +
                   "; name another file";
    std::string text;
    std::string why;
    // The read is limited to pbnMaxBytes. A missing file gets a message of its own, while any
    // other failure passes on the reader's reason.
    switch (ReadFileCapped(eveningPath, pbnMaxBytes, &text, &why)) {
    case ReadResult::Missing:
        return "cannot read " + eveningPath + ": no such file";
    case ReadResult::Failed:
        return why;
    case ReadResult::Read:
        break;
    }
    EveningFile file;
    if (!ReadPbn(text, &file, &why))
        return eveningPath + " is not an evening this program can read: " + why;
    return WriteHandRecords(file.evening, file.date, file.extraTags, outPath);
}

std::string HandRecordsPathBeside(const std::string& eveningPath)
{
    std::string stem = eveningPath;
    const std::string extension = ".pbn";
    // When there is no slash, find_last_of returns npos, the largest size_t, and adding 1 wraps
    // round to 0.
    const std::size_t name = stem.find_last_of('/') + 1; // 0 without a folder
    // The name must be longer than the extension, so a file called just ".pbn" keeps its whole
    // name. "club.pbn" becomes "club-hand-records.pdf", while "club.PBN", in capitals, becomes
    // "club.PBN-hand-records.pdf".
    if (stem.size() > name + extension.size() &&
        stem.compare(stem.size() - extension.size(), extension.size(), extension) == 0)
        stem.resize(stem.size() - extension.size());
    return stem + "-hand-records.pdf";
}
