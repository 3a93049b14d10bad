#include "desktop/CompositionRoot.h"

#include "desktop/DisplayObjects.h"
#include "desktop/MessageBox.h"
#include "desktop/PostedWindowRequests.h"
#include "engine/window/CCEGLView.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZGameplaySettingsTarget.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/catalogue/QZPlayerServices.h"
#include "model/catalogue/QZSoundMuteSource.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "objects/QZPObjectAssetMirror.h"
#include "objects/QZPObjectKinds.h"
#include "objects/gameplay/GameplaySettingsTarget.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "screens/NavigatorPlayerServices.h"
#include "screens/ProgramSceneHooks.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenObjectClasses.h"
#include "screens/field/QZPScreenScene.h"
#include "screens/ui/QZPScreenUi.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "services/QZPSettingsMuteSource.h"
#include "services/QZPAlertDialog.h"
#include "services/QZPWindowRequests.h"

#include <utility>

namespace CompositionRoot {

namespace {

// The seam objects live as long as the program.
PostedWindowRequests gWindowRequests;
// Alerts, and a start that fails, are message boxes over the player's window.
MessageBox gMessageBox([] { return engine::CCEGLView::sharedOpenGLView()->getWindowHandle(); });
GameplaySettingsTarget gGameplayTarget;
NavigatorPlayerServices gPlayerServices;

// model: the catalogue's classes, shapes and choice-list refreshers.
void wireModel()
{
    QZCatalogue::install();
}

// model -> services: what the models read of the player's progress.
void wireProgress()
{
    // Sound models read the mute switches.
    QZPSettingsMuteSource::installShared();
    // Banners ask whether the player bought them away.
    QZModelScreen::setAdsRemovedQuery([] { return QZPSettingsController::shared()->isAdsRemoved(); });
    // The game-over delay is the selected character's.
    setSelectedCharacterProvider([] { return QZPSettingsController::shared()->selectedCharacter(); });
    // The platform services reach the window, and the player through message boxes.
    QZPWindowRequests::install(&gWindowRequests);
    QZPAlertDialog::install(&gMessageBox);
}

// model -> objects: the live gameplay settings.
void wireGameplay()
{
    // Loading the general settings drops the live record, so the next reader
    // rebuilds it from the new values.
    QZModelGeneralSettings::setSettingsLoadedHook(&QZPGameplaySettings::purge);
    // Gameplay power-ups write the live settings.
    QZGameplaySettingsTarget::install(&gGameplayTarget);
    // The runtime kinds of placed objects, for the object factory.
    QZPObjectKinds::install();
}

// lower floors -> screens: the navigator, the screens and the scenes they build.
void wireScreens(ProgramParts& parts)
{
    // Unlocker and label models ask the navigator and the progress store.
    QZPlayerServices::install(&gPlayerServices);
    // The score records follow the current world.
    setSceneKeySource(&QZPScreenNavigator::sharedSceneKey);
    // The input hub hands keypad events to the running screen.
    QZPInputController::setRunningScreenSource([]() -> QZPScreenHandle* { return QZPScreen::runningScreen(); });

    QZPScreenNavigator::setSceneHooks(programSceneHooks());

    // Special buttons, touch and tilt controls, the character selector.
    installScreenObjectClasses();
    // Labels as text objects; animation parts as screen images.
    display_objects::install();
    // The field draws itself again into each mirror.
    QZPScreenScene::setMirrorRenderer({[](QZPObject* object) {
                                           if (auto* mirror = dynamic_cast<QZPObjectAssetMirror*>(object))
                                               mirror->beginRender();
                                       },
                                       [](QZPObject* object) {
                                           if (auto* mirror = dynamic_cast<QZPObjectAssetMirror*>(object))
                                               mirror->endRender();
                                       }});

    QZPScreenUi::setLoadingStep(std::move(parts.loadingStep));
}

} // namespace

void wire(ProgramParts parts)
{
    wireModel();
    wireProgress();
    wireGameplay();
    wireScreens(parts);
}

void unwire()
{
    display_objects::uninstall();
    QZPScreenUi::setLoadingStep(nullptr);
    QZPScreenNavigator::setSceneHooks({});
    QZPInputController::setRunningScreenSource(nullptr);
    setSceneKeySource(nullptr);
    QZPlayerServices::install(nullptr);
    QZGameplaySettingsTarget::install(nullptr);
    QZModelGeneralSettings::setSettingsLoadedHook(nullptr);
    QZPAlertDialog::install(nullptr);
    QZPWindowRequests::install(nullptr);
    setSelectedCharacterProvider(nullptr);
    QZModelScreen::setAdsRemovedQuery(nullptr);
    QZSoundMuteSource::install(nullptr);
    // The catalogue stays registered: the store keeps building its models.
}

std::vector<Seam> seams()
{
    const QZPScreenNavigator::SceneHooks& hooks = QZPScreenNavigator::sceneHooks();
    return {
        {"catalogue classes", QZModelController::sharedInstance()->hasCreator("QZModelObjectButton")},
        {"sound mute source", QZSoundMuteSource::current() != nullptr},
        {"ads-removed query", QZModelScreen::hasAdsRemovedQuery()},
        {"selected character provider", hasSelectedCharacterProvider()},
        {"window requests", QZPWindowRequests::current() != nullptr},
        {"alert dialog", QZPAlertDialog::current() != nullptr},
        {"settings-loaded hook", QZModelGeneralSettings::hasSettingsLoadedHook()},
        {"gameplay settings target", QZGameplaySettingsTarget::current() != nullptr},
        {"player services", QZPlayerServices::current() != nullptr},
        {"scene key source", hasSceneKeySource()},
        {"running screen source", QZPInputController::hasRunningScreenSource()},
        {"UI scene builder", static_cast<bool>(hooks.uiScene)},
        {"game field builder", static_cast<bool>(hooks.gameFieldScene)},
        {"scene rebuilt hook", static_cast<bool>(hooks.sceneRebuilt)},
        {"loading step", QZPScreenUi::hasLoadingStep()},
        {"display objects", display_objects::installed()},
    };
}

} // namespace CompositionRoot
