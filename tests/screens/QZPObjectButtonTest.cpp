/*
 * Tests QZPObjectButton as built by createButtonForModel from QZModelObjectButton models: key
 * bindings through QZPInputController, press and release callbacks, looks taken from sprite
 * containers, sounds, touch emulation and autohide. The fixture empties the model store around
 * each test and afterwards clears key bindings and purges the director. Its helpers put a button
 * on a screen inside a menu or on a running scene. Counter serves as a menu target and
 * EffectCounter as a sound backend that counts effects.
 */
#include "screens/QZPObjectButton.h"
#include "screens/QZPScreen.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCMenu.h"
#include "engine/scene/CCScene.h"
#include "objects/gameplay/QZPInputController.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/framework/QZModelController.h"
#include "model/catalogue/QZModelSound.h"
#include "model/catalogue/QZSoundBackend.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeKey.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/framework/QZPAttributeSprite.h"
#include "engine/scene/CCSprite.h"
#include "tests/support/CachedSprites.h"

#include <gtest/gtest.h>

namespace {

// A menu target whose selector counts its calls and ignores the sender.
class Counter : public engine::CCObject {
public:
    void hit(engine::CCObject*) { ++hits; }
    int hits = 0;
};

// Counts the sound effects started.
class EffectCounter : public QZSoundBackend {
public:
    // Installs itself for its lifetime; the destructor installs nullptr rather than any earlier
    // backend.
    EffectCounter() { install(this); }
    ~EffectCounter() override { install(nullptr); }
    // Each effect returns the running count, so ids are 1, 2, 3 and so on.
    int play2d(const std::string&, bool, float) override { return ++played; }
    void stop(int) override {}
    bool isLoop(int) const override { return false; }
    void setLoop(int, bool) override {}
    void setVolume(int, float) override {}
    float volume(int) const override { return 0; }
    void setFinishCallback(int, FinishCallback) override {}
    void uncache(const std::string&) override {}
    void stopBackgroundMusic(bool) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    int played = 0;
};

class ObjectButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
    }
    // Bound keys are cleared before the director is purged and the store cleaned, and the
    // autorelease pool is drained last.
    void TearDown() override
    {
        QZPInputController::clearBoundButtons();
        engine::CCDirector::purgeDirector();
        QZModelController::sharedInstance()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // A plain button with that key on a screen of its own.
    QZPObjectButton* buttonOnScreen(int key, QZPScreen* screen)
    {
        // The key goes on the "Keyboard Key" attribute before the button is built, and the screen
        // given here is the one pressBoundButtons later matches against.
        auto* model = dynamic_cast<QZModelObjectButton*>(
            QZModelController::sharedInstance()->createModel("QZModelObjectButton"));
        EXPECT_NE(model, nullptr);
        model->attributeNamed<QZPAttributeKey>("Keyboard Key")->setValue(key);
        QZPObjectButton* button = createButtonForModel(model, screen);
        // The button sits in a menu that becomes a child of the screen.
        engine::CCMenu* menu = engine::CCMenu::create();
        menu->addChild(button);
        screen->addChild(menu);
        return button;
    }

    static QZModelObjectButton* plainModel()
    {
        return dynamic_cast<QZModelObjectButton*>(
            QZModelController::sharedInstance()->createModel("QZModelObjectButton"));
    }

    static engine::CCSprite* sprite(engine::CCNode* node) { return dynamic_cast<engine::CCSprite*>(node); }

    // The button on a running scene, which the director cleans up with its animations.
    static QZPObjectButton* onStage(QZPObjectButton* button)
    {
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        if (engine::CCScene* scene = director->getRunningScene()) {
            scene->addChild(button);
            return button;
        }
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(button);
        director->runWithScene(scene);
        director->mainLoop(0);
        return button;
    }

    CachedSprites sprites;
};

} // namespace

TEST_F(ObjectButtonTest, KeyPressesAndReleasesOnlyTheButtonOfTheReceivingScreen)
{
    engine::RefPtr<QZPScreen> first(new QZPScreen());
    // RefPtr holds its own reference, so releasing the one from new leaves the screen owned by the
    // RefPtr alone.
    first->release();
    engine::RefPtr<QZPScreen> second(new QZPScreen());
    second->release();
    Counter counter;
    QZPObjectButton* a = buttonOnScreen(0x20, first.get());
    QZPObjectButton* b = buttonOnScreen(0x20, second.get());
    a->setTarget(&counter, menu_selector(Counter::hit));
    b->setTarget(&counter, menu_selector(Counter::hit));

    // The press names the receiving screen, so only a, on first, is selected although both buttons
    // share key 0x20; the release takes only the key and activates a once.
    EXPECT_TRUE(QZPInputController::pressBoundButtons(0x20, first.get()));
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(QZPInputController::releaseBoundButtons(0x20));
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(counter.hits, 1);
}

