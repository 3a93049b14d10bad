#pragma once

#include "engine/base/CCObject.h"

namespace engine {

// Delivers the effect player's finish callbacks once a frame from the
// director's scheduler, at the engine's own priority, so they always run on
// the main thread and survive the scheduler's unscheduleAll.
class AudioFramePump : public CCObject {
public:
    // Schedules the pump on the current director's scheduler unless it already is.
    static void ensureScheduled();
    static void unschedule();

    void update(float dt) override;
};

} // namespace engine
