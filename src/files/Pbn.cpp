#include "files/Pbn.h"

#include "core/Assert.h"
#include "model/Names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <numeric>
#include <utility>

bool operator==(const PbnTag& a, const PbnTag& b)
{
    return a.name == b.name && a.value == b.value && a.lines == b.lines;
}

namespace {

// ---- Names ----

const char* const eventName = "Rubber bridge evening";

// The standard tags every section opens with, in their order.
const std::array<const char*, 15> standardTags{
    "Event",  "Site",       "Date", "Board",   "West",     "North",    "East",  "South",
    "Dealer", "Vulnerable", "Deal", "Scoring", "Declarer", "Contract", "Result"};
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
const std::string historyTag = "VellimorHistory";
// The seats robots play, as seat letters; written only when there is one.
const std::string robotsTag = "VellimorRobots";
// The name tag of a seat a robot plays.
const char* const robotName = "Robot";
const std::string dealtTag = "VellimorDealt";
const std::string rowTag = "VellimorScoreRow";

constexpr unsigned largestBoard = 1000000;
constexpr unsigned largestPoints = 100000; // far above any one score entry

char SeatLetter(int seat)
{
    return names::seatLetters[seat];
}

int SeatOfLetter(char c)
{
    for (int seat = 0; seat < 4; ++seat)
        if (names::seatLetters[seat] == c)
            return seat;
    return -1;
}

void AppendCard(std::string& out, CardId card)
{
    out += names::suitLetters[CardSuit(card)];
    out += names::rankLetters[CardValue(card)];
}

std::string CardText(CardId card)
{
    std::string text;
    AppendCard(text, card);
    return text;
}

// A card written as AppendCard writes it, or noCardId.
CardId CardOfText(const char* text)
{
    const char* suit = nullptr;
    const char* rank = nullptr;
    for (const char* s = names::suitLetters; *s; ++s)
        if (*s == text[0])
            suit = s;
    for (const char* r = names::rankLetters; *r && text[0] != '\0'; ++r)
        if (*r == text[1])
            rank = r;
    if (suit == nullptr || rank == nullptr)
        return noCardId;
    return MakeCardId(static_cast<int>(rank - names::rankLetters), static_cast<int>(suit - names::suitLetters));
}

CardId CardOfToken(const std::string& token)
{
    return token.size() == 2 ? CardOfText(token.c_str()) : noCardId;
}

// "Pass", "X", "XX", "1C" .. "7NT"; `compact` writes a pass as "P".
std::string CallText(const CallCode& call, bool compact = false)
{
    if (call == passCall)
        return compact ? "P" : "Pass";
    if (call == doubleCall)
        return "X";
    if (call == redoubleCall)
        return "XX";
    return std::to_string(call.level) + names::strains[static_cast<unsigned>(call.strain)];
}

bool CallOfText(const std::string& text, CallCode* call)
{
    if (text == "Pass" || text == "P") {
        *call = passCall;
    } else if (text == "X") {
        *call = doubleCall;
    } else if (text == "XX") {
        *call = redoubleCall;
    } else {
        if (text.size() < 2 || text[0] < '1' || text[0] > '7')
            return false;
        const auto strain = std::find_if(names::strains.begin(), names::strains.end(),
                                         [&](const char* name) { return text.substr(1) == name; });
        if (strain == names::strains.end())
            return false;
        *call = {text[0] - '0', static_cast<int>(strain - names::strains.begin())};
    }
    return true;
}

std::string VulnerableText(const std::array<bool, 2>& vulnerable)
{
    if (vulnerable[0])
        return vulnerable[1] ? "All" : "NS";
    return vulnerable[1] ? "EW" : "None";
}

// The Deal tag: the hands from North on, each spades.hearts.diamonds.clubs,
// the ranks from the ace down.
std::string DealText(const DealRecord& deal)
{
    std::string text = "N:";
    for (unsigned seat = 0; seat < 4; ++seat) {
        if (seat > 0)
            text += ' ';
        std::array<bool, cardsPerDeck> held{};
        for (CardId card : deal.hands[seat])
            held[card] = true;
        for (int suit = 3; suit >= 0; --suit) {
            if (suit < 3)
                text += '.';
            for (int value = 12; value >= 0; --value)
                if (held[MakeCardId(value, suit)])
                    text += names::rankLetters[value];
        }
    }
    return text;
}

std::string ListText(const std::vector<unsigned>& points)
{
    std::string text;
    for (std::size_t k = 0; k < points.size(); ++k)
        text += (k > 0 ? "," : "") + std::to_string(points[k]);
    return text;
}

// "NS:1:150,90:120:": side, game, above, below, given above to the other side.
std::string RowText(const ScoreRow& row)
{
    return std::string(row.side == 0 ? "NS" : "EW") + ':' + (row.isGame ? '1' : '0') + ':' +
           ListText(row.above) + ':' + ListText(row.below) + ':' + ListText(row.aboveOther);
}

// The deal's net points for the side that scored them.
std::string ScoreText(const ScoreRow& row)
{
    long net = 0;
    for (unsigned points : row.above)
        net += points;
    for (unsigned points : row.below)
        net += points;
    for (unsigned points : row.aboveOther)
        net -= points;
    const bool declaring = net >= 0;
    const unsigned side = declaring ? row.side : 1u - row.side;
    return std::string(side == 0 ? "NS " : "EW ") + std::to_string(declaring ? net : -net);
}

struct ResultTags {
    std::string declarer, contract, result;
};

ResultTags ResultTagsOf(const DealRecord& deal)
{
    if (!IsAuctionDone(deal))
        return {"?", "?", "?"};
    if (IsPassedOut(deal))
        return {"", "Pass", ""};
    const Contract contract = ContractOf(deal);
    const char* multiplier = contract.multiplier == 4 ? "XX" : contract.multiplier == 2 ? "X" : "";
    // A play not over (still going, or ended early by End) has no result
    // yet: any other reader would score a number as the deal's outcome.
    return {std::string(1, SeatLetter(contract.declarer)),
            CallText({contract.level, contract.strain}) + multiplier,
            IsPlayOver(deal) ? std::to_string(TricksWon(deal)[0]) : "?"};
}

// ---- Writing ----

// A quote is escaped by a backslash; a backslash only where a reader could
// take it for an escape (before a quote or a backslash, or last), so that
// "Declarer;Denomination\2R" reads in the file as every PBN program writes it.
void AppendQuoted(std::string& out, const std::string& value)
{
    out += '"';
    for (std::size_t k = 0; k < value.size(); ++k) {
        const char c = value[k];
        const bool isLast = k + 1 == value.size();
        if (c == '"' || (c == '\\' && (isLast || value[k + 1] == '"' || value[k + 1] == '\\')))
            out += '\\';
        out += c;
    }
    out += '"';
}

// A name is outside input: every quote and every backslash escaped, as PBN
// writes them, whatever follows.
void AppendNameTag(std::string& out, const std::string& tag, const std::string& value)
{
    out += '[';
    out += tag;
    out += " \"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += "\"]\n";
}

// The name tag of a seat: "Robot" while a robot plays it, else the name the
// players gave it, or the seat's own.
const std::string& SeatNameText(const std::array<bool, 4>& robots,
                                const std::array<std::string, 4>& names, unsigned seat)
{
    static const std::string robot = robotName;
    static const std::array<std::string, 4> own{names::seats[0], names::seats[1], names::seats[2],
                                                names::seats[3]};
    return robots[seat] ? robot : names[seat].empty() ? own[seat] : names[seat];
}

void AppendTag(std::string& out, const std::string& name, const std::string& value)
{
    out += '[';
    out += name;
    out += ' ';
    AppendQuoted(out, value);
    out += "]\n";
}

void AppendTag(std::string& out, const PbnTag& tag)
{
    AppendTag(out, tag.name, tag.value);
    for (const std::string& line : tag.lines)
        out += line + '\n';
}

void AppendAuction(std::string& out, const DealRecord& deal)
{
    AppendTag(out, "Auction", std::string(1, SeatLetter(deal.dealer)));
    std::vector<std::string> tokens;
    std::size_t count = deal.calls.size();
    // The three closing passes of an auction with a bid are "AP".
    const bool allPass = IsAuctionDone(deal) && !IsPassedOut(deal);
    if (allPass)
        count -= 3;
    for (std::size_t k = 0; k < count; ++k)
        tokens.push_back(CallText(deal.calls[k]));
    if (allPass)
        tokens.push_back("AP");
    for (std::size_t k = 0; k < tokens.size(); ++k)
        out += tokens[k] + (k % 4 == 3 || k + 1 == tokens.size() ? "\n" : " ");
}

void AppendPlay(std::string& out, const DealRecord& deal)
{
    const int leader = (ContractOf(deal).declarer + 1) % 4;
    AppendTag(out, "Play", std::string(1, SeatLetter(leader)));
    for (const TrickRecord& trick : TricksOf(deal)) {
        for (int column = 0; column < 4; ++column) {
            const CardId card = trick.cards[static_cast<unsigned>((leader + column) % 4)];
            if (card == noCardId)
                out += '-';
            else
                AppendCard(out, card);
            out += column < 3 ? ' ' : '\n';
        }
    }
}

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
    if (IsAuctionDone(deal) && !IsPassedOut(deal))
        AppendPlay(out, deal);
    if (row != nullptr)
        AppendTag(out, "Score", ScoreText(*row));
    AppendTag(out, dealtTag, DealtText(deal));
    if (row != nullptr)
        AppendTag(out, rowTag, RowText(*row));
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
            AppendNameTag(out, standardTags[k], seatNames[(k - TAG_WEST + 3) % 4]);
            continue;
        }
        AppendTag(out, standardTags[k],
                  k == TAG_EVENT     ? eventName
                  : k == TAG_DATE    ? date
                  : k == TAG_SCORING ? "Rubber"
                                     : "");
    }
    return out;
}

