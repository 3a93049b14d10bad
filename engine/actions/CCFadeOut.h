#pragma once

#include "engine/actions/CCAction.h"

namespace engine {

// Takes the target's opacity from 255 down to 0 over the duration.
class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float duration);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
};

} // namespace engine
