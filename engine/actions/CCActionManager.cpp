/*
 * Keeps one Element per target that has actions. Elements sit in a vector in order of first
 * action, with a map for lookup, and each holds retains on its target and actions. update walks
 * the vector each frame with m_updating set, stepping unpaused actions and removing finished ones.
 * While m_updating is set, targets left empty stay in place and purgeEmpty drops them once the
 * walk ends. A dropped element keeps a null target in its slot until compact erases it.
 */
#include "engine/actions/CCActionManager.h"

#include "engine/actions/CCAction.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/CCNode.h"

#include <algorithm>
#include <utility>

namespace engine {

struct CCActionManager::Element {
    CCNode* target = nullptr; // retained; null once dropped, until the list is compacted
    std::vector<CCAction*> actions; // retained
    // Set only when the element is created or by pauseTarget and resumeTarget; update skips a
    // paused element and leaves its walk once a step pauses it.
    bool paused = false;
};

CCActionManager::CCActionManager() = default;

CCActionManager::~CCActionManager()
{
    // Clearing m_updating makes purgeEmpty release every target still held and empty the list.
    removeAllActions();
    m_updating = false;
    purgeEmpty();
}

unsigned int CCActionManager::targetCount() const
{
    return static_cast<unsigned int>(m_byTarget.size());
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused)
{
    if (!action || !target) return;
    Element* element = findElement(target);
    if (!element) {
        auto created = std::make_unique<Element>();
        created->target = target;
        created->paused = paused;
        // The target is retained once per element, not once per action.
        target->retain();
        element = created.get();
        m_byTarget[target] = element;
        m_elements.push_back(std::move(created));
    }
    // An action already listed on this target is neither retained nor started again.
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) return;
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void CCActionManager::removeAllActions()
{
    // Targets are gathered and retained first. Each removal may drop an element, compact
    // m_elements and release the target, which would break a walk over the list itself.
    std::vector<RefPtr<CCNode>> targets;
    for (const auto& element : m_elements)
        if (element->target) targets.emplace_back(element->target);
    for (const RefPtr<CCNode>& target : targets) removeAllActionsFromTarget(target.get());
}

void CCActionManager::removeAllActionsFromTarget(CCNode* target)
{
    Element* element = findElement(target);
    if (!element) return;
    std::vector<CCAction*> actions;
    // Swapping empties the element before any release, so anything a release triggers sees no
    // actions here.
    actions.swap(element->actions);
    for (CCAction* action : actions) action->release();
    dropIfEmpty(element);
}

void CCActionManager::removeAction(CCAction* action)
{
    if (!action) return;
    // Its own target first; an action moved by hand is searched for.
    for (const CCNode* target : {action->getOriginalTarget(), action->getTarget()})
        if (target && removeActionOf(findElement(target), action)) return;
    // Last resort: every element, for an action whose target fields no longer name the element
    // that holds it.
    for (auto& element : m_elements)
        if (removeActionOf(element.get(), action)) return;
}

bool CCActionManager::removeActionOf(Element* element, CCAction* action)
{
    if (!element) return false;
    auto& actions = element->actions;
    const auto found = std::find(actions.begin(), actions.end(), action);
    if (found == actions.end()) return false;
    removeActionAt(element, static_cast<size_t>(found - actions.begin()));
    dropIfEmpty(element);
    return true;
}

// Only the first match is removed; later actions with the same tag stay.
void CCActionManager::removeActionByTag(int tag, CCNode* target)
{
    Element* element = findElement(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]->getTag() == tag) {
            removeActionAt(element, i);
            dropIfEmpty(element);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(int tag, CCNode* target) const
{
    const Element* element = findElement(target);
    if (!element) return nullptr;
    for (CCAction* action : element->actions)
        if (action->getTag() == tag) return action;
    return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCNode* target) const
{
    const Element* element = findElement(target);
    return element ? static_cast<unsigned int>(element->actions.size()) : 0;
}

// Does nothing for a target without actions; a later addAction takes its paused state from its own
// argument.
void CCActionManager::pauseTarget(CCNode* target)
{
    if (Element* element = findElement(target)) element->paused = true;
}

void CCActionManager::resumeTarget(CCNode* target)
{
    if (Element* element = findElement(target)) element->paused = false;
}

bool CCActionManager::isTargetPaused(CCNode* target) const
{
    // An unknown target reads as not paused.
    const Element* element = findElement(target);
    return element && element->paused;
}

void CCActionManager::update(float dt)
{
    m_updating = true;
    // Only elements present when the frame began are walked, so a target added by a step starts
    // next frame. Indexing on each pass, with elements held by unique_ptr, keeps element pointers
    // valid when addAction grows the vector.
    const size_t count = m_elements.size();
    std::vector<RefPtr<CCAction>> snapshot;
    for (size_t i = 0; i < count; ++i) {
        Element* element = m_elements[i].get();
        if (!element->target || element->paused || element->actions.empty()) continue;
        // The step of one action may remove others (or itself): walk a
        // retained copy and skip what left the list.
        snapshot.assign(element->actions.begin(), element->actions.end());
        for (const RefPtr<CCAction>& action : snapshot) {
            if (element->paused) break;
            auto& actions = element->actions;
            // Skips an action that an earlier step in this frame removed.
            if (std::find(actions.begin(), actions.end(), action.get()) == actions.end()) continue;
            action->step(dt);
            if (!action->isDone()) continue;
            // The action's own step may have removed it; stop runs only for an action still
            // listed.
            if (std::find(actions.begin(), actions.end(), action.get()) == actions.end()) continue;
            action->stop();
            // Looked up again because stop may have changed the list.
            const auto found = std::find(actions.begin(), actions.end(), action.get());
            if (found != actions.end()) removeActionAt(element, static_cast<size_t>(found - actions.begin()));
        }
        snapshot.clear();
    }
    m_updating = false;
    // Targets emptied during the walk are dropped only now.
    purgeEmpty();
}

CCActionManager::Element* CCActionManager::findElement(const CCNode* target) const
{
    // A null target never matches, as addAction never maps one.
    const auto found = m_byTarget.find(target);
    return found == m_byTarget.end() ? nullptr : found->second;
}

void CCActionManager::removeActionAt(Element* element, size_t index)
{
    CCAction* action = element->actions[index];
    // Erased before release, so the list no longer points at the action if the release destroys
    // it.
    element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->release();
}

// Drops the target when it has no actions left. Not while a frame runs: the
// walk keeps its targets alive until it is over. The slot stays empty until
// half the list is empty, so dropping targets one by one costs each the same.
void CCActionManager::dropIfEmpty(Element* element)
{
    if (m_updating || !element->target || !element->actions.empty()) return;
    CCNode* target = std::exchange(element->target, nullptr);
    m_byTarget.erase(target);
    ++m_droppedSlots;
    // The slot count includes dropped slots. With 40 slots, the 21st drop compacts (21 > 16 and 42
    // > 40).
    if (m_droppedSlots > 16 && m_droppedSlots * 2 > m_elements.size()) compact();
    // Released last: a target that goes may call back into the manager.
    target->release();
}

void CCActionManager::purgeEmpty()
{
    if (m_updating) return;
    std::vector<CCNode*> released;
    for (auto& element : m_elements) {
        // Slots already nulled are skipped; each empty target is unmapped now and released after
        // the compaction.
        if (!element->target || !element->actions.empty()) continue;
        m_byTarget.erase(element->target);
        released.push_back(std::exchange(element->target, nullptr));
        ++m_droppedSlots;
    }
    // Compacts whenever any slot is null, including those dropIfEmpty left open.
    if (m_droppedSlots > 0) compact();
    for (CCNode* target : released) target->release();
}

void CCActionManager::compact()
{
    // Erases every slot whose target was dropped, keeping the others in order.
    m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                    [](const std::unique_ptr<Element>& element) { return !element->target; }),
                     m_elements.end());
    m_droppedSlots = 0;
}

} // namespace engine
