#pragma once
// The view as the players left it, kept between runs of the program: the
// window's size, place and mode, the three handles of the table, the view of
// the deals (card size, auction panel, suit order, rank direction), whether
// the players hid the analysis panel and whether the hands are private. It
// lives in a small text file of key=value lines
// (ViewPath()), for example
//
//   window.width=1536
//   window.height=864
//   handle.side=0.2
//   suit.order=3,2,0,1,4
//   rank.descending=1
//   analysis.shown=0
//   hands.private=1
//
// The file is outside input: unknown keys are skipped (a later version may
// add some), every known value is checked against its range, and a file
// that breaks a rule is kept aside and the default view used.

#include "files/KeptFile.h"
#include "shell/Window.h"
#include "table/Table.h"

#include <string>

struct ViewSettings {
    // Whether the file named the window's size and place; else the window
    // opens where it opens by default.
    bool hasWindow = false;
    WindowPlace window;
    TableView table;

    bool operator==(const ViewSettings& other) const;
    bool operator!=(const ViewSettings& other) const { return !(*this == other); }
};

// The file's text: every key, one a line. Fractions are written with nine
// significant digits, so they read back to the same float.
std::string WriteViewSettings(const ViewSettings& settings);

// Reads `text` into `settings`, which starts from the defaults; keys not in
// the text keep their default, and the window place counts only when its
// width, height, x and y are all there. False, with one line in `why`
// naming the line and what is wrong, for a line that is not key=value or a
// known key with a value out of its range.
bool ReadViewSettings(const std::string& text, ViewSettings* settings, std::string* why);

// The view file: read once at start, written whenever the view changed.
class ViewFile {
public:
    // The file at `path` (ViewPath() in the program; empty: nowhere to keep
    // it, nothing is read or written).
    explicit ViewFile(std::string path);

    // The view the file holds: true when there was one. False with the
    // defaults in `settings` when there is no file or it cannot be used; a
    // bad file is one line on standard error and moved aside byte for byte.
    bool Load(ViewSettings* settings);
    // Writes the view (atomically) when its text differs from what was
    // written or read last. A failure is logged once, until a write works
    // again, and tried again at the next call.
    bool Save(const ViewSettings& settings);

    const std::string& Path() const { return file.Path(); }

private:
    KeptFile file;
};
