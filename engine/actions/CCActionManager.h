#pragma once

#include "engine/base/CCObject.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class CCAction;
class CCNode;

// Runs the actions of every target once a frame (the director's scheduler
// ticks it first). It retains the actions and, while they run, their
// targets. Adding or removing actions from inside a step is safe: a removed
// action is not stepped again, an added one starts stepping with the next frame.
class CCActionManager : public CCObject {
public:
    CCActionManager();
    ~CCActionManager() override;

    // Starts the action on the target. `paused` applies when the target has
    // no running actions yet; otherwise the target keeps its paused state.
    void addAction(CCAction* action, CCNode* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(CCNode* target);
    void removeAction(CCAction* action);
    // The first action of the target with that tag.
    void removeActionByTag(int tag, CCNode* target);
    CCAction* getActionByTag(int tag, CCNode* target) const;
    unsigned int numberOfRunningActionsInTarget(CCNode* target) const;

    void pauseTarget(CCNode* target);
    void resumeTarget(CCNode* target);
    bool isTargetPaused(CCNode* target) const;

    void update(float dt) override;

    // Targets that hold actions now (those left empty by a frame's walk
    // until the walk ends).
    unsigned int targetCount() const;

private:
    struct Element;

    Element* findElement(const CCNode* target) const;
    void removeActionAt(Element* element, size_t index);
    // True when the action was one of the element's.
    bool removeActionOf(Element* element, CCAction* action);
    void dropIfEmpty(Element* element);
    void purgeEmpty();
    // Closes the slots of dropped targets.
    void compact();

    std::vector<std::unique_ptr<Element>> m_elements; // in the order targets got their first action
    std::unordered_map<const CCNode*, Element*> m_byTarget;
    size_t m_droppedSlots = 0;
    bool m_updating = false;
};

} // namespace engine
