// The game field on a project of one file: any content loads, and the first
// scene is built the way the player builds it and played for a few hundred
// frames (characters and bodies included), then everything is taken down.
// Box2D's own checks stay on, so a body made or moved at the wrong time, or a
// shape it refuses, stops the run as a crash would.
#include "engine/base/CCPoolManager.h"
#include "engine/base/Random.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZGameplaySettingsTarget.h"
#include "model/catalogue/QZPlayerServices.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "objects/QZPObjectKinds.h"
#include "objects/gameplay/GameplaySettingsTarget.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "screens/NavigatorPlayerServices.h"
#include "screens/ProgramSceneHooks.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenModelAccess.h"
#include "screens/ScreenObjectClasses.h"
#include "screens/field/QZPScreenScene.h"
#include "screens/ui/QZPScreenUi.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 300;
constexpr float kFrame = 1.0f / 60.0f;

// The seams the program's composition root wires for the game field; the
// window, message boxes and display objects belong to the desktop and are
// not part of a headless field.
void wire()
{
    static GameplaySettingsTarget gameplayTarget;
    static NavigatorPlayerServices playerServices;
    QZCatalogue::install();
    setSelectedCharacterProvider([] { return QZPSettingsController::shared()->selectedCharacter(); });
    QZModelGeneralSettings::setSettingsLoadedHook(&QZPGameplaySettings::purge);
    QZGameplaySettingsTarget::install(&gameplayTarget);
    QZPObjectKinds::install();
    QZPlayerServices::install(&playerServices);
    setSceneKeySource(&QZPScreenNavigator::sharedSceneKey);
    QZPInputController::setRunningScreenSource([]() -> QZPScreenHandle* { return QZPScreen::runningScreen(); });
    QZPScreenNavigator::setSceneHooks(programSceneHooks());
    installScreenObjectClasses();
}

bool load(const std::string& data)
{
    QZModelController* store = QZModelController::sharedInstance();
    store->clean();
    // One call per file and per class and pass; the bound only guards a loop.
    for (int step = 0; step < 10000; ++step) {
        store->setAutoRefresh(false, true);
        if (store->loadStep(data)) {
            store->setAutoRefresh(true, true);
            return true;
        }
    }
    return false;
}

void play()
{
    const std::vector<QZModel*> scenes = QZModelController::sharedInstance()->modelsOfClass("QZModelScreenScene");
    if (scenes.empty()) return;
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    navigator->setScene(ScreenModelAccess::keyOf(scenes.front()));
    engine::CCScene* scene = navigator->currentScene();
    if (!scene) return;
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->runWithScene(scene);
    for (int i = 0; i < kFrames; ++i) director->stepFrame(kFrame);
}

void tearDown()
{
    engine::CCDirector::purgeDirector();
    QZPScreenNavigator::purgeShared();
    QZPInputController::purgeAll();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    QZPGameplaySettings::purge();
    QZModelController::sharedInstance()->clean();
    QZPSettingsController::purge();
    engine::CCUserDefault::purgeSharedUserDefault();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    gScoreRecords.clear();
    gCheckpoints.clear();
    gSwitchStates.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool wired = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        wire();
        return true;
    }();
    (void)wired;
    const std::string project = fuzz_support::folder() + "/field";
    std::filesystem::remove_all(project);
    std::filesystem::create_directories(project + "/data");
    fuzz_support::writeFile(project + "/data/QZModelGeneralSettings.0.xml", reinterpret_cast<const char*>(data), size);
    engine::CCFileUtils::sharedFileUtils()->setResourceRoot(project);
    engine::CCUserDefault::setFilePath(project + "/UserDefault.xml");
    engine::Random::seed(1234);

    if (load(project + "/data")) play();
    tearDown();
    return 0;
}
