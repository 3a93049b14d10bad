#pragma once

#include "engine/platform/DirectorBackend.h"

namespace engine {

// No window, GL or sound device: every frame steps by the animation
// interval at once and draws nothing but the scene walk.
class HeadlessBackend : public DirectorBackend {
public:
    double now() const override;
    float nextFrameDelta(double animationInterval) override;
    void beginFrame() override { ++m_framesBegun; }

    unsigned int framesBegun() const { return m_framesBegun; }

private:
    unsigned int m_framesBegun = 0;
};

} // namespace engine
