/*
 * Finds the deals in PBN text and turns each usable one into four hands by seat. FindDealTags
 * walks the characters once and collects the Deal values with their line numbers; ReadDeal splits
 * a value into hands, and ReadHand reads the cards of one. A faulty deal does not stop the import:
 * its reason travels up through `why` and becomes a line in `skipped`, while the other deals are
 * kept. The file version adds the checks that concern the file as a whole.
 */
#include "files/PbnImport.h"

#include "files/Storage.h"

#include <array>
#include <cctype>

namespace {

const char* const seatWords[4] = {"North", "East", "South", "West"};

// Takes either case and counts clockwise from North, which the rotation in ReadDeal depends on.
// The cast is needed because std::toupper is undefined for negative values, and a plain char may
// be negative.
int SeatOfLetter(char c)
{
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'N':
        return 0;
    case 'E':
        return 1;
    case 'S':
        return 2;
    case 'W':
        return 3;
    default:
        return -1;
    }
}

// 0 for the two to 12 for the ace; -1 for no rank.
int ValueOfLetter(char c)
{
    // The index of a letter is its value. The loop stops at 13, so the string's closing zero
    // cannot match a zero byte. A ten is "T"; "10" already fails at the "1".
    static const char ranks[] = "23456789TJQKA";
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int value = 0; value < 13; ++value)
        if (ranks[value] == upper)
            return value;
    return -1;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One hand, "S.H.D.C" (spades first), into `hand`; false with `why`.
bool ReadHand(const std::string& text, std::vector<CardId>* hand, std::string* why)
{
    if (text == "-") {
        *why = "a hand not given (\"-\")";
        return false;
    }
    int suit = 3; // spades first
    for (char c : text) {
        // A dot moves on to the next lower suit, so a void needs no case of its own: "AK.Q.." has
        // two spades, one heart and two empty suits, its three dots taking `suit` from 3 to 0.
        if (c == '.') {
            if (--suit < 0) {
                *why = "more than four suits in a hand";
                return false;
            }
            continue;
        }
        const int value = ValueOfLetter(c);
        if (value < 0) {
            *why = "no card \"" + std::string(1, c) + "\"";
            return false;
        }
        hand->push_back(MakeCardId(value, suit));
    }
    // Reached with fewer than three dots. The number of cards is not tested here but in ReadDeal.
    if (suit != 0) {
        *why = "a hand of fewer than four suits";
        return false;
    }
    return true;
}

// The value of a Deal tag, "F:hand hand hand hand" with the hands clockwise
// from seat F, into `hands` by seat; false with `why`.
bool ReadDeal(const std::string& value, DealtHands* hands, std::string* why)
{
    if (value.size() < 2 || value[1] != ':' || SeatOfLetter(value[0]) < 0) {
        *why = "not a deal";
        return false;
    }
    const int first = SeatOfLetter(value[0]);
    std::vector<std::string> words;
    std::string word;
    // Goes one step past the end so that the last hand, with no blank after it, is stored too.
    // Several blanks in a row give no empty words.
    for (std::size_t i = 2; i <= value.size(); ++i) {
        if (i == value.size() || IsBlank(value[i])) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += value[i];
        }
    }
    if (words.size() != 4) {
        *why = std::to_string(words.size()) + " hands, not 4";
        return false;
    }
    // Shared by all four hands. Thirteen cards in each and none given twice means that all 52 are
    // there, so no count of the whole deal follows.
    std::array<bool, cardsPerDeck> seen{};
    for (int k = 0; k < 4; ++k) {
        // With "E:" first, `first` is 1 and the fourth hand goes to (1 + 3) % 4 = 0, North.
        const int seat = (first + k) % 4;
        std::vector<CardId> hand;
        std::string handWhy;
        if (!ReadHand(words[static_cast<unsigned>(k)], &hand, &handWhy)) {
            *why = std::string(seatWords[seat]) + ": " + handWhy;
            return false;
        }
        // Must come before the copying loop, which reads and writes exactly thirteen places. A
        // failure in a later hand leaves earlier ones in `hands`; ImportPbnDeals then drops the
        // whole deal.
        if (hand.size() != cardsPerHand) {
            *why = std::string(seatWords[seat]) + " holds " + std::to_string(hand.size()) +
                   " cards";
            return false;
        }
        for (unsigned i = 0; i < cardsPerHand; ++i) {
            if (seen[hand[i]]) {
                *why = "a card given twice";
                return false;
            }
            seen[hand[i]] = true;
            (*hands)[static_cast<unsigned>(seat)][i] = hand[i];
        }
    }
    return true;
}

