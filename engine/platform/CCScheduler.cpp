#include "engine/platform/CCScheduler.h"

#include <algorithm>

namespace engine {

// Entries that are unscheduled are only marked and leave the lists around the
// next frame's walk, so a callback may unschedule anything, itself included,
// and unscheduling many targets stays cheap.
struct CCScheduler::UpdateEntry {
    CCObject* target = nullptr;
    int priority = 0;
    bool paused = false;
    bool marked = false;
};

struct CCScheduler::Timer {
    SEL_SCHEDULE selector = nullptr;
    float interval = 0;
    float delay = 0;
    unsigned int repeat = 0;
    unsigned int timesExecuted = 0;
    float elapsed = 0;
    bool useDelay = false;
    bool marked = false;
    unsigned long long frameAdded = 0; // a frame's own additions wait for the next one
};

struct CCScheduler::TimerTarget {
    CCObject* target = nullptr;
    bool paused = false;
    bool marked = false;
    std::vector<std::unique_ptr<Timer>> timers;
};

CCScheduler::CCScheduler() = default;
CCScheduler::~CCScheduler() = default;

void CCScheduler::update(float dt)
{
    if (m_timeScale != 1.0f) dt *= m_timeScale;
    purgeMarked();
    ++m_frame;
    m_updating = true;
    const size_t targetCount = m_timerTargets.size();

    for (auto& bucket : m_updates) {
        auto& entries = bucket.second;
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i) {
            UpdateEntry* entry = entries[i].get();
            if (!entry->marked && !entry->paused) entry->target->update(dt);
        }
    }

    for (size_t i = 0; i < targetCount; ++i) {
        TimerTarget* timerTarget = m_timerTargets[i].get();
        const size_t timerCount = timerTarget->timers.size();
        for (size_t j = 0; j < timerCount; ++j) {
            if (timerTarget->marked || timerTarget->paused) break;
            Timer* timer = timerTarget->timers[j].get();
            if (!timer->marked && timer->frameAdded != m_frame) tickTimer(timerTarget, timer, dt);
        }
    }

    m_updating = false;
    for (auto& entry : m_pendingUpdates) insertUpdateEntry(std::move(entry));
    m_pendingUpdates.clear();
    purgeMarked();
}

void CCScheduler::tickTimer(TimerTarget* timerTarget, Timer* timer, float dt)
{
    timer->elapsed += dt;
    const float elapsed = timer->elapsed;
    if (timer->useDelay) {
        if (elapsed < timer->delay) return;
        timer->elapsed -= timer->delay;
        timer->useDelay = false;
    } else {
        if (elapsed < timer->interval) return;
        timer->elapsed = 0;
    }
    ++timer->timesExecuted;
    // Marked before the call: the callback may schedule the same selector
    // anew and gets a fresh timer.
    if (timer->repeat != kCCRepeatForever && timer->timesExecuted > timer->repeat) markTimer(timerTarget, timer);
    CCObject* target = timerTarget->target;
    (target->*(timer->selector))(elapsed);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused)
{
    if (!target) return;
    if (m_updateByTarget.count(target)) return;
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    m_updateByTarget[target] = entry.get();
    if (m_updating)
        m_pendingUpdates.push_back(std::move(entry));
    else
        insertUpdateEntry(std::move(entry));
}

void CCScheduler::insertUpdateEntry(std::unique_ptr<UpdateEntry> entry)
{
    if (entry->marked) return;
    const int priority = entry->priority;
    m_updates[priority].push_back(std::move(entry));
}

