#pragma once

#include "engine/actions/CCOpacityAction.h"

namespace engine {

// Changes the target's opacity (a CCRGBAProtocol node) from what it is at
// the start to a given value, linearly over the duration.
class CCFadeTo : public CCOpacityAction {
public:
    static CCFadeTo* create(float duration, GLubyte opacity);
    bool initWithDuration(float duration, GLubyte opacity);

    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    GLubyte m_toOpacity = 0;
    GLubyte m_fromOpacity = 0;
};

} // namespace engine
