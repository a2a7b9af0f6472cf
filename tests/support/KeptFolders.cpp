/*
 * Points the three XDG variables into a folder of this name and process for as long as the object
 * lives, and can mute std::cerr. The constructor records each variable before it overwrites it;
 * the destructor restores them and then deletes the folder. The environment belongs to the whole
 * process, so overlapping objects must end in reverse order.
 */
#include "support/KeptFolders.h"

#include "files/Storage.h"

#include <cstdlib>
#include <iostream>

#include <unistd.h>

namespace fs = std::filesystem;

KeptFolders::KeptFolders(const std::string& name)
    : root(fs::temp_directory_path() / (name + "-" + std::to_string(getpid())))
{
    fs::remove_all(root);
    const std::pair<const char*, const char*> folders[] = {
        {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"}};
    for (const auto& folder : folders) {
        const char* value = std::getenv(folder.first);
        // Unset and empty are kept apart, so the destructor can unset the one and restore the
        // other.
        saved.push_back({folder.first, value != nullptr, value != nullptr ? value : ""});
        setenv(folder.first, (root / folder.second).c_str(), 1);
    }
}

KeptFolders::~KeptFolders()
{
    for (const Saved& v : saved) {
        if (v.isSet)
            setenv(v.name, v.value.c_str(), 1);
        else
            unsetenv(v.name);
    }
    // Tests make folders read-only; removing what is in them needs them open.
    std::error_code ignored;
    for (const char* folder : {"data", "config", "cache"})
        fs::permissions(root / folder, fs::perms::owner_all, ignored);
    fs::remove_all(root, ignored);
}

KeptFiles KeptFolders::Files(bool isNewEvening) const
{
    KeptFiles files;
    files.evening = EveningPath();
    files.view = ViewPath();
    files.isNewEvening = isNewEvening;
    files.glyphPages = GlyphPagesPath();
    return files;
}

QuietErrors::QuietErrors() : previous(std::cerr.rdbuf(nullptr)) {}

QuietErrors::~QuietErrors()
{
    // Setting a buffer also clears the bad state the null one caused, so later output appears
    // again.
    std::cerr.rdbuf(previous);
}
