/*
 * Turns undo and redo steps into one line of text each and back again. StepText writes the
 * command, two start indices and one side of the step as its difference from the other side, so
 * repeated pack orders, deals and rows shrink to short references. Reading needs that other side
 * first, so ParseHistory walks a copy of the evening: ParseStep cuts the known side out of it,
 * ParseTail decodes the written side against that, and PutTail moves the copy one step on. Steps
 * must therefore be read outward from the present evening.
 */
#include "files/PbnHistory.h"

#include "files/PbnCheck.h"
#include "files/PbnNotation.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace pbn {

namespace {

// The order that runs from card 0 to card 51. It is built on the first call and then kept, so the
// returned reference stays valid. TailText and ParseTail both need it for the short form "=id".
const std::array<CardId, cardsPerDeck>& IdOrder()
{
    static const std::array<CardId, cardsPerDeck> order = [] {
        std::array<CardId, cardsPerDeck> o{};
        std::iota(o.begin(), o.end(), CardId{0});
        return o;
    }();
    return order;
}

// Joins the calls from index `from` on with dots, passes in the short form: 1C, Pass, X gives
// "1C.P.X" from 0 and "X" from 2. A `from` at the end gives an empty text, which ParseCalls reads
// as no further calls.
std::string CallsText(const std::vector<CallCode>& calls, std::size_t from)
{
    std::string text;
    for (std::size_t k = from; k < calls.size(); ++k)
        text += (k > from ? "." : "") + CallText(calls[k], true);
    return text;
}

// The cards need no separator because each takes two characters; ParseCards relies on that when it
// steps through the text by twos.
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

// Compares what is settled once the cards are dealt. Calls, played cards and the claim are left
// out, because TailText writes those as a difference from the matching deal.
bool SameDealing(const DealRecord& a, const DealRecord& b)
{
    return a.board == b.board && a.dealer == b.dealer && a.vulnerable == b.vulnerable &&
           a.hands == b.hands;
}

// The shorter list bounds the count, so the result is a valid start index, or the end, in both
// lists.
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
        // The order is by far the longest part of a pack, so it is looked for in the reference's
        // two packs, then compared with the plain order, and spelled out in 104 characters only
        // when none of them matches.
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
        // A `same` equal to the reference's deal count means no match yet. The deal at the same
        // position is tried first and then all from the front, so a deal whose position shifted is
        // still found.
        std::size_t same = reference.deals.size();
        if (k < reference.deals.size() && SameDealing(deal, reference.deals[k]))
            same = k;
        for (std::size_t j = 0; j < reference.deals.size() && same == reference.deals.size(); ++j)
            if (SameDealing(deal, reference.deals[j]))
                same = j;
        if (same < reference.deals.size()) {
            const DealRecord& ref = reference.deals[same];
            // If the reference deal 0 has the calls 1C, P, P and this deal adds one more pass with
            // no card played, the shared counts are 3 and 0 and the token is "deal:=0,3,0,P,". The
            // last field is empty but its comma stays, since ParseTail wants five fields.
            const std::size_t calls = CommonPrefix(deal.calls, ref.calls);
            const std::size_t played = CommonPrefix(deal.played, ref.played);
            text += " deal:=" + std::to_string(same) + ',' + std::to_string(calls) + ',' +
                    std::to_string(played) + ',' + CallsText(deal.calls, calls) + ',' +
                    PlayedText(deal, played);
        } else {
            // A deal without a match is written whole in six comma-separated fields; the four
            // hands run together in one field, seat after seat.
            text += " deal:" + std::to_string(deal.board) + ',' + SeatLetter(deal.dealer) + ',' +
                    VulnerableText(deal.vulnerable) + ',';
            for (const auto& hand : deal.hands)
                for (CardId card : hand)
                    AppendCard(text, card);
            text += ',' + CallsText(deal.calls, 0) + ',' + PlayedText(deal, 0);
        }
    }
    for (const ScoreRow& row : tail.rows) {
        // Rows match as a whole or not at all: a row that differs in one number is written out in
        // full.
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
    // Calls and cards are tested before their text is built, because CallText and CardText use the
    // values as indices into name tables.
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

constexpr std::size_t longestTail = 8; // deals and rows one step can hold, with room

// Appends to `calls` instead of replacing them, so that ParseTail can first keep the part shared
// with the reference. On false some new calls may already be in the list, so the caller must drop
// it.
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

// Appends as ParseCalls does. The even length guarantees two characters at every `k`, and a text
// longer than a whole deck is refused before any card is read.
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
    // Set either way, because `deal` may be a copy of a reference deal that carries its own claim.
    // The mark has to come off before ParseCards, which would refuse the odd length. A lone "*" is
    // a claim with no further cards.
    deal.claimed = !text.empty() && text.back() == '*';
    if (deal.claimed)
        text.pop_back();
    return ParseCards(text, deal.played);
}

