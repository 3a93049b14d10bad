#pragma once

#include <functional>

#include "engine/base/CCObject.h"
#include "engine/base/RefPtr.h"

namespace engine {
class CCScene;
}

// A new scene goes to the director only once the pictures it draws are up
// (PictureUploads), so that its first frames wait for no picture. Until then
// the scene on show stays: drawn and animated, while the program takes no new
// press (`waiting`: the desktop drops key, gamepad-button and mouse presses;
// releases still end what they began), and part of each frame goes to sending
// the pictures (kSecondsPerFrame, besides what is sent anyway). A game-field scene waits for every
// picture still on its way: a field builds its level as it shows and streams
// more as it runs, so its nodes cannot tell what it will draw. Only the last
// scene handed over waits: one handed over meanwhile takes its place.
class ScenePresenter : public engine::CCObject {
public:
    // The screen on show only animates while it waits: this much more of a
    // frame goes to the pictures.
    static constexpr double kSecondsPerFrame = 0.005;

    // Shows `scene` once its pictures are up (at once when they are):
    // `beforeShow` runs then, and the director replaces the running scene
    // with it.
    static void present(engine::CCScene* scene, std::function<void()> beforeShow);
    // A scene waits for its pictures.
    static bool waiting();
    static engine::CCScene* waitingScene();
    // Whether the pictures `scene` draws are up, every storage made and, for
    // a game field, every picture up; the ones it draws are asked for first.
    static bool picturesUp(engine::CCScene* scene);
    // Lets a waiting scene go unshown (the end of the run, tests).
    static void purge();

    ~ScenePresenter() override;
    void update(float dt) override;

private:
    ScenePresenter() = default;
    static ScenePresenter& instance();
    void wait(engine::CCScene* scene, std::function<void()> beforeShow);
    void stopWaiting();
    void show();

    engine::RefPtr<engine::CCScene> m_scene;
    std::function<void()> m_beforeShow;
    bool m_scheduled = false;
};
