// The switch and lock buttons, and the web-link and social-page buttons.
#include "screens/buttons/QZPObjectButtonLock.h"
#include "screens/buttons/QZPObjectButtonSwitch.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/CCScene.h"
#include "model/framework/QZPAttributeKey.h"
#include "screens/QZPScreen.h"
#include "model/catalogue/QZModelObjectButtonFacebook.h"
#include "model/catalogue/QZModelObjectButtonSwitch.h"
#include "model/catalogue/QZModelObjectButtonUrl.h"
#include "model/catalogue/QZModelObjectLockButton.h"
#include "objects/gameplay/QZPInputAction.h"
#include "tests/screens/buttons/ButtonTestBase.h"
#include "tests/support/LogCapture.h"

#include <vector>

namespace {

// Hears the switch actions and counts button targets.
class Listener : public engine::CCObject {
public:
    // Switching on is recorded as the button action, and switching off as the released action.
    // This lets the test read the direction of each toggle.
    void switchedOn(engine::CCObject* sender) { heard.push_back({kInputControllerActionButton, sender}); }
    void switchedOff(engine::CCObject* sender) { heard.push_back({kInputControllerActionButtonReleased, sender}); }
    // This counts calls to the button's menu target, which is separate from the switch
    // subscriptions.
    void pressed(engine::CCObject*) { ++presses; }

    struct Heard {
        int action;
        engine::CCObject* sender;
    };
    std::vector<Heard> heard;
    int presses = 0;
};

class SwitchAndLockButtonsTest : public ButtonTestBase {
protected:
    QZPObjectButtonSwitch* switchFor(QZModelObjectButtonSwitch* model)
    {
        auto* button = dynamic_cast<QZPObjectButtonSwitch*>(createButtonForModel(model, nullptr));
        EXPECT_NE(button, nullptr);
        return button;
    }

    // The price of 10.7 is compared as is but charged truncated. Nine coins are refused, while 12
    // pay 10 and keep 2.
    QZModelObjectLockButton* lockModel(const std::string& name)
    {
        auto* model = create<QZModelObjectLockButton>("QZModelObjectLockButton");
        model->nameAttribute()->setValue(name);
        setEnum(model, "Unlock", "kInGameCurrency");
        setFloat(model, "Price", 10.7f);
        return model;
    }

    QZPObjectButtonLock* lockFor(QZModelObjectLockButton* model)
    {
        auto* button = dynamic_cast<QZPObjectButtonLock*>(createButtonForModel(model, nullptr));
        EXPECT_NE(button, nullptr);
        // The target is set only when the cast worked. Presses then count each time the lock
        // button follows through.
        if (button) button->setTarget(&listener, menu_selector(Listener::pressed));
        return button;
    }

    void subscribe()
    {
        QZPInputController* hub = QZPInputController::shared();
        hub->subscribe({kInputControllerActionButton, &listener, qzp_input_selector(Listener::switchedOn), 0});
        hub->subscribe({kInputControllerActionButtonReleased, &listener, qzp_input_selector(Listener::switchedOff), 0});
    }

    // The listener is a member that dies with the fixture, so it is unsubscribed from the shared
    // hub first. sharedIfExists avoids creating a hub only to unsubscribe from it.
    void TearDown() override
    {
        if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->unsubscribeTarget(&listener);
        ButtonTestBase::TearDown();
    }

    Listener listener;
};

} // namespace

TEST_F(SwitchAndLockButtonsTest, ASwitchStartsOnAndEachPressTogglesAndTellsTheSubscribers)
{
    subscribe();
    auto* model = create<QZModelObjectButtonSwitch>("QZModelObjectButtonSwitch");
    QZPObjectButtonSwitch* button = switchFor(model);
    EXPECT_TRUE(button->isOn());
    // The first press turns the switch off. unselected and activate send nothing, and the second
    // press turns it back on, so exactly two events arrive.
    button->selected();
    button->unselected();
    button->activate(); // calls no target
    button->selected();
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0].action, kInputControllerActionButtonReleased); // on -> off
    EXPECT_EQ(listener.heard[1].action, kInputControllerActionButton);
    EXPECT_EQ(listener.heard[0].sender, button);
    EXPECT_EQ(button->getUserObject(), model); // how subscribers recognise the switch
    // The shared table now holds the switch's state, on, keyed by its model.
    EXPECT_TRUE(gSwitchStates.at(model));
    EXPECT_EQ(listener.presses, 0);
}