// A tail written by TailText against `reference`.
EveningTail ParseTail(const std::vector<std::string>& words, const EveningTail& reference,
                      std::size_t line)
{
    EveningTail tail;
    std::size_t packs = 0;
    // Words 0 to 2 are the command and the two indices, taken by ParseStep. The rest has a fixed
    // order: "made" at 3, the packs at 4 and 5, then deals, then rows. The conditions of the
    // branches enforce it, so a word out of place reaches the last branch and fails.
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
            // Only the order may point to the reference; dealer, state and style are spelled out
            // for both packs. "=1" copies the order of the reference's second pack.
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
                // The copy brings the board, dealer, vulnerability and hands along, so only calls,
                // cards and the claim remain to be read.
                deal = reference.deals[static_cast<std::size_t>(index)];
                const long calls = Number(fields[1], 3);
                const long played = Number(fields[2], 2);
                // The counts may only shorten the copied lists; with a larger one, resize would
                // add calls or cards that no text names. For "=0,3,0,P," the copy keeps three
                // calls, loses its played cards and then gains one pass.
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
                // The number of fields is tested first because the later terms index into them.
                // The same condition also fills `order`, the calls and the played cards.
                if (fields.size() != 6 || board < 1 || board > static_cast<long>(largestBoard) ||
                    fields[1].size() != 1 || SeatOfLetter(fields[1][0]) < 0 ||
                    !ParseOrder(fields[3], &order) || !ParseCalls(fields[4], deal.calls) ||
                    !ParsePlayed(fields[5], deal))
                    Fail(line, bad);
                const std::string& v = fields[2];
                // With any other word refused here, the comparisons below need no fallback: "All"
                // sets both sides and "None" neither.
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

// Reads the forms CommandText writes. Both "call:" and "card:" are five characters long, hence the
// shared offset 5.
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
    // Three leading words, "made" and two packs make six, the length of a step that holds no deals
    // and no rows.
    if (words.size() < 6)
        Fail(line, "history: a step too short: " + Quoted(text));
    HistoryStep step;
    step.command = ParseCommand(words[0], line);
    const long firstDeal = Number(words[1], 7);
    const long firstRow = Number(words[2], 7);
    // An index equal to the size is valid: with 5 deals, 5 leaves nothing on the known side and 6
    // is refused. The unsigned subtractions below need this test first, or they would wrap round.
    if (firstDeal < 0 || static_cast<std::size_t>(firstDeal) > walked.deals.size() ||
        firstRow < 0 || static_cast<std::size_t>(firstRow) > walked.rows.size())
        Fail(line, "history: a step beyond the evening's deals or rows");
    // A step changes the last deal and adds a few: no more is ever copied.
    if (walked.deals.size() - static_cast<std::size_t>(firstDeal) > longestTail ||
        walked.rows.size() - static_cast<std::size_t>(firstRow) > longestTail)
        Fail(line, "history: a step reaching too far back");
    step.firstDeal = static_cast<std::size_t>(firstDeal);
    step.firstRow = static_cast<std::size_t>(firstRow);
    // The walked evening is the state after an undo step but the state before a redo step. `known`
    // refers into `step` and must be filled before ParseTail uses it as the reference.
    EveningTail& known = isUndo ? step.after : step.before;
    known = TailOf(walked, step.firstDeal, step.firstRow);
    (isUndo ? step.before : step.after) = ParseTail(words, known, line);
    return step;
}

} // namespace

