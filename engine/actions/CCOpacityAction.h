#pragma once

#include "engine/actions/CCAction.h"
#include "engine/scene/CCTypes.h"

namespace engine {

// Base of the fades: the target's opacity side is looked up once when the
// action starts, not on every step. Null for a node without opacity (the
// fade then changes nothing) and again once the action has stopped.
class CCOpacityAction : public CCActionInterval {
public:
    void startWithTarget(CCNode* target) override;
    void stop() override;

protected:
    CCRGBAProtocol* m_opacityTarget = nullptr;
};

} // namespace engine