// The window lost the keyboard while the key held the button: it lets go of
// the button without its menu action.
TEST_F(ObjectButtonTest, ACancelledKeyLetsTheButtonGoWithoutActivatingIt)
{
    engine::RefPtr<QZPScreen> screen(new QZPScreen());
    screen->release();
    Counter counter;
    QZPObjectButton* button = buttonOnScreen(0x20, screen.get());
    button->setTarget(&counter, menu_selector(Counter::hit));
    EXPECT_TRUE(QZPInputController::pressBoundButtons(0x20, screen.get()));
    EXPECT_TRUE(button->isSelected());
    // Cancelling deselects without running the target and ends the press, so a later release
    // returns false.
    EXPECT_TRUE(QZPInputController::cancelBoundButtons(0x20));
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(counter.hits, 0);
    EXPECT_FALSE(QZPInputController::releaseBoundButtons(0x20)) << "the press is over";
    EXPECT_EQ(counter.hits, 0);
}

// A button taken off its screen while its key holds it (a pause replaces the
// game's buttons) lets the key go: the key's release in the same frame, while
// the button still exists, activates nothing; back on a screen, the button is
// pressed and activated by the key's next press as before.
TEST_F(ObjectButtonTest, AButtonTakenOffItsScreenWhileItsKeyHoldsItIsNotActivatedByTheRelease)
{
    engine::RefPtr<QZPScreen> screen(new QZPScreen());
    screen->release();
    Counter counter;
    QZPObjectButton* button = buttonOnScreen(0x20, screen.get());
    button->setTarget(&counter, menu_selector(Counter::hit));
    // Holding the menu keeps it available to take the button back after removal.
    engine::RefPtr<engine::CCNode> menu(button->getParent());
    menu->onEnter(); // shown
    ASSERT_TRUE(QZPInputController::pressBoundButtons(0x20, screen.get()));
    EXPECT_TRUE(button->isSelected());
    // Keeps the button alive after removeFromParentAndCleanup, so the release below reaches a
    // button that still exists.
    engine::RefPtr<QZPObjectButton> alive(button);
    button->removeFromParentAndCleanup(true);
    // Removal alone drops the selection.
    EXPECT_FALSE(button->isSelected());
    QZPInputController::releaseBoundButtons(0x20);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(counter.hits, 0);
    // Back in the menu, the button binds again, and a full press and release activate it once.
    menu->addChild(button);
    ASSERT_TRUE(QZPInputController::pressBoundButtons(0x20, screen.get()));
    EXPECT_TRUE(button->isSelected());
    QZPInputController::releaseBoundButtons(0x20);
    EXPECT_EQ(counter.hits, 1);
    // Balances the earlier onEnter.
    menu->onExit();
}

TEST_F(ObjectButtonTest, KeyZeroAndMinusOneBindNothing)
{
    engine::RefPtr<QZPScreen> screen(new QZPScreen());
    screen->release();
    buttonOnScreen(0, screen.get());
    buttonOnScreen(-1, screen.get());
    // Neither key binds, so pressing it finds no button and returns false.
    EXPECT_FALSE(QZPInputController::pressBoundButtons(0, screen.get()));
    EXPECT_FALSE(QZPInputController::pressBoundButtons(-1, screen.get()));
}

TEST_F(ObjectButtonTest, PressReleaseCallbacksReplaceTheSelector)
{
    engine::RefPtr<QZPScreen> screen(new QZPScreen());
    screen->release();
    Counter counter;
    QZPObjectButton* button = buttonOnScreen(0x41, screen.get());
    // Counter::hit, converted to the button's callback type, serves as both the down and the up
    // callback.
    const auto hit = static_cast<QZPObjectButton::Callback>(&Counter::hit);
    button->setPressReleaseCallbacks(&counter, hit, hit);
    button->press();
    button->releaseAndActivate();
    EXPECT_EQ(counter.hits, 2); // down and up; activate runs nothing more
}

TEST_F(ObjectButtonTest, LooksComeFromTheImageTintedForPressedAndDisabledUnlessAPressedImageIsGiven)
{
    const engine::ccColor3B white{255, 255, 255};
    const engine::ccColor3B grey{128, 128, 128};
    const engine::ccColor3B dark{60, 60, 60};
    for (const bool ownSelectedImage : {false, true}) {
        QZModelObjectButton* model = plainModel();
        // Container 1 is the normal image; on the second pass container 2 is also set as the
        // selected image.
        model->imageAttribute()->setContainer(sprites.container(1));
        QZModelSpriteContainer* pressedLook = sprites.container(2);
        if (ownSelectedImage) model->attributeNamed<QZPAttributeSprite>("Image Selected")->setContainer(pressedLook);
        // The button is put on a running scene before its images' actions are checked.
        QZPObjectButton* button = onStage(createButtonForModel(model, nullptr));
        ASSERT_TRUE(sprite(button->getNormalImage()) && sprite(button->getSelectedImage()) &&
                    sprite(button->getDisabledImage()));
        EXPECT_EQ(sprite(button->getNormalImage())->getColor(), white);
        // Without its own selected image the pressed look is the image tinted grey (128); with one
        // it stays white. The disabled look is tinted dark (60) either way.
        EXPECT_EQ(sprite(button->getSelectedImage())->getColor(), ownSelectedImage ? white : grey) << ownSelectedImage;
        // Only the two-frame pressed image animates.
        EXPECT_EQ(sprite(button->getSelectedImage())->getActionByTag(76) != nullptr, ownSelectedImage);
        EXPECT_EQ(sprite(button->getDisabledImage())->getColor(), dark);
    }
}

