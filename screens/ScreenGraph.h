#pragma once

#include <string>
#include <vector>

class QZModel;

// The part of the screen graph that the navigator walks, by screen keys and
// output names. The store-backed implementation reads the registered nodes;
// tests use a small fake graph.
class ScreenGraph {
public:
    enum class NodeKind { None, Scene, Ui, UiStart };

    // What an output of a node leads to.
    struct Output {
        bool found = false;    // the node has an attribute of that name
        bool isOutput = false; // ... and it is an output
        bool linked = false;   // ... with a link to another node
        NodeKind targetKind = NodeKind::None;
        std::string targetKey;           // the target node's screen key
        QZModel* targetScreen = nullptr; // the target node's screen model (not retained)

        bool leadsSomewhere() const { return found && isOutput && linked; }
    };

    struct Section {
        int id = 0;
        int parentScreenId = 0;
    };

    virtual ~ScreenGraph() = default;

    // The named attribute of the first scene node (store order) whose screen
    // key is `sceneKey`.
    virtual Output sceneOutput(const std::string& sceneKey, const std::string& name) = 0;
    // The named attribute of the first UI node whose screen key is `uiKey`
    // (the start node for the start key).
    virtual Output uiOutput(const std::string& uiKey, const std::string& name) = 0;
    // Every level section, in store order.
    virtual std::vector<Section> levelSections() = 0;
};

// The score records that a scene change keeps or rewinds.
class ScoreSnapshots {
public:
    virtual ~ScoreSnapshots() = default;
    // For the current scene's record and the global record: keep saves the
    // session values as the restart snapshot, otherwise they are restored
    // from it. Called before the scene key changes.
    virtual void keepOrRestore(bool keep) = 0;
    // Puts both records back as they were before the last keepOrRestore: the
    // move that asked for it could not be shown.
    virtual void undoLast() = 0;
};
