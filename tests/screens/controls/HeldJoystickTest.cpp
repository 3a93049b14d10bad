// A joystick held by a finger as its screen stops hearing touches: the
// overlay replaced (a pause or game-over screen takes the game's overlay),
// or the screen left for the next one (which may wait for its pictures): the
// finger dragged or let go afterwards pushes nothing; a move held by an
// on-screen button ends with its screen, and so should the joystick's push.
// The joystick of a screen still running as a test ends is not left in the
// touch dispatcher the tests share.
#include "screens/controls/QZPObjectButtonJoystick.h"
#include "screens/ui/QZPScreenUi.h"

#include "engine/base/CCPoolManager.h"
#include "engine/base/RefPtr.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/Clock.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZModelObjectManipulator.h"
#include "model/catalogue/QZModelObjectSwipeControl.h"
#include "model/catalogue/QZModelScreen.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputController.h"
#include "tests/objects/support/FakeCharacter.h"
#include "tests/screens/buttons/ButtonTestBase.h"
#include "tests/support/TouchDispatch.h"

#include <gtest/gtest.h>

#include <string>

using engine::CCDirector;
using engine::CCPoint;

namespace {

// Asks for the next screen each time it hears a swipe.
class NextScreenOnSwipe : public engine::CCObject {
public:
    void heard(engine::CCObject*)
    {
        ++heardCount;
        if (screen) screen->replaceScene(engine::CCScene::create());
    }
    QZPScreenUi* screen = nullptr;
    int heardCount = 0;
};

enum class Leaves { OverlayReplaced, NextScreenAskedFor };

class HeldJoystick : public ButtonTestBase, public testing::WithParamInterface<Leaves> {
protected:
    void TearDown() override
    {
        if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->removeCharacter(&runner);
        ButtonTestBase::TearDown();
    }

    // A running UI screen with a relative joystick (a 200 x 200 area round (200, 200)).
    QZPScreenUi* runUiWithJoystick()
    {
        auto* model = create<QZModelObjectManipulator>("QZModelObjectManipulator");
        setFloat(model, "Sensitivity", 1);
        setEnum(model, "Control Style", "kControlStyleRelative");
        model->setPosition(CCPoint(200, 200));
        model->setScale(CCPoint(2, 2));
        QZModelScreen::findOrCreate(gStartScreenKey)->addScreenChild(model);
        QZPScreenUi* ui = QZPScreenUi::create();
        if (!ui) return nullptr;
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(ui, 0, 0);
        CCDirector::sharedDirector()->runWithScene(scene);
        CCDirector::sharedDirector()->mainLoop(0);
        return ui;
    }

    // The finger at a GL point of the window: down, dragged or up.
    void finger(engine::ccTouchType type, float x, float y)
    {
        if (!touch) {
            touch = new engine::CCTouch();
            touch->release();
        }
        const CCPoint view = CCDirector::sharedDirector()->convertToUI(CCPoint(x, y));
        touch->setTouchInfo(0, view.x, view.y);
        testing_support::dispatchTouch(type, touch.get());
    }

    // The overlay replaced as a pause does (the screen goes), or the next
    // screen asked for (the screen stays on show until it comes).
    static void stopHearing(QZPScreenUi* ui, Leaves how)
    {
        if (how == Leaves::OverlayReplaced) {
            ui->removeFromParentAndCleanup(true);
            engine::CCPoolManager::sharedPoolManager()->finalize();
            CCDirector::sharedDirector()->mainLoop(0);
        } else {
            ui->replaceScene(engine::CCScene::create());
        }
    }

    FakeCharacter runner;
    engine::RefPtr<engine::CCTouch> touch;
};

// The same, without routes.
class ScreenTouchControls : public HeldJoystick {};

} // namespace

// The finger goes down on the joystick and drags right: the runner is
// pushed. The screen then stops hearing touches (its overlay replaced, or
// the next screen asked for): the finger dragged on and let go moves the
// runner no further.
TEST_P(HeldJoystick, TheFingerDraggedOnAfterItsScreenStoppedHearingPushesNothing)
{
    QZPScreenUi* ui = runUiWithJoystick();
    ASSERT_NE(ui, nullptr);
    QZPInputController* hub = QZPInputController::shared();
    hub->addCharacter(&runner);
    finger(engine::CCTOUCHBEGAN, 200, 200);
    finger(engine::CCTOUCHMOVED, 260, 200);
    ASSERT_GT(runner.direction.x, 0.0f) << "the joystick did not push the runner";
    stopHearing(ui, GetParam());
    const CCPoint before = runner.direction;
    finger(engine::CCTOUCHMOVED, 300, 200);
    EXPECT_EQ(runner.direction, before) << "the finger dragged on pushes the runner";
    finger(engine::CCTOUCHMOVED, 120, 200);
    EXPECT_EQ(runner.direction, before) << "the finger dragged back pushes the runner";
    finger(engine::CCTOUCHENDED, 120, 200);
    CCDirector::sharedDirector()->mainLoop(0);
    EXPECT_TRUE(runner.direction == before || runner.direction == CCPoint(0, 0));
}

