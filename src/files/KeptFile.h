#pragma once
// A small file of the program's own that it reads once at start and writes
// again whenever its text changes: the view, the order of the glyph pages.
// The file is outside input: one that cannot be read or that the caller
// does not accept is one line on standard error and is moved aside byte for
// byte, and the program goes on without it. A failed write is logged once,
// until a write works again, and tried again at the next change.

#include <cstddef>
#include <functional>
#include <string>

class KeptFile {
public:
    // The file at `path` (empty: nowhere to keep it, nothing is read or
    // written), read up to `maxBytes`. `name` names it in the log lines
    // ("the view is saved at the next change", "view saved again: ..."),
    // `instead` says what the program does without it ("the default view is
    // used"). `isFlushed` as for WriteFileAtomically.
    KeptFile(std::string path, std::size_t maxBytes, std::string name, std::string instead,
             bool isFlushed = true);

    // Whether to take a file's text: false with one line in `why` when not.
    using Accept = std::function<bool(const std::string& text, std::string* why)>;
    // True when the file is there and `accept` takes its text; false when
    // there is none, or after a bad one was logged and moved aside.
    bool Load(const Accept& accept);
    // Writes `text` (atomically) unless it is what was read or written last.
    bool Save(const std::string& text);

    const std::string& Path() const { return path; }

private:
    void LogOnce(const std::string& why);

    std::string path;
    std::size_t maxBytes;
    std::string name;
    std::string instead;
    bool isFlushed;
    std::string written;         // the text last written or read
    std::string lastError;       // the failure last logged; empty once a write works
    bool isBadFileThere = false; // a bad file that could not be moved aside yet
};
