#pragma once

#include <set>
#include <string>

// The loader's position: class, file number, classes done, pass and progress.
class QZModelLoadCursor {
public:
    static constexpr int kPassAttributes = 0;
    static constexpr int kPassConnections = 1;
    static constexpr int kPassComplete = 2;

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
