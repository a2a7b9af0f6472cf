#include "files/PbnDocument.h"

#include <algorithm>
#include <cctype>
#include <utility>

bool operator==(const PbnTag& a, const PbnTag& b)
{
    return a.name == b.name && a.value == b.value && a.lines == b.lines;
}

namespace pbn {

std::string Fault::Message() const
{
    return line > 0 ? "line " + std::to_string(line) + ": " + what : what;
}

[[noreturn]] void Fail(std::size_t line, const std::string& what)
{
    throw Fault{line, what};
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
long Number(const std::string& word, std::size_t maxDigits)
{
    // The digit cap is also the overflow guard, as the sum below has none: nine digits stay below
    // 2^31, which fits a long on any platform. Leading zeros pass, so "007" gives 7.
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
        // With no separator left, `end` is npos and substr takes the rest. "a..b" yields "a", then
        // "" from start 2, then "b"; an empty text yields one empty part, so the result is never
        // empty.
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
            // Also puts `word` back into a known state after the move above.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

namespace {

// A tag `[Name "value"]` from `pos`, which is at its `[`, with PBN's escapes
// \" and \\ in the value; `pos` ends after the `]`. A lenient reading allows
// blanks after the `[`.
PbnTag ParseTag(const std::string& line, std::size_t& pos, std::size_t number, bool isLenient)
{
    constexpr std::size_t longestName = 64;
    PbnTag tag;
    ++pos;
    if (isLenient)
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
    const std::size_t nameStart = pos;
    while (pos < line.size() && IsNameChar(line[pos]))
        ++pos;
    tag.name = line.substr(nameStart, pos - nameStart);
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
    ++pos;
    return tag;
}

bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

// Reads a text line by line into games. Strictly (this program's own files)
// the first fault is thrown. Leniently (files of any program) a fault ends
// its game's reading: the fault is kept with the game, the rest of the game
// up to the next blank line outside a comment is passed over, and reading
// goes on with the next game; the lenient reading also takes blanks inside
// a tag's brackets, more than one tag on a line, a comment after a tag on
// its line, a tag after blanks at the beginning of a line, and passes over
// text outside any tag.
class GameReader {
public:
    GameReader(bool isHeaderNeeded, bool isLenientReading)
        : needsHeader(isHeaderNeeded), isLenient(isLenientReading)
    {
    }

    std::vector<GameAt> Read(const std::string& text)
    {
        std::size_t number = 0;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            ++number;
            try {
                ReadLine(text, pos, end, number);
            } catch (const Fault& fault) {
                if (!isLenient)
                    throw;
                game.fault = fault;
                isSkipping = true;
                SkipLine(LineOf(text, pos, end));
            }
            pos = end + 1;
        }
        if (inComment && !game.fault) {
            const Fault fault{number, "a comment { is never closed"};
            if (!isLenient)
                throw fault;
            game.fault = fault;
        }
        EndGame();
        lineCount = number;
        return std::move(games);
    }

    // The lines of the text read.
    std::size_t LineCount() const { return lineCount; }

private:
    static std::string LineOf(const std::string& text, std::size_t pos, std::size_t end)
    {
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }

    void EndGame()
    {
        if (!game.section.tags.empty() || game.fault)
            games.push_back(std::move(game));
        game = GameAt();
        isSkipping = false;
    }

    // Whether `line` is a comment (or inside one), opening or closing it.
    bool IsComment(const std::string& line)
    {
        if (inComment) {
            inComment = line.find('}') == std::string::npos;
            return true;
        }
        if (!line.empty() && (line[0] == '%' || line[0] == ';'))
            return true;
        if (!line.empty() && line[0] == '{') {
            inComment = line.find('}') == std::string::npos;
            return true;
        }
        return false;
    }

    // A line of a game passed over after its fault: only where comments and
    // the game end.
    void SkipLine(const std::string& line)
    {
        if (!IsComment(line) && IsBlankLine(line))
            EndGame();
    }

    void ReadLine(const std::string& text, std::size_t pos, std::size_t end, std::size_t number)
    {
        if (isSkipping) {
            SkipLine(LineOf(text, pos, end));
            return;
        }
        if (end - pos > pbnMaxLineLength)
            Fail(number, "a line longer than " + std::to_string(pbnMaxLineLength) + " bytes");
        std::string line = LineOf(text, pos, end);
        for (char c : line)
            if (static_cast<unsigned char>(c) < ' ' && c != '\t')
                Fail(number, "a control byte: not a text file");
        if (needsHeader && number == 1 && line.compare(0, 5, "% PBN") != 0)
            Fail(number, "not a PBN file: it does not begin with \"% PBN\"");
        if (IsComment(line))
            return;
        if (IsBlankLine(line)) {
            EndGame();
            return;
        }
        const std::size_t first = isLenient ? line.find_first_not_of(" \t") : 0;
        if (line[first] == '[') {
            ReadTags(line, first, number);
            return;
        }
        SectionAt& section = game.section;
        if (section.tags.empty()) {
            if (isLenient)
                return;
            Fail(number, "a line outside any tag: " + Quoted(line));
        }
        TagAt& tag = section.tags.back();
        if (tag.tag.lines.size() >= pbnMaxLinesPerTag)
            Fail(number, "tag " + tag.tag.name + " has more than " +
                             std::to_string(pbnMaxLinesPerTag) + " lines");
        tag.tag.lines.push_back(std::move(line));
        tag.lineNumbers.push_back(number);
    }

    // The tag at `pos` in `line`; leniently, the tags and comments after it.
    void ReadTags(const std::string& line, std::size_t pos, std::size_t number)
    {
        SectionAt& section = game.section;
        while (true) {
            if (section.tags.size() >= pbnMaxTagsPerSection)
                Fail(number,
                     "more than " + std::to_string(pbnMaxTagsPerSection) + " tags in one game");
            if (section.tags.empty())
                section.line = number;
            section.tags.push_back({ParseTag(line, pos, number, isLenient), number, {}});
            const std::string& name = section.tags.back().tag.name;
            while (isLenient) {
                pos = std::min(line.find_first_not_of(" \t", pos), line.size());
                if (pos == line.size() || line[pos] == ';')
                    return;
                if (line[pos] != '{')
                    break;
                const std::size_t close = line.find('}', pos);
                if (close == std::string::npos) {
                    inComment = true;
                    return;
                }
                pos = close + 1;
            }
            if (isLenient && line[pos] == '[')
                continue;
            for (; pos < line.size(); ++pos)
                if (line[pos] != ' ' && line[pos] != '\t')
                    Fail(number, "text after tag " + name + ": " + Quoted(line.substr(pos)));
            return;
        }
    }

    const bool needsHeader;
    const bool isLenient;
    std::vector<GameAt> games;
    GameAt game;
    bool inComment = false;
    bool isSkipping = false; // the rest of a game with a fault
    std::size_t lineCount = 0;
};

} // namespace

// The text as sections of tags, each tag with the data lines after it.
std::vector<SectionAt> Tokenize(const std::string& text, bool needsHeader)
{
    if (text.empty())
        Fail(0, "the file is empty");
    if (text.size() > pbnMaxBytes)
        Fail(0, "the file is larger than " + std::to_string(pbnMaxBytes >> 20) + " MiB");
    std::vector<SectionAt> sections;
    GameReader reader(needsHeader, false);
    for (GameAt& game : reader.Read(text))
        sections.push_back(std::move(game.section));
    if (sections.empty())
        Fail(reader.LineCount(), "no game in the file");
    return sections;
}

std::vector<GameAt> TokenizeGames(const std::string& text)
{
    if (text.size() > pbnMaxBytes)
        Fail(0, "the file is larger than " + std::to_string(pbnMaxBytes >> 20) + " MiB");
    // Lines may end in a lone "\r" (old Macintosh programs), and old DOS
    // programs end a text with the mark ^Z.
    std::string lines = text;
    if (!lines.empty() && lines.back() == '\x1a')
        lines.pop_back();
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k] == '\r' && (k + 1 == lines.size() || lines[k + 1] != '\n'))
            lines[k] = '\n';
    return GameReader(false, true).Read(lines);
}

