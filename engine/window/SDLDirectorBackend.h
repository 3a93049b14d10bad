#pragma once

#include "engine/platform/DirectorBackend.h"

namespace engine {

class CCEGLView;

// The director's backend for the SDL window: events through the view, one
// frame per display refresh (vsync; a timed wait when the driver has none),
// the frame's clear, viewport and projection, and the buffer swap.
class SDLDirectorBackend : public DirectorBackend {
public:
    explicit SDLDirectorBackend(CCEGLView* view);

    void pollEvents() override;
    bool shouldClose() const override;
    double now() const override;
    float nextFrameDelta(double animationInterval) override;
    void beginFrame() override;
    void endFrame() override;

    // Time between the last two frames as measured, seconds.
    double lastFrameTime() const { return m_lastFrameTime; }

private:
    CCEGLView* m_view; // not owned
    double m_lastFrameStart = -1;
    double m_lastFrameTime = 0;
    bool m_vsync = false;
    bool m_swapped = false; // a buffer swap (which waits for vsync) since the last frame began
};

} // namespace engine
