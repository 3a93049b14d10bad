/*
 * Owns the lazily made shared director and runs frames from mainLoop: a requested scene waits
 * retained in m_nextScene and is swapped in at the next frame's start, then the scheduler updates,
 * the running scene is visited between the backend's beginFrame and endFrame, and the autorelease
 * pool drains on every call. An end request turns a call into teardown of scenes, schedules and
 * actions instead of a frame.
 */
#include "engine/platform/CCDirector.h"

#include "engine/actions/CCActionManager.h"
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCScheduler.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/MatrixStack.h"
#include "engine/scene/CCScene.h"

namespace engine {

namespace {
CCDirector* g_director = nullptr;
}

CCDirector* CCDirector::sharedDirector()
{
    if (!g_director) g_director = new CCDirector();
    return g_director;
}

CCDirector* CCDirector::existingDirector()
{
    return g_director;
}

void CCDirector::purgeDirector()
{
    if (!g_director) return;
    CCDirector* director = g_director;
    director->purgeScenes();
    // The global is cleared before release, so existingDirector returns null while the director is
    // destroyed.
    g_director = nullptr;
    director->release();
}

CCDirector::CCDirector()
    : m_scheduler(new CCScheduler()),
      m_actionManager(new CCActionManager()),
      m_backend(std::make_shared<HeadlessBackend>())
{
    // System priority is spared by unscheduleAll, so the action manager keeps its update after the
    // director ends and can run again.
    m_scheduler->scheduleUpdateForTarget(m_actionManager, kCCPrioritySystem, false);
}

CCDirector::~CCDirector()
{
    purgeScenes();
    m_scheduler->unscheduleAllForTarget(m_actionManager);
    m_actionManager->release();
    m_scheduler->release();
}

void CCDirector::setBackend(std::shared_ptr<DirectorBackend> backend)
{
    // A null backend falls back to a fresh headless one, so getBackend never returns null.
    m_backend = backend ? std::move(backend) : std::make_shared<HeadlessBackend>();
}

CCSize CCDirector::getWinSizeInPixels() const
{
    // Example: 1136 x 640 points at scale 2 give 2272 x 1280 pixels.
    return CCSize(m_metrics.winSize.width * m_metrics.contentScale, m_metrics.winSize.height * m_metrics.contentScale);
}

CCPoint CCDirector::convertToGL(const CCPoint& uiPoint) const
{
    // Flips y against the design height: with height 640, UI y 100 becomes GL y 540. convertToUI
    // is the same flip.
    return CCPoint(uiPoint.x, m_metrics.winSize.height - uiPoint.y);
}

CCPoint CCDirector::convertToUI(const CCPoint& glPoint) const
{
    return CCPoint(glPoint.x, m_metrics.winSize.height - glPoint.y);
}

void CCDirector::runWithScene(CCScene* scene)
{
    if (!scene) return;
    // Resets the end flags, so a director that has ended can run again.
    m_ended = false;
    m_endRequested = false;
    m_animating = true;
    replaceScene(scene);
}

void CCDirector::replaceScene(CCScene* scene)
{
    if (!scene) return;
    // The running scene is ignored unless another is pending, and then it becomes the pending one,
    // so setNextScene only drops its extra reference and keeps the running scene.
    if (scene == m_runningScene && !m_nextScene) return;
    assignRetained(m_nextScene, scene);
}

void CCDirector::end()
{
    m_endRequested = true;
}

void CCDirector::mainLoop(float dt)
{
    // An end request takes the whole call instead of a frame, and the pool is still drained below.
    if (m_endRequested) {
        m_endRequested = false;
        purgeScenes();
        m_scheduler->unscheduleAll();
        m_actionManager->removeAllActions();
        m_ended = true;
    } else if (m_animating && !m_ended) {
        m_deltaTime = dt;
        if (m_nextScene) setNextScene();
        m_scheduler->update(dt);
        drawScene();
        ++m_totalFrames;
    }
    // Runs even when stopped or ended, so autoreleased objects such as a replaced scene are freed.
    CCPoolManager::sharedPoolManager()->finalize();
}

void CCDirector::setNextScene()
{
    CCScene* next = m_nextScene;
    m_nextScene = nullptr;
    // The running scene was requested again, so only the reference taken by replaceScene is
    // released.
    if (next == m_runningScene) {
        next->release();
        return;
    }
    if (CCScene* old = m_runningScene) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        // Frames still hold pointers into the old scene's tree until this one ends.
        old->autorelease();
    }
    m_runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void CCDirector::drawScene()
{
    // The local copy keeps the backend alive for the frame even if setBackend replaces it during
    // the scene walk.
    const std::shared_ptr<DirectorBackend> backend = m_backend;
    backend->beginFrame();
    MatrixStack::push();
    if (m_runningScene) m_runningScene->visit();
    MatrixStack::pop();
    backend->endFrame();
}

void CCDirector::purgeScenes()
{
    if (CCScene* old = m_runningScene) {
        m_runningScene = nullptr;
        // A scene not running gets no onExit, but it is still cleaned up and released.
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
        old->release();
    }
    CC_SAFE_RELEASE_NULL(m_nextScene);
}

} // namespace engine
