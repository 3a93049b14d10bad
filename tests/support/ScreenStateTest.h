#pragma once

#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenModelAccess.h"
#include "services/QZAdController.h"
#include "tests/support/ProgressStateTest.h"

namespace testing_support {

// ProgressStateTest for screens: also an empty model store with the
// catalogue, screens without open, idle or close frames, no navigator, no
// input hub or bound buttons, no ads state and no switch states.
class ScreenStateTest : public ProgressStateTest {
protected:
    void SetUp() override
    {
        ProgressStateTest::SetUp();
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
        ScreenModelAccess::setFramesReader([](const QZModel*) { return ScreenClock::Frames{0, 0, 0, false}; });
        QZAdController::shared()->resetForTesting();
        gSwitchStates.clear();
    }

    void TearDown() override
    {
        ScreenModelAccess::setFramesReader(nullptr);
        QZPInputController::clearBoundButtons();
        QZPInputController::purgeAll();
        engine::CCDirector::purgeDirector();
        QZPScreenNavigator::purgeShared();
        QZAdController::shared()->resetForTesting();
        QZModelController::sharedInstance()->clean();
        gSwitchStates.clear();
        ProgressStateTest::TearDown();
    }
};

} // namespace testing_support
