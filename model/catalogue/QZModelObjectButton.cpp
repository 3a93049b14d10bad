/*
 * Models an on-screen button and rebuilds its Back To choices from the node graph that leads into
 * its UI node. refreshBackToChoices walks predecessor links backwards. collectSceneChoice and
 * collectUiChoices recurse through scene and UI nodes, and a shared visited list stops cycles. The
 * walk fills the Back To enum and m_backToScenes, a list of screen-key and scene pairs. When the
 * chosen key maps to two or more entries, refreshBackToWorld offers those scenes in a second enum,
 * and backToDestination resolves a press from these entries.
 */
#include "model/catalogue/QZModelObjectButton.h"

#include "model/framework/QZModelController.h"
#include "model/framework/QZNode.h"
#include "model/framework/QZNodeUI.h"
#include "model/framework/QZPAttributeAction.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeKey.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/framework/QZPAttributeSprite.h"
#include "model/framework/QZPAttributeString.h"
#include "model/catalogue/QZModelScreen.h"

#include <algorithm>

namespace {

// Null-tolerant class checks are needed because predecessors can hold null when an output's model
// is not a QZNode.
bool isSceneNode(const QZModel* node) { return node && node->isClass("QZNodeScene"); }
bool isUiNode(const QZModel* node) { return node && node->isClass("QZNodeUI"); }

// Returns empty when the node is null or its screen model is not a QZModelScreen.
std::string screenKeyOf(const QZNode* node)
{
    auto* screen = dynamic_cast<QZModelScreen*>(node ? node->screenModel() : nullptr);
    return screen ? screen->key() : std::string();
}

bool hasScreen(const QZNode* node)
{
    return node && dynamic_cast<QZModelScreen*>(node->screenModel()) != nullptr;
}

// The nodes whose outputs lead into the node's input, in link order.
std::vector<QZNode*> predecessors(const QZNode* node)
{
    std::vector<QZNode*> result;
    QZPAttributeAction* input = node ? node->inputAttribute() : nullptr;
    if (!input) return result;
    // Each input link is an output attribute whose owning model is the predecessor; the cast
    // yields null for owners that are not nodes.
    for (QZPAttributeAction* output : input->links()) result.push_back(dynamic_cast<QZNode*>(output->model()));
    return result;
}

bool contains(const std::vector<QZNode*>& nodes, const QZNode* node)
{
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

} // namespace

QZModelObjectButton::QZModelObjectButton(const std::string& className, const std::string& name)
    : QZModelObjectImage(className)
{
    nameAttribute()->setValue(name);
    m_imageSelected = addAttributeOf<QZPAttributeSprite>("Image Selected", kQZPAttributeSprite);
    // Placed at the image attribute's current position in the list.
    moveAttribute(m_imageSelected, indexOfAttribute(imageAttribute()));
    m_actionGroup = addAttributeOf<QZPAttributeGroup>("Action", kQZPAttributeGroup);
    m_action = addAttributeOf<QZPAttributeEnum>("Action", kQZPAttributeEnum);
    // Each row is key then label, while addItem takes the label first.
    const char* const actions[][2] = {{"kNoAction", "Default"},
                                      {"kPauseButton", "Pause"},
                                      {"kBackButton", "Back"},
                                      {"kBackToButton", "Back Jump"},
                                      {"kRestartButton", "Restart"},
                                      {"kRestartCheckpointButton", "Restart Checkpoint"},
                                      {"kReviewButton", "Review"},
                                      {"kShareButton", "Share"},
                                      {"kRestorePurchasesButton", "Restore Purchase"},
                                      {"kStartCheckpointButton", "Start Checkpoint"},
                                      {"kGameServices", "Game Services"},
                                      {"kResetButton", "Reset Settings"},
                                      {"kExitButton", "Exit"}};
    for (const auto& item : actions) m_action->addItem(item[1], item[0]);
    m_backTo = addAttributeOf<QZPAttributeEnum>("Back To", kQZPAttributeEnum);
    // Hidden at construction. refreshBackToWorld shows Back To World only while Back To is visible
    // and its key has two or more entries.
    m_backTo->setVisible(false);
    m_backToWorld = addAttributeOf<QZPAttributeEnum>("Back To World", kQZPAttributeEnum);
    m_backToWorld->setVisible(false);
    addAttribute("Sound", kQZPAttributeGroup);
    m_clickSound = addAttributeOf<QZPAttributeSound>("Click Sound", kQZPAttributeSound);
    m_releaseSound = addAttributeOf<QZPAttributeSound>("Release Sound", kQZPAttributeSound);
    addAttribute("Properties", kQZPAttributeGroup);
    m_blockTouch = addAttributeOf<QZPAttributeBoolean>("Block Touch", kQZPAttributeBoolean);
    m_blockTouch->setValueAndDefault(true);
    m_keyboardKey = addAttributeOf<QZPAttributeKey>("Keyboard Key", kQZPAttributeKey);
    m_keyboardKey->setValueAndDefault(-1);
    m_touchEmulation = addAttributeOf<QZPAttributeFloat>("Touch Emulation", kQZPAttributeFloat);
    // Limited to -1..1. isTouchEmulatedAt adds the animated offset to this value and compares the
    // sum with 0.5.
    m_touchEmulation->setMin(-1);
    m_touchEmulation->setMax(1);
    m_touchEmulation->setVisible(false);
}

void QZModelObjectButton::copyAttributes(QZModel* source)
{
    QZModelObjectImage::copyAttributes(source);
    auto* button = dynamic_cast<QZModelObjectButton*>(source);
    // m_backToScenes is not an attribute, so the image base cannot copy it. It is copied here only
    // from a different button.
    if (button && button != this && source->isClass("QZModelObjectButton")) m_backToScenes = button->m_backToScenes;
}

bool QZModelObjectButton::isNavigationButton() const
{
    const std::string& key = m_action->valueRef();
    // The start, start-checkpoint, pause and default no-action keys count as navigation; every
    // other action does not.
    return key == "kStartButton" || key == "kStartCheckpointButton" || key == "kPauseButton" || key == "kNoAction";
}

std::string QZModelObjectButton::action() const { return m_action->value(); }
QZModel* QZModelObjectButton::imageSelected() const { return m_imageSelected->container(); }
QZModel* QZModelObjectButton::clickSound() const { return m_clickSound->sound(); }
QZModel* QZModelObjectButton::releaseSound() const { return m_releaseSound->sound(); }
bool QZModelObjectButton::blockTouch() const { return m_blockTouch->value(); }
int QZModelObjectButton::keyboardKey() const { return m_keyboardKey->value(); }

bool QZModelObjectButton::isTouchEmulatedAt(float time, unsigned int state) const
{
    // Example: a base value of 0.3 plus an animated value of 0.25 gives 0.55, which counts as
    // pressed; 0.3 alone does not.
    return m_touchEmulation->value() + m_touchEmulation->animatedValue(time, state) >= 0.5f;
}

// Counts the entries whose screen key equals key. backToTarget and backToDestination branch on
// whether this is 0, 1 or more.
int QZModelObjectButton::entriesFor(const std::string& key) const
{
    return static_cast<int>(std::count_if(m_backToScenes.begin(), m_backToScenes.end(),
                                          [&](const BackToEntry& entry) { return entry.first == key; }));
}

std::string QZModelObjectButton::backToTarget() const
{
    const std::string key = m_backTo->value();
    // Empty both when nothing is chosen and when the chosen key has no entry.
    return entriesFor(key) > 0 ? key : std::string();
}

std::string QZModelObjectButton::backToDestination() const
{
    const std::string key = m_backTo->value();
    const int count = entriesFor(key);
    // With no entry, the chosen key itself is the destination. With two or more, the world picked
    // in Back To World decides. With exactly one, it is that entry's scene screen, which is empty
    // when the entry holds no scene.
    if (count == 0) return key;
    if (count >= 2) return m_backToWorld->value();
    for (const BackToEntry& entry : m_backToScenes) {
        if (entry.first == key) return screenKeyOf(entry.second);
    }
    return std::string();
}

void QZModelObjectButton::refreshBackToChoices(QZNodeUI* node)
{
    // Does nothing unless auto refresh is on, leaving the previous choices intact.
    if (!QZModelController::isAutoRefreshOn()) return;
    // The selection is saved and cleared and the entries are dropped before rebuilding. The
    // selection is restored only when the node has predecessors, so a node with no incoming links
    // ends with an empty Back To.
    const std::string saved = m_backTo->value();
    m_backTo->setValue(std::string());
    m_backToScenes.clear();
    const std::vector<QZNode*> leading = predecessors(node);
    if (!leading.empty()) {
        // The UI node itself starts as visited, so a cycle leading back to it cannot add its own
        // screen.
        std::vector<QZNode*> visited{node};
        for (QZNode* predecessor : leading) {
            if (isSceneNode(predecessor)) {
                collectSceneChoice(predecessor, visited);
            } else if (isUiNode(predecessor)) {
                collectUiChoices(predecessor, visited);
            }
        }
        m_backTo->setValue(saved);
    }
    refreshBackToWorld();
}

void QZModelObjectButton::collectSceneChoice(QZNode* scene, std::vector<QZNode*>& visited)
{
    if (contains(visited, scene)) return;
    visited.push_back(scene);
    for (QZNode* predecessor : predecessors(scene)) {
        if (isSceneNode(predecessor)) {
            collectSceneChoice(predecessor, visited);
        } else if (isUiNode(predecessor)) {
            collectUiChoices(predecessor, visited);
        }
    }
    // The screen is added after the recursion, so screens further back are listed before nearer
    // ones. Only scenes whose screen model is a QZModelScreen become choices.
    if (hasScreen(scene)) m_backTo->addItem(scene->name(), screenKeyOf(scene));
}

std::vector<QZNode*> QZModelObjectButton::collectUiChoices(QZNode* ui, std::vector<QZNode*>& visited)
{
    // Returns the scene nodes that lead into this UI node, either directly or through other UI
    // nodes. fromMenu becomes true for any predecessor that is not a scene, including null or
    // other-class nodes.
    std::vector<QZNode*> scenes;
    // An already-visited node returns no scenes, so a UI node reached twice contributes its scenes
    // only the first time.
    if (contains(visited, ui)) return scenes;
    visited.push_back(ui);
    bool fromMenu = false;
    for (QZNode* predecessor : predecessors(ui)) {
        if (isSceneNode(predecessor)) {
            collectSceneChoice(predecessor, visited);
            scenes.push_back(predecessor);
        } else {
            fromMenu = true;
            if (isUiNode(predecessor)) {
                const std::vector<QZNode*> more = collectUiChoices(predecessor, visited);
                scenes.insert(scenes.end(), more.begin(), more.end());
            }
        }
    }
    // A UI node without a screen records nothing itself but still passes its scenes to the caller.
    if (!hasScreen(ui)) return scenes;
    const std::string key = screenKeyOf(ui);
    // Example: a menu fed by scenes A and B and by another menu with nothing before it adds one
    // choice, then entries (key, A) and (key, B). entriesFor(key) is then 2, so Back To World
    // appears.
    if (fromMenu) {
        m_backTo->addItem(ui->name(), key);
        if (scenes.empty()) m_backToScenes.emplace_back(key, nullptr);
    }
    // Entries are added even when the key was not offered as a choice, so entriesFor can count a
    // key that is missing from the list.
    for (QZNode* scene : scenes) m_backToScenes.emplace_back(key, scene);
    return scenes;
}

void QZModelObjectButton::refreshBackToWorld()
{
    const std::string key = m_backTo->value();
    // Back To World is hidden unless Back To is visible and its current key has at least two
    // entries.
    if (!m_backTo->isVisible() || entriesFor(key) < 2) {
        m_backToWorld->hide();
        return;
    }
    const std::string saved = m_backToWorld->value();
    m_backToWorld->show();
    m_backToWorld->setValue(std::string());
    for (const BackToEntry& entry : m_backToScenes) {
        // Skips other keys, null scenes and scenes without a screen, so the world list can have
        // fewer items than the entry count.
        if (entry.first != key || !entry.second || !hasScreen(entry.second)) continue;
        m_backToWorld->addItem(entry.second->name(), screenKeyOf(entry.second));
    }
    // Restores the earlier world selection once the items are rebuilt.
    m_backToWorld->setValue(saved);
}
