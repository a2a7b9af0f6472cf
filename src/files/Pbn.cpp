/*
 * Turns an evening into PBN text and reads it back. EveningWriter::Write renders one section per
 * deal, keeps each for the next call, and puts the evening's own tags (version, robots, packs,
 * history) behind the last one. ReadPbn splits the text into sections and rebuilds the evening
 * from them; whatever does not fit is thrown as a Fault and becomes the caller's line of
 * explanation. RecoverPbn reads damaged text with the same section parser, keeps the scored deals
 * before the damage and deals a new one after them. What the writer renders and what
 * ParseDealSection demands must therefore change together.
 */
#include "files/Pbn.h"

#include "files/PbnCheck.h"
#include "files/PbnHistory.h"
#include "files/PbnNotation.h"
#include "model/Names.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

using namespace pbn;

namespace {

// ---- Names ----

const char* const eventName = "Rubber bridge evening";

// The standard tags every section opens with, in their order.
const std::array<const char*, 15> standardTags{
    "Event",  "Site",       "Date", "Board",   "West",     "North",    "East",  "South",
    "Dealer", "Vulnerable", "Deal", "Scoring", "Declarer", "Contract", "Result"};
// Indices into standardTags, so both lists must keep the same order. West to South must also stay
// next to each other: RenderEmptySection tests them as a range.
enum {
    TAG_EVENT,
    TAG_SITE,
    TAG_DATE,
    TAG_BOARD,
    TAG_WEST,
    TAG_NORTH,
    TAG_EAST,
    TAG_SOUTH,
    TAG_DEALER,
    TAG_VULNERABLE,
    TAG_DEAL,
    TAG_SCORING,
    TAG_DECLARER,
    TAG_CONTRACT,
    TAG_RESULT,
};

// Tags of the program's own begin so; other programs skip them.
const std::string ownPrefix = "Vellimor";
const std::string versionTag = "VellimorVersion";
const std::string packsTag = "VellimorPacks";
// The seats robots play, as seat letters; written only when there is one.
const std::string robotsTag = "VellimorRobots";
// The name tag of a seat a robot plays.
const char* const robotName = "Robot";
const std::string dealtTag = "VellimorDealt";
const std::string rowTag = "VellimorScoreRow";
// The one tag with the program's prefix that ParseDealSection does not interpret or refuse: it
// travels with the extra tags of its deal.
const std::string dealsFromTag = pbnDealsFromTag;

// The name tag of a seat: "Robot" while a robot plays it, else the name the
// players gave it, or the seat's own.
const std::string& SeatNameText(const std::array<bool, 4>& robots,
                                const std::array<std::string, 4>& names, unsigned seat)
{
    // Static because the function returns a reference: a local string would be gone before the
    // caller read it.
    static const std::string robot = robotName;
    static const std::array<std::string, 4> own{names::seats[0], names::seats[1], names::seats[2],
                                                names::seats[3]};
    return robots[seat] ? robot : names[seat].empty() ? own[seat] : names[seat];
}

// The cards in the order each seat holds them in the record, four groups with a space between. The
// Deal tag is read back only as a set of cards per seat, so this tag is what brings the dealt
// order back.
std::string DealtText(const DealRecord& deal)
{
    std::string text;
    for (unsigned seat = 0; seat < 4; ++seat) {
        if (seat > 0)
            text += ' ';
        for (CardId card : deal.hands[seat])
            AppendCard(text, card);
    }
    return text;
}

// One deal's section. The fifteen standard tags must leave here in the order of standardTags,
// because ParseDealSection checks them by position. `row` is null for a deal that has no score
// yet, and then both the Score and the row tag are left out.
std::string RenderSection(const DealRecord& deal, const ScoreRow* row, const ExtraTags& extra,
                          const std::string& date, const std::array<bool, 4>& robots,
                          const std::array<std::string, 4>& seatNames)
{
    std::string out;
    out.reserve(1200);
    AppendTag(out, standardTags[TAG_EVENT], eventName);
    AppendTag(out, standardTags[TAG_SITE], "?");
    AppendTag(out, standardTags[TAG_DATE], date);
    AppendTag(out, standardTags[TAG_BOARD], std::to_string(deal.board));
    // Seats are numbered from North, but the tags begin with West: seat 3, then 0, 1 and 2.
    for (unsigned seat : {3u, 0u, 1u, 2u})
        AppendNameTag(out, names::seats[seat], SeatNameText(robots, seatNames, seat));
    AppendTag(out, standardTags[TAG_DEALER], std::string(1, SeatLetter(deal.dealer)));
    AppendTag(out, standardTags[TAG_VULNERABLE], VulnerableText(deal.vulnerable));
    AppendTag(out, standardTags[TAG_DEAL], DealText(deal));
    AppendTag(out, standardTags[TAG_SCORING], "Rubber");
    const ResultTags result = ResultTagsOf(deal);
    AppendTag(out, standardTags[TAG_DECLARER], result.declarer);
    AppendTag(out, standardTags[TAG_CONTRACT], result.contract);
    AppendTag(out, standardTags[TAG_RESULT], result.result);
    AppendAuction(out, deal);
    // The reader insists on the same rule: a Play section exactly when the auction ended in a
    // contract.
    if (IsAuctionDone(deal) && !IsPassedOut(deal))
        AppendPlay(out, deal);
    if (row != nullptr)
        AppendTag(out, "Score", ScoreText(*row));
    AppendTag(out, dealtTag, DealtText(deal));
    if (row != nullptr)
        AppendTag(out, rowTag, RowText(*row));
    // Unknown tags go back in the order they were read, after those the program writes itself.
    for (const PbnTag& tag : extra)
        AppendTag(out, tag);
    return out;
}

// The section of an evening with no deal: the standard tags, empty but for
// the names the players gave.
std::string RenderEmptySection(const std::string& date, const std::array<std::string, 4>& seatNames)
{
    std::string out;
    for (unsigned k = 0; k < standardTags.size(); ++k) {
        if (k >= TAG_WEST && k <= TAG_SOUTH) {
            // From tag order to seat number: West is the first name tag, so (0 + 3) % 4 = 3, and
            // North the second, (1 + 3) % 4 = 0.
            AppendNameTag(out, standardTags[k], seatNames[(k - TAG_WEST + 3) % 4]);
            continue;
        }
        // The empty Deal value matters: ReadSections knows an evening without deals by a single
        // section whose Deal is empty.
        AppendTag(out, standardTags[k],
                  k == TAG_EVENT     ? eventName
                  : k == TAG_DATE    ? date
                  : k == TAG_SCORING ? "Rubber"
                                     : "");
    }
    return out;
}

// Follows the last section without a blank line, so that these tags belong to the last game, where
// ReadSections looks for them. The robots tag is left out when no robot plays, since ParseRobots
// refuses an empty value.
void AppendEveningTags(std::string& out, const Evening& evening,
                       const std::vector<HistoryStep>& undoSteps,
                       const std::vector<HistoryStep>& redoSteps)
{
    AppendTag(out, versionTag, std::to_string(pbnFormatVersion));
    std::string robots;
    for (int seat = 0; seat < 4; ++seat)
        if (evening.robots[static_cast<unsigned>(seat)])
            robots += SeatLetter(seat);
    if (!robots.empty())
        AppendTag(out, robotsTag, robots);
    AppendTag(out, packsTag, std::to_string(evening.packsMade));
    // One line per pack, the current one first; ParsePacks puts them back by position.
    for (const Pack& pack : evening.packs)
        out += PackText(pack, ' ') + OrderText(pack.order) + '\n';
    // The two counts say where the undo steps end and the redo steps begin: 3 undo and 1 redo
    // steps give "3 1" and four lines, the undo steps first.
    AppendTag(out, historyTag,
              std::to_string(undoSteps.size()) + ' ' + std::to_string(redoSteps.size()));
    for (const HistoryStep& step : undoSteps)
        out += StepText(step, true) + '\n';
    for (const HistoryStep& step : redoSteps)
        out += StepText(step, false) + '\n';
}

const char* const fileHeader = "% PBN 2.1\n% EXPORT\n";

} // namespace

