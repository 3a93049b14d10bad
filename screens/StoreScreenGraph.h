#pragma once

#include "screens/ScreenGraph.h"
#include "services/QZPScoreRecord.h"

#include <string>
#include <utility>
#include <vector>

class QZNode;

// The screen graph as the model store holds it: the registered scene, UI
// and start nodes, found by their screen model's key, in store order.
class StoreScreenGraph : public ScreenGraph {
public:
    Output sceneOutput(const std::string& sceneKey, const std::string& name) override;
    Output uiOutput(const std::string& uiKey, const std::string& name) override;
    std::vector<Section> levelSections() override;

    // The first registered node of the class whose screen model has the key.
    static QZNode* findNode(const std::string& className, const std::string& key);

private:
    static Output outputOf(QZNode* node, const std::string& name);
};

// Keeps or rewinds the current world's and the global score records.
class RecordScoreSnapshots : public ScoreSnapshots {
public:
    void keepOrRestore(bool keep) override;
    void undoLast() override;

private:
    // The two records by key as they were before the last keepOrRestore.
    std::vector<std::pair<std::string, QZPScoreRecord>> m_before;
};
