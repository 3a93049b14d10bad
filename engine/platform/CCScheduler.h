#pragma once

#include "engine/base/CCObject.h"

#include <climits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

typedef void (CCObject::*SEL_SCHEDULE)(float);
#define schedule_selector(_SELECTOR) static_cast<::engine::SEL_SCHEDULE>(&_SELECTOR)

// Repeat count of a selector that runs until it is unscheduled.
constexpr unsigned int kCCRepeatForever = UINT_MAX - 1;
// Priority of the engine's own per-frame work (the action manager): first.
constexpr int kCCPrioritySystem = INT_MIN;

// Calls targets once a frame. `update` targets run by priority ascending and,
// within a priority, in the order they were scheduled; selector timers run
// after them, in the order their targets were first scheduled.
//
// The scheduler does not retain its targets: a target unschedules itself
// before it goes (CCNode does so in cleanup and in its destructor).
// Scheduling and unscheduling from inside a callback are safe: what is
// unscheduled is not called again, what is scheduled starts with the next frame.
class CCScheduler : public CCObject {
public:
    CCScheduler();
    ~CCScheduler() override;

    // Scales every frame time handed to targets (1 by default).
    float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale; }

    // Runs one frame of `dt` seconds.
    void update(float dt) override;

    // Calls target->update(dt) every frame. A target has at most one such
    // entry; scheduling it again keeps the first priority.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const CCObject* target);

    // Calls (target->*selector)(elapsed) every `interval` seconds (0: every
    // frame), `repeat` + 1 times in all (kCCRepeatForever: until unscheduled),
    // the first time after `delay` seconds when delay > 0. Scheduling a
    // selector that is already scheduled only changes its interval.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat,
                          float delay, bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);
    bool isScheduled(SEL_SCHEDULE selector, const CCObject* target) const;

    // Update entry and every selector of the target.
    void unscheduleAllForTarget(const CCObject* target);
    // Everything, except the engine's own system-priority entries.
    void unscheduleAll();

    // Pausing holds the target's update and its timers (the timers keep
    // their elapsed time). It applies to what is scheduled now.
    void pauseTarget(const CCObject* target);
    void resumeTarget(const CCObject* target);
    bool isTargetPaused(const CCObject* target) const;

    bool isUpdateScheduled(const CCObject* target) const;

private:
    // Update targets are called from flat arrays of slots (one array per
    // priority) so the frame reads them in one sweep; the entry kept per
    // target says where its slot is.
    struct UpdateSlot;
    struct UpdateEntry {
        int priority = 0;
        std::vector<UpdateSlot>* list = nullptr; // a priority's array, or the pending one
        size_t index = 0;

        UpdateSlot& slot() const { return (*list)[index]; }
    };
    struct UpdateSlot {
        CCObject* target = nullptr;
        UpdateEntry* entry = nullptr; // null once marked
        bool paused = false;
        bool marked = false;
    };
    struct Timer;
    struct TimerTarget;

    UpdateSlot* findUpdateSlot(const CCObject* target) const;
    void appendUpdateSlot(std::vector<UpdateSlot>& list, const UpdateSlot& slot);
    void markUpdateSlot(UpdateSlot& slot);
    void markTimer(TimerTarget* timerTarget, Timer* timer);
    void tickTimer(TimerTarget* timerTarget, Timer* timer, float dt);
    void purgeMarked();
    void purgeMarkedUpdates();
    TimerTarget* findTimerTarget(const CCObject* target) const;
    Timer* findTimer(const TimerTarget* timerTarget, SEL_SCHEDULE selector) const;

    // Update slots by priority, each array in scheduling order. Marked slots
    // stay (skipped) until they are a good share of all, then leave in one pass.
    std::map<int, std::vector<UpdateSlot>> m_updates;
    std::vector<UpdateSlot> m_pendingUpdates; // scheduled during a frame
    std::unordered_map<const CCObject*, UpdateEntry> m_updateByTarget;
    size_t m_updateSlots = 0;
    size_t m_markedUpdateSlots = 0;
    std::vector<std::unique_ptr<TimerTarget>> m_timerTargets;
    std::unordered_map<const CCObject*, TimerTarget*> m_timersByTarget;
    float m_timeScale = 1.0f;
    bool m_updating = false;
    bool m_needsPurge = false;
    unsigned long long m_frame = 0;
};

} // namespace engine