std::string PbnDate(int year, int month, int day)
{
    const auto field = [](int value, int low, int high, int width) {
        if (value < low || value > high)
            return std::string(static_cast<unsigned>(width), '?');
        std::string digits = std::to_string(value);
        return std::string(static_cast<unsigned>(width) - digits.size(), '0') + digits;
    };
    return field(year, 0, 9999, 4) + '.' + field(month, 1, 12, 2) + '.' + field(day, 1, 31, 2);
}

// For a single text: the writer starts with no sections kept, so every deal is rendered. The
// result is copied out, because the text Write refers to ends with the writer.
std::string WritePbn(const Evening& evening, const std::vector<HistoryStep>& undoSteps,
                     const std::vector<HistoryStep>& redoSteps, const std::string& date,
                     const std::vector<ExtraTags>& extraTags)
{
    EveningWriter writer;
    return writer.Write(evening, undoSteps, redoSteps, date, extraTags);
}

// Renders again only the sections whose content changed, then joins them all. The reference
// returned is to the writer's own text, which the next call overwrites.
const std::string& EveningWriter::Write(const Evening& evening,
                                        const std::vector<HistoryStep>& undoSteps,
                                        const std::vector<HistoryStep>& redoSteps,
                                        const std::string& date,
                                        const std::vector<ExtraTags>& extraTags)
{
    // The date stands in every section but is not among the values compared below, so a new date
    // drops all the sections kept.
    if (date != sectionDate) {
        sections.clear();
        sectionDate = date;
    }
    const ExtraTags none;
    // Fewer deals than last time, as after an undo, drop the sections at the end; added ones start
    // with an empty text, which forces them to be rendered.
    sections.resize(evening.deals.size());
    for (std::size_t k = 0; k < evening.deals.size(); ++k) {
        const DealRecord& deal = evening.deals[k];
        const bool hasRow = k < evening.rows.size();
        const ExtraTags& extra = k < extraTags.size() ? extraTags[k] : none;
        Section& section = sections[k];
        // Everything RenderSection prints for this deal, apart from the date, is compared here. A
        // new input to RenderSection must be kept and compared too, or a stale section would be
        // written.
        if (!section.text.empty() && section.deal == deal && section.hasRow == hasRow &&
            (!hasRow || section.row == evening.rows[k]) && section.extra == extra &&
            section.robots == evening.robots && section.names == evening.names)
            continue;
        section.deal = deal;
        section.hasRow = hasRow;
        section.row = hasRow ? evening.rows[k] : ScoreRow{};
        section.extra = extra;
        section.robots = evening.robots;
        section.names = evening.names;
        section.text = RenderSection(deal, hasRow ? &evening.rows[k] : nullptr, extra, date,
                                     evening.robots, evening.names);
    }

    // An estimate that spares the text from growing piece by piece: 4096 bytes for the header and
    // the evening's tags, and for each section one byte more for the blank line before it.
    std::size_t size = 4096;
    for (const Section& section : sections)
        size += section.text.size() + 1;
    text.clear();
    text.reserve(size);
    text += fileHeader;
    for (const Section& section : sections) {
        text += '\n';
        text += section.text;
    }
    if (sections.empty())
        text += '\n' + RenderEmptySection(date, evening.names);
    AppendEveningTags(text, evening, undoSteps, redoSteps);
    return text;
}

