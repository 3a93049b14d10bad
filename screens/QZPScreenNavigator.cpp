/*
 * Keeps the screen flow and the engine scene that shows it in step. Each move first changes the
 * ScreenFlow; then, when the flow dropped the scene, showMove builds a new one through the static
 * SceneHooks. If no scene comes out, it restores the saved Position, the old scene and the switch
 * states. Queries go through the flow, and the game field and UI layer are read from the held
 * scene's child with tag 0. One navigator can live in a process-wide slot, made lazily by shared()
 * and replaced or emptied by installShared and purgeShared.
 */
#include "screens/QZPScreenNavigator.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/CCScene.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "screens/QZPGameField.h"

#include <utility>

// A std::string copy of the flow's start key, so buildScene can compare it with currentUiKey by
// contents.
const std::string gStartScreenKey = ScreenFlow::kStartScreenKey;

namespace {

// Function-local statics give the hooks and the shared navigator one instance each, made on first
// call.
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

const QZPScreenNavigator::SceneHooks& QZPScreenNavigator::sceneHooks() { return hooks(); }

QZPScreenNavigator* QZPScreenNavigator::shared()
{
    auto& slot = sharedSlot();
    // Made on first call only; after purgeShared the next call makes a fresh navigator over a new
    // graph and new score records.
    if (!slot) slot = std::make_unique<QZPScreenNavigator>(makeStoreScreenGraph(), makeRecordScoreSnapshots());
    return slot.get();
}

std::string QZPScreenNavigator::sharedSceneKey()
{
    const auto& current = sharedSlot();
    // Reads the slot without creating a navigator, so asking for the key never makes one.
    return current ? current->sceneKey() : std::string();
}

void QZPScreenNavigator::purgeShared()
{
    sharedSlot().reset();
}

void QZPScreenNavigator::installShared(std::unique_ptr<QZPScreenNavigator> navigator)
{
    sharedSlot() = std::move(navigator);
}

// m_flow holds references into the graph and the scores, so both are declared, and thus
// constructed, before it; neither pointer may be null.
QZPScreenNavigator::QZPScreenNavigator(std::unique_ptr<ScreenGraph> graph, std::unique_ptr<ScoreSnapshots> scores)
    : m_graph(std::move(graph)), m_scores(std::move(scores)), m_flow(*m_graph, *m_scores)
{
}

QZPScreenNavigator::~QZPScreenNavigator()
{
    CC_SAFE_RELEASE_NULL(m_scene);
}

// Returns the held scene while the flow has not dropped it; otherwise builds one and runs
// sceneRebuilt, returning null when nothing was built, in which case the next call tries again.
engine::CCScene* QZPScreenNavigator::currentScene()
{
    syncScene();
    if (m_scene) return m_scene;
    buildScene();
    if (hooks().sceneRebuilt) hooks().sceneRebuilt();
    return m_scene;
}

// Chooses by flow state: a non-empty scene key asks gameFieldScene, else a UI entry at the cursor
// asks uiScene, with the splash only for the start screen. With neither, or with a missing hook,
// the result is null, and only a built scene is reported to the flow through sceneBuilt.
bool QZPScreenNavigator::buildScene()
{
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
    return m_scene != nullptr;
}

bool QZPScreenNavigator::showMove(const ScreenFlow::Position& before, const char* move, const std::string& name)
{
    // Moves that left the scene in place, such as pushUi while a scene key is set, need no build
    // and count as made.
    if (!m_flow.sceneDropped()) return true;
    // The shown scene and its switches stay until the new one stands.
    engine::RefPtr<engine::CCScene> shown(m_scene);
    // Copied because buildScene clears gSwitchStates before it knows whether it succeeds.
    const QZPSwitchStateTable switches = gSwitchStates;
    // Released before building so m_scene holds only the new scene, if any; `shown` keeps the old
    // one alive meanwhile.
    CC_SAFE_RELEASE_NULL(m_scene);
    if (buildScene()) {
        if (hooks().sceneRebuilt) hooks().sceneRebuilt();
        return true;
    }
    // The target is read before restore, while the flow still describes the failed move.
    const bool toField = !m_flow.sceneKey().empty();
    const std::string target = toField ? m_flow.sceneKey() : m_flow.currentUiKey();
    m_flow.restore(before);
    engine::assignRetained(m_scene, shown.get());
    gSwitchStates = switches;
    debugLog("[QZPScreenNavigator] %s(\"%s\") not made: no %s scene could be built for \"%s\"", move,
             name.c_str(), toField ? "game-field" : "UI", target.c_str());
    return false;
}

QZPGameField* QZPScreenNavigator::currentGameField() const
{
    // No field while a rebuild is pending or the scene is UI-only, even if a scene is still held.
    if (!m_scene || m_flow.sceneDropped() || m_flow.sceneKey().empty()) return nullptr;
    return dynamic_cast<QZPGameField*>(m_scene->getChildByTag(0));
}

engine::CCNode* QZPScreenNavigator::gameField() const
{
    QZPGameField* field = currentGameField();
    return field ? field->fieldNode() : nullptr;
}

engine::CCNode* QZPScreenNavigator::currentUiLayer() const
{
    if (!m_scene || m_flow.sceneDropped()) return nullptr;
    if (!m_flow.sceneKey().empty()) {
        if (QZPGameField* field = currentGameField()) return field->overlay();
    }
    if (m_flow.cursorOnEntry()) return m_scene->getChildByTag(0);
    return nullptr;
}

bool QZPScreenNavigator::changeScene(const std::string& name, bool fromUi, bool keepScores)
{
    const ScreenFlow::Position before = m_flow.position();
    // The && skips showMove when the flow refused the move, so a refused move changes nothing and
    // returns false.
    return m_flow.changeScene(name, fromUi, keepScores) && showMove(before, "changeScene", name);
}

bool QZPScreenNavigator::pushUi(const std::string& name, bool fromScene)
{
    const ScreenFlow::Position before = m_flow.position();
    return m_flow.pushUi(name, fromScene) && showMove(before, "pushUi", name);
}

bool QZPScreenNavigator::popUi()
{
    const ScreenFlow::Position before = m_flow.position();
    // The logged name is read after the pop, so it is the UI entry being returned to.
    return m_flow.popUi() && showMove(before, "popUi", m_flow.currentUiKey());
}

bool QZPScreenNavigator::setScene(const std::string& sceneKey)
{
    const ScreenFlow::Position before = m_flow.position();
    // The flow always enters the scene here, so the outcome rests on showMove alone.
    m_flow.setScene(sceneKey);
    return showMove(before, "setScene", sceneKey);
}

bool QZPScreenNavigator::resetUiToSceneDefault()
{
    // Changes only the UI stack; the flow does not drop the scene, so nothing is rebuilt.
    return m_flow.resetUiToSceneDefault();
}

QZPScreenNavigator::JumpResult QZPScreenNavigator::jumpTo(const std::string& sceneName, const std::string& uiName,
                                                          bool keepScores)
{
    const ScreenFlow::Position before = m_flow.position();
    const JumpResult result = m_flow.jumpTo(sceneName, uiName, keepScores);
    if (result != JumpResult::NewSceneNeeded) {
        syncScene(); // a jump that answers "nothing changed" keeps its partial steps
        return result;
    }
    // A failed build reports NothingChanged, after showMove has put the whole flow back.
    return showMove(before, "jumpTo", sceneName.empty() ? uiName : sceneName) ? result : JumpResult::NothingChanged;
}

void QZPScreenNavigator::syncScene()
{
    // Only releases; the next currentScene call does the building.
    if (m_flow.sceneDropped()) CC_SAFE_RELEASE_NULL(m_scene);
}
