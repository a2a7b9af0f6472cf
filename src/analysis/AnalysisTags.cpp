/*
 * Writes a trick table, par contracts and a par score as tag text, and reads such text back. The
 * writers take values already in range and assert on table counts, levels, strains and seat masks.
 * The readers take any text: each splits it into words, turns the words into numbers, and stores
 * its result only once the whole text has passed. On failure a reader returns false, leaves the
 * caller's result as it was and, if asked, gives a one-line reason. No state is kept between
 * calls.
 */
#include "analysis/AnalysisTags.h"

#include "core/Assert.h"
#include "model/Names.h"

#include <array>
#include <cstddef>

// The reader compares the header with this text exactly. The two columns ending in 2R are the ones
// the row writer pads on the left to two characters.
const char* const optimumResultTableHeader = "Declarer;Denomination\\2R;Result\\2R";

namespace {

// The order of the strains in the table's rows for each declarer.
constexpr std::array<int, NUM_STRAINS> rowStrains{3, 2, 1, 0, noTrump};

// Longer lines are not ours to read: no row or tag value of these is near this.
constexpr std::size_t longestLine = 200;
// The first trick down costs 400 and each of the other twelve 600: 400 + 7200 = 7600.
constexpr int largestScore = 7600; // 13 down redoubled and vulnerable

// Runs of blanks count as one separator, so column padding vanishes and no word is ever empty. A
// carriage return left at a line's end is dropped too.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Gives -1 unless the word is exactly one seat letter.
int SeatOfLetter(const std::string& word)
{
    for (int seat = 0; seat < 4; ++seat)
        if (word.size() == 1 && word[0] == names::seatLetters[seat])
            return seat;
    return -1;
}

int StrainOfName(const std::string& word)
{
    for (int strain = 0; strain < NUM_STRAINS; ++strain)
        if (word == names::strains[static_cast<unsigned>(strain)])
            return strain;
    return -1;
}

// A whole number of at most `maxDigits` digits, or -1.
int Number(const std::string& word, std::size_t maxDigits)
{
    // The length limit comes before the sum, so `n` cannot overflow with the one, two or four
    // digits the callers allow. Signs are refused as non-digits.
    if (word.empty() || word.size() > maxDigits)
        return -1;
    int n = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The mask has bit (1 << seat): 0x5 is seats 0 and 2, 0xA seats 1 and 3.
std::string SeatsName(unsigned seats)
{
    switch (seats) {
    case 0x5u:
        return "NS";
    case 0xAu:
        return "EW";
    case 0x1u:
    case 0x2u:
    case 0x4u:
    case 0x8u:
        return std::string(1, names::seatLetters[seats == 1u ? 0 : seats == 2u ? 1 : seats == 4u ? 2 : 3]);
    default:
        // A negated string literal is false, so the assertion fails whenever this case is reached.
        VB_ASSERT(!"a par contract's declarers are one seat or one side");
        return "";
    }
}

// The reverse of SeatsName. 0 can stand for an unknown name because a real one sets at least one
// bit.
unsigned SeatsOfName(const std::string& word)
{
    if (word == "NS")
        return 0x5u;
    if (word == "EW")
        return 0xAu;
    const int seat = SeatOfLetter(word);
    return seat < 0 ? 0u : 1u << seat;
}

// Returns false in every case, so a reader can report and leave in one statement. `why` may be
// null.
bool Reject(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

// Input shown in a message: on one line, and short.
std::string Quoted(const std::string& text)
{
    constexpr std::size_t shown = 40;
    std::string quoted = "\"";
    // Without the cast, bytes above 127 would be negative where char is signed, and accented
    // letters would turn into question marks.
    for (std::size_t k = 0; k < text.size() && k < shown; ++k)
        quoted += static_cast<unsigned char>(text[k]) < ' ' ? '?' : text[k];
    return quoted + (text.size() > shown ? "...\"" : "\"");
}

} // namespace

// Gives twenty rows, seat by seat. Both columns are padded to two characters: nine tricks for
// North in spades gives "N  S  9".
std::vector<std::string> FormatOptimumResultRows(const TrickTable& table)
{
    std::vector<std::string> rows;
    for (int seat = 0; seat < 4; ++seat)
        for (int strain : rowStrains) {
            const std::string name = names::strains[static_cast<unsigned>(strain)];
            const int tricks =
                table.tricks[static_cast<unsigned>(seat)][static_cast<unsigned>(strain)];
            // This also keeps the count to two digits; with three, the unsigned `2 - count.size()`
            // below would wrap to a huge length.
            VB_ASSERT(tricks >= 0 && tricks <= 13);
            const std::string count = std::to_string(tricks);
            rows.push_back(std::string(1, names::seatLetters[seat]) + ' ' +
                           std::string(2 - name.size(), ' ') + name + ' ' +
                           std::string(2 - count.size(), ' ') + count);
        }
    return rows;
}

// Contracts are joined by commas without a space; a doubled four spades by either North or South
// is "NS 4SX".
std::string FormatParContract(const ParResult& par)
{
    if (par.contracts.empty())
        return "Pass";
    std::string text;
    for (const ParContract& contract : par.contracts) {
        VB_ASSERT(contract.level >= 1 && contract.level <= 7);
        VB_ASSERT(contract.strain >= 0 && contract.strain < NUM_STRAINS);
        if (!text.empty())
            text += ',';
        text += SeatsName(contract.seats) + ' ' + std::to_string(contract.level) +
                names::strains[static_cast<unsigned>(contract.strain)] + (contract.doubled ? "X" : "");
    }
    return text;
}

// The side carries the sign: -420 becomes "EW 420", and 0 becomes "NS 0".
std::string FormatOptimumScore(const ParResult& par)
{
    return par.score >= 0 ? "NS " + std::to_string(par.score) : "EW " + std::to_string(-par.score);
}

// Rows may come in any order and with any spacing.
bool ParseOptimumResultTable(const std::string& header, const std::vector<std::string>& rows,
                             TrickTable* table, std::string* why)
{
    if (header != optimumResultTableHeader)
        return Reject(why,
                      "OptimumResultTable: the header is not " + Quoted(optimumResultTableHeader));
    if (rows.size() != 4 * NUM_STRAINS)
        return Reject(why,
                      "OptimumResultTable: " + std::to_string(rows.size()) + " rows instead of 20");
    TrickTable read;
    std::array<std::array<bool, NUM_STRAINS>, 4> seen{};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string at = "OptimumResultTable row " + std::to_string(k + 1) + ": ";
        if (rows[k].size() > longestLine)
            return Reject(why, at + "too long");
        const std::vector<std::string> words = Words(rows[k]);
        if (words.size() != 3)
            return Reject(why, at + "not three columns: " + Quoted(rows[k]));
        const int seat = SeatOfLetter(words[0]);
        const int strain = StrainOfName(words[1]);
        const int tricks = Number(words[2], 2);
        if (seat < 0)
            return Reject(why, at + "no declarer N, E, S or W: " + Quoted(rows[k]));
        if (strain < 0)
            return Reject(why, at + "no denomination S, H, D, C or NT: " + Quoted(rows[k]));
        if (tricks < 0 || tricks > 13)
            return Reject(why, at + "no trick count 0 to 13: " + Quoted(rows[k]));
        bool& once = seen[static_cast<unsigned>(seat)][static_cast<unsigned>(strain)];
        if (once)
            return Reject(why, at + "a second row for " + words[0] + " " + words[1]);
        once = true;
        read.tricks[static_cast<unsigned>(seat)][static_cast<unsigned>(strain)] = tricks;
    }
    // Twenty rows, no pair twice: every pair came once.
    *table = read;
    return true;
}

bool ParseParContract(const std::string& value, std::vector<ParContract>* contracts,
                      std::string* why)
{
    if (value.size() > longestLine)
        return Reject(why, "ParContract: too long");
    std::vector<ParContract> read;
    // A passed-out deal is the single word Pass and gives an empty list, matching
    // FormatParContract.
    if (Words(value) == std::vector<std::string>{"Pass"}) {
        *contracts = read;
        return true;
    }
    std::size_t start = 0;
    // With `<=`, the empty item after a trailing comma is still looked at and refused: in "NS 4S,"
    // the comma is at 5, so `start` becomes 6, the length. After a last item that is good, `start`
    // is one past the length and the loop ends.
    while (start <= value.size()) {
        std::size_t end = value.find(',', start);
        if (end == std::string::npos)
            end = value.size();
        const std::string item = value.substr(start, end - start);
        const std::vector<std::string> words = Words(item);
        const std::string bad = "ParContract: not a par contract: " + Quoted(item);
        if (words.size() != 2)
            return Reject(why, bad);
        ParContract contract;
        contract.seats = SeatsOfName(words[0]);
        std::string bid = words[1];
        // Only one X is taken off, so "4SXX" leaves "SX" as the strain and is refused.
        contract.doubled = !bid.empty() && bid.back() == 'X';
        if (contract.doubled)
            bid.pop_back();
        // A bid of just "X" is empty by now, and substr(1) on an empty string would throw.
        contract.level = bid.empty() ? -1 : Number(bid.substr(0, 1), 1);
        contract.strain = bid.empty() ? -1 : StrainOfName(bid.substr(1));
        if (contract.seats == 0 || contract.level < 1 || contract.level > 7 || contract.strain < 0)
            return Reject(why, bad);
        read.push_back(contract);
        start = end + 1;
    }
    *contracts = read;
    return true;
}

bool ParseOptimumScore(const std::string& value, int* northSouthScore, std::string* why)
{
    if (value.size() > longestLine)
        return Reject(why, "OptimumScore: too long");
    const std::string bad = "OptimumScore: not \"NS <score>\" or \"EW <score>\": " + Quoted(value);
    const std::vector<std::string> words = Words(value);
    if (words.size() != 2 || (words[0] != "NS" && words[0] != "EW"))
        return Reject(why, bad);
    // Words are never empty, so the first character exists. The minus is cut off first because
    // Number takes digits only; a lone "-" then leaves nothing and fails.
    const bool negative = words[1][0] == '-';
    const int magnitude = Number(negative ? words[1].substr(1) : words[1], 4);
    if (magnitude < 0 || magnitude > largestScore)
        return Reject(why, bad);
    // Either side may carry a minus: "EW 420" gives -420 for North-South, "EW -50" gives 50.
    const int score = negative ? -magnitude : magnitude;
    *northSouthScore = words[0] == "NS" ? score : -score;
    return true;
}