// A pause or game-over screen replaces the game's overlay while the finger
// holds the joystick pushing the runner, and the finger is let go on the
// pause screen. Expected, as for a move held by an on-screen button: the
// push ends with the joystick's screen, so the game resumed does not run
// on by itself.
TEST_F(ScreenTouchControls, ItsPushEndsWhenAPauseReplacesItsOverlay)
{
    QZPScreenUi* ui = runUiWithJoystick();
    ASSERT_NE(ui, nullptr);
    QZPInputController::shared()->addCharacter(&runner);
    finger(engine::CCTOUCHBEGAN, 200, 200);
    finger(engine::CCTOUCHMOVED, 260, 200);
    ASSERT_GT(runner.direction.x, 0.0f) << "the joystick did not push the runner";
    stopHearing(ui, Leaves::OverlayReplaced);
    finger(engine::CCTOUCHENDED, 260, 200);
    CCDirector::sharedDirector()->mainLoop(0);
    EXPECT_EQ(runner.direction, CCPoint(0, 0)) << "the runner is still pushed after the finger was let go";
}

INSTANTIATE_TEST_SUITE_P(Routes, HeldJoystick, testing::Values(Leaves::OverlayReplaced, Leaves::NextScreenAskedFor),
                         [](const testing::TestParamInfo<Leaves>& info) {
                             return std::string(info.param == Leaves::OverlayReplaced ? "OverlayReplaced"
                                                                                      : "NextScreenAskedFor");
                         });

// The screens' fixture ends with a UI screen holding a joystick still
// running: the next test starts with no touch control of it in the touch
// dispatcher the tests share (one left there would take that test's touches
// over its place first).
TEST_F(ScreenTouchControls, TheNextTestStartsWithoutTheJoystickOfTheScreenRunningAtTheEnd)
{
    QZPScreenUi* ui = runUiWithJoystick();
    ASSERT_NE(ui, nullptr);
    const engine::CCTouchDelegate* joystick = nullptr;
    for (const auto& entry : ui->objects())
        if (auto* found = dynamic_cast<QZPObjectButtonJoystick*>(entry.second)) joystick = found;
    ASSERT_NE(joystick, nullptr);
    ASSERT_TRUE(CCDirector::sharedDirector()->getTouchDispatcher()->isRegistered(joystick));
    TearDown();
    SetUp();
    EXPECT_FALSE(CCDirector::sharedDirector()->getTouchDispatcher()->isRegistered(joystick))
        << "the joystick of the last test's screen still hears touches";
}

// The next screen asked for from inside the swipe area's own touch handler
// (its swipe's subscriber changes the screen): the area leaves the
// dispatcher while it hears the touch. The rest of the stroke and a second
// stroke give no second swipe, and the old screen goes (the sanitizers
// watch) once the new one shows.
TEST_F(ScreenTouchControls, ASwipeThatAsksForTheNextScreenIsTheOnlyOneHeard)
{
    engine::Clock::useManualTime(100);
    auto* model = create<QZModelObjectSwipeControl>("QZModelObjectSwipeControl");
    model->setPosition(CCPoint(200, 200));
    model->setScale(CCPoint(2, 2));
    QZModelScreen::findOrCreate(gStartScreenKey)->addScreenChild(model);
    QZPScreenUi* ui = QZPScreenUi::create();
    ASSERT_NE(ui, nullptr);
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(ui, 0, 0);
    CCDirector::sharedDirector()->runWithScene(scene);
    CCDirector::sharedDirector()->mainLoop(0);
    NextScreenOnSwipe listener;
    listener.screen = ui;
    QZPInputController::shared()->subscribe({kInputSwipeRight, &listener, qzp_input_selector(NextScreenOnSwipe::heard), 0});

    finger(engine::CCTOUCHBEGAN, 200, 200);
    finger(engine::CCTOUCHMOVED, 260, 200);
    EXPECT_EQ(listener.heardCount, 1) << "the stroke gave no swipe";
    listener.screen = nullptr; // the screen may go from here on
    finger(engine::CCTOUCHMOVED, 320, 200);
    finger(engine::CCTOUCHENDED, 320, 200);
    for (int f = 0; f < 5; ++f) CCDirector::sharedDirector()->mainLoop(0);
    EXPECT_NE(CCDirector::sharedDirector()->getRunningScene(), scene) << "the next screen never showed";
    finger(engine::CCTOUCHBEGAN, 200, 200);
    finger(engine::CCTOUCHMOVED, 260, 200);
    finger(engine::CCTOUCHENDED, 260, 200);
    EXPECT_EQ(listener.heardCount, 1) << "the swipe area of the screen left gave another swipe";
    if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->unsubscribeTarget(&listener);
    engine::Clock::useSystemTime();
}
