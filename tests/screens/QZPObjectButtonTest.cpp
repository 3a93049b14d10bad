#include "screens/QZPObjectButton.h"
#include "screens/QZPScreen.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCMenu.h"
#include "host/services/QZPInputController.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeKey.h"

#include <gtest/gtest.h>

namespace {

class Counter : public engine::CCObject {
public:
    void hit(engine::CCObject*) { ++hits; }
    int hits = 0;
};

class ObjectButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
    }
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
        auto* model = dynamic_cast<QZModelObjectButton*>(
            QZModelController::sharedInstance()->createModel("QZModelObjectButton"));
        EXPECT_NE(model, nullptr);
        model->attributeNamed<QZPAttributeKey>("Keyboard Key")->setValue(key);
        QZPObjectButton* button = createButtonForModel(model, screen);
        engine::CCMenu* menu = engine::CCMenu::create();
        menu->addChild(button);
        screen->addChild(menu);
        return button;
    }
};

} // namespace

TEST_F(ObjectButtonTest, KeyPressesAndReleasesOnlyTheButtonOfTheReceivingScreen)
{
    engine::RefPtr<QZPScreen> first(new QZPScreen());
    first->release();
    engine::RefPtr<QZPScreen> second(new QZPScreen());
    second->release();
    Counter counter;
    QZPObjectButton* a = buttonOnScreen(0x20, first.get());
    QZPObjectButton* b = buttonOnScreen(0x20, second.get());
    a->setTarget(&counter, menu_selector(Counter::hit));
    b->setTarget(&counter, menu_selector(Counter::hit));

    EXPECT_TRUE(QZPInputController::pressBoundButtons(0x20, first.get()));
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(QZPInputController::releaseBoundButtons(0x20, first.get()));
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(counter.hits, 1);
}

TEST_F(ObjectButtonTest, KeyZeroAndMinusOneBindNothing)
{
    engine::RefPtr<QZPScreen> screen(new QZPScreen());
    screen->release();
    buttonOnScreen(0, screen.get());
    buttonOnScreen(-1, screen.get());
    EXPECT_FALSE(QZPInputController::pressBoundButtons(0, screen.get()));
    EXPECT_FALSE(QZPInputController::pressBoundButtons(-1, screen.get()));
}

TEST_F(ObjectButtonTest, PressReleaseCallbacksReplaceTheSelector)
{
    engine::RefPtr<QZPScreen> screen(new QZPScreen());
    screen->release();
    Counter counter;
    QZPObjectButton* button = buttonOnScreen(0x41, screen.get());
    const auto hit = static_cast<QZPObjectButton::Callback>(&Counter::hit);
    button->setPressReleaseCallbacks(&counter, hit, hit);
    button->press();
    button->releaseAndActivate();
    EXPECT_EQ(counter.hits, 2); // down and up; activate runs nothing more
}
