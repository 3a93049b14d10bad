#pragma once

#include "screens/ScreenGraph.h"

#include <string>
#include <vector>

// Where the player is in the screen flow: the current game-field scene (if
// any), the visited UI screens on top of it and the cursor on them. Every
// move says whether the engine scene must be built again; the navigator
// owns that scene.
class ScreenFlow {
public:
    static const char* const kStartScreenKey; // "QZPScreenStart"

    // What jumpTo changed; the values are the ones its callers have always
    // been given.
    enum class JumpResult { NothingChanged = 0, NewSceneNeeded = 1, OnlyUiChanged = 2 };

    // Where the flow stands, kept before a move so that a move whose scene
    // cannot be built can be taken back whole.
    struct Position {
        std::string sceneKey;
        std::vector<std::string> uiStack;
        std::size_t cursor = 0;
        bool sceneDropped = true;
        unsigned scoreChanges = 0;
    };

    ScreenFlow(ScreenGraph& graph, ScoreSnapshots& scores);

    // Queries.
    const std::string& sceneKey() const { return m_sceneKey; }
    const std::vector<std::string>& uiStack() const { return m_uiStack; }
    bool cursorOnEntry() const { return m_cursor < m_uiStack.size(); }
    std::size_t cursor() const { return m_cursor; }
    std::string currentUiKey() const;
    int destinationSectionId() const { return m_destinationSectionId; }
    void setDestinationSectionId(int id) { m_destinationSectionId = id; }

    // True when a move dropped the engine scene and it must be built again.
    bool sceneDropped() const { return m_sceneDropped; }
    void sceneBuilt() { m_sceneDropped = false; }
    void dropScene() { m_sceneDropped = true; }

    Position position() const;
    // Back to a kept position; score records changed since are put back too.
    void restore(const Position& position);

    ScreenGraph::Output followSceneOutput(const std::string& name) const;
    ScreenGraph::Output followUiOutput(const std::string& name) const;
    // The screen model an output leads to; null for an empty name or none.
    QZModel* linkedScreenModel(const std::string& name, bool fromScene) const;
    int nextSectionId(int sectionId) const;

    // Moves. On failure the state stays as it was (jumpTo keeps its partial steps).
    bool changeScene(const std::string& name, bool fromUi, bool keepScores);
    bool pushUi(const std::string& name, bool fromScene);
    bool popUi();
    void setScene(const std::string& sceneKey);
    bool resetUiToSceneDefault();
    JumpResult jumpTo(const std::string& sceneName, const std::string& uiName, bool keepScores);

private:
    void enterScene(const std::string& key);
    void eraseAfterCursor();
    void appendAndSelect(const std::string& key);
    void keepOrRestoreScores(bool keep);

    ScreenGraph& m_graph;
    ScoreSnapshots& m_scores;
    std::string m_sceneKey;
    std::vector<std::string> m_uiStack;
    std::size_t m_cursor = 0; // == size: at the end, no UI
    bool m_sceneDropped = true;
    int m_destinationSectionId = 0;
    unsigned m_scoreChanges = 0; // keepOrRestore calls so far
};