// A key presses a switch as a finger does: not while the switch is off
// (its screen's buttons are disabled). The key is taken all the same.
TEST_F(SwitchAndLockButtonsTest, ASwitchThatIsOffIgnoresItsKey)
{
    subscribe();
    engine::RefPtr<QZPScreen> screen(new QZPScreen());
    screen->release();
    auto* model = create<QZModelObjectButtonSwitch>("QZModelObjectButtonSwitch");
    // The 'S' key is bound to this switch, so a press of that key reaches it.
    model->attributeNamed<QZPAttributeKey>("Keyboard Key")->setValue('S');
    QZPObjectButtonSwitch* button = switchFor(model);
    // Adding the button to the screen lets pressBoundButtons find it among that screen's children.
    screen->addChild(button);
    // The disabled pass comes first. The switch is still on and no entry exists, so the enabled
    // pass then shows the one toggle, to off, with one event and one table entry.
    for (const bool enabled : {false, true}) {
        button->setEnabled(enabled);
        EXPECT_TRUE(QZPInputController::pressBoundButtons('S', screen.get())) << enabled;
        // Releasing the key after each press makes the next pass a fresh press.
        QZPInputController::releaseBoundButtons('S');
        EXPECT_EQ(button->isOn(), !enabled) << enabled;
        EXPECT_EQ(listener.heard.size(), enabled ? 1u : 0u) << enabled;
        EXPECT_EQ(gSwitchStates.count(model), enabled ? 1u : 0u) << enabled;
    }
}

TEST_F(SwitchAndLockButtonsTest, SwitchesOfDifferentModelsKeepSeparateStatesAndANewSwitchTakesItsEntry)
{
    auto* first = create<QZModelObjectButtonSwitch>("QZModelObjectButtonSwitch");
    auto* second = create<QZModelObjectButtonSwitch>("QZModelObjectButtonSwitch");
    switchFor(first)->selected();
    EXPECT_FALSE(gSwitchStates.at(first));
    // Only a toggle writes an entry, so the untouched second model has none.
    EXPECT_EQ(gSwitchStates.count(second), 0u);
    EXPECT_TRUE(switchFor(second)->isOn());
    EXPECT_FALSE(switchFor(first)->isOn()); // built again: from the table

    // Another switch of the same model changed the entry meanwhile.
    QZPObjectButtonSwitch* stale = switchFor(first);
    switchFor(first)->selected();
    stale->selected();
    EXPECT_FALSE(gSwitchStates.at(first)); // off -> on -> off
}

TEST_F(SwitchAndLockButtonsTest, TheNavigatorEmptiesTheSwitchStatesWhenItBuildsANewScene)
{
    auto* model = create<QZModelObjectButtonSwitch>("QZModelObjectButtonSwitch");
    gSwitchStates[model] = false;
    QZPScreenNavigator::SceneHooks hooks;
    // The hook builds an empty scene, so currentScene can make a new scene without loading a
    // screen.
    hooks.uiScene = [](bool) { return engine::CCScene::create(); };
    QZPScreenNavigator::setSceneHooks(hooks);
    QZPScreenNavigator::shared()->currentScene();
    // The hooks are cleared again so that later tests do not build scenes through this lambda.
    QZPScreenNavigator::setSceneHooks({});
    EXPECT_TRUE(gSwitchStates.empty());
}

