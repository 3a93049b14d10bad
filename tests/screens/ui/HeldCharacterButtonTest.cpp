// An on-screen move button held by a finger or by the button's key: the
// move ends when what held it lets go, also when the button was turned off
// meanwhile (the runner hit) or its screen went away (a pause or game-over
// screen replaces a game's overlay); nothing of that hold is left to keep
// the move on after another device's press and release, and the key's late
// release acts on nothing of the screen that came instead.

#include "screens/ui/QZPScreenUi.h"

#include "engine/base/CCPoolManager.h"
#include "engine/base/RefPtr.h"
#include "engine/input/CCTouch.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeKey.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputController.h"
#include "screens/QZPObjectButton.h"
#include "tests/support/ScreenStateTest.h"
#include "tests/support/TouchDispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::CCDirector;

namespace {

constexpr int kKey = 'D';
constexpr int kPadRight = 13;

enum class HeldBy { Key, Finger };

const char* nameOf(HeldBy by) { return by == HeldBy::Key ? "held by its key" : "held by a finger"; }

class HeldCharacterButton : public testing_support::ScreenStateTest {
protected:
    void SetUp() override
    {
        ScreenStateTest::SetUp();
        buttonModel = nullptr;
    }

    // A UI screen with a move-right button bound to the key, running in the
    // director (each screen made so has one such button).
    QZPScreenUi* runUi()
    {
        if (!buttonModel) {
            buttonModel = dynamic_cast<QZModelObjectButton*>(
                QZModelController::sharedInstance()->createModel("QZModelObjectButtonControl"));
            EXPECT_NE(buttonModel, nullptr);
            if (!buttonModel) return nullptr;
            buttonModel->actionAttribute()->setValue("kCharacterMoveRightButton");
            buttonModel->attributeNamed<QZPAttributeKey>("Keyboard Key")->setValue(kKey);
            QZModelScreen::findOrCreate(gStartScreenKey)->addScreenChild(buttonModel);
        }
        QZPScreenUi* ui = QZPScreenUi::create();
        EXPECT_NE(ui, nullptr);
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(ui, 0, 0);
        CCDirector::sharedDirector()->runWithScene(scene);
        CCDirector::sharedDirector()->mainLoop(0);
        return ui;
    }

