/*
 * Fills the navigator's scene hooks with lambdas that build the UI and game-field scenes, and
 * after each rebuild reset the snapshot depth and clear the switch states.
 */
#include "screens/ProgramSceneHooks.h"

#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "screens/field/QZPScreenScene.h"
#include "screens/ui/QZPScreenUi.h"

QZPScreenNavigator::SceneHooks programSceneHooks()
{
    QZPScreenNavigator::SceneHooks hooks;
    hooks.uiScene = [](bool withSplash) { return QZPScreenUi::scene(withSplash); };
    hooks.gameFieldScene = [] { return QZPScreenScene::scene(); };
    hooks.sceneRebuilt = [] {
        QZPGameplaySettings::instance()->resetSnapshotDepth();
        gSwitchStates.clear();
    };
    return hooks;
}
