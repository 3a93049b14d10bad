/*
 * The launch reads the general settings, sets the design resolution from them and runs the
 * navigator's scene, timing it. After that, each loadGameData call advances the LoadingSequence by
 * one step, and the sequence calls back into the private step methods here. Those steps keep the
 * first screen in m_firstScreen until its pictures are up, then show it and hand the other
 * pictures to RemainingPictures. Going to the background and coming back pause and resume the game
 * field, the animation and the audio, saving and reloading progress around them.
 */
#include "desktop/QZPAppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/Clock.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/PictureUploads.h"
#include "engine/window/CCEGLView.h"
#include "desktop/WindowGeometry.h"
#include "services/QZAdController.h"
#include "services/QZPAlertDialog.h"
#include "services/QZPSettingsController.h"
#include "services/QZPlatformServices.h"
#include "model/catalogue/QZModelComponentHealth.h"
#include "model/catalogue/QZModelObjectButtonPurchase.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelLoadCursor.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "screens/QZPGameField.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScenePresenter.h"
#include "screens/ScreenModelAccess.h"

#include <ctime>

namespace {

engine::ResolutionPolicy enginePolicy(DesignPolicy policy)
{
    switch (policy) {
    case DesignPolicy::FixedHeight: return engine::kResolutionFixedHeight;
    case DesignPolicy::FixedWidth: return engine::kResolutionFixedWidth;
    // NoBorder, and any value not listed, maps to the engine's no-border policy.
    case DesignPolicy::NoBorder: break;
    }
    return engine::kResolutionNoBorder;
}

QZModelGeneralSettings* generalSettings()
{
    // Null when no model of that class is stored, or when the first one found is not a
    // QZModelGeneralSettings.
    return dynamic_cast<QZModelGeneralSettings*>(
        QZModelController::sharedInstance()->firstModelOfClass("QZModelGeneralSettings"));
}

} // namespace

QZPAppDelegate::QZPAppDelegate() : m_loading(*this) {}

QZPAppDelegate::~QZPAppDelegate() = default;

bool QZPAppDelegate::applicationDidFinishLaunching()
{
    debugLog("[QZPAppDelegate] game loading: start");
    engine::Random::seed(static_cast<uint32_t>(std::time(nullptr)));

    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    QZPSettingsController::purge();

    QZModelGeneralSettings* settings = generalSettings();
    if (!settings) {
        // Without the orientation there is no design resolution to run with.
        debugLog("[QZPAppDelegate] ERROR: no general settings: cannot start");
        return false;
    }
    debugLog("[QZPAppDelegate] device orientation: %d", settings->orientation());
    debugLog("[QZPAppDelegate] screen adjustment: %d", settings->screenAdjustment());
    const DesignPolicy policy = WindowGeometry::policyForAdjustment(settings->screenAdjustment());
    const DesignSize design = WindowGeometry::designSizeFor(settings->orientation());
    // The orientation picks the design size and the screen adjustment picks the policy; both come
    // from the same settings.
    view->setDesignResolutionSize(design.width, design.height, enginePolicy(policy));

    // Only runWithScene is timed. A run of 0.5 s, for example, exceeds kSlowLaunchSeconds (0.4)
    // and marks the device slow.
    const double start = engine::Clock::seconds();
    director->runWithScene(QZPScreenNavigator::shared()->currentScene());
    const double seconds = engine::Clock::seconds() - start;
    debugLog("[QZPAppDelegate] loading time: %f", seconds);
    if (seconds > kSlowLaunchSeconds) QZPSettingsController::shared()->setSlowDevice(true);
    return true;
}

void QZPAppDelegate::applicationDidEnterBackground()
{
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    if (QZPGameField* field = navigator->currentGameField()) {
        debugLog("[QZPAppDelegate] send game to pause");
        // The game field pauses before progress is saved and the animation stops.
        field->enterBackground();
    }
    QZPSettingsController::shared()->save();
    engine::CCDirector::sharedDirector()->stopAnimation();
    engine::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
    engine::AudioEngine::pauseAll();
}

