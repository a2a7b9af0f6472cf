#pragma once
// The program's kept files in a folder of a test's or benchmark's own, and
// its diagnostics silenced for a benchmark.

#include "shell/Client.h"

#include <filesystem>
#include <streambuf>
#include <string>
#include <vector>

// While it lives, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME point
// into a fresh folder in the temporary folder named `name` and this process;
// afterwards the variables are as they were and the folder is gone.
class KeptFolders {
public:
    explicit KeptFolders(const std::string& name);
    ~KeptFolders();
    KeptFolders(const KeptFolders&) = delete;
    KeptFolders& operator=(const KeptFolders&) = delete;

    const std::filesystem::path& Root() const { return root; }
    // The files a kept client uses there, as the program would.
    KeptFiles Files(bool isNewEvening = false) const;

private:
    struct Saved {
        const char* name;
        bool isSet;
        std::string value;
    };
    std::filesystem::path root;
    std::vector<Saved> saved;
};

// Standard error silenced while it lives: the program's diagnostics would
// cost a benchmark more than what it measures.
class QuietErrors {
public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    std::streambuf* previous;
};