bool IsDate(const std::string& value)
{
    // The length test comes first and makes the fixed indices valid. Only the shape is checked, so
    // "2024.99.99" passes.
    if (value.size() != 10 || value[4] != '.' || value[7] != '.')
        return false;
    for (std::size_t k = 0; k < value.size(); ++k)
        if (k != 4 && k != 7 && !std::isdigit(static_cast<unsigned char>(value[k])) &&
            value[k] != '?')
            return false;
    return true;
}

// The pointer refers into `section` and lasts only as long as its tag list stays unchanged. When a
// name occurs twice, the first one wins.
const TagAt* FindTag(const SectionAt& section, const std::string& name)
{
    for (const TagAt& at : section.tags)
        if (at.tag.name == name)
            return &at;
    return nullptr;
}

// A quote is escaped by a backslash; a backslash only where a reader could
// take it for an escape (before a quote or a backslash, or last), so that
// "Declarer;Denomination\2R" reads in the file as every PBN program writes it.
void AppendQuoted(std::string& out, const std::string& value)
{
    out += '"';
    for (std::size_t k = 0; k < value.size(); ++k) {
        const char c = value[k];
        const bool isLast = k + 1 == value.size();
        // Two backslashes before an "R" come out as three: the first is escaped, the second stands
        // before "R" and is not. The reader takes the pair as one and keeps the third, giving two
        // again.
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
        // Unlike AppendQuoted, a\2 is written as a\\2 here; ParseTagLine reads either form back as
        // a\2.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += "\"]\n";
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
    // The lines go out unescaped, so an empty one would end the game when read back, and one
    // beginning with "[" would be taken for a tag.
    for (const std::string& line : tag.lines)
        out += line + '\n';
}

} // namespace pbn
