#pragma once

#include "engine/base/CCObject.h"

// Once the first screen shows, the pictures it did not wait for (the atlas
// sheets other screens draw), decoded on the picture decoder's worker, go to
// the GPU a small budget of time a frame, at the start of each frame, until
// all are there (their storage was made while the splash showed); a sheet
// drawn before its turn is finished by that draw.
class RemainingPictures : public engine::CCObject {
public:
    // A frame's spare time at 60 frames a second, so that no frame appears
    // longer (a new screen waiting for its pictures adds its own: ScenePresenter).
    static constexpr double kSecondsPerFrame = 0.003;

    ~RemainingPictures() override;

    // From the next frame on; it stops by itself once every picture is there.
    void start();
    bool isRunning() const { return m_running; }

    void update(float dt) override;

private:
    void stop();

    bool m_running = false;
};