// ---- The history, each step written as one side's difference from the other ----

const std::array<CardId, cardsPerDeck>& IdOrder()
{
    static const std::array<CardId, cardsPerDeck> order = [] {
        std::array<CardId, cardsPerDeck> o{};
        std::iota(o.begin(), o.end(), CardId{0});
        return o;
    }();
    return order;
}

std::string OrderText(const std::array<CardId, cardsPerDeck>& order)
{
    std::string text;
    text.reserve(2 * cardsPerDeck);
    for (CardId card : order)
        AppendCard(text, card);
    return text;
}

std::string PackText(const Pack& pack, char separator)
{
    return std::string(1, SeatLetter(pack.dealer)) + separator + std::to_string(pack.state) +
           separator + std::to_string(pack.style) + separator;
}

std::string CallsText(const std::vector<CallCode>& calls, std::size_t from)
{
    std::string text;
    for (std::size_t k = from; k < calls.size(); ++k)
        text += (k > from ? "." : "") + CallText(calls[k], true);
    return text;
}

std::string PlayedText(const std::vector<CardId>& played, std::size_t from)
{
    std::string text;
    for (std::size_t k = from; k < played.size(); ++k)
        AppendCard(text, played[k]);
    return text;
}

// The cards of a deal in a history line from `from` on, with a '*' after
// them when the rest was claimed.
std::string PlayedText(const DealRecord& deal, std::size_t from)
{
    return PlayedText(deal.played, from) + (deal.claimed ? "*" : "");
}

