#pragma once
// The navigator's scene builders as the program uses them: UI scenes, the
// game field's scene, and what every newly built scene starts from (the
// gameplay snapshot depth and the switch states). The composition root and
// headless runs of the field install the same ones.
#include "screens/QZPScreenNavigator.h"

QZPScreenNavigator::SceneHooks programSceneHooks();