std::string StepText(const HistoryStep& step, bool isUndo)
{
    // The side written is the one ParseStep will lack: walking back it already has `after`,
    // walking forward it has `before`.
    return CommandText(step.command) + ' ' + std::to_string(step.firstDeal) + ' ' +
           std::to_string(step.firstRow) + ' ' +
           (isUndo ? TailText(step.before, step.after) : TailText(step.after, step.before));
}

// The history walked from the evening: back through the undo steps, and
// forward through the redo steps; every evening on the way is checked.
void ParseHistory(const TagAt& at, const Evening& evening, std::vector<HistoryStep>* undoSteps,
                  std::vector<HistoryStep>* redoSteps)
{
    const std::vector<std::string> counts = Words(at.tag.value);
    // A wrong number of words becomes -1, so it fails in the same test as a count that is no
    // number.
    const long undo = counts.size() == 2 ? Number(counts[0], 5) : -1;
    const long redo = counts.size() == 2 ? Number(counts[1], 5) : -1;
    if (undo < 0 || redo < 0)
        Fail(at.line, historyTag + " " + Quoted(at.tag.value) + " is not two step counts");
    const auto total = static_cast<std::size_t>(undo + redo);
    // Each step takes one line, so the counts must add up to the lines held. This also keeps the
    // index `k` below inside `lines`.
    if (total != at.tag.lines.size())
        Fail(at.line, historyTag + " names " + std::to_string(total) + " steps and holds " +
                          std::to_string(at.tag.lines.size()) + " (cut short?)");
    const auto undoCount = static_cast<std::size_t>(undo);
    std::vector<HistoryStep> undoRead(undoCount);
    std::vector<HistoryStep> redoRead(static_cast<std::size_t>(redo));
    // Each pass starts again from the present evening. The step nearest to it is the last of its
    // group, so with 3 undo and 2 redo steps the lines are read in the order 2, 1, 0 and then 4,
    // 3.
    for (int pass = 0; pass < 2; ++pass) {
        const bool isUndo = pass == 0;
        std::vector<HistoryStep>& steps = isUndo ? undoRead : redoRead;
        Evening walked = evening;
        for (std::size_t n = steps.size(); n-- > 0;) {
            const std::size_t k = isUndo ? n : undoCount + n;
            const std::size_t line = at.lineNumbers[k];
            steps[n] = ParseStep(at.tag.lines[k], line, walked, isUndo);
            const HistoryStep& step = steps[n];
            // Puts the side just read into the walked evening. Without this the next line would be
            // decoded against the wrong reference.
            PutTail(walked, step.firstDeal, step.firstRow, isUndo ? step.before : step.after);
            const std::string fault = EveningFault(walked, std::min(step.firstDeal, step.firstRow));
            if (!fault.empty())
                Fail(line, std::string("history: ") + (isUndo ? "undoing" : "redoing") +
                               " this step leaves an evening that cannot be: " + fault);
        }
    }
    // Tests both lists together with the evening they belong to. The caller's lists are assigned
    // only after this, so a Fault leaves them as they were.
    if (!Game::HistoryFits(evening, undoRead, redoRead))
        Fail(at.line, "the history does not fit the evening");
    *undoSteps = std::move(undoRead);
    *redoSteps = std::move(redoRead);
}

} // namespace pbn
