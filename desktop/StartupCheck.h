#pragma once

// The start-up check of a game folder: the current folder must hold data/
// with the general settings, named the way the project loader names files
// (the split ".attributes.xml" file first, the combined ".xml" file after
// it). Loads the general settings alone into the store; on failure it says
// why in words a player can act on: no data/ here (and which folder that
// is), data/ not readable, the settings file missing, unreadable or damaged.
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
