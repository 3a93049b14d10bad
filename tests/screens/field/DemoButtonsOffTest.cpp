// While the runner is down the demo's buttons are off: the pause button keeps
// its dimmed look when its key (Escape) is pressed and released, once or
// again, and when the key held it as the life was lost; Escape does nothing
// then. While the runner runs, the key shows the button's press.

#include "engine/render/CCSpriteFrameCache.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/framework/QZModelLoadCursor.h"
#include "screens/QZPObjectButton.h"
#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kSpace = 32;

enum Look { Normal, Pressed, Dimmed, Mixed };

class DemoButtonsOff : public DemoGameTest {
protected:
    void TearDown() override
    {
        DemoGameTest::TearDown();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }

    // The pictures of the screens built from now on, as the loading sequence adds them.
    static void addAtlases()
    {
        for (QZModel* atlas : QZModelController::sharedInstance()->modelsOfClass("QZModelAtlas"))
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(QZModelLoadCursor::dataPath(
                "atlases/atlas_ID" + std::to_string(static_cast<int>(atlas->id())) + ".plist"));
    }

    // The shown overlay's button that Escape presses, or null.
    static QZPObjectButton* pauseButton()
    {
        auto* overlay = dynamic_cast<QZPScreen*>(QZPScreenNavigator::shared()->currentUiLayer());
        if (!overlay) return nullptr;
        for (QZPObjectButton* button : overlay->buttons())
            if (button->model() && button->model()->keyboardKey() == kEscape) return button;
        return nullptr;
    }

    static Look look(const QZPObjectButton* button)
    {
        const auto shown = [](const engine::CCNode* image) { return image && image->isVisible(); };
        const bool normal = shown(button->getNormalImage());
        const bool pressed = shown(button->getSelectedImage());
        const bool dimmed = shown(button->getDisabledImage());
        if (normal + pressed + dimmed != 1) return Mixed;
        return normal ? Normal : pressed ? Pressed : Dimmed;
    }

    static bool escapeDown() { return QZPInputController::pressBoundButtons(kEscape, QZPScreen::topScreen()); }
    static void escapeUp() { QZPInputController::releaseBoundButtons(kEscape); }
};

} // namespace

TEST_F(DemoButtonsOff, APauseButtonThatIsOffKeepsItsDimmedLookUnderItsKey)
{
    ASSERT_TRUE(openMenu(0));
    addAtlases();
    step(30);
    tap(kSpace);
    untilLive();
    step(30);
    const std::string playing = uiKey();

    // Running: the key shows the press (let go without pausing).
    QZPObjectButton* button = pauseButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->getSelectedImage() && button->getDisabledImage()) << "the button's pictures";
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(look(button), Normal);
    ASSERT_TRUE(escapeDown());
    step(3);
    EXPECT_EQ(look(button), Pressed);
    QZPInputController::cancelBoundButtons(kEscape);
    EXPECT_EQ(look(button), Normal);

    // Down: pressed and released twice, the button stays dimmed and does nothing.
    dieOnSpikes();
    ASSERT_FALSE(field()->inputController()->hasLiveCharacter());
    button = pauseButton();
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->isEnabled());
    EXPECT_EQ(look(button), Dimmed);
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press == 0 ? "first Escape" : "second Escape");
        EXPECT_TRUE(escapeDown()) << "the key is taken, not the back key";
        step(3);
        EXPECT_EQ(look(button), Dimmed);
        escapeUp();
        step(3);
        EXPECT_EQ(look(button), Dimmed);
        EXPECT_EQ(uiKey(), playing) << "no pause";
        ASSERT_FALSE(field()->inputController()->hasLiveCharacter()) << "still down";
    }

    // The key held the button as the next life was lost: let go, the button
    // shows no press and does nothing.
    untilLive();
    step(30);
    button = pauseButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(escapeDown());
    step(3);
    EXPECT_EQ(look(button), Pressed);
    dieOnSpikes();
    ASSERT_FALSE(button->isEnabled());
    EXPECT_EQ(look(button), Dimmed);
    escapeUp();
    step(3);
    EXPECT_EQ(look(button), Dimmed);
    EXPECT_EQ(uiKey(), playing) << "no pause";
}
