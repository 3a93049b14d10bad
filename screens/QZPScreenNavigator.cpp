#include "screens/QZPScreenNavigator.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/CCScene.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "services/QZPProgressTables.h"

#include <utility>

const std::string gStartScreenKey = ScreenFlow::kStartScreenKey;

namespace {

QZPScreenNavigator::SceneHooks& hooks()
{
    static QZPScreenNavigator::SceneHooks instance;
    return instance;
}

std::unique_ptr<QZPScreenNavigator>& sharedSlot()
{
    static std::unique_ptr<QZPScreenNavigator> instance;
    return instance;
}

} // namespace

// Defined next to the store-backed graph.
std::unique_ptr<ScreenGraph> makeStoreScreenGraph();
std::unique_ptr<ScoreSnapshots> makeRecordScoreSnapshots();

void QZPScreenNavigator::setSceneHooks(SceneHooks newHooks)
{
    hooks() = std::move(newHooks);
}

QZPScreenNavigator* QZPScreenNavigator::shared()
{
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_unique<QZPScreenNavigator>(makeStoreScreenGraph(), makeRecordScoreSnapshots());
        // The score records follow the current world.
        setSceneKeySource([] {
            const auto& current = sharedSlot();
            return current ? current->sceneKey() : std::string();
        });
    }
    return slot.get();
}

void QZPScreenNavigator::purgeShared()
{
    sharedSlot().reset();
}

void QZPScreenNavigator::installShared(std::unique_ptr<QZPScreenNavigator> navigator)
{
    shared(); // the score records follow the shared navigator from its first use
    sharedSlot() = std::move(navigator);
}

QZPScreenNavigator::QZPScreenNavigator(std::unique_ptr<ScreenGraph> graph, std::unique_ptr<ScoreSnapshots> scores)
    : m_graph(std::move(graph)), m_scores(std::move(scores)), m_flow(*m_graph, *m_scores)
{
}

QZPScreenNavigator::~QZPScreenNavigator()
{
    CC_SAFE_RELEASE_NULL(m_scene);
}

engine::CCScene* QZPScreenNavigator::currentScene()
{
    syncScene();
    if (m_scene) return m_scene;

    // Switches start over with every new scene.
    gSwitchStates.clear();
    engine::CCScene* built = nullptr;
    if (!m_flow.sceneKey().empty()) {
        if (hooks().gameFieldScene) built = hooks().gameFieldScene();
    } else if (m_flow.cursorOnEntry()) {
        if (hooks().uiScene) built = hooks().uiScene(m_flow.currentUiKey() == gStartScreenKey);
    }
    engine::assignRetained(m_scene, built);
    if (m_scene) m_flow.sceneBuilt();
    if (hooks().sceneRebuilt) hooks().sceneRebuilt();
    return m_scene;
}

engine::CCNode* QZPScreenNavigator::gameField() const
{
    if (!m_scene || m_flow.sceneDropped() || m_flow.sceneKey().empty()) return nullptr;
    return m_scene->getChildByTag(0);
}

bool QZPScreenNavigator::isGameOver() const
{
    engine::CCNode* field = gameField();
    return field && hooks().isGameOver && hooks().isGameOver(field);
}

void QZPScreenNavigator::refreshOverlay()
{
    engine::CCNode* field = gameField();
    if (field && hooks().refreshOverlay) hooks().refreshOverlay(field);
}

void QZPScreenNavigator::requestRestart()
{
    engine::CCNode* field = gameField();
    if (field && hooks().requestRestart) hooks().requestRestart(field);
}

bool QZPScreenNavigator::isGameFieldPaused() const
{
    engine::CCNode* field = gameField();
    return field && hooks().isPaused && hooks().isPaused(field);
}

void QZPScreenNavigator::setGameFieldPaused(bool paused)
{
    engine::CCNode* field = gameField();
    if (field && hooks().setPaused) hooks().setPaused(field, paused);
}

void QZPScreenNavigator::restartGameFieldFromStart()
{
    engine::CCNode* field = gameField();
    if (field && hooks().restartFromStart) hooks().restartFromStart(field);
}

void QZPScreenNavigator::pauseGameField(engine::CCObject* button)
{
    engine::CCNode* field = gameField();
    if (field && hooks().pause) hooks().pause(field, button);
}

void QZPScreenNavigator::gameFieldBack(engine::CCObject* sender)
{
    engine::CCNode* field = gameField();
    if (field && hooks().backButtonAction) hooks().backButtonAction(field, sender);
}

void QZPScreenNavigator::restartGameFieldFromCheckpoint(engine::CCObject* button,
                                                        const std::function<void()>& afterSwitchesCleared)
{
    engine::CCNode* field = gameField();
    if (!field) return;
    engine::RefPtr<engine::CCNode> keep(field);
    if (hooks().clearSwitchStates) hooks().clearSwitchStates(field);
    if (afterSwitchesCleared) afterSwitchesCleared();
    if (hooks().rewindAnimations) hooks().rewindAnimations(field);
    if (hooks().setGameOver) hooks().setGameOver(field, false);
    if (hooks().backButtonAction) hooks().backButtonAction(field, button);
}

engine::CCNode* QZPScreenNavigator::currentUiLayer() const
{
    if (!m_scene || m_flow.sceneDropped()) return nullptr;
    if (!m_flow.sceneKey().empty()) {
        engine::CCNode* field = gameField();
        if (field) return hooks().overlayOf ? hooks().overlayOf(field) : nullptr;
    }
    if (m_flow.cursorOnEntry()) return m_scene->getChildByTag(0);
    return nullptr;
}

bool QZPScreenNavigator::changeScene(const std::string& name, bool fromUi, bool keepScores)
{
    const bool moved = m_flow.changeScene(name, fromUi, keepScores);
    syncScene();
    return moved;
}

bool QZPScreenNavigator::pushUi(const std::string& name, bool fromScene)
{
    const bool moved = m_flow.pushUi(name, fromScene);
    syncScene();
    return moved;
}

bool QZPScreenNavigator::popUi()
{
    const bool moved = m_flow.popUi();
    syncScene();
    return moved;
}

void QZPScreenNavigator::setScene(const std::string& sceneKey)
{
    m_flow.setScene(sceneKey);
    syncScene();
}

bool QZPScreenNavigator::resetUiToSceneDefault()
{
    return m_flow.resetUiToSceneDefault();
}

int QZPScreenNavigator::jumpTo(const std::string& sceneName, const std::string& uiName, bool keepScores)
{
    const int result = m_flow.jumpTo(sceneName, uiName, keepScores);
    syncScene();
    return result;
}

void QZPScreenNavigator::syncScene()
{
    if (m_flow.sceneDropped()) CC_SAFE_RELEASE_NULL(m_scene);
}
