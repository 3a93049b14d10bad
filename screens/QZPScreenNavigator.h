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

extern const std::string gStartScreenKey; // "QZPScreenStart"

// The one object that knows where the player is in the screen flow, and the
// engine scene that shows it. Moves never touch the director: a caller that
// got true, 1 or 2 asks `currentScene` and runs or replaces it.
//
// The built scene is retained while the navigator holds it, so a scene that
// the director has already let go of is never handed out again.
class QZPScreenNavigator {
public:
    // How the screens build and inspect scenes; the screen layer sets these
    // at start-up (the game field and its overlay live above the navigator).
    struct SceneHooks {
        // A game-field scene for the current scene key (child with tag 0 is the field).
        std::function<engine::CCScene*()> gameFieldScene;
        // A UI-only scene for the UI entry at the cursor, with the loading splash or not.
        std::function<engine::CCScene*(bool withSplash)> uiScene;
        // Runs whenever a new scene is built (gameplay snapshot depth, switch states).
        std::function<void()> sceneRebuilt;
        // The overlay UI layer of a game-field layer, or null.
        std::function<engine::CCNode*(engine::CCNode* gameField)> overlayOf;
        // Whether a game-field layer's game is over.
        std::function<bool(engine::CCNode* gameField)> isGameOver;
        // The game field shows the UI entry at the cursor as its overlay again.
        std::function<void(engine::CCNode* gameField)> refreshOverlay;
        // The game field restarts its level at its next update.
        std::function<void(engine::CCNode* gameField)> requestRestart;
        // Pauses or resumes the game field's world.
        std::function<void(engine::CCNode* gameField, bool paused)> setPaused;
        std::function<bool(engine::CCNode* gameField)> isPaused;
        // Starts the game field's level over from its beginning.
        std::function<void(engine::CCNode* gameField)> restartFromStart;
        // Pauses the game field and shows the pause UI named by the pressed button.
        std::function<void(engine::CCNode* gameField, engine::CCObject* button)> pause;
        // The game field's own back handling (sender may be null).
        std::function<void(engine::CCNode* gameField, engine::CCObject* sender)> backButtonAction;
        // Empties the switch states, rewinds the field's screen animations and
        // sets its game-over flag: the steps before a checkpoint restart.
        std::function<void(engine::CCNode* gameField)> clearSwitchStates;
        std::function<void(engine::CCNode* gameField)> rewindAnimations;
        std::function<void(engine::CCNode* gameField, bool over)> setGameOver;
    };
    static void setSceneHooks(SceneHooks hooks);

    // The shared navigator over the model store's screen graph and the
    // score records, made on first use.
    static QZPScreenNavigator* shared();
    static void purgeShared();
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
    engine::CCNode* gameField() const;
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
    // True when a game field is current and its game is over.
    bool isGameOver() const;
    // True when a game field is current and paused.
    bool isGameFieldPaused() const;
    // Ask the current game field, when there is one; nothing otherwise.
    void refreshOverlay();
    void requestRestart();
    void setGameFieldPaused(bool paused);
    void restartGameFieldFromStart();
    void pauseGameField(engine::CCObject* button);
    void gameFieldBack(engine::CCObject* sender);
    // The field's switch states cleared, then `afterSwitchesCleared` (the
    // asking screen hides its ads there), the field's animations rewound, its
    // game not over, then its back handling with the button.
    void restartGameFieldFromCheckpoint(engine::CCObject* button,
                                        const std::function<void()>& afterSwitchesCleared = {});

    // --- moves
    bool changeScene(const std::string& name, bool fromUi, bool keepScores);
    bool pushUi(const std::string& name, bool fromScene);
    bool popUi();
    void setScene(const std::string& sceneKey);
    bool resetUiToSceneDefault();
    int jumpTo(const std::string& sceneName, const std::string& uiName, bool keepScores);

private:
    // Lets go of the held scene when the last move dropped it.
    void syncScene();

    std::unique_ptr<ScreenGraph> m_graph;
    std::unique_ptr<ScoreSnapshots> m_scores;
    ScreenFlow m_flow;
    engine::CCScene* m_scene = nullptr; // retained
};
