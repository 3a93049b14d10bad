#pragma once

#include "engine/actions/CCOpacityAction.h"

namespace engine {

// Takes the target's opacity from 255 down to 0 over the duration.
class CCFadeOut : public CCOpacityAction {
public:
    static CCFadeOut* create(float duration);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
};

} // namespace engine
