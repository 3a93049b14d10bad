/*
 * Runs per-frame callbacks of two kinds: update slots, kept in buckets by priority with a map from
 * target to its entry, and selector timers grouped under one TimerTarget per target. update walks
 * every bucket, then every timer target. While m_updating is set, new update slots go to a pending
 * list that is appended after the walk. Unscheduling sets marked flags and drops the target from
 * the lookup maps at once, so queries see the change immediately, and purgeMarked erases the
 * marked items only outside a walk.
 */
#include "engine/platform/CCScheduler.h"

#include <algorithm>

namespace engine {

namespace {
// How many slots ahead of the current one the prefetch reaches.
constexpr size_t kTargetsAhead = 16;
}

// What is unscheduled is only marked and leaves the lists around a later
// frame's walk, so a callback may unschedule anything, itself included, and
// unscheduling many targets stays cheap.

struct CCScheduler::Timer {
    SEL_SCHEDULE selector = nullptr;
    float interval = 0;
    float delay = 0;
    // Counts runs after the first: repeat 2 fires three times and is marked on the third.
    unsigned int repeat = 0;
    unsigned int timesExecuted = 0;
    // Seconds gathered toward the next firing.
    float elapsed = 0;
    // Set when a positive delay was given, so the first firing waits for delay instead of
    // interval.
    bool useDelay = false;
    // findTimer skips a marked timer and purgeMarked erases it.
    bool marked = false;
    unsigned long long frameAdded = 0; // a frame's own additions wait for the next one
};

struct CCScheduler::TimerTarget {
    CCObject* target = nullptr;
    bool paused = false;
    // Set when its last live timer is marked or the target is unscheduled. The walk then stops at
    // its remaining timers.
    bool marked = false;
    std::vector<std::unique_ptr<Timer>> timers;
};

CCScheduler::CCScheduler() = default;
CCScheduler::~CCScheduler() = default;

void CCScheduler::update(float dt)
{
    // The scale applies to updates and timers alike: 0.5 turns a 1/60 step into 1/120.
    if (m_timeScale != 1.0f) dt *= m_timeScale;
    // Clears out marks made between frames before the walk starts.
    purgeMarked();
    // Timers scheduled during this walk carry this number and are skipped until the next frame.
    ++m_frame;
    m_updating = true;
    // Timer targets added by callbacks land past this count and first run next frame.
    const size_t targetCount = m_timerTargets.size();

    // Nothing is added to these arrays meanwhile (new slots wait in the
    // pending one), so indexing them stays valid across the callbacks.
    for (auto& bucket : m_updates) {
        std::vector<UpdateSlot>& slots = bucket.second;
        const size_t count = slots.size();
        for (size_t i = 0; i < count; ++i) {
            // Targets lie apart on the heap: ask for one a few slots on
            // while this one runs.
            if (i + kTargetsAhead < count) __builtin_prefetch(slots[i + kTargetsAhead].target);
            const UpdateSlot& slot = slots[i];
            // A slot marked or paused by an earlier callback in this frame is skipped.
            if (!slot.marked && !slot.paused) slot.target->update(dt);
        }
    }

    for (size_t i = 0; i < targetCount; ++i) {
        TimerTarget* timerTarget = m_timerTargets[i].get();
        const size_t timerCount = timerTarget->timers.size();
        for (size_t j = 0; j < timerCount; ++j) {
            // Checked before each timer, so a callback that pauses or unschedules its own target
            // stops that target's remaining timers at once.
            if (timerTarget->marked || timerTarget->paused) break;
            Timer* timer = timerTarget->timers[j].get();
            if (!timer->marked && timer->frameAdded != m_frame) tickTimer(timerTarget, timer, dt);
        }
    }

    // Pending slots join only now. Those unscheduled during the walk are dropped along with their
    // counts.
    m_updating = false;
    for (const UpdateSlot& slot : m_pendingUpdates) {
        if (slot.marked) {
            --m_markedUpdateSlots;
            --m_updateSlots;
            continue;
        }
        // Each goes to the end of its priority's bucket, after the slots already there.
        appendUpdateSlot(m_updates[slot.entry->priority], slot);
        --m_updateSlots; // counted again by the append
    }
    m_pendingUpdates.clear();
    // A second purge for marks made during the walk, which purgeMarked refused while m_updating
    // was set.
    purgeMarked();
}

void CCScheduler::tickTimer(TimerTarget* timerTarget, Timer* timer, float dt)
{
    // Example: interval 0.5 with steps of 0.2 fires on the third tick with 0.6, and elapsed
    // restarts at 0, dropping the overshoot.
    timer->elapsed += dt;
    const float elapsed = timer->elapsed;
    if (timer->useDelay) {
        if (elapsed < timer->delay) return;
        // The overshoot past the delay carries into the first interval: a delay of 1 reached at
        // 1.1 leaves 0.1.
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
    // The callback receives the total time gathered, overshoot included, not dt.
    CCObject* target = timerTarget->target;
    (target->*(timer->selector))(elapsed);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused)
{
    if (!target) return;
    // A second call for the same target changes nothing, neither priority nor paused.
    const auto added = m_updateByTarget.emplace(target, UpdateEntry{});
    if (!added.second) return;
    UpdateEntry& entry = added.first->second;
    entry.priority = priority;
    UpdateSlot slot;
    slot.target = target;
    slot.entry = &entry;
    slot.paused = paused;
    // During the walk the slot waits in the pending list; otherwise it joins its bucket at once.
    appendUpdateSlot(m_updating ? m_pendingUpdates : m_updates[priority], slot);
}

void CCScheduler::appendUpdateSlot(std::vector<UpdateSlot>& list, const UpdateSlot& slot)
{
    // The entry records list and index rather than a slot pointer, because push_back may move
    // slots.
    slot.entry->list = &list;
    slot.entry->index = list.size();
    list.push_back(slot);
    ++m_updateSlots;
}

CCScheduler::UpdateSlot* CCScheduler::findUpdateSlot(const CCObject* target) const
{
    const auto found = m_updateByTarget.find(target);
    if (found == m_updateByTarget.end()) return nullptr;
    return &found->second.slot();
}

void CCScheduler::markUpdateSlot(UpdateSlot& slot)
{
    slot.marked = true;
    // The map erase below destroys the entry, so the slot drops its pointer first. Compaction
    // skips marked slots and never reads it.
    slot.entry = nullptr;
    m_updateByTarget.erase(slot.target);
    ++m_markedUpdateSlots;
    m_needsPurge = true;
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target)
{
    if (UpdateSlot* slot = findUpdateSlot(target)) markUpdateSlot(*slot);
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
        // A new target takes the paused flag given here, and later calls for the same target
        // ignore theirs.
        m_timersByTarget[target] = timerTarget;
    }
    // Rescheduling a live selector only changes interval. Delay, repeat and elapsed time stay as
    // they were.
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
    // Stamped with the current frame, so the running walk skips it.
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
    // With no live timer left, the target leaves the lookup map, so a later scheduleSelector
    // builds a new TimerTarget.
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
    if (UpdateSlot* slot = findUpdateSlot(target)) markUpdateSlot(*slot);
    if (TimerTarget* timerTarget = findTimerTarget(target)) {
        // Marks directly rather than through markTimer, since the whole target goes at once.
        for (auto& timer : timerTarget->timers) timer->marked = true;
        timerTarget->marked = true;
        m_timersByTarget.erase(target);
        m_needsPurge = true;
    }
}

void CCScheduler::unscheduleAll()
{
    std::vector<UpdateSlot*> doomed;
    // Slots at kCCPrioritySystem, such as the director's action manager, are kept.
    for (const auto& item : m_updateByTarget)
        if (item.second.priority != kCCPrioritySystem) doomed.push_back(&item.second.slot());
    for (UpdateSlot* slot : doomed) markUpdateSlot(*slot);
    // Every timer goes, whatever its target or priority.
    for (auto& timerTarget : m_timerTargets) {
        for (auto& timer : timerTarget->timers) timer->marked = true;
        timerTarget->marked = true;
    }
    m_timersByTarget.clear();
    m_needsPurge = true;
}

void CCScheduler::pauseTarget(const CCObject* target)
{
    // Does nothing for a target with no registration, and is not remembered for a later
    // scheduling.
    if (UpdateSlot* slot = findUpdateSlot(target)) slot->paused = true;
    if (TimerTarget* timerTarget = findTimerTarget(target)) timerTarget->paused = true;
}

void CCScheduler::resumeTarget(const CCObject* target)
{
    if (UpdateSlot* slot = findUpdateSlot(target)) slot->paused = false;
    if (TimerTarget* timerTarget = findTimerTarget(target)) timerTarget->paused = false;
}

bool CCScheduler::isTargetPaused(const CCObject* target) const
{
    // Paused if either of its registrations is paused.
    const UpdateSlot* slot = findUpdateSlot(target);
    if (slot && slot->paused) return true;
    const TimerTarget* timerTarget = findTimerTarget(target);
    return timerTarget && timerTarget->paused;
}

bool CCScheduler::isUpdateScheduled(const CCObject* target) const
{
    return m_updateByTarget.count(target) != 0;
}

void CCScheduler::purgeMarkedUpdates()
{
    // Closing the gaps moves slots and rewrites their entries, so it waits
    // until the marked slots are a quarter of all: each unscheduling pays a
    // bounded share, however many targets there are.
    if (m_markedUpdateSlots == 0) return;
    // Example: with 100 slots, 24 marked ones wait and 25 trigger compaction.
    if (m_markedUpdateSlots < m_updateSlots && m_markedUpdateSlots * 4 < m_updateSlots) return;
    for (auto bucket = m_updates.begin(); bucket != m_updates.end();) {
        std::vector<UpdateSlot>& slots = bucket->second;
        size_t kept = 0;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].marked) continue;
            if (kept != i) {
                slots[kept] = slots[i];
                // Moved slots get their entry's index rewritten, so findUpdateSlot still reaches
                // them.
                slots[kept].entry->index = kept;
            }
            ++kept;
        }
        slots.resize(kept);
        // Empty buckets are erased, so later walks do not visit them.
        bucket = slots.empty() ? m_updates.erase(bucket) : std::next(bucket);
    }
    m_updateSlots -= m_markedUpdateSlots;
    m_markedUpdateSlots = 0;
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
    // Never runs during a walk, because erasing would shift the arrays the walk indexes.
    if (!m_needsPurge || m_updating) return;
    m_needsPurge = false;
    purgeMarkedUpdates();
    // Marked targets go with all their timers, then surviving targets lose their marked timers.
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
