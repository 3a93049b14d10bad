#pragma once
// The game field: the screen that owns the physics world, the camera node
// holding every runtime object of the field, the field's own input hub and
// its UI overlay, and steps all of it once per frame (exactly one physics
// step, whatever the frame time, so the game's speed follows the frame rate).
//
// Set-up and the frame loop live in QZPScreenScene.cpp, level streaming and
// object creation in QZPScreenSceneStreaming.cpp, lives, checkpoints, game
// over, pause and the overlay in QZPScreenSceneLevel.cpp.

#include "engine/base/RefPtr.h"
#include "objects/QZPFieldGeometry.h"
#include "objects/QZPFieldServices.h"
#include "objects/QZPGameFieldCamera.h"
#include "screens/QZPGameField.h"
#include "screens/QZPScreen.h"
#include "screens/field/CreationQueue.h"
#include "screens/field/LivesCounter.h"
#include "screens/field/TeleportCopies.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QZModelComponentHealth;
class QZModelGeneralSettings;
class QZModelLevelSection;
class QZModelObject;
class QZModelScreenScene;
class QZPGameplaySettings;
class QZPInputController;
class QZPObject;
class QZPObjectAsset;
class QZPPhysicsWorld;
class QZPScreenUi;
namespace engine {
class CCScene;
class CCSprite;
} // namespace engine

class QZPScreenScene : public QZPScreen, public QZPGameField, public QZPFieldServices {
public:
    // What a placement carries to createObject.
    struct Placement {
        QZModelObject* model = nullptr;
        unsigned int sectionId = 0;
        float x = 0;
        float y = 0;
        // A character is placed only from the navigator's destination section.
        bool destinationOnly = false;
    };

    // How a mirror draws the field into itself: `begin` before the field is
    // drawn again, `end` after. The mirror objects install it.
    struct MirrorRenderer {
        std::function<void(QZPObject* mirror)> begin;
        std::function<void(QZPObject* mirror)> end;
    };
    static void setMirrorRenderer(MirrorRenderer renderer);

    static QZPScreenScene* create();
    // A new engine scene holding a new field (tag 0); null when none can be made.
    static engine::CCScene* scene();

    ~QZPScreenScene() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void visit() override;
    virtual void afterPhysicsStep(float dt);

    // --- accessors for runtime objects and the input hub (QZPFieldServices)
    QZPGameFieldCamera* worldNode() override { return m_world; }
    QZPGameFieldCamera* camera() override { return m_world; }
    QZPPhysicsWorld* physicsWorld() override { return m_physics.get(); }
    void addObjectAtUnit(QZPObjectAsset* object, QZPObjectAsset* unit) override;
    QZPInputController* inputController() const { return m_hub; }
    QZModelScreenScene* sceneModel() const;
    float travelledDistance() const { return m_travelled; }
    float nextSectionDistance() const { return m_nextSectionDistance; }
    bool isMagnetActive() const { return m_magnet; }
    float speedDecay() const { return m_speedDecay; }
    float gameOverDelay() const { return m_gameOverDelay; }
    const std::set<std::string>& hudKeys() const { return m_hudKeys; }
    size_t queuedCreations() const { return m_creation.size(); }
    size_t queuedTeleports() const { return m_teleports.size(); }
    size_t mirrorCount() const { return m_mirrors.size(); }
    const std::vector<QZModelLevelSection*>& levelSections() const { return m_sections; }
    QZModelComponentHealth* livesModel() const { return m_lives.model(); }

    // The removal test: objects beyond a side or the back go to state 5.
    void checkDeletion(QZPObject* object);

    // --- QZPGameField
    engine::CCNode* fieldNode() override { return this; }
    engine::CCNode* overlay() const override;
    void refreshOverlay() override;
    bool isPaused() const override { return m_paused; }
    void setPaused(bool paused) override;
    void pause(engine::CCObject* button) override;
    void requestRestart() override { m_restartRequested = true; }
    bool isRestartRequested() const { return m_restartRequested; }
    void restartFromStart() override;
    void clearSwitchStates() override;
    void rewindAnimations() override { QZPScreen::rewindAnimations(); }
    bool isGameOver() const override { return m_gameOver; }
    void setGameOver(bool over) override;
    void backButtonAction(engine::CCObject* sender) override;
    void enterBackground() override;
    void enterForeground() override;

    // --- QZPScreen
    bool isGameField() const override { return true; }
    void resume() override;
    void pressHighlightedButton() override;
    void highlightButton(int direction) override;
    bool wantsBanner() const override;
    void givePowerup(QZModel* powerup, bool aboveCharacters) override;
    void goToButtonTarget(QZModelObjectButton* model) override;
    void keyBackClicked() override;
    void onKeyDown(int code) override;
    void onKeyUp(int code) override;
    bool hearsKeypadDirectly() const override { return true; }