bool SameDealing(const DealRecord& a, const DealRecord& b)
{
    return a.board == b.board && a.dealer == b.dealer && a.vulnerable == b.vulnerable &&
           a.hands == b.hands;
}

template <typename T> std::size_t CommonPrefix(const std::vector<T>& a, const std::vector<T>& b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

// `tail` as tokens that name what it shares with `reference`.
std::string TailText(const EveningTail& tail, const EveningTail& reference)
{
    std::string text = "made:" + std::to_string(tail.packsMade);
    for (const Pack& pack : tail.packs) {
        text += " pack:" + PackText(pack, ':');
        if (pack.order == reference.packs[0].order)
            text += "=0";
        else if (pack.order == reference.packs[1].order)
            text += "=1";
        else if (pack.order == IdOrder())
            text += "=id";
        else
            text += OrderText(pack.order);
    }
    for (std::size_t k = 0; k < tail.deals.size(); ++k) {
        const DealRecord& deal = tail.deals[k];
        std::size_t same = reference.deals.size();
        if (k < reference.deals.size() && SameDealing(deal, reference.deals[k]))
            same = k;
        for (std::size_t j = 0; j < reference.deals.size() && same == reference.deals.size(); ++j)
            if (SameDealing(deal, reference.deals[j]))
                same = j;
        if (same < reference.deals.size()) {
            const DealRecord& ref = reference.deals[same];
            const std::size_t calls = CommonPrefix(deal.calls, ref.calls);
            const std::size_t played = CommonPrefix(deal.played, ref.played);
            text += " deal:=" + std::to_string(same) + ',' + std::to_string(calls) + ',' +
                    std::to_string(played) + ',' + CallsText(deal.calls, calls) + ',' +
                    PlayedText(deal, played);
        } else {
            text += " deal:" + std::to_string(deal.board) + ',' + SeatLetter(deal.dealer) + ',' +
                    VulnerableText(deal.vulnerable) + ',';
            for (const auto& hand : deal.hands)
                for (CardId card : hand)
                    AppendCard(text, card);
            text += ',' + CallsText(deal.calls, 0) + ',' + PlayedText(deal, 0);
        }
    }
    for (const ScoreRow& row : tail.rows) {
        const auto same = std::find(reference.rows.begin(), reference.rows.end(), row);
        if (same != reference.rows.end())
            text += " row:=" + std::to_string(same - reference.rows.begin());
        else
            text += " row:" + RowText(row);
    }
    return text;
}

std::string CommandText(const Command& command)
{
    switch (command.kind) {
    case CMD_CALL:
        return IsCall(command.call) ? "call:" + CallText(command.call, true) : "call:?";
    case CMD_CARD:
        return command.card < cardsPerDeck ? "card:" + CardText(command.card) : "card:?";
    case CMD_DECK_STEP:
        return command.isNext ? "deck:next" : "deck:current";
    case CMD_CLAIM:
        return "claim";
    case CMD_END_DEAL:
        break;
    }
    return "end";
}

std::string StepText(const HistoryStep& step, bool isUndo)
{
    return CommandText(step.command) + ' ' + std::to_string(step.firstDeal) + ' ' +
           std::to_string(step.firstRow) + ' ' +
           (isUndo ? TailText(step.before, step.after) : TailText(step.after, step.before));
}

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
    for (const Pack& pack : evening.packs)
        out += PackText(pack, ' ') + OrderText(pack.order) + '\n';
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

std::string WritePbn(const Evening& evening, const std::vector<HistoryStep>& undoSteps,
                     const std::vector<HistoryStep>& redoSteps, const std::string& date,
                     const std::vector<ExtraTags>& extraTags)
{
    EveningWriter writer;
    return writer.Write(evening, undoSteps, redoSteps, date, extraTags);
}

const std::string& EveningWriter::Write(const Evening& evening,
                                        const std::vector<HistoryStep>& undoSteps,
                                        const std::vector<HistoryStep>& redoSteps,
                                        const std::string& date,
                                        const std::vector<ExtraTags>& extraTags)
{
    if (date != sectionDate) {
        sections.clear();
        sectionDate = date;
    }
    const ExtraTags none;
    sections.resize(evening.deals.size());
    for (std::size_t k = 0; k < evening.deals.size(); ++k) {
        const DealRecord& deal = evening.deals[k];
        const bool hasRow = k < evening.rows.size();
        const ExtraTags& extra = k < extraTags.size() ? extraTags[k] : none;
        Section& section = sections[k];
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

// The first fault found: where, and what.
struct BadFile {
    std::size_t line;
    std::string what;
};

[[noreturn]] void Fail(std::size_t line, const std::string& what)
{
    throw BadFile{line, what};
}

// Input shown in a message: printable, and short.
std::string Quoted(const std::string& text)
{
    constexpr std::size_t shown = 40;
    std::string quoted = "\"";
    for (std::size_t k = 0; k < text.size() && k < shown; ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        quoted += c < ' ' || c > '~' ? '?' : static_cast<char>(c);
    }
    return quoted + (text.size() > shown ? "...\"" : "\"");
}

// A whole number of at most `maxDigits` digits, or -1.
long Number(const std::string& word, std::size_t maxDigits = 9)
{
    if (word.empty() || word.size() > maxDigits)
        return -1;
    long n = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Words separated by runs of spaces and tabs.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

struct TagAt {
    PbnTag tag;
    std::size_t line = 0;
    std::vector<std::size_t> lineNumbers; // of tag.lines
};

struct SectionAt {
    std::vector<TagAt> tags;
    std::size_t line = 0;
};

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// `[Name "value"]`, with PBN's escapes \" and \\ in the value.
PbnTag ParseTagLine(const std::string& line, std::size_t number)
{
    constexpr std::size_t longestName = 64;
    PbnTag tag;
    std::size_t pos = 1;
    while (pos < line.size() && IsNameChar(line[pos]))
        ++pos;
    tag.name = line.substr(1, pos - 1);
    if (tag.name.empty() || tag.name.size() > longestName || !std::isalpha(tag.name[0]))
        Fail(number, "not a tag name: " + Quoted(line));
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    if (pos >= line.size() || line[pos] != '"')
        Fail(number, "tag " + tag.name + " has no quoted value");
    for (++pos;; ++pos) {
        if (pos >= line.size())
            Fail(number, "the value of tag " + tag.name + " is not closed");
        if (line[pos] == '"')
            break;
        // A backslash escapes a quote or a backslash; before anything else it
        // is itself (the column formats of table tags, "\2R").
        if (line[pos] == '\\' && pos + 1 < line.size() &&
            (line[pos + 1] == '"' || line[pos + 1] == '\\'))
            ++pos;
        tag.value += line[pos];
    }
    ++pos;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    if (pos >= line.size() || line[pos] != ']')
        Fail(number, "tag " + tag.name + " is not closed by ]");
    for (++pos; pos < line.size(); ++pos)
        if (line[pos] != ' ' && line[pos] != '\t')
            Fail(number, "text after tag " + tag.name + ": " + Quoted(line.substr(pos)));
    return tag;
}

// The text as sections of tags, each tag with the data lines after it.
std::vector<SectionAt> Tokenize(const std::string& text)
{
    if (text.empty())
        Fail(0, "the file is empty");
    if (text.size() > pbnMaxBytes)
        Fail(0, "the file is larger than " + std::to_string(pbnMaxBytes >> 20) + " MiB");
    std::vector<SectionAt> sections;
    SectionAt section;
    bool inComment = false;
    std::size_t number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        ++number;
        if (end - pos > pbnMaxLineLength)
            Fail(number, "a line longer than " + std::to_string(pbnMaxLineLength) + " bytes");
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (char c : line)
            if (static_cast<unsigned char>(c) < ' ' && c != '\t')
                Fail(number, "a control byte: not a text file");
        if (number == 1 && line.compare(0, 5, "% PBN") != 0)
            Fail(number, "not a PBN file: it does not begin with \"% PBN\"");
        if (inComment) {
            inComment = line.find('}') == std::string::npos;
            continue;
        }
        if (!line.empty() && (line[0] == '%' || line[0] == ';'))
            continue;
        if (!line.empty() && line[0] == '{') {
            inComment = line.find('}') == std::string::npos;
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            if (!section.tags.empty())
                sections.push_back(std::move(section));
            section = SectionAt();
            continue;
        }
        if (line[0] == '[') {
            if (section.tags.size() >= pbnMaxTagsPerSection)
                Fail(number,
                     "more than " + std::to_string(pbnMaxTagsPerSection) + " tags in one game");
            if (section.tags.empty())
                section.line = number;
            section.tags.push_back({ParseTagLine(line, number), number, {}});
            continue;
        }
        if (section.tags.empty())
            Fail(number, "a line outside any tag: " + Quoted(line));
        TagAt& tag = section.tags.back();
        if (tag.tag.lines.size() >= pbnMaxLinesPerTag)
            Fail(number, "tag " + tag.tag.name + " has more than " +
                             std::to_string(pbnMaxLinesPerTag) + " lines");
        tag.tag.lines.push_back(std::move(line));
        tag.lineNumbers.push_back(number);
    }
    if (inComment)
        Fail(number, "a comment { is never closed");
    if (!section.tags.empty())
        sections.push_back(std::move(section));
    if (sections.empty())
        Fail(number, "no game in the file");
    return sections;
}

bool IsDate(const std::string& value)
{
    if (value.size() != 10 || value[4] != '.' || value[7] != '.')
        return false;
    for (std::size_t k = 0; k < value.size(); ++k)
        if (k != 4 && k != 7 && !std::isdigit(static_cast<unsigned char>(value[k])) &&
            value[k] != '?')
            return false;
    return true;
}

// The hands of a Deal tag by seat, as sets.
std::array<std::array<bool, cardsPerDeck>, 4> HandsOfDealTag(const TagAt& at)
{
    const std::string& value = at.tag.value;
    const std::string what = "Deal " + Quoted(value) + ": ";
    if (value.size() < 2 || SeatOfLetter(value[0]) < 0 || value[1] != ':')
        Fail(at.line, what + "does not begin with a seat and a colon");
    const std::vector<std::string> hands = Words(value.substr(2));
    if (hands.size() != 4)
        Fail(at.line, what + "not four hands");
    std::array<std::array<bool, cardsPerDeck>, 4> sets{};
    std::array<bool, cardsPerDeck> seen{};
    unsigned total = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const int seat = (SeatOfLetter(value[0]) + static_cast<int>(k)) % 4;
        const std::vector<std::string> suits = Split(hands[k], '.');
        if (suits.size() != 4)
            Fail(at.line, what + "the hand of " + names::seats[static_cast<unsigned>(seat)] +
                              " is not four suits");
        unsigned count = 0;
        for (unsigned s = 0; s < 4; ++s) {
            for (char rank : suits[s]) {
                const char text[3] = {names::suitLetters[3 - s], rank, '\0'};
                const CardId card = CardOfText(text);
                if (card == noCardId)
                    Fail(at.line, what + "no rank " + Quoted(std::string(1, rank)));
                if (seen[card])
                    Fail(at.line, what + "the card " + CardText(card) + " twice");
                seen[card] = true;
                sets[static_cast<unsigned>(seat)][card] = true;
                ++count;
                ++total;
            }
        }
        if (count != cardsPerHand)
            Fail(at.line, what + names::seats[static_cast<unsigned>(seat)] + " holds " +
                              std::to_string(count) + " cards, not 13");
    }
    if (total != cardsPerDeck)
        Fail(at.line, what + std::to_string(total) + " cards, not 52");
    return sets;
}

// Why `call` may not follow `calls` (which must not be done).
std::string IllegalCallReason(const std::vector<CallCode>& calls, const CallCode& call)
{
    if (AuctionIsDone(calls))
        return "a call after the auction ended";
    const CallCode last = LastBid(calls);
    if (call.level > 0)
        return "an insufficient bid after " + CallText(last);
    if (call == doubleCall)
        return "a double that is not of the other side's undoubled bid";
    return "a redouble that is not of the other side's double";
}

std::vector<CallCode> ParseAuction(const TagAt& at, int dealer)
{
    if (at.tag.value.size() != 1 || SeatOfLetter(at.tag.value[0]) != dealer)
        Fail(at.line, "Auction " + Quoted(at.tag.value) + " does not begin with the dealer " +
                          SeatLetter(dealer));
    std::vector<CallCode> calls;
    bool allPassed = false;
    for (std::size_t k = 0; k < at.tag.lines.size(); ++k) {
        const std::size_t line = at.lineNumbers[k];
        for (const std::string& word : Words(at.tag.lines[k])) {
            if (allPassed)
                Fail(line, "a call after AP: " + Quoted(word));
            if (word == "AP") {
                if (AuctionIsDone(calls))
                    Fail(line, "AP after the auction ended");
                while (!AuctionIsDone(calls))
                    calls.push_back(passCall);
                allPassed = true;
                continue;
            }
            CallCode call;
            if (word == "P" || !CallOfText(word, &call))
                Fail(line, "not a call: " + Quoted(word));
            if (!IsLegalCall(calls, call))
                Fail(line, "call " + std::to_string(calls.size() + 1) + " (" + word +
                               ") is illegal: " + IllegalCallReason(calls, call));
            calls.push_back(call);
        }
    }
    return calls;
}

// Why `card` may not be played next in `deal` by `seat`, the seat on turn.
std::string IllegalCardReason(const DealRecord& deal, CardId card, int seat)
{
    const std::string name = CardText(card);
    if (std::find(deal.played.begin(), deal.played.end(), card) != deal.played.end())
        return name + " was played before";
    if (HolderOf(deal, card) != seat)
        return name + " is not a card of " + names::seats[static_cast<unsigned>(seat)] +
               ", whose turn it is";
    return name + " does not follow suit (a revoke)";
}

void ParsePlay(const TagAt& at, DealRecord& deal)
{
    const int leader = (ContractOf(deal).declarer + 1) % 4;
    if (at.tag.value.size() != 1 || SeatOfLetter(at.tag.value[0]) != leader)
        Fail(at.line, "Play " + Quoted(at.tag.value) + " does not begin with the opening leader " +
                          SeatLetter(leader));
    if (at.tag.lines.size() > cardsPerHand)
        Fail(at.lineNumbers[cardsPerHand], "more than 13 tricks");
    bool stopped = false;
    for (std::size_t k = 0; k < at.tag.lines.size(); ++k) {
        const std::size_t line = at.lineNumbers[k];
        if (stopped)
            Fail(line, "a trick after a card not played");
        const std::vector<std::string> words = Words(at.tag.lines[k]);
        if (words.size() != 4)
            Fail(line, "a trick of " + std::to_string(words.size()) + " cards, not 4");
        const int trickLeader = SeatToAct(deal);
        for (int n = 0; n < 4; ++n) {
            const int seat = (trickLeader + n) % 4;
            const std::string& word = words[static_cast<unsigned>((seat - leader + 4) % 4)];
            if (word == "-") {
                stopped = true;
                continue;
            }
            const CardId card = CardOfToken(word);
            if (card == noCardId)
                Fail(line, "not a card: " + Quoted(word));
            if (stopped)
                Fail(line, "the card " + word + " after a card not played");
            if (!CanPlay(deal, card))
                Fail(line, IllegalCardReason(deal, card, seat));
            deal.played.push_back(card);
        }
    }
}

// The list of a score row, "150,90" or "".
std::vector<unsigned> ParseList(const std::string& text, bool* ok)
{
    std::vector<unsigned> points;
    if (text.empty())
        return points;
    const std::vector<std::string> items = Split(text, ',');
    if (items.size() > 8)
        *ok = false;
    for (const std::string& item : items) {
        const long n = Number(item, 6);
        if (n < 0 || n > static_cast<long>(largestPoints))
            *ok = false;
        else
            points.push_back(static_cast<unsigned>(n));
    }
    return points;
}

bool ParseRow(const std::string& text, ScoreRow* row)
{
    const std::vector<std::string> fields = Split(text, ':');
    if (fields.size() != 5 || (fields[0] != "NS" && fields[0] != "EW") ||
        (fields[1] != "0" && fields[1] != "1"))
        return false;
    bool ok = true;
    row->side = fields[0] == "NS" ? 0 : 1;
    row->isGame = fields[1] == "1";
    row->above = ParseList(fields[2], &ok);
    row->below = ParseList(fields[3], &ok);
    row->aboveOther = ParseList(fields[4], &ok);
    return ok;
}

bool ParseOrder(const std::string& text, std::array<CardId, cardsPerDeck>* order)
{
    if (text.size() != 2 * cardsPerDeck)
        return false;
    for (unsigned k = 0; k < cardsPerDeck; ++k) {
        (*order)[k] = CardOfText(text.c_str() + 2 * k);
        if ((*order)[k] == noCardId)
            return false;
    }
    return true;
}

// The dealt order: four groups of 13 cards, North first.
void ParseDealt(const TagAt& at, const std::array<std::array<bool, cardsPerDeck>, 4>& sets,
                DealRecord& deal)
{
    const std::vector<std::string> groups = Words(at.tag.value);
    std::array<CardId, cardsPerDeck> order{};
    std::string joined;
    for (const std::string& group : groups)
        joined += group;
    if (groups.size() != 4 || !ParseOrder(joined, &order))
        Fail(at.line, dealtTag + " is not four hands of 13 cards");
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

DealRead ParseDealSection(const SectionAt& section, std::size_t index, bool isLast)
{
    DealRead read;
    DealRecord& deal = read.deal;
    const std::vector<TagAt>& tags = section.tags;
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
        } else if (name.compare(0, ownPrefix.size(), ownPrefix) == 0) {
            Fail(at.line, "unknown tag " + name);
        } else {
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
        DealRecord claimed = deal;
        claimed.claimed = true;
        if (tags[TAG_RESULT].tag.value == ResultTagsOf(claimed).result)
            deal.claimed = true;
    }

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

// ---- The evening as a whole ----

// The index after the last row that ended a rubber, among the first `end` rows.
std::size_t RubberStart(const std::vector<ScoreRow>& rows, std::size_t end)
{
    std::array<unsigned, 2> games{0, 0};
    std::size_t start = 0;
    for (std::size_t k = 0; k < end; ++k) {
        if (rows[k].isGame && ++games[rows[k].side] == 2) {
            games = {0, 0};
            start = k + 1;
        }
    }
    return start;
}

// Why `evening` is not one the game can have reached, looking at the deals
// and rows from `from` on (those before are known to be sound); empty if none.
std::string EveningFault(const Evening& evening, std::size_t from)
{
    const std::string fault = ProcedureFault(evening);
    if (!fault.empty())
        return fault;
    from = std::min(from, evening.deals.size());
    const std::size_t upto = std::min(from, evening.rows.size());
    // The rows of the rubber in progress at `from`: all that its score depends on.
    std::vector<ScoreRow> rubber(evening.rows.begin() +
                                     static_cast<std::ptrdiff_t>(RubberStart(evening.rows, upto)),
                                 evening.rows.begin() + static_cast<std::ptrdiff_t>(upto));
    for (std::size_t k = from; k < evening.deals.size(); ++k) {
        const DealRecord& deal = evening.deals[k];
        const std::string board = "board " + std::to_string(k + 1) + ": ";
        if (deal.board != k + 1)
            return board + "numbered " + std::to_string(deal.board);
        if (!IsConsistent(deal))
            return board + "not a legal deal";
        for (unsigned side = 0; side < 2; ++side)
            if (deal.vulnerable[side] != SideIsVulnerable(rubber, side))
                return board + "the vulnerability does not follow from the score";
        if (k >= evening.rows.size())
            continue;
        if (!(evening.rows[k] == ScoreDeal(deal, rubber)))
            return board + "the score row is not what the deal scores";
        rubber.push_back(evening.rows[k]);
        if (RubberIsOver(rubber))
            rubber.clear();
    }
    return std::string();
}

// ---- The history read back ----

constexpr std::size_t longestTail = 8; // deals and rows one step can hold, with room

bool ParseCalls(const std::string& text, std::vector<CallCode>& calls)
{
    if (text.empty())
        return true;
    const std::vector<std::string> words = Split(text, '.');
    if (words.size() > 400)
        return false;
    for (const std::string& word : words) {
        CallCode call;
        if (!CallOfText(word, &call))
            return false;
        calls.push_back(call);
    }
    return true;
}

bool ParseCards(const std::string& text, std::vector<CardId>& cards)
{
    if (text.size() % 2 != 0 || text.size() > 2 * cardsPerDeck)
        return false;
    for (std::size_t k = 0; k < text.size(); k += 2) {
        const CardId card = CardOfText(text.c_str() + k);
        if (card == noCardId)
            return false;
        cards.push_back(card);
    }
    return true;
}

// The cards of a history line after those already in `deal`, and the
// claim mark after them (PlayedText).
bool ParsePlayed(std::string text, DealRecord& deal)
{
    deal.claimed = !text.empty() && text.back() == '*';
    if (deal.claimed)
        text.pop_back();
    return ParseCards(text, deal.played);
}

bool ParsePackFields(const std::string& dealer, const std::string& state, const std::string& style,
                     Pack* pack)
{
    const long s = Number(state, 1);
    const long b = Number(style, 1);
    if (dealer.size() != 1 || SeatOfLetter(dealer[0]) < 0 || s < STATE_CREATED ||
        s > STATE_PLAYED || b < 0 || b > 1)
        return false;
    pack->dealer = SeatOfLetter(dealer[0]);
    pack->state = static_cast<DeckState>(s);
    pack->style = static_cast<unsigned>(b);
    return true;
}

// A tail written by TailText against `reference`.
EveningTail ParseTail(const std::vector<std::string>& words, const EveningTail& reference,
                      std::size_t line)
{
    EveningTail tail;
    std::size_t packs = 0;
    for (std::size_t w = 3; w < words.size(); ++w) {
        const std::string& word = words[w];
        const std::size_t colon = word.find(':');
        const std::string kind = word.substr(0, colon);
        const std::string rest = colon == std::string::npos ? "" : word.substr(colon + 1);
        const std::string bad = "history: not a step's " + kind + ": " + Quoted(word);
        if (kind == "made" && w == 3) {
            const long made = Number(rest, 7);
            if (made < 0)
                Fail(line, bad);
            tail.packsMade = static_cast<unsigned>(made);
        } else if (kind == "pack" && w == 4 + packs && packs < 2) {
            const std::vector<std::string> fields = Split(rest, ':');
            Pack& pack = tail.packs[packs++];
            if (fields.size() != 4 || !ParsePackFields(fields[0], fields[1], fields[2], &pack))
                Fail(line, bad);
            if (fields[3] == "=0" || fields[3] == "=1")
                pack.order = reference.packs[fields[3] == "=0" ? 0 : 1].order;
            else if (fields[3] == "=id")
                pack.order = IdOrder();
            else if (!ParseOrder(fields[3], &pack.order))
                Fail(line, bad);
        } else if (kind == "deal" && packs == 2 && tail.rows.empty() &&
                   tail.deals.size() < longestTail) {
            const std::vector<std::string> fields = Split(rest, ',');
            DealRecord deal;
            if (!rest.empty() && rest[0] == '=') {
                const long index = Number(fields[0].substr(1), 2);
                if (fields.size() != 5 || index < 0 ||
                    static_cast<std::size_t>(index) >= reference.deals.size())
                    Fail(line, bad);
                deal = reference.deals[static_cast<std::size_t>(index)];
                const long calls = Number(fields[1], 3);
                const long played = Number(fields[2], 2);
                if (calls < 0 || static_cast<std::size_t>(calls) > deal.calls.size() ||
                    played < 0 || static_cast<std::size_t>(played) > deal.played.size())
                    Fail(line, bad);
                deal.calls.resize(static_cast<std::size_t>(calls));
                deal.played.resize(static_cast<std::size_t>(played));
                if (!ParseCalls(fields[3], deal.calls) || !ParsePlayed(fields[4], deal))
                    Fail(line, bad);
            } else {
                const long board = fields.empty() ? -1 : Number(fields[0], 7);
                std::array<CardId, cardsPerDeck> order{};
                if (fields.size() != 6 || board < 1 || board > static_cast<long>(largestBoard) ||
                    fields[1].size() != 1 || SeatOfLetter(fields[1][0]) < 0 ||
                    !ParseOrder(fields[3], &order) || !ParseCalls(fields[4], deal.calls) ||
                    !ParsePlayed(fields[5], deal))
                    Fail(line, bad);
                const std::string& v = fields[2];
                if (v != "None" && v != "NS" && v != "EW" && v != "All")
                    Fail(line, bad);
                deal.board = static_cast<unsigned>(board);
                deal.dealer = SeatOfLetter(fields[1][0]);
                deal.vulnerable = {v == "NS" || v == "All", v == "EW" || v == "All"};
                deal.hands = HandsDealtFrom(order);
            }
            tail.deals.push_back(std::move(deal));
        } else if (kind == "row" && packs == 2 && tail.rows.size() < longestTail) {
            ScoreRow row;
            if (!rest.empty() && rest[0] == '=') {
                const long index = Number(rest.substr(1), 2);
                if (index < 0 || static_cast<std::size_t>(index) >= reference.rows.size())
                    Fail(line, bad);
                row = reference.rows[static_cast<std::size_t>(index)];
            } else if (!ParseRow(rest, &row)) {
                Fail(line, bad);
            }
            tail.rows.push_back(std::move(row));
        } else {
            Fail(line, "history: unexpected " + Quoted(word));
        }
    }
    if (packs != 2)
        Fail(line, "history: a step without its two packs");
    return tail;
}

Command ParseCommand(const std::string& word, std::size_t line)
{
    Command command;
    const std::string bad = "history: not a command: " + Quoted(word);
    if (word == "end") {
        command.kind = CMD_END_DEAL;
    } else if (word == "claim") {
        command.kind = CMD_CLAIM;
    } else if (word == "deck:current" || word == "deck:next") {
        command.kind = CMD_DECK_STEP;
        command.isNext = word == "deck:next";
    } else if (word.compare(0, 5, "call:") == 0) {
        command.kind = CMD_CALL;
        if (!CallOfText(word.substr(5), &command.call))
            Fail(line, bad);
    } else if (word.compare(0, 5, "card:") == 0) {
        command.kind = CMD_CARD;
        command.card = CardOfToken(word.substr(5));
        if (command.card == noCardId)
            Fail(line, bad);
    } else {
        Fail(line, bad);
    }
    return command;
}

// One step's line: its command, first deal and row, and the side written.
// `known` is the other side, as the walk through the history found it.
HistoryStep ParseStep(const std::string& text, std::size_t line, const Evening& walked, bool isUndo)
{
    const std::vector<std::string> words = Words(text);
    if (words.size() < 6)
        Fail(line, "history: a step too short: " + Quoted(text));
    HistoryStep step;
    step.command = ParseCommand(words[0], line);
    const long firstDeal = Number(words[1], 7);
    const long firstRow = Number(words[2], 7);
    if (firstDeal < 0 || static_cast<std::size_t>(firstDeal) > walked.deals.size() ||
        firstRow < 0 || static_cast<std::size_t>(firstRow) > walked.rows.size())
        Fail(line, "history: a step beyond the evening's deals or rows");
    // A step changes the last deal and adds a few: no more is ever copied.
    if (walked.deals.size() - static_cast<std::size_t>(firstDeal) > longestTail ||
        walked.rows.size() - static_cast<std::size_t>(firstRow) > longestTail)
        Fail(line, "history: a step reaching too far back");
    step.firstDeal = static_cast<std::size_t>(firstDeal);
    step.firstRow = static_cast<std::size_t>(firstRow);
    EveningTail& known = isUndo ? step.after : step.before;
    known = TailOf(walked, step.firstDeal, step.firstRow);
    (isUndo ? step.before : step.after) = ParseTail(words, known, line);
    return step;
}

// The history walked from the evening: back through the undo steps, and
// forward through the redo steps; every evening on the way is checked.
void ParseHistory(const TagAt& at, const Evening& evening, std::vector<HistoryStep>* undoSteps,
                  std::vector<HistoryStep>* redoSteps)
{
    const std::vector<std::string> counts = Words(at.tag.value);
    const long undo = counts.size() == 2 ? Number(counts[0], 5) : -1;
    const long redo = counts.size() == 2 ? Number(counts[1], 5) : -1;
    if (undo < 0 || redo < 0)
        Fail(at.line, historyTag + " " + Quoted(at.tag.value) + " is not two step counts");
    const auto total = static_cast<std::size_t>(undo + redo);
    if (total != at.tag.lines.size())
        Fail(at.line, historyTag + " names " + std::to_string(total) + " steps and holds " +
                          std::to_string(at.tag.lines.size()) + " (cut short?)");
    const auto undoCount = static_cast<std::size_t>(undo);
    std::vector<HistoryStep> undoRead(undoCount);
    std::vector<HistoryStep> redoRead(static_cast<std::size_t>(redo));
    for (int pass = 0; pass < 2; ++pass) {
        const bool isUndo = pass == 0;
        std::vector<HistoryStep>& steps = isUndo ? undoRead : redoRead;
        Evening walked = evening;
        for (std::size_t n = steps.size(); n-- > 0;) {
            const std::size_t k = isUndo ? n : undoCount + n;
            const std::size_t line = at.lineNumbers[k];
            steps[n] = ParseStep(at.tag.lines[k], line, walked, isUndo);
            const HistoryStep& step = steps[n];
            PutTail(walked, step.firstDeal, step.firstRow, isUndo ? step.before : step.after);
            const std::string fault = EveningFault(walked, std::min(step.firstDeal, step.firstRow));
            if (!fault.empty())
                Fail(line, std::string("history: ") + (isUndo ? "undoing" : "redoing") +
                               " this step leaves an evening that cannot be: " + fault);
        }
    }
    if (!Game::HistoryFits(evening, undoRead, redoRead))
        Fail(at.line, "the history does not fit the evening");
    *undoSteps = std::move(undoRead);
    *redoSteps = std::move(redoRead);
}

void ParsePacks(const TagAt& at, Evening& evening)
{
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
        if (words.size() != 4 || !ParsePackFields(words[0], words[1], words[2], &pack) ||
            !ParseOrder(words[3], &pack.order))
            Fail(at.lineNumbers[k], "not a pack: dealer, state, back and 52 cards");
        if (!IsConsistent(pack))
            Fail(at.lineNumbers[k], "a pack without each of the 52 cards once");
    }
}

const TagAt* FindTag(const SectionAt& section, const std::string& name)
{
    for (const TagAt& at : section.tags)
        if (at.tag.name == name)
            return &at;
    return nullptr;
}

// The seats robots play: seat letters, each at most once, at least one.
std::array<bool, 4> ParseRobots(const TagAt& at)
{
    std::array<bool, 4> robots{};
    const std::string& value = at.tag.value;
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
    if (static_cast<unsigned long>(number) > pbnFormatVersion)
        Fail(version->line, "written by a newer version of the program (file format " +
                                version->tag.value + "; this one reads up to " +
                                std::to_string(pbnFormatVersion) + ")");
    const TagAt* packs = FindTag(last, packsTag);
    const TagAt* history = FindTag(last, historyTag);
    if (packs == nullptr || history == nullptr)
        Fail(last.line,
             "the last game lacks " + (packs == nullptr ? packsTag : historyTag) + " (cut short?)");
    for (const SectionAt& section : sections)
        for (const std::string& name : {versionTag, packsTag, historyTag, robotsTag})
            if (std::count_if(section.tags.begin(), section.tags.end(),
                              [&](const TagAt& at) { return at.tag.name == name; }) > 1)
                Fail(section.line, "a second " + name + " tag");

    const TagAt* deal = FindTag(sections.front(), standardTags[TAG_DEAL]);
    const bool noDeal = sections.size() == 1 && deal != nullptr && deal->tag.value.empty();
    Evening evening;
    std::vector<ExtraTags> extras;
    const TagAt* date = FindTag(sections.front(), standardTags[TAG_DATE]);
    if (date == nullptr || !IsDate(date->tag.value))
        Fail(date == nullptr ? sections.front().line : date->line,
             "Date is not YYYY.MM.DD: " + Quoted(date == nullptr ? "" : date->tag.value));
    if (!noDeal) {
        for (std::size_t k = 0; k < sections.size(); ++k) {
            DealRead read = ParseDealSection(sections[k], k, k + 1 == sections.size());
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
    const std::string fault = EveningFault(evening, 0);
    if (!fault.empty())
        Fail(packs->line, "the evening cannot be: " + fault);
    ParseHistory(*history, evening, &file.undoSteps, &file.redoSteps);
    if (const TagAt* robots = FindTag(last, robotsTag))
        evening.robots = ParseRobots(*robots);
    // The names as the last game gives them; a robot's seat has none.
    for (unsigned seat = 0; seat < 4; ++seat) {
        const TagAt* name = FindTag(last, names::seats[seat]);
        if (name != nullptr && !evening.robots[seat])
            evening.names[seat] = KeptName(static_cast<int>(seat), name->tag.value);
    }
    file.evening = std::move(evening);
    file.date = date->tag.value;
    file.extraTags = std::move(extras);
}

} // namespace

bool ReadPbn(const std::string& text, EveningFile* file, std::string* why)
{
    try {
        const std::vector<SectionAt> sections = Tokenize(text);
        EveningFile read;
        ReadSections(sections, read);
        *file = std::move(read);
        return true;
    } catch (const BadFile& bad) {
        if (why != nullptr)
            *why = bad.line > 0 ? "line " + std::to_string(bad.line) + ": " + bad.what : bad.what;
    } catch (const std::exception& e) {
        if (why != nullptr)
            *why = std::string("cannot be read: ") + e.what();
    }
    return false;
}
