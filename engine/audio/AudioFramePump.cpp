/*
 * Keeps one pump object updating once a frame on the director's current scheduler, and runs the
 * effect player's finish callbacks from that update. ensureScheduled creates the pump on first use
 * and moves it when the director's scheduler changes; unschedule takes it off and drops both
 * references.
 */
#include "engine/audio/AudioFramePump.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCScheduler.h"

namespace engine {

namespace {
RefPtr<AudioFramePump> g_pump;
RefPtr<CCScheduler> g_scheduler; // the scheduler the pump is on; kept alive to unschedule from it
} // namespace

void AudioFramePump::ensureScheduled()
{
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    if (!g_pump) {
        auto* pump = new AudioFramePump();
        g_pump.reset(pump);
        pump->release();
    }
    // Returns early only when the pump already updates on this same scheduler; otherwise it is
    // first taken off the old one, so it never updates on two.
    if (g_scheduler.get() == scheduler && scheduler->isUpdateScheduled(g_pump.get())) return;
    if (g_scheduler) g_scheduler->unscheduleUpdateForTarget(g_pump.get());
    g_scheduler.reset(scheduler);
    scheduler->scheduleUpdateForTarget(g_pump.get(), kCCPrioritySystem, false);
}

void AudioFramePump::unschedule()
{
    if (g_scheduler && g_pump) g_scheduler->unscheduleUpdateForTarget(g_pump.get());
    g_scheduler.reset();
    g_pump.reset();
}

void AudioFramePump::update(float /*dt*/) { AudioEngine::dispatchFinishCallbacks(); }

} // namespace engine
