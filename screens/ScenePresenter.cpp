/*
 * Holds back a new scene from the director until its pictures are uploaded, through one shared
 * presenter that owns the latest waiting scene and its beforeShow callback. present either shows
 * at once or parks the scene and schedules update for each frame. update spends a short upload
 * budget, then shows once picturesUp holds. show hands the scene to the director and unschedules,
 * which ends the waiting.
 */
#include "screens/ScenePresenter.h"

#include <utility>
#include <vector>

#include "engine/platform/CCDirector.h"
#include "engine/platform/CCScheduler.h"
#include "engine/platform/Clock.h"
#include "engine/render/PictureUploads.h"
#include "engine/render/Renderer.h"
#include "engine/scene/CCScene.h"
#include "engine/scene/NodeTextures.h"
#include "screens/QZPScreen.h"

namespace {

engine::RefPtr<ScenePresenter>& slot()
{
    static engine::RefPtr<ScenePresenter> presenter;
    return presenter;
}

} // namespace

ScenePresenter& ScenePresenter::instance()
{
    engine::RefPtr<ScenePresenter>& presenter = slot();
    // adopt takes over the reference of the newly made presenter, so the slot alone owns it.
    if (!presenter) presenter = engine::RefPtr<ScenePresenter>::adopt(new ScenePresenter());
    return *presenter;
}

ScenePresenter::~ScenePresenter()
{
    stopWaiting();
}

void ScenePresenter::present(engine::CCScene* scene, std::function<void()> beforeShow)
{
    if (!scene) return;
    ScenePresenter& presenter = instance();
    // A scene already waiting is replaced, so only the latest one is ever shown.
    presenter.wait(scene, std::move(beforeShow));
    if (picturesUp(scene)) presenter.show();
}

bool ScenePresenter::waiting()
{
    return waitingScene() != nullptr;
}

engine::CCScene* ScenePresenter::waitingScene()
{
    const engine::RefPtr<ScenePresenter>& presenter = slot();
    return presenter ? presenter->m_scene.get() : nullptr;
}

bool ScenePresenter::picturesUp(engine::CCScene* scene)
{
    // A renderer without copies has nothing to wait for.
    if (!scene || !engine::Renderer::current()->makesCopies()) return true;
    engine::PictureUploads& uploads = engine::PictureUploads::shared();
    const std::vector<engine::CCTexture2D*> drawn = engine::texturesOfTree(scene);
    uploads.putFirst(drawn);
    // Storage for every texture must exist before the drawn ones are checked one by one.
    if (!uploads.storageMadeForAll()) return false;
    for (const engine::CCTexture2D* texture : drawn)
        if (!uploads.complete(texture)) return false;
    const auto* screen = dynamic_cast<QZPScreen*>(scene->getChildByTag(0));
    // Beyond the textures it draws, a game-field screen also waits until every pending upload is
    // done.
    return !(screen && screen->isGameField()) || uploads.allComplete();
}

void ScenePresenter::purge()
{
    slot().reset();
}

void ScenePresenter::wait(engine::CCScene* scene, std::function<void()> beforeShow)
{
    m_scene.reset(scene);
    m_beforeShow = std::move(beforeShow);
    // Scheduled once however many scenes are handed over; the flag keeps scheduling and
    // unscheduling paired.
    if (m_scheduled) return;
    m_scheduled = true;
    // At the system's priority: kept when a screen unschedules all it has.
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, engine::kCCPrioritySystem,
                                                                                  false);
}

void ScenePresenter::stopWaiting()
{
    m_scene.reset();
    m_beforeShow = nullptr;
    if (!m_scheduled) return;
    m_scheduled = false;
    // At the end of the run the director (and its scheduler) may be gone already.
    if (engine::CCDirector* director = engine::CCDirector::existingDirector())
        director->getScheduler()->unscheduleUpdateForTarget(this);
}

void ScenePresenter::update(float /*dt*/)
{
    if (!m_scene) return;
    if (!picturesUp(m_scene.get()))
        engine::PictureUploads::shared().pump(engine::Clock::seconds() + kSecondsPerFrame);
    if (picturesUp(m_scene.get())) show();
}

void ScenePresenter::show()
{
    // Moved out first so the reset in stopWaiting cannot drop the scene about to be shown.
    const engine::RefPtr<engine::CCScene> scene = std::move(m_scene);
    const std::function<void()> beforeShow = std::move(m_beforeShow);
    // Keeps the presenter alive through stopWaiting and beforeShow, even if beforeShow calls purge
    // and empties the slot.
    const engine::RefPtr<ScenePresenter> keep(this);
    stopWaiting();
    if (beforeShow) beforeShow();
    engine::CCDirector::sharedDirector()->replaceScene(scene.get());
}