    // --- level
    void resetLevel();
    void restartAction(engine::CCObject* sender);
    void setCheckpoint(const engine::CCPoint& position, int sectionId) override;
    void activateCheckpoint() override;
    bool popUiAndResume();
    void setAnimationsPaused(engine::CCNode* node, bool paused);

    // --- services runtime objects call
    void flash(float duration) override;
    void shake(float duration) override;
    void setMagnetActive(bool active) override { m_magnet = active; }
    void killAllEnemies() override;
    void stopPowerups(engine::CCNode* node);
    void showScreen(const std::string& name, bool paused, bool restart, bool keepScores) override;
    void goToEnd() override;

    // --- streaming and creation
    float addLevelSection(QZModelLevelSection* section, float distance);
    QZModelLevelSection* pickLevelSection(float distance);
    void tickSectionCooldowns();
    void startFromFirstSection();
    bool updateObjectCreationQueue();
    QZPObject* createObject(const Placement& placement);
    void createCharacters(int sectionId);
    QZPObject* createObjectAt(QZModel* model, engine::CCNode* reference);
    QZPObject* findPowerup(const std::string& powerupType, const QZPObject* except) override;
    bool queueTeleport(QZPObjectAsset* object, engine::CCNode* teleport) override;
    std::vector<QZPObject*> teleportsInGroup(float group) const;
    void removeMirror(QZPObject* object) override;

protected:
    QZModel* screenModelForKey(const std::string& key) override;

private:
    struct TeleportRequest {
        engine::RefPtr<QZPObjectAsset> object;
        float linearDamping = 0;
        engine::CCPoint velocity;
        engine::RefPtr<engine::CCNode> teleport;
        float group = 0; // the target's
    };

    QZPScreenScene();

    void createBackgroundLayers();
    void runTeleports();
    void runDeathLogic(float dt);
    void endGame();
    // Sizes and places the flash layer over the window, when the window
    // changed its shape since it was last fitted.
    void fitFlashToWindow();
    // The live objects of the world node, retained for a walk that may
    // change the node's children.
    std::vector<engine::RefPtr<QZPObject>> worldObjects() const;
    engine::CCNode* makeQueuedNode(QZModelObject* model, const engine::CCPoint& origin, QZModelLevelSection* section);
    void connectLinkers(QZModelLevelSection* section, const CreationQueue::NodeList& made);
    void placeObject(QZPObject* object, int zOrder);
    void clearCheckpoint();
    // The field is the running one, or a new field of the running field's
    // scene, started from the same section, that is about to replace it. A new
    // field of the same scene started from another section is the next level.
    bool restartsItself() const;
    // The section a level reset would start from now: the navigator's
    // destination when it is one of this scene's sections, else the first.
    int sectionToStartFrom() const;
    void drainCreationQueue(const char* logLine);
    void setOverlay(QZPScreenUi* overlay);
    void removeWorldObjects();
    // The bodies of the node's subtree go now: the engine keeps a removed
    // node until the frame ends, and its body must not touch the new level.
    void releaseBodies(engine::CCNode* node);
    // The hub's first character (the one that collects given power-ups), or null.
    QZPObjectAsset* firstHubCharacter() const;

    QZPGameFieldCamera* m_world = nullptr; // a child of the field
    QZModelGeneralSettings* m_generalSettings = nullptr;
    QZPGameplaySettings* m_settings = nullptr;
    std::unique_ptr<QZPPhysicsWorld> m_physics;
    std::vector<engine::RefPtr<QZPObject>> m_backgrounds;
    QZPInputController* m_hub = nullptr; // the field's one reference
    std::vector<QZModelLevelSection*> m_sections; // the store keeps them
    float m_nextSectionDistance = 0;
    float m_travelled = 0;
    engine::RefPtr<QZPScreenUi> m_overlay;
    bool m_paused = false;
    bool m_gameOver = false;
    bool m_magnet = false;
    bool m_restartRequested = false;
    float m_speedDecay = 0;
    float m_gameOverDelay = 0;
    float m_shakeLeft = 0;
    float m_flashLeft = 0;
    float m_flashDuration = 0;
    engine::CCSprite* m_flashLayer = nullptr; // a child of the field
    WindowWatch m_flashWindow;                 // the window the flash layer was fitted to
    std::vector<TeleportRequest> m_teleports;
    TeleportCopies m_teleportCopies;
    CreationQueue m_creation;
    std::vector<engine::RefPtr<QZPObject>> m_mirrors;
    std::set<std::string> m_hudKeys;
    std::set<unsigned int> m_refusedSections; // ids of sections without width, logged once
    // Whether the next play is a fresh game: decided by where the field was
    // entered from, made fresh by a restart of the field itself and by a game
    // over; the lives are filled once the characters exist.
    LivesCounter m_lives;
    int m_startSection = 0; // the section the level started from (0: none)
};
