#pragma once

#include "screens/ScreenFlow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class CCNode;
class CCObject;
class CCScene;
}
class QZModel;
class QZPGameField;

extern const std::string gStartScreenKey; // "QZPScreenStart"

// The one object that knows where the player is in the screen flow, and the
// engine scene that shows it. Moves never touch the director: a caller that
// got true or a changed jump asks `currentScene` and runs or replaces it.
//
// A move that needs a new scene builds it at once; when it cannot be built
// the move is taken back whole (scene key, UI stack, score records), logged,
// and answered as failed, so the screen on show stays consistent with the
// navigator.
//
// The built scene is retained while the navigator holds it, so a scene that
// the director has already let go of is never handed out again.
class QZPScreenNavigator {
public:
    // How the screens build scenes; the composition root sets these at
    // start-up (the game field and the UI screens live above the navigator).
    struct SceneHooks {
        // A game-field scene for the current scene key; its child with tag 0
        // is the field and implements QZPGameField.
        std::function<engine::CCScene*()> gameFieldScene;
        // A UI-only scene for the UI entry at the cursor, with the loading splash or not.
        std::function<engine::CCScene*(bool withSplash)> uiScene;
        // Runs whenever a new scene is built (gameplay snapshot depth, switch states).
        std::function<void()> sceneRebuilt;
    };
    static void setSceneHooks(SceneHooks hooks);
    static const SceneHooks& sceneHooks();

    // The shared navigator over the model store's screen graph and the
    // score records, made on first use.
    static QZPScreenNavigator* shared();
    static void purgeShared();
    // The shared navigator's scene key; empty while there is none (the
    // score records follow the current world through this).
    static std::string sharedSceneKey();
    // Makes this navigator the shared one (tests walk their own graphs).
    static void installShared(std::unique_ptr<QZPScreenNavigator> navigator);

    QZPScreenNavigator(std::unique_ptr<ScreenGraph> graph, std::unique_ptr<ScoreSnapshots> scores);
    ~QZPScreenNavigator();
    QZPScreenNavigator(const QZPScreenNavigator&) = delete;
    QZPScreenNavigator& operator=(const QZPScreenNavigator&) = delete;

    // --- queries
    std::string currentUiKey() const { return m_flow.currentUiKey(); }
    const std::string& sceneKey() const { return m_flow.sceneKey(); }
    const ScreenFlow& flow() const { return m_flow; }
    // Builds the scene first when a move dropped it; null when nothing can be shown.
    engine::CCScene* currentScene();
    // The scene as held now, without building.
    engine::CCScene* heldScene() const { return m_scene; }
    // The current game field; null when no game-field scene is shown
    // ("no field": callers then do nothing).
    QZPGameField* currentGameField() const;
    // The current game field as a node; null without one.
    engine::CCNode* gameField() const;
    // The field's overlay when a field is current, else the UI screen of a UI-only scene.
    engine::CCNode* currentUiLayer() const;
    ScreenGraph::Output followSceneOutput(const std::string& name) const { return m_flow.followSceneOutput(name); }
    ScreenGraph::Output followUiOutput(const std::string& name) const { return m_flow.followUiOutput(name); }
    QZModel* linkedScreenModel(const std::string& name, bool fromScene) const
    {
        return m_flow.linkedScreenModel(name, fromScene);
    }
    int destinationSectionId() const { return m_flow.destinationSectionId(); }
    void setDestinationSectionId(int id) { m_flow.setDestinationSectionId(id); }
    int nextSectionId(int sectionId) const { return m_flow.nextSectionId(sectionId); }
    // Every level section, in store order.
    std::vector<ScreenGraph::Section> levelSections() const { return m_graph->levelSections(); }
    // True when a UI entry before the cursor could be gone back to.
    bool hasUiToPop() const { return m_flow.cursor() > 0 && !m_flow.uiStack().empty(); }

    // --- moves
    bool changeScene(const std::string& name, bool fromUi, bool keepScores);
    bool pushUi(const std::string& name, bool fromScene);
    bool popUi();
    bool setScene(const std::string& sceneKey);
    bool resetUiToSceneDefault();
    using JumpResult = ScreenFlow::JumpResult;
    JumpResult jumpTo(const std::string& sceneName, const std::string& uiName, bool keepScores);

private:
    // Lets go of the held scene when the last move dropped it.
    void syncScene();
    // Builds the scene for the current state; false when nothing could be built.
    bool buildScene();
    // After a move from `before`: builds the new scene the move asked for,
    // or takes the move back and says why. False when it was taken back.
    bool showMove(const ScreenFlow::Position& before, const char* move, const std::string& name);

    std::unique_ptr<ScreenGraph> m_graph;
    std::unique_ptr<ScoreSnapshots> m_scores;
    ScreenFlow m_flow;
    engine::CCScene* m_scene = nullptr; // retained
};
