#pragma once

namespace engine {

// What the director needs from the outside world to run frames: events,
// frame pacing and the frame's begin and end around the scene walk. The
// headless backend is the default; the windowed backend swaps buffers and
// feeds input.
class DirectorBackend {
public:
    virtual ~DirectorBackend() = default;

    // Delivers pending window and input events (on the main thread).
    virtual void pollEvents() {}
    // True once the user asked to close the window.
    virtual bool shouldClose() const { return false; }
    // Monotonic seconds.
    virtual double now() const = 0;
    // Waits until the next frame is due and gives the frame time to step by.
    virtual float nextFrameDelta(double animationInterval) = 0;

    // Around the scene walk of one frame: clear and set up before, present after.
    virtual void beginFrame() {}
    virtual void endFrame() {}
};

} // namespace engine