void QZPAppDelegate::applicationWillEnterForeground()
{
    QZPSettingsController* progress = QZPSettingsController::shared();
    // Progress is reloaded first, so the mute flags checked below are the stored ones.
    progress->load();
    engine::CCDirector::sharedDirector()->startAnimation();
    if (QZPGameField* field = QZPScreenNavigator::shared()->currentGameField()) field->enterForeground();
    if (!progress->isEffectsMuted()) engine::AudioEngine::resumeAll();
    if (!progress->isMusicMuted()) engine::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

void QZPAppDelegate::loadGameData()
{
    m_loading.step();
}

void QZPAppDelegate::setAutoRefresh(bool on, bool refreshNow)
{
    QZModelController::sharedInstance()->setAutoRefresh(on, refreshNow);
}

bool QZPAppDelegate::loadStep()
{
    return QZModelController::sharedInstance()->loadStep(QZModelLoadCursor::kDataFolder);
}

void QZPAppDelegate::loadProgress()
{
    QZPSettingsController::shared()->load();
}

void QZPAppDelegate::setUpPlatformServices()
{
    QZPlatformServices::shared();
    QZAdController::shared()->initAdNetworks();
}

void QZPAppDelegate::loadAtlases()
{
    debugLog("Start Atlas loading");
    const std::vector<QZModel*> atlases = QZModelController::sharedInstance()->modelsOfClass("QZModelAtlas");
    for (QZModel* atlas : atlases) {
        debugLog("loading atlas");
        const std::string path =
            QZModelLoadCursor::dataPath("atlases/atlas_ID" + std::to_string(static_cast<int>(atlas->id())) + ".plist");
        debugLog("%s", path.c_str());
        if (!engine::CCFileUtils::sharedFileUtils()->isFileExist(path)) {
            debugLog("missing atlas file: %s", path.c_str());
            // A missing sheet is logged and skipped; the other atlases still load.
            continue;
        }
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path);
    }
}

void QZPAppDelegate::resetPurchaseVisits()
{
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectButtonPurchase"))
        if (auto* purchase = dynamic_cast<QZModelObjectButtonPurchase*>(model)) purchase->resetVisitCounter();
}

void QZPAppDelegate::resetHealthLives()
{
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelComponentHealth"))
        if (auto* health = dynamic_cast<QZModelComponentHealth*>(model)) health->setLivesLeft(health->lives());
}

void QZPAppDelegate::startSplashMusic()
{
    if (auto* screen = dynamic_cast<QZPScreen*>(QZPScreenNavigator::shared()->currentUiLayer()))
        screen->playBackgroundMusic();
}

bool QZPAppDelegate::buildFirstScreen()
{
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    QZModelController* store = QZModelController::sharedInstance();

    bool built = false;
    // A destination section of 0 means none. Otherwise the section's parent screen model names the
    // scene key.
    if (const int section = navigator->destinationSectionId()) {
        QZModel* sectionModel = store->modelById(static_cast<unsigned int>(section));
        const int parent = ScreenModelAccess::sectionParentOf(sectionModel);
        QZModel* screen = parent > 0 ? store->modelById(static_cast<unsigned int>(parent)) : nullptr;
        const std::string key = ScreenModelAccess::keyOf(screen);
        // A section without a known scene starts from the start node instead.
        if (!key.empty()) {
            // A known scene that cannot be set fails the step, with no fall back to the start
            // node.
            if (!navigator->setScene(key)) return false;
            built = true;
        }
    }
    // Falls back to changing to "Load", then to pushing "Load" as UI. Each counts only when a
    // current scene results.
    if (!built) built = navigator->changeScene("Load", true, false) && navigator->currentScene();
    if (!built) built = navigator->pushUi("Load", false) && navigator->currentScene();
    if (!built || !navigator->currentScene()) return false;
    m_firstScreen = navigator->currentScene();
    // Its pictures first; every other one from now on too, its first band as early.
    ScenePresenter::picturesUp(m_firstScreen.get());
    engine::CCTextureCache::sharedTextureCache()->sendPicturesAhead();
    return true;
}

bool QZPAppDelegate::uploadPictures()
{
    // A frame starting at 10.000 s, for example, pumps until 10.012 s.
    const double deadline = engine::Clock::seconds() + kUploadSecondsPerFrame;
    // The splash has nothing better to do with its frame than wait for them.
    engine::PictureUploads::shared().pump(deadline, true);
    // Answers whether every picture of the first screen is up.
    return ScenePresenter::picturesUp(m_firstScreen.get());
}

void QZPAppDelegate::showFirstScreen()
{
    engine::CCDirector::sharedDirector()->replaceScene(m_firstScreen.get());
    // The director now holds the scene, so the delegate drops its own reference.
    m_firstScreen.reset();
    // Made on the first call only; start does nothing while it is already running.
    if (!m_remainingPictures) m_remainingPictures = engine::RefPtr<RemainingPictures>::adopt(new RemainingPictures());
    m_remainingPictures->start();
}

void QZPAppDelegate::startFailed(const std::string& message)
{
    // Shown on the desktop (a box the player must close), then the run ends.
    if (QZPAlertDialog* dialog = QZPAlertDialog::current()) dialog->show(QZPAlertDialog::Kind::Error, message);
    // Set after the dialog's show returns and before the director ends, so exitStatus reports 1
    // for this run.
    m_exitStatus = 1;
    engine::CCDirector::sharedDirector()->end();
}
