#pragma once

#include <set>
#include <string>

// The loader's position: class, file number, classes done, pass and progress.
class QZModelLoadCursor {
public:
    static constexpr int kPassAttributes = 0;
    static constexpr int kPassConnections = 1;
    static constexpr int kPassComplete = 2;

    // The folder of every project file, relative to the game folder.
    static const char* const kDataFolder; // "data"
    // A path inside the data folder ("data/" + name).
    static std::string dataPath(const std::string& name);
    // The first file a project is read from (the general settings).
    static std::string firstFilePath();

    QZModelLoadCursor() { reset(); }

    // Class "QZModelGeneralSettings", file 0, no class finished, pass 0, progress 0.
    void reset();
    // C.n.attributes.xml / C.n.connections.xml, or C.n.xml for the fallback.
    std::string fileName(bool fallback) const;
    void nextPass();

    std::string className;
    int fileIndex = 0;
    std::set<std::string> finishedClasses;
    int pass = 0;
    int progress = 0;
};