// A Deal tag found, with the line it begins on.
struct DealTag {
    std::string value;
    std::size_t line = 0;
};

// Walks the text as a PBN reader does: `%` lines, `;` comments to the end
// of the line and `{...}` comments are passed over; a tag is `[Name
// "value"]`, its value with `\"` and `\\` escaped. Anything else (auction
// and play data) is skipped. A tag that does not close is passed over to
// the end of its line.
std::vector<DealTag> FindDealTags(const std::string& text)
{
    std::vector<DealTag> found;
    std::size_t line = 1;
    bool isLineStart = true;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Stops on the newline, not after it, so that the main loop counts the line and sets
    // `isLineStart`.
    const auto skipToLineEnd = [&] {
        while (i < n && text[i] != '\n')
            ++i;
    };
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            isLineStart = true;
            ++i;
            continue;
        }
        if (isLineStart && c == '%') {
            skipToLineEnd();
            continue;
        }
        isLineStart = false;
        if (c == ';') {
            skipToLineEnd();
        } else if (c == '{') {
            while (i < n && text[i] != '}') {
                // The main loop does not see newlines inside a comment, so they are counted here
                // to keep the later line numbers right.
                if (text[i] == '\n')
                    ++line;
                ++i;
            }
            // Steps over the closing brace. If the comment never closes, `i` becomes n + 1, which
            // still ends the main loop.
            ++i;
        } else if (c == '[') {
            const std::size_t tagLine = line;
            ++i;
            while (i < n && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            std::string name;
            while (i < n && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                name += text[i++];
            while (i < n && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            if (i >= n || text[i] != '"') {
                skipToLineEnd();
                continue;
            }
            ++i;
            std::string value;
            bool isClosed = false;
            // A value may not run over the end of its line, so one missing quote cannot swallow
            // the tags below. A backslash before any other character is kept as it stands.
            while (i < n && text[i] != '\n') {
                if (text[i] == '\\' && i + 1 < n && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    value += text[i + 1];
                    i += 2;
                } else if (text[i] == '"') {
                    ++i;
                    isClosed = true;
                    break;
                } else {
                    value += text[i++];
                }
            }
            while (i < n && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            if (!isClosed || i >= n || text[i] != ']') {
                skipToLineEnd();
                continue;
            }
            ++i;
            // The name must match in case. Other tags are walked in full as well, so that a brace
            // or semicolon inside their values does not start a comment.
            if (name == "Deal")
                found.push_back({value, tagLine});
        } else {
            ++i;
        }
    }
    return found;
}

} // namespace

ImportedDeals ImportPbnDeals(const std::string& text)
{
    ImportedDeals imported;
    const std::vector<DealTag> tags = FindDealTags(text);
    for (std::size_t k = 0; k < tags.size(); ++k) {
        DealtHands hands{};
        std::string why;
        // The number in a skipped line counts every Deal tag, usable or not, so it gives the
        // deal's place in the file.
        if (ReadDeal(tags[k].value, &hands, &why))
            imported.deals.push_back(hands);
        else
            imported.skipped.push_back("deal " + std::to_string(k + 1) + " (line " +
                                       std::to_string(tags[k].line) + "): " + why);
    }
    return imported;
}

bool ImportPbnDealsFile(const std::string& path, ImportedDeals* imported, std::string* why)
{
    *imported = ImportedDeals();
    std::string bytes;
    // ReadFileCapped is given `why` itself, so only the missing file gets its wording here.
    switch (ReadFileCapped(path, pbnImportMaxBytes, &bytes, why)) {
    case ReadResult::Missing:
        *why = "no such file: " + path;
        return false;
    case ReadResult::Failed:
        return false;
    case ReadResult::Read:
        break;
    }
    if (bytes.find('\0') != std::string::npos) {
        *why = path + " is not a text file";
        return false;
    }
    *imported = ImportPbnDeals(bytes);
    // `skipped` stays filled on this failure, so the caller can still show why each deal was
    // passed over.
    if (imported->deals.empty()) {
        *why = path + " holds no usable deal";
        return false;
    }
    return true;
}