TEST_F(SwitchAndLockButtonsTest, ALockButtonPaysWholeCoinsUnlocksAndIsLockedAgainAfterTheReset)
{
    QZPObjectButtonLock* button = lockFor(lockModel("Bonus"));
    EXPECT_TRUE(button->isLocked());
    setCoins(9);
    button->activate(); // 9 < 10
    EXPECT_TRUE(button->isLocked());
    EXPECT_EQ(listener.presses, 0);
    // The total and the session are both 12, so after paying, the session follows the total down
    // to 2.
    setCoins(12, 12);
    button->activate();
    EXPECT_FALSE(button->isLocked());
    EXPECT_FALSE(gLockStates.at("Bonus"));
    EXPECT_EQ(coins(), 2);
    EXPECT_EQ(scoreRecordFor("").coins.session, 2);
    EXPECT_EQ(listener.presses, 0); // no auto follow
    // The lock is open now, so this activation calls the target.
    button->activate();
    EXPECT_EQ(listener.presses, 1);

    resetLockStates(); // the reset button
    // After the reset, the button sees that it is locked again only once it updates.
    button->update(0);
    EXPECT_TRUE(button->isLocked());
    // Two coins cannot pay 10.7, so no press follows.
    button->activate();
    EXPECT_EQ(listener.presses, 1);
}

TEST_F(SwitchAndLockButtonsTest, AnAutoLockButtonNavigatesOnceAfterItsUnlock)
{
    QZModelObjectLockButton* model = lockModel("Once");
    setBool(model, "Auto Lock", true);
    setBool(model, "Auto Follow", true);
    QZPObjectButtonLock* button = lockFor(model);
    setCoins(11);
    // Eleven coins pay 10, leaving 1. The button unlocks and calls the target in the same
    // activation.
    button->activate(); // pays, unlocks and follows at once
    EXPECT_EQ(listener.presses, 1);
    // Auto Lock has already written the entry back as locked.
    EXPECT_TRUE(gLockStates.at("Once"));
    button->update(0);
    EXPECT_TRUE(button->isLocked());
    button->activate(); // 1 coin left: nothing
    EXPECT_EQ(listener.presses, 1);
}

TEST_F(SwitchAndLockButtonsTest, AnUnlockerOpensTheLockAndTheButtonSeesItAtItsNextUpdate)
{
    QZPObjectButtonLock* button = lockFor(lockModel("Gate"));
    // The 300 fillers make the table rehash. The button still finds "Gate" by its name at the next
    // update.
    for (int i = 0; i < 300; ++i) gLockStates["filler " + std::to_string(i)] = true; // rehashes
    gLockStates["Gate"] = false;
    button->update(0);
    EXPECT_FALSE(button->isLocked());
}

TEST_F(SwitchAndLockButtonsTest, LinkButtonsSayWhenTheirAddressIsMissing)
{
    auto* url = create<QZModelObjectButtonUrl>("QZModelObjectButtonUrl");
    auto* facebook = create<QZModelObjectButtonFacebook>("QZModelObjectButtonFacebook");
    // Neither model has an address yet, so each button logs its own missing-address message when
    // activated.
    QZPObjectButton* urlButton = createButtonForModel(url, nullptr);
    QZPObjectButton* facebookButton = createButtonForModel(facebook, nullptr);
    ASSERT_NE(urlButton, nullptr);
    ASSERT_NE(facebookButton, nullptr);
    urlButton->setTarget(&listener, menu_selector(Listener::pressed));
    testing_support::LogCapture log;
    urlButton->activate();
    facebookButton->activate();
    EXPECT_TRUE(log.contains("Button URL is empty"));
    EXPECT_TRUE(log.contains("Facebook button URL and ID is empty"));
    // Once the URL is set, the next activation logs no further message, so the count stays at 1.
    setString(url, "URL", "https://example.org");
    urlButton->activate();
    EXPECT_EQ(log.count("Button URL is empty"), 1);
    // None of the three activations reached the listener's target.
    EXPECT_EQ(listener.presses, 0);
}