// ---- Reading ----

namespace {

// The dealt order: four groups of 13 cards, North first.
void ParseDealt(const TagAt& at, const std::array<std::array<bool, cardsPerDeck>, 4>& sets,
                DealRecord& deal)
{
    const std::vector<std::string> groups = Words(at.tag.value);
    std::array<CardId, cardsPerDeck> order{};
    std::string joined;
    for (const std::string& group : groups)
        joined += group;
    // The groups are counted apart from the cards, because joining them loses where one hand ended
    // and the next began.
    if (groups.size() != 4 || !ParseOrder(joined, &order))
        Fail(at.line, dealtTag + " is not four hands of 13 cards");
    // The Deal tag and the dealt order tell of the same hands, so each card here must be in the
    // set the Deal tag gives that seat.
    deal.hands = HandsDealtFrom(order);
    for (unsigned seat = 0; seat < 4; ++seat)
        for (CardId card : deal.hands[seat])
            if (!sets[seat][card])
                Fail(at.line, dealtTag + ": " + CardText(card) + " is not in the hand of " +
                                  names::seats[seat] + " in the Deal tag");
    // Each hand is 13 cards of a 13-card set: a card twice would miss one of the set.
    for (unsigned seat = 0; seat < 4; ++seat) {
        std::array<CardId, cardsPerHand> sorted = deal.hands[seat];
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            Fail(at.line, dealtTag + ": a card twice in the hand of " + names::seats[seat]);
    }
}

// One deal's section read: the record, its score row if it has one, and the
// tags this reader does not know.
struct DealRead {
    DealRecord deal;
    bool hasRow = false;
    ScoreRow row;
    std::size_t rowLine = 0;
    ExtraTags extra;
};

// Whether a tag belongs to the evening (the last section) rather than a deal.
bool IsEveningTag(const std::string& name)
{
    return name == versionTag || name == packsTag || name == historyTag || name == robotsTag;
}

// Checks one section and builds its deal, throwing a Fault at the first thing that does not fit.
// `index` counts from 0 and fixes the board number; `isLast` says whether the evening's own tags
// may stand here. ReadSections lets the Fault end the whole read, while RecoverPbn stops there and
// keeps the deals before.
DealRead ParseDealSection(const SectionAt& section, std::size_t index, bool isLast)
{
    DealRead read;
    DealRecord& deal = read.deal;
    const std::vector<TagAt>& tags = section.tags;
    // Checked by position first, so that the code below can index `tags` with the TAG_ values
    // without looking at its size again.
    for (unsigned k = 0; k < standardTags.size(); ++k) {
        if (k >= tags.size())
            Fail(section.line, "the game lacks the tag " + std::string(standardTags[k]));
        if (tags[k].tag.name != standardTags[k])
            Fail(tags[k].line, "tag " + tags[k].tag.name + " where " + standardTags[k] +
                                   " belongs (the fifteen standard tags come first, in order)");
    }
    const TagAt& board = tags[TAG_BOARD];
    const long number = Number(board.tag.value, 7);
    if (number < 1 || number > static_cast<long>(largestBoard))
        Fail(board.line, "Board " + Quoted(board.tag.value) + " is not a board number");
    // Boards run from 1 without gaps: the third section, index 2, must say Board 3. A lost or
    // doubled section shows up here.
    if (static_cast<std::size_t>(number) != index + 1)
        Fail(board.line,
             "Board " + board.tag.value + " where board " + std::to_string(index + 1) + " belongs");
    deal.board = static_cast<unsigned>(number);
    const TagAt& dealer = tags[TAG_DEALER];
    if (dealer.tag.value.size() != 1 || SeatOfLetter(dealer.tag.value[0]) < 0)
        Fail(dealer.line, "Dealer " + Quoted(dealer.tag.value) + " is not N, E, S or W");
    deal.dealer = SeatOfLetter(dealer.tag.value[0]);
    const TagAt& vulnerable = tags[TAG_VULNERABLE];
    const std::string& v = vulnerable.tag.value;
    if (v != "None" && v != "NS" && v != "EW" && v != "All")
        Fail(vulnerable.line, "Vulnerable " + Quoted(v) + " is not None, NS, EW or All");
    // The first value is North and South, the second East and West: "NS" gives {true, false} and
    // "All" gives {true, true}.
    deal.vulnerable = {v == "NS" || v == "All", v == "EW" || v == "All"};
    const auto sets = HandsOfDealTag(tags[TAG_DEAL]);
    if (tags[TAG_SCORING].tag.value != "Rubber")
        Fail(tags[TAG_SCORING].line,
             "Scoring " + Quoted(tags[TAG_SCORING].tag.value) + " is not rubber bridge");

    const TagAt* auction = nullptr;
    const TagAt* play = nullptr;
    const TagAt* score = nullptr;
    const TagAt* dealt = nullptr;
    const TagAt* row = nullptr;
    for (std::size_t k = standardTags.size(); k < tags.size(); ++k) {
        const TagAt& at = tags[k];
        const std::string& name = at.tag.name;
        // `slot` points at the variable a known tag belongs in, so that one test finds a repeat of
        // any of the five. It is null for every other name.
        const TagAt** slot = name == "Auction"  ? &auction
                             : name == "Play"   ? &play
                             : name == "Score"  ? &score
                             : name == dealtTag ? &dealt
                             : name == rowTag   ? &row
                                                : nullptr;
        if (slot != nullptr) {
            if (*slot != nullptr)
                Fail(at.line, "a second " + name + " tag in one game");
            *slot = &at;
        } else if (IsEveningTag(name)) {
            if (!isLast)
                Fail(at.line, name + " in a game that is not the last");
        } else if (name.compare(0, ownPrefix.size(), ownPrefix) == 0 && name != dealsFromTag) {
            // An unknown tag with the program's own prefix is refused instead of being carried
            // along as another program's tag would be.
            Fail(at.line, "unknown tag " + name);
        } else {
            // The fifteen were taken from the front, so a standard name this far down is a repeat.
            // What is left is kept as read, for RenderSection to write back.
            for (unsigned s = 0; s < standardTags.size(); ++s)
                if (name == standardTags[s])
                    Fail(at.line, "a second " + name + " tag in one game");
            read.extra.push_back(at.tag);
        }
    }
    if (auction == nullptr)
        Fail(section.line, "the game of board " + std::to_string(index + 1) + " has no Auction");
    if (dealt == nullptr)
        Fail(section.line,
             "the game of board " + std::to_string(index + 1) + " has no " + dealtTag);
    // The order counts: the calls are read from the dealer on, whether a play belongs here depends
    // on the calls, and ParsePlay continues the deal with its hands and calls in place.
    ParseDealt(*dealt, sets, deal);
    deal.calls = ParseAuction(*auction, deal.dealer);
    const bool hasPlay = IsAuctionDone(deal) && !IsPassedOut(deal);
    if (play != nullptr && !hasPlay)
        Fail(play->line, "a Play section without a contract");
    if (play == nullptr && hasPlay)
        Fail(section.line, "the game of board " + std::to_string(index + 1) +
                               " has a contract and no Play section");
    if (play != nullptr)
        ParsePlay(*play, deal);
    // A play that stops short with more tricks for the declarer than it
    // shows them winning: the rest was claimed.
    if (play != nullptr && !IsPlayComplete(deal)) {
        // Tried on a copy: the deal counts as claimed only when the Result tag is the one a claim
        // would give. Otherwise it stays an unfinished play and is checked as such below.
        DealRecord claimed = deal;
        claimed.claimed = true;
        if (tags[TAG_RESULT].tag.value == ResultTagsOf(claimed).result)
            deal.claimed = true;
    }

    // Declarer, contract and result are worked out again from the calls and the play; the tags
    // only have to agree. This must come after the claim is settled, which changes the expected
    // result.
    ResultTags expected = ResultTagsOf(deal);
    // Files written before an unfinished play's Result was "?" hold the
    // tricks the declarer had won when it stopped.
    if (!IsPlayOver(deal) && tags[TAG_RESULT].tag.value == std::to_string(TricksWon(deal)[0]))
        expected.result = tags[TAG_RESULT].tag.value;
    const std::array<std::pair<unsigned, const std::string*>, 3> results{
        {{TAG_DECLARER, &expected.declarer},
         {TAG_CONTRACT, &expected.contract},
         {TAG_RESULT, &expected.result}}};
    for (const auto& result : results) {
        const TagAt& at = tags[result.first];
        if (at.tag.value != *result.second)
            Fail(at.line, at.tag.name + " " + Quoted(at.tag.value) + " does not match the " +
                              (result.first == TAG_RESULT ? "play" : "auction") + ", which gives " +
                              Quoted(*result.second));
    }

    // The score comes from the row tag; Score is only its readable form and must match when it is
    // there. A row without a Score is accepted, a Score without a row is not.
    if (row != nullptr) {
        if (!ParseRow(row->tag.value, &read.row))
            Fail(row->line, rowTag + " " + Quoted(row->tag.value) + " is not a score row");
        read.hasRow = true;
        read.rowLine = row->line;
        if (score != nullptr && score->tag.value != ScoreText(read.row))
            Fail(score->line, "Score " + Quoted(score->tag.value) + " does not match the row " +
                                  Quoted(row->tag.value));
    } else if (score != nullptr) {
        Fail(score->line, "a Score without a " + rowTag);
    }
    return read;
}

void ParsePacks(const TagAt& at, Evening& evening)
{
    // A negative number stands for a value that is not a plain count, so 0 is still accepted.
    const long made = Number(at.tag.value, 7);
    if (made < 0)
        Fail(at.line, packsTag + " " + Quoted(at.tag.value) + " is not a count of packs");
    evening.packsMade = static_cast<unsigned>(made);
    if (at.tag.lines.size() != 2)
        Fail(at.line, packsTag + " holds " + std::to_string(at.tag.lines.size()) +
                          " packs, not 2 (cut short?)");
    for (unsigned k = 0; k < 2; ++k) {
        const std::vector<std::string> words = Words(at.tag.lines[k]);
        Pack& pack = evening.packs[k];
        // The number of words is tested first, which keeps words[0] to words[3] within bounds on a
        // short line.
        if (words.size() != 4 || !ParsePackFields(words[0], words[1], words[2], &pack) ||
            !ParseOrder(words[3], &pack.order))
            Fail(at.lineNumbers[k], "not a pack: dealer, state, back and 52 cards");
        if (!IsConsistent(pack))
            Fail(at.lineNumbers[k], "a pack without each of the 52 cards once");
    }
}

// The seats robots play: seat letters, each at most once, at least one.
std::array<bool, 4> ParseRobots(const TagAt& at)
{
    std::array<bool, 4> robots{};
    const std::string& value = at.tag.value;
    // An empty value is refused because the writer leaves the tag out when no robot plays. The
    // order of the letters does not matter: "SN" sets the same two seats as "NS".
    bool isSeats = !value.empty() && value.size() <= 4;
    for (char c : value) {
        const int seat = SeatOfLetter(c);
        if (seat < 0 || robots[static_cast<unsigned>(seat)]) {
            isSeats = false;
            break;
        }
        robots[static_cast<unsigned>(seat)] = true;
    }
    if (!isSeats)
        Fail(at.line, robotsTag + " " + Quoted(value) + " is not seat letters N, E, S, W");
    return robots;
}

// Builds the evening from all the sections, of which there must be at least one. The undo and redo
// steps go into `file` before the last checks are done, so a Fault can leave it half filled;
// ReadPbn passes an object of its own for that reason.
void ReadSections(const std::vector<SectionAt>& sections, EveningFile& file)
{
    const SectionAt& last = sections.back();
    // The version first: a newer file may be laid out in ways this reader
    // would take for damage.
    const TagAt* version = FindTag(last, versionTag);
    if (version == nullptr)
        Fail(last.line, "the last game has no " + versionTag +
                            " tag: not an evening of this program, or cut short");
    const long number = Number(version->tag.value, 6);
    if (number < 1)
        Fail(version->line, versionTag + " " + Quoted(version->tag.value) + " is not a version");
    // Older and equal versions go on to the same parser; only a higher number is turned away.
    if (static_cast<unsigned long>(number) > pbnFormatVersion)
        Fail(version->line, "written by a newer version of the program (file format " +
                                version->tag.value + "; this one reads up to " +
                                std::to_string(pbnFormatVersion) + ")");
    // Both stand behind the last game, so a file that lost its end lacks one of them even when all
    // its deals look whole.
    const TagAt* packs = FindTag(last, packsTag);
    const TagAt* history = FindTag(last, historyTag);
    if (packs == nullptr || history == nullptr)
        Fail(last.line,
             "the last game lacks " + (packs == nullptr ? packsTag : historyTag) + " (cut short?)");
    // FindTag hands back a single tag, so a second one would otherwise go unnoticed.
    for (const SectionAt& section : sections)
        for (const std::string& name : {versionTag, packsTag, historyTag, robotsTag})
            if (std::count_if(section.tags.begin(), section.tags.end(),
                              [&](const TagAt& at) { return at.tag.name == name; }) > 1)
                Fail(section.line, "a second " + name + " tag");

    const TagAt* deal = FindTag(sections.front(), standardTags[TAG_DEAL]);
    // The form RenderEmptySection writes. The deals, rows and extras then stay empty, and only the
    // date, packs, history, robots and names are read.
    const bool noDeal = sections.size() == 1 && deal != nullptr && deal->tag.value.empty();
    Evening evening;
    std::vector<ExtraTags> extras;
    // The evening's date is the first section's; the dates of later sections are not looked at.
    const TagAt* date = FindTag(sections.front(), standardTags[TAG_DATE]);
    if (date == nullptr || !IsDate(date->tag.value))
        Fail(date == nullptr ? sections.front().line : date->line,
             "Date is not YYYY.MM.DD: " + Quoted(date == nullptr ? "" : date->tag.value));
    if (!noDeal) {
        for (std::size_t k = 0; k < sections.size(); ++k) {
            DealRead read = ParseDealSection(sections[k], k, k + 1 == sections.size());
            // Only the last deal may lack a row, so there are as many rows as deals or one fewer,
            // and row k always belongs to deal k. EveningWriter::Write counts on that too.
            if (read.hasRow)
                evening.rows.push_back(read.row);
            else if (k + 1 < sections.size())
                Fail(sections[k].line,
                     "board " + std::to_string(k + 1) + " is not the last and has no score row");
            evening.deals.push_back(std::move(read.deal));
            extras.push_back(std::move(read.extra));
        }
    }
    ParsePacks(*packs, evening);
    // Each part has been read by itself; this asks whether deals, rows and packs fit together. The
    // history is read only after that, against an evening already found consistent.
    const std::string fault = EveningFault(evening, 0);
    if (!fault.empty())
        Fail(packs->line, "the evening cannot be: " + fault);
    ParseHistory(*history, evening, &file.undoSteps, &file.redoSteps);
    if (const TagAt* robots = FindTag(last, robotsTag))
        evening.robots = ParseRobots(*robots);
    // The names as the last game gives them; a robot's seat has none.
    for (unsigned seat = 0; seat < 4; ++seat) {
        // The name tag of a robot's seat holds the word "Robot", not a player's name, so the
        // robots have to be read before the names.
        const TagAt* name = FindTag(last, names::seats[seat]);
        if (name != nullptr && !evening.robots[seat])
            evening.names[seat] = KeptName(static_cast<int>(seat), name->tag.value);
    }
    file.evening = std::move(evening);
    file.date = date->tag.value;
    file.extraTags = std::move(extras);
}

} // namespace

