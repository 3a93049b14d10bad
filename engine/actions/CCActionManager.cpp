#include "engine/actions/CCActionManager.h"

#include "engine/actions/CCAction.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/CCNode.h"

#include <algorithm>

namespace engine {

struct CCActionManager::Element {
    CCNode* target = nullptr; // retained
    std::vector<CCAction*> actions; // retained
    bool paused = false;
};

CCActionManager::CCActionManager() = default;

CCActionManager::~CCActionManager()
{
    removeAllActions();
    m_updating = false;
    purgeEmpty();
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused)
{
    if (!action || !target) return;
    Element* element = findElement(target);
    if (!element) {
        auto created = std::make_unique<Element>();
        created->target = target;
        created->paused = paused;
        target->retain();
        element = created.get();
        m_byTarget[target] = element;
        m_elements.push_back(std::move(created));
    }
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) return;
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void CCActionManager::removeAllActions()
{
    std::vector<RefPtr<CCNode>> targets;
    for (const auto& element : m_elements) targets.emplace_back(element->target);
    for (const RefPtr<CCNode>& target : targets) removeAllActionsFromTarget(target.get());
}

void CCActionManager::removeAllActionsFromTarget(CCNode* target)
{
    Element* element = findElement(target);
    if (!element) return;
    std::vector<CCAction*> actions;
    actions.swap(element->actions);
    for (CCAction* action : actions) action->release();
    purgeEmpty();
}

void CCActionManager::removeAction(CCAction* action)
{
    if (!action) return;
    for (auto& element : m_elements) {
        auto& actions = element->actions;
        const auto found = std::find(actions.begin(), actions.end(), action);
        if (found != actions.end()) {
            removeActionAt(element.get(), static_cast<size_t>(found - actions.begin()));
            purgeEmpty();
            return;
        }
    }
}

void CCActionManager::removeActionByTag(int tag, CCNode* target)
{
    Element* element = findElement(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]->getTag() == tag) {
            removeActionAt(element, i);
            purgeEmpty();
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
    const Element* element = findElement(target);
    return element && element->paused;
}

void CCActionManager::update(float dt)
{
    m_updating = true;
    const size_t count = m_elements.size();
    for (size_t i = 0; i < count; ++i) {
        Element* element = m_elements[i].get();
        if (element->paused || element->actions.empty()) continue;
        // The step of one action may remove others (or itself): walk a
        // retained copy and skip what left the list.
        const std::vector<RefPtr<CCAction>> snapshot(element->actions.begin(), element->actions.end());
        for (const RefPtr<CCAction>& action : snapshot) {
            if (element->paused) break;
            auto& actions = element->actions;
            if (std::find(actions.begin(), actions.end(), action.get()) == actions.end()) continue;
            action->step(dt);
            if (!action->isDone()) continue;
            if (std::find(actions.begin(), actions.end(), action.get()) == actions.end()) continue;
            action->stop();
            const auto found = std::find(actions.begin(), actions.end(), action.get());
            if (found != actions.end()) removeActionAt(element, static_cast<size_t>(found - actions.begin()));
        }
    }
    m_updating = false;
    purgeEmpty();
}

CCActionManager::Element* CCActionManager::findElement(const CCNode* target) const
{
    const auto found = m_byTarget.find(target);
    return found == m_byTarget.end() ? nullptr : found->second;
}

void CCActionManager::removeActionAt(Element* element, size_t index)
{
    CCAction* action = element->actions[index];
    element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->release();
}

// Drops the targets that have no actions left. Not while a frame runs: the
// walk keeps its targets alive until it is over.
void CCActionManager::purgeEmpty()
{
    if (m_updating) return;
    std::vector<CCNode*> released;
    m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                    [&](const std::unique_ptr<Element>& element) {
                                        if (!element->actions.empty()) return false;
                                        m_byTarget.erase(element->target);
                                        released.push_back(element->target);
                                        return true;
                                    }),
                     m_elements.end());
    // Released last: a target that goes may call back into the manager.
    for (CCNode* target : released) target->release();
}

} // namespace engine
