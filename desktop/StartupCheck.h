#pragma once

// The start-up check of a game folder: the current folder must hold data/
// with the general settings, named the way the project loader names files
// (the split ".attributes.xml" file first, the combined ".xml" file after
// it). Both are found as every read of the game finds its files (through
// the game folder's walk, CCFileUtils::examine), so the check refuses what
// the reads could not use and nothing else. Loads the general settings alone
// into the store; on failure it says why in words a player can act on: no
// data/ here (and which folder that is), data/ that cannot be searched, a
// link leading outside the game folder, the settings file missing, not a
// regular file, unreadable (with the system's reason) or damaged.
#include <string>
#include <vector>

class QZModelController;

namespace StartupCheck {

struct Result {
    bool ok = false;
    // Log lines that explain a failure, the first one starting "ERROR!".
    std::vector<std::string> lines;
};

Result loadGeneralSettings(QZModelController& store);

} // namespace StartupCheck