void CCScheduler::markUpdateEntry(UpdateEntry* entry)
{
    entry->marked = true;
    m_updateByTarget.erase(entry->target);
    m_needsPurge = true;
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target)
{
    const auto found = m_updateByTarget.find(target);
    if (found == m_updateByTarget.end()) return;
    markUpdateEntry(found->second);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat,
                                   float delay, bool paused)
{
    if (!selector || !target) return;
    TimerTarget* timerTarget = findTimerTarget(target);
    if (!timerTarget) {
        auto created = std::make_unique<TimerTarget>();
        created->target = target;
        created->paused = paused;
        timerTarget = created.get();
        m_timerTargets.push_back(std::move(created));
        m_timersByTarget[target] = timerTarget;
    }
    if (Timer* existing = findTimer(timerTarget, selector)) {
        existing->interval = interval;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->selector = selector;
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->useDelay = delay > 0.0f;
    if (m_updating) timer->frameAdded = m_frame;
    timerTarget->timers.push_back(std::move(timer));
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused)
{
    scheduleSelector(selector, target, interval, kCCRepeatForever, 0.0f, paused);
}

void CCScheduler::markTimer(TimerTarget* timerTarget, Timer* timer)
{
    timer->marked = true;
    m_needsPurge = true;
    const bool anyLive = std::any_of(timerTarget->timers.begin(), timerTarget->timers.end(),
                                     [](const std::unique_ptr<Timer>& t) { return !t->marked; });
    if (!anyLive) {
        timerTarget->marked = true;
        m_timersByTarget.erase(timerTarget->target);
    }
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target)
{
    TimerTarget* timerTarget = findTimerTarget(target);
    if (!timerTarget) return;
    Timer* timer = findTimer(timerTarget, selector);
    if (!timer) return;
    markTimer(timerTarget, timer);
}

bool CCScheduler::isScheduled(SEL_SCHEDULE selector, const CCObject* target) const
{
    const TimerTarget* timerTarget = findTimerTarget(target);
    return timerTarget && findTimer(timerTarget, selector);
}

void CCScheduler::unscheduleAllForTarget(const CCObject* target)
{
    if (!target) return;
    const auto update = m_updateByTarget.find(target);
    if (update != m_updateByTarget.end()) markUpdateEntry(update->second);
    if (TimerTarget* timerTarget = findTimerTarget(target)) {
        for (auto& timer : timerTarget->timers) timer->marked = true;
        timerTarget->marked = true;
        m_timersByTarget.erase(target);
        m_needsPurge = true;
    }
}

void CCScheduler::unscheduleAll()
{
    std::vector<UpdateEntry*> doomed;
    for (const auto& item : m_updateByTarget)
        if (item.second->priority != kCCPrioritySystem) doomed.push_back(item.second);
    for (UpdateEntry* entry : doomed) markUpdateEntry(entry);
    for (auto& timerTarget : m_timerTargets) {
        for (auto& timer : timerTarget->timers) timer->marked = true;
        timerTarget->marked = true;
    }
    m_timersByTarget.clear();
    m_needsPurge = true;
}

void CCScheduler::pauseTarget(const CCObject* target)
{
    const auto update = m_updateByTarget.find(target);
    if (update != m_updateByTarget.end()) update->second->paused = true;
    if (TimerTarget* timerTarget = findTimerTarget(target)) timerTarget->paused = true;
}

void CCScheduler::resumeTarget(const CCObject* target)
{
    const auto update = m_updateByTarget.find(target);
    if (update != m_updateByTarget.end()) update->second->paused = false;
    if (TimerTarget* timerTarget = findTimerTarget(target)) timerTarget->paused = false;
}

bool CCScheduler::isTargetPaused(const CCObject* target) const
{
    const auto update = m_updateByTarget.find(target);
    if (update != m_updateByTarget.end() && update->second->paused) return true;
    const TimerTarget* timerTarget = findTimerTarget(target);
    return timerTarget && timerTarget->paused;
}

bool CCScheduler::isUpdateScheduled(const CCObject* target) const
{
    return m_updateByTarget.count(target) != 0;
}

CCScheduler::TimerTarget* CCScheduler::findTimerTarget(const CCObject* target) const
{
    const auto found = m_timersByTarget.find(target);
    return found == m_timersByTarget.end() ? nullptr : found->second;
}

CCScheduler::Timer* CCScheduler::findTimer(const TimerTarget* timerTarget, SEL_SCHEDULE selector) const
{
    for (const auto& timer : timerTarget->timers)
        if (!timer->marked && timer->selector == selector) return timer.get();
    return nullptr;
}

void CCScheduler::purgeMarked()
{
    if (!m_needsPurge || m_updating) return;
    m_needsPurge = false;
    for (auto bucket = m_updates.begin(); bucket != m_updates.end();) {
        auto& entries = bucket->second;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const std::unique_ptr<UpdateEntry>& e) { return e->marked; }),
                      entries.end());
        bucket = entries.empty() ? m_updates.erase(bucket) : std::next(bucket);
    }
    m_timerTargets.erase(std::remove_if(m_timerTargets.begin(), m_timerTargets.end(),
                                        [](const std::unique_ptr<TimerTarget>& t) { return t->marked; }),
                         m_timerTargets.end());
    for (auto& timerTarget : m_timerTargets) {
        auto& timers = timerTarget->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](const std::unique_ptr<Timer>& t) { return t->marked; }),
                     timers.end());
    }
}

} // namespace engine