// On failure `*file` is left untouched and `*why`, if given, holds the cause: everything is read
// into a local object that is moved out only at the end.
bool ReadPbn(const std::string& text, EveningFile* file, std::string* why)
{
    try {
        const std::vector<SectionAt> sections = Tokenize(text);
        EveningFile read;
        ReadSections(sections, read);
        *file = std::move(read);
        return true;
    } catch (const Fault& bad) {
        if (why != nullptr)
            *why = bad.Message();
    } catch (const std::exception& e) {
        // Other exceptions, such as running out of memory, also end as a failed read instead of
        // leaving the function.
        if (why != nullptr)
            *why = std::string("cannot be read: ") + e.what();
    }
    return false;
}

namespace {

// The games of `text` the tokenizer reads whole: every one, or those before
// the blank line that goes before the first fault.
std::vector<SectionAt> WholeSections(const std::string& text)
{
    try {
        return Tokenize(text);
    } catch (const Fault& fault) {
        std::size_t cut = 0;
        std::size_t pos = 0;
        for (std::size_t number = 1; number < fault.line; ++number) {
            const std::size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                break;
            // The newline is not among the characters skipped, so a line of nothing but spaces,
            // tabs or carriage returns stops the search exactly at its own end.
            if (text.find_first_not_of(" \t\r", pos) >= end)
                cut = pos;
            pos = end + 1;
        }
        try {
            return cut > 0 ? Tokenize(text.substr(0, cut)) : std::vector<SectionAt>();
        } catch (const Fault&) {
            // The shorter text has a fault as well: nothing is recovered, and the search does not
            // go further back.
            return {};
        }
    }
}

// The packs and the next deal after the deals of `evening`, all ended: the
// dealers go round from North, the backs alternate as the procedure makes
// new packs, and the current pack is shuffled, cut and dealt while the
// next one waits shuffled, as at the start of an evening.
void DealNext(Evening& evening)
{
    // A new game supplies the shuffled packs and a deal. Both must come from the same one, so that
    // the hands match the order of the current pack.
    const Game fresh;
    const std::size_t ended = evening.rows.size();
    // A new pack takes the back (packs made + 1) % 2 when a deal ends.
    std::array<unsigned, 2> styles{fresh.GetEvening().packs[0].style,
                                   fresh.GetEvening().packs[1].style};
    unsigned made = fresh.GetEvening().packsMade;
    for (std::size_t k = 0; k < ended; ++k) {
        // Each ended deal makes the waiting pack the current one and puts a new pack behind it.
        // From styles {0, 1} with 1 pack made, one deal gives {1, 0} and the next {0, 1}.
        styles = {styles[1], (made + 1) % 2};
        ++made;
    }
    evening.packsMade = made;
    evening.packs = fresh.GetEvening().packs;
    for (unsigned k = 0; k < 2; ++k) {
        // After 5 ended deals the current pack's dealer is 5 % 4 = 1, East, and the waiting pack's
        // is 2, South.
        evening.packs[k].dealer = static_cast<int>((ended + k) % 4);
        evening.packs[k].style = styles[k];
    }
    DealRecord deal = fresh.GetEvening().deals.back();
    // Only the cards of the new game's deal are wanted; its number, dealer and vulnerability
    // follow from the deals already scored.
    deal.board = static_cast<unsigned>(ended + 1);
    deal.dealer = evening.packs[0].dealer;
    for (unsigned side = 0; side < 2; ++side)
        deal.vulnerable[side] = SideIsVulnerable(evening.rows, side);
    evening.deals.push_back(std::move(deal));
}

} // namespace