TEST_F(ObjectButtonTest, WithoutImageTheButtonIsAnInvisibleTouchArea)
{
    QZPObjectButton* button = createButtonForModel(plainModel(), nullptr);
    ASSERT_NE(button, nullptr);
    const engine::CCSprite* area = sprite(button->getNormalImage());
    ASSERT_NE(area, nullptr);
    // Without an image the normal look is a 100 by 100 black sprite at opacity 0, and there are no
    // selected or disabled images.
    EXPECT_EQ(area->getContentSize(), engine::CCSize(100, 100));
    EXPECT_EQ(area->getColor(), (engine::ccColor3B{0, 0, 0}));
    EXPECT_EQ(area->getOpacity(), 0);
    EXPECT_EQ(button->getSelectedImage(), nullptr);
    EXPECT_EQ(button->getDisabledImage(), nullptr);
}

TEST_F(ObjectButtonTest, OnlyAnEnabledButtonCallsBackAndSoundsWhenPressedAndReleased)
{
    for (const bool enabled : {true, false}) {
        // Made inside the loop, so each pass counts effects from zero and uninstalls the backend
        // at the end of the pass.
        EffectCounter effects;
        QZModelObjectButton* model = plainModel();
        auto* sound = QZModelController::sharedInstance()->createModel("QZModelSound");
        // One sound serves as both click and release sound, so an enabled press and release play
        // two effects.
        model->attributeNamed<QZPAttributeSound>("Click Sound")->setValue(sound);
        model->attributeNamed<QZPAttributeSound>("Release Sound")->setValue(sound);
        QZPObjectButton* button = createButtonForModel(model, nullptr);
        Counter counter;
        const auto hit = static_cast<QZPObjectButton::Callback>(&Counter::hit);
        button->setPressReleaseCallbacks(&counter, hit, hit);
        button->setEnabled(enabled);
        button->press();
        button->releaseAndActivate();
        // Disabled, neither callback runs and no sound plays.
        EXPECT_EQ(counter.hits, enabled ? 2 : 0) << enabled;
        EXPECT_EQ(effects.played, enabled ? 2 : 0) << enabled;
    }
}

TEST_F(ObjectButtonTest, TouchEmulationPressesOnceAndReleasesAndActivatesBelowOneHalf)
{
    QZModelObjectButton* model = plainModel();
    auto* emulation = model->attributeNamed<QZPAttributeFloat>("Touch Emulation");
    QZPObjectButton* button = createButtonForModel(model, nullptr);
    Counter counter;
    button->setTarget(&counter, menu_selector(Counter::hit));
    struct Step {
        float value;
        bool selected;
        int activations;
    };
    // Each step sets the emulated value and then updates one frame of 1/30 s: 0.2 does nothing; 1
    // presses once, and staying at 1 presses no more; 0.5 still holds; 0.49 releases and
    // activates; 0 stays released; 0.7 presses again; 0.1 releases for the second activation.
    for (const Step& step : {Step{0.2f, false, 0}, Step{1, true, 0}, Step{1, true, 0}, Step{0.5f, true, 0},
                             Step{0.49f, false, 1}, Step{0, false, 1}, Step{0.7f, true, 1}, Step{0.1f, false, 2}}) {
        emulation->setValue(step.value);
        button->update(1.0f / 30);
        EXPECT_EQ(button->isSelected(), step.selected) << step.value;
        EXPECT_EQ(counter.hits, step.activations) << step.value;
    }
}

TEST_F(ObjectButtonTest, AutohideFadesTheLooksOnceWhileVisibleAndARewindDoesNotBringThemBack)
{
    for (const bool visible : {true, false}) {
        QZModelObjectButton* model = plainModel();
        model->imageAttribute()->setContainer(sprites.container(1));
        // The autohide time is 3 seconds.
        model->attributeNamed<QZPAttributeFloat>("Autohide")->setValue(3);
        QZPObjectButton* button = onStage(createButtonForModel(model, nullptr));
        button->setVisible(visible);
        engine::CCSprite* normal = sprite(button->getNormalImage());
        ASSERT_NE(normal, nullptr);
        // After 2.9 s no fade has started; the extra 0.1 s brings the total to 3 s and starts one
        // action on the normal image, but only while the button is visible.
        button->update(2.9f);
        EXPECT_EQ(normal->numberOfRunningActions(), 0u);
        button->update(0.1f);
        EXPECT_EQ(normal->numberOfRunningActions(), visible ? 1u : 0u) << visible;
        if (!visible) continue;

        // Faded: neither the model's opacity nor a rewind starts it again.
        normal->setOpacity(30);
        // The 3 s update after the rewind reaches the autohide time again, yet the count stays at
        // one action.
        button->resetAnimationTime();
        button->update(3.0f);
        EXPECT_EQ(normal->getOpacity(), 30);
        EXPECT_EQ(normal->numberOfRunningActions(), 1u);
    }
}
