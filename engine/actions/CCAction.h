#pragma once

#include "engine/base/CCObject.h"

namespace engine {

class CCNode;

constexpr int kCCActionTagInvalid = -1;

// Base of every action. The action manager starts an action on its target,
// steps it once a frame and stops and removes it once it is done.
class CCAction : public CCObject {
public:
    CCAction() = default;
    ~CCAction() override;

    virtual bool isDone() const;
    // Called by the action manager before the first step.
    virtual void startWithTarget(CCNode* target);
    // Called when the action is done, before the manager drops it; the
    // target is cleared. Removing an unfinished action does not call it.
    virtual void stop();
    // One frame of `dt` seconds.
    virtual void step(float dt);
    // Progress in 0..1 (the action's own meaning); the base does nothing.
    void update(float time) override;

    CCNode* getTarget() const { return m_target; }
    void setTarget(CCNode* target) { m_target = target; }
    CCNode* getOriginalTarget() const { return m_originalTarget; }
    void setOriginalTarget(CCNode* target) { m_originalTarget = target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    // Not retained: the action manager keeps the target alive while it runs.
    CCNode* m_target = nullptr;
    CCNode* m_originalTarget = nullptr;
    int m_tag = kCCActionTagInvalid;
};

// An action with a duration in seconds.
class CCFiniteTimeAction : public CCAction {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    // A new (autoreleased) action that plays this one backwards, or null
    // when the action has no reverse.
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_duration = 0;
};

// An action that runs over its duration: each step maps the elapsed time to
// a progress t in 0..1 and calls update(t). A zero duration completes on its
// first step with update(1).
class CCActionInterval : public CCFiniteTimeAction {
public:
    bool initWithDuration(float duration);

    float getElapsed() const { return m_elapsed; }
    bool isDone() const override;
    void startWithTarget(CCNode* target) override;
    // The first step after a start counts as time 0.
    void step(float dt) override;

protected:
    float m_elapsed = 0;
    bool m_firstTick = true;
};

// An action that happens at once: its first step calls update(1) and it is done.
class CCActionInstant : public CCFiniteTimeAction {
public:
    bool isDone() const override;
    void step(float dt) override;
    void update(float time) override;
};

} // namespace engine
