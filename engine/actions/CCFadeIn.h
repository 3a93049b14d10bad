#pragma once

#include "engine/actions/CCOpacityAction.h"

namespace engine {

// Takes the target's opacity from 0 up to 255 over the duration.
class CCFadeIn : public CCOpacityAction {
public:
    static CCFadeIn* create(float duration);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
};

} // namespace engine
