#pragma once

#include "engine/actions/CCAction.h"

namespace engine {

// Waits for its duration and does nothing else; spaces out a sequence.
class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float duration);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
};

} // namespace engine
