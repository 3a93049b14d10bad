#pragma once

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"

#include <memory>

namespace engine {

class CCActionManager;
class CCScene;
class CCScheduler;
class DirectorBackend;
class CCTouchDispatcher;
class CCKeypadDispatcher;
class CCAccelerometer;
class CCEGLView;

// What the GL view tells the director about the design resolution.
struct ViewMetrics {
    CCSize winSize{1136, 640};      // design size in points
    CCPoint visibleOrigin{0, 0};    // lower-left of the visible part of the design area
    CCSize visibleSize{1136, 640};  // visible part of the design area
    CCPoint contentOffset{0, 0};    // where the design area's origin lies on the view
    float contentScale = 1.0f;      // pixels per point
};

// Runs the frames: the running scene, the scheduler (which ticks the action
// manager first) and the scene walk. One frame, in order: a pending scene
// change, the scheduler's update, the scene walk between the backend's
// beginFrame and endFrame, and one drain of the autorelease pool.
class CCDirector : public CCObject {
public:
    static CCDirector* sharedDirector();
    // The director when one exists; never makes one (for code that runs while
    // the program tears down).
    static CCDirector* existingDirector();
    // Ends and drops the shared director (tests; program exit).
    static void purgeDirector();

    // --- scenes
    // Both take effect at the start of the next frame: the old scene gets
    // onExit and cleanup, the new one onEnter and onEnterTransitionDidFinish.
    void runWithScene(CCScene* scene);
    void replaceScene(CCScene* scene);
    CCScene* getRunningScene() const { return m_runningScene; }
    // The scene waiting for the next frame, if any.
    CCScene* getNextScene() const { return m_nextScene; }

    // Ends the director at the start of the next frame: the running scene
    // exits and is cleaned up, everything is unscheduled, `isEnded` turns
    // true and CCApplication::run returns.
    void end();
    bool isEnded() const { return m_ended; }

    // --- frames
    // One frame of `dt` seconds (tests call it with 1/60 or a given step).
    void mainLoop(float dt);
    void stepFrame(float dt) { mainLoop(dt); }
    // Stopped animation runs no update and no drawing (the application is
    // in the background).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setAnimationInterval(double interval) { m_animationInterval = interval; }
    float getDeltaTime() const { return m_deltaTime; }
    unsigned int getTotalFrames() const { return m_totalFrames; }

    // --- view
    const CCSize& getWinSize() const { return m_metrics.winSize; }
    CCSize getWinSizeInPixels() const;
    const CCSize& getVisibleSize() const { return m_metrics.visibleSize; }
    const CCPoint& getVisibleOrigin() const { return m_metrics.visibleOrigin; }
    const CCPoint& getContentOffset() const { return m_metrics.contentOffset; }
    float getContentScaleFactor() const { return m_metrics.contentScale; }
    const ViewMetrics& getViewMetrics() const { return m_metrics; }
    // A point with the origin at the top left (window and touch coordinates,
    // already in design points) to the origin at the bottom left, and back.
    CCPoint convertToGL(const CCPoint& uiPoint) const;
    CCPoint convertToUI(const CCPoint& glPoint) const;
    // Called by the GL view whenever the design resolution or the frame changes.
    void setViewMetrics(const ViewMetrics& metrics) { m_metrics = metrics; }

    // The view is only stored; its owner keeps it alive.
    void setOpenGLView(CCEGLView* view) { m_openGLView = view; }
    CCEGLView* getOpenGLView() const { return m_openGLView; }

    // The headless backend unless one was set.
    DirectorBackend* getBackend() const { return m_backend.get(); }
    void setBackend(std::shared_ptr<DirectorBackend> backend);

    // --- services
    CCScheduler* getScheduler() const { return m_scheduler; }
    CCActionManager* getActionManager() const { return m_actionManager; }
    // Defined by the input layer.
    CCTouchDispatcher* getTouchDispatcher();
    CCKeypadDispatcher* getKeypadDispatcher();
    CCAccelerometer* getAccelerometer();

    ~CCDirector() override;

private:
    CCDirector();
    void setNextScene();
    void drawScene();
    void purgeScenes();

    CCScheduler* m_scheduler = nullptr;
    CCActionManager* m_actionManager = nullptr;
    CCScene* m_runningScene = nullptr; // retained
    CCScene* m_nextScene = nullptr;    // retained
    std::shared_ptr<DirectorBackend> m_backend;
    CCEGLView* m_openGLView = nullptr;
    ViewMetrics m_metrics;
    double m_animationInterval = 1.0 / 60.0;
    float m_deltaTime = 0;
    unsigned int m_totalFrames = 0;
    bool m_animating = true;
    bool m_endRequested = false;
    bool m_ended = false;
};

} // namespace engine