// Returns how many deals were saved. `*file` is filled in either way: with 0 it holds a new
// evening at its first deal. The undo and redo steps are not recovered and stay empty.
std::size_t RecoverPbn(const std::string& text, EveningFile* file)
{
    const std::vector<SectionAt> sections = WholeSections(text);
    Evening evening;
    std::vector<ExtraTags> extras;
    for (std::size_t k = 0; k < sections.size(); ++k) {
        DealRead read;
        try {
            read = ParseDealSection(sections[k], k, k + 1 == sections.size());
        } catch (const Fault&) {
            break;
        } catch (const std::exception&) {
            break;
        }
        // A deal not scored is the deal in progress: nothing after it is whole.
        if (!read.hasRow || read.deal.dealer != static_cast<int>(k % 4))
            break;
        // Deals, rows and extras grow together, so index k means the same deal in all three. The
        // dealer had to be k % 4 because DealNext works out the next dealer from the number of
        // deals alone.
        evening.deals.push_back(std::move(read.deal));
        evening.rows.push_back(std::move(read.row));
        extras.push_back(std::move(read.extra));
    }
    std::string why;
    // Each deal may read well and still not follow from those before it. The index of the first
    // such deal is also the number to keep: if index 3 is unsound, boards 1 to 3 stay.
    const std::size_t sound = FirstUnsoundDeal(evening, 0, &why);
    evening.deals.resize(sound);
    evening.rows.resize(sound);
    extras.resize(sound);
    if (sound > 0) {
        for (unsigned seat = 0; seat < 4; ++seat) {
            // The names come from the last deal kept. The robots tag stands at the end of the file
            // and may be lost, so a robot's seat is known here by its name tag instead.
            const TagAt* name = FindTag(sections[sound - 1], names::seats[seat]);
            if (name != nullptr && name->tag.value != robotName)
                evening.names[seat] = KeptName(static_cast<int>(seat), name->tag.value);
        }
    }
    // Only now, since the next dealer, board number and vulnerability are worked out from the rows
    // that remain after the cut.
    DealNext(evening);
    const TagAt* date =
        sections.empty() ? nullptr : FindTag(sections.front(), standardTags[TAG_DATE]);
    EveningFile recovered;
    recovered.evening = std::move(evening);
    // Left empty when no deal was saved or the date cannot be read, so the caller can tell that
    // there is none to carry on.
    recovered.date =
        sound > 0 && date != nullptr && IsDate(date->tag.value) ? date->tag.value : std::string();
    // One entry fewer than there are deals, as the new deal has no extra tags;
    // EveningWriter::Write takes a missing entry for none.
    recovered.extraTags = std::move(extras);
    *file = std::move(recovered);
    return sound;
}