    // A finger at the button's middle: down, or up.
    void touch(QZPObjectButton* button, bool down)
    {
        if (!finger) {
            finger = new engine::CCTouch();
            finger->release();
        }
        const engine::CCRect box = button->rect();
        const engine::CCPoint middle = button->getParent()->convertToWorldSpace(
            engine::CCPoint(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
        const engine::CCPoint view = CCDirector::sharedDirector()->convertToUI(middle);
        finger->setTouchInfo(0, view.x, view.y);
        testing_support::dispatchTouch(down ? engine::CCTOUCHBEGAN : engine::CCTOUCHENDED, finger.get());
    }

    // The screen's move button pressed by its key or by a finger.
    void press(QZPScreenUi* ui, QZPObjectButton* button, HeldBy by)
    {
        if (by == HeldBy::Key) {
            EXPECT_TRUE(QZPInputController::pressBoundButtons(kKey, ui));
        } else {
            touch(button, true);
        }
    }
    // Let go by that key or finger.
    void letGo(QZPObjectButton* button, HeldBy by)
    {
        if (by == HeldBy::Key) {
            QZPInputController::releaseBoundButtons(kKey);
        } else {
            touch(button, false);
        }
    }

    // A new run whose screen's move button its key or a finger holds, the
    // move begun; null when that did not come about.
    QZPObjectButton* holdMoveOfNewScreen(HeldBy by, QZPScreenUi*& ui)
    {
        TearDown();
        SetUp();
        ui = runUi();
        QZPObjectButton* button = ui ? ui->buttonForAction("kCharacterMoveRightButton") : nullptr;
        if (!button) return nullptr;
        press(ui, button, by);
        const bool begun = QZPInputController::shared()->heldActions() == std::vector<int>{kCharacterMoveRightButton};
        return begun ? button : nullptr;
    }

    // The overlay replaced, as a pause does: the old screen and its buttons go.
    static void screenGoes(QZPScreenUi* ui)
    {
        ui->removeFromParentAndCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->finalize();
        CCDirector::sharedDirector()->mainLoop(0);
    }

    engine::RefPtr<engine::CCTouch> finger;
    QZModelObjectButton* buttonModel = nullptr; // the store holds it
};

} // namespace

// The finger's hold ends with the screen (its menu lets the touch go); the
// key's hold ends with the screen too, so the key's release later finds
// nothing to let go. A screen whose buttons are off (its runner down) lets
// go of them the same way, and so does a button taken off a screen that
// stays (its menu forgets the touch without letting it go).
TEST_F(HeldCharacterButton, AMoveHeldByAButtonWhoseScreenWentEndsWithItsRelease)
{
    for (const HeldBy by : {HeldBy::Key, HeldBy::Finger}) {
        for (const bool off : {false, true}) {
            for (const bool buttonAlone : {false, true}) {
                SCOPED_TRACE(std::string(nameOf(by)) + (off ? ", its buttons off" : "") +
                             (buttonAlone ? ", the button taken off" : ", the screen gone"));
                QZPScreenUi* ui = nullptr;
                QZPObjectButton* button = holdMoveOfNewScreen(by, ui);
                ASSERT_NE(button, nullptr);
                QZPInputController* hub = QZPInputController::shared();
                if (off) ui->setButtonsEnabled(false);
                if (buttonAlone) {
                    ui->removeObjectForModel(buttonModel);
                    engine::CCPoolManager::sharedPoolManager()->finalize();
                    CCDirector::sharedDirector()->mainLoop(0);
                } else {
                    screenGoes(ui);
                }
                EXPECT_TRUE(hub->heldActions().empty()) << "the move ends as the button leaves";
                if (by == HeldBy::Key) QZPInputController::releaseBoundButtons(kKey);
                EXPECT_TRUE(hub->heldActions().empty()) << "the move stays ended";
                // Nothing of the old hold is left: the pad's press and release
                // of the move end it.
                hub->gamepadButtonPressed(kPadRight);
                hub->gamepadButtonReleased(kPadRight);
                EXPECT_TRUE(hub->heldActions().empty()) << "the move ends with the pad's release";
            }
        }
    }
}

// Turned off while held (the runner is hit as the player holds the move),
// the button still ends the move when its key or finger lets go.
TEST_F(HeldCharacterButton, AMoveHeldByAButtonTurnedOffEndsWithItsRelease)
{
    for (const HeldBy by : {HeldBy::Key, HeldBy::Finger}) {
        SCOPED_TRACE(nameOf(by));
        QZPScreenUi* ui = nullptr;
        QZPObjectButton* button = holdMoveOfNewScreen(by, ui);
        ASSERT_NE(button, nullptr);
        QZPInputController* hub = QZPInputController::shared();
        ui->setButtonsEnabled(false);
        letGo(button, by);
        EXPECT_TRUE(hub->heldActions().empty());
        EXPECT_FALSE(button->isSelected());
        hub->gamepadButtonPressed(kPadRight);
        hub->gamepadButtonReleased(kPadRight);
        EXPECT_TRUE(hub->heldActions().empty());
        // Off at the press, it begins nothing, and its release ends nothing
        // that another device holds.
        hub->gamepadButtonPressed(kPadRight);
        press(ui, button, by);
        letGo(button, by);
        EXPECT_EQ(hub->heldActions(), std::vector<int>{kCharacterMoveRightButton}) << "the pad still holds it";
        hub->gamepadButtonReleased(kPadRight);
        EXPECT_TRUE(hub->heldActions().empty());
    }
}

// The screen that came instead has a button of the same key: the key's
// release, whose press held the old button, neither releases nor presses
// the new one, and no move begins.
TEST_F(HeldCharacterButton, TheKeyLetGoAfterItsButtonsScreenWentActsOnNothingOfTheNextScreen)
{
    QZPScreenUi* ui = runUi();
    QZPInputController* hub = QZPInputController::shared();
    ASSERT_TRUE(QZPInputController::pressBoundButtons(kKey, ui));
    screenGoes(ui);
    QZPScreenUi* next = runUi();
    QZPObjectButton* button = next->buttonForAction("kCharacterMoveRightButton");
    ASSERT_NE(button, nullptr);
    QZPInputController::releaseBoundButtons(kKey);
    EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE(hub->heldActions().empty());
    // The key's next press presses the new button as usual.
    ASSERT_TRUE(QZPInputController::pressBoundButtons(kKey, next));
    EXPECT_EQ(hub->heldActions(), std::vector<int>{kCharacterMoveRightButton});
    QZPInputController::releaseBoundButtons(kKey);
    EXPECT_TRUE(hub->heldActions().empty());
}
