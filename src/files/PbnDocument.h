#pragma once
// A PBN text as a reader first sees it, before any bridge: games (sections
// parted by blank lines), each a list of tags `[Name "value"]` with the data
// lines that follow a tag up to the next one. Comments (lines that begin
// with "%" or ";", and "{ ... }" blocks) are skipped; a line may end in
// "\r\n". The writing side quotes and escapes values the way the reader
// takes them back.
//
// The text is outside input: every line, tag, section and the whole text
// have a cap, and the first fault found is thrown as a Fault that names the
// line ("line N: what is wrong").

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Caps of the reader.
constexpr std::size_t pbnMaxBytes = 32u << 20;  // about 20 000 deals
constexpr std::size_t pbnMaxLineLength = 16384; // a history line of the longest auctions
constexpr std::size_t pbnMaxTagsPerSection = 64;
constexpr std::size_t pbnMaxLinesPerTag = 5000;

// A tag as the file holds it: its name, its value unquoted, and the lines
// that follow it up to the next tag (a section's data).
struct PbnTag {
    std::string name;
    std::string value;
    std::vector<std::string> lines;

    friend bool operator==(const PbnTag& a, const PbnTag& b);
};

namespace pbn {

// The first fault found in a text: its line (counted from 1; 0 for the text
// as a whole) and what is wrong.
struct Fault {
    std::size_t line;
    std::string what;

    // "line N: what", or `what` alone for the text as a whole.
    std::string Message() const;
};

[[noreturn]] void Fail(std::size_t line, const std::string& what);

// A tag with the line numbers it was read from.
struct TagAt {
    PbnTag tag;
    std::size_t line = 0;
    std::vector<std::size_t> lineNumbers; // of tag.lines
};

// A game: its tags in file order, and the line of its first tag.
struct SectionAt {
    std::vector<TagAt> tags;
    std::size_t line = 0;
};

// The text as games of tags, each tag with the data lines after it; at least
// one game. With `needsHeader` the first line must begin with "% PBN" (this
// program's own files do; files of other programs may not). Throws Fault.
std::vector<SectionAt> Tokenize(const std::string& text, bool needsHeader = true);

// A game of a file of any program, read on its own: the tags read, and the
// first fault found in the game, if any (its tags after the fault are not
// read).
struct GameAt {
    SectionAt section;
    std::optional<Fault> fault;
};

// The text game by game, as files of other programs are read: a fault in a
// game is kept with it and reading goes on with the next game (after a blank
// line). Such files may also have blanks inside a tag's brackets, several
// tags on a line, a comment after a tag on its line, blanks before a tag and
// text outside any tag (passed over); lines may end in a lone "\r", a
// closing ^Z is not part of the text, no header is needed, and an empty text
// has no game. Throws Fault only for a text larger than pbnMaxBytes.
std::vector<GameAt> TokenizeGames(const std::string& text);

// The first tag of that name in the game, or null.
const TagAt* FindTag(const SectionAt& section, const std::string& name);

// Input shown in a message: in quotes, printable, and cut after 40 bytes.
std::string Quoted(const std::string& text);

// A whole number of at most `maxDigits` decimal digits and nothing else, or -1.
long Number(const std::string& word, std::size_t maxDigits = 9);

// The parts between separators, empty ones too: "a..b" is "a", "", "b".
std::vector<std::string> Split(const std::string& text, char separator);

// Words separated by runs of spaces and tabs.
std::vector<std::string> Words(const std::string& line);

// "YYYY.MM.DD" with digits or question marks.
bool IsDate(const std::string& value);

// ---- Writing ----

// `value` in quotes, escaped so that Tokenize reads it back as it is.
void AppendQuoted(std::string& out, const std::string& value);

// `[tag "value"]` and a newline, for a value that is outside input (a
// player's name): every quote and backslash escaped.
void AppendNameTag(std::string& out, const std::string& tag, const std::string& value);

// `[name "value"]` and a newline.
void AppendTag(std::string& out, const std::string& name, const std::string& value);

// The tag and its data lines, each line ended by a newline.
void AppendTag(std::string& out, const PbnTag& tag);

} // namespace pbn
