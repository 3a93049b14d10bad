// The demo's menu in a real X11 window while the locked Robot is in the
// middle of the character selector, as a player clicks it: the badge
// unlocks the Robot with the coins collected, the words under PLAY (which
// say PLAY starts the Runner) answer no click, and PLAY starts the Runner.
// Dragging the Robot to the middle shows the words, dragging it away hides
// them, and once the Robot is unlocked they are gone.

#include "tests/support/WindowShape.h"
#include "desktop/DisplayObjects.h"
#include "engine/base/CCAffineTransform.h"
#include "engine/input/CCSet.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/window/CCEGLView.h"
#include "objects/QZPAnimationObject.h"
#include "screens/ui/QZPObjectCharacterSelector.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/window/DrawnFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using engine::CCPoint;
using engine::CCRect;

namespace {

constexpr int kRunner = 0;
constexpr int kRobot = 1;
constexpr int kRobotPrice = 25;

constexpr int kWidth = 568;
constexpr int kHeight = 320;

class DemoSelectorWords : public DemoGameTest {
protected:
    void SetUp() override
    {
        DemoGameTest::SetUp();
        view = engine::CCEGLView::sharedOpenGLView();
        ASSERT_TRUE(view->createWindow("menu unlock words", kWidth, kHeight)) << "needs an X11 display (xvfb-run)";
        view->setFrameSize(kWidth, kHeight);
        view->setDesignResolutionSize(1136, 640, testing_support::kDemoPolicy);
        display_objects::install(); // the unlock part's pictures, as the composition root plugs them in
        // The demo's atlases, as the loading sequence adds them.
        for (const auto& entry : std::filesystem::directory_iterator(kDemo + "/data/atlases"))
            if (entry.path().extension() == ".plist")
                engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
                    "data/atlases/" + entry.path().filename().string());
    }

    void TearDown() override
    {
        DemoGameTest::TearDown();
        display_objects::uninstall();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::CCEGLView::purgeSharedOpenGLView();
        engine::CCDirector::purgeDirector();
        engine::MatrixStack::reset();
    }

    static QZPObjectCharacterSelector* selector()
    {
        return dynamic_cast<QZPObjectCharacterSelector*>(shownObject("Character Selector"));
    }

    static CCRect shownBox(engine::CCNode* node)
    {
        return engine::CCRectApplyAffineTransform(node->boundingBox(), node->getParent()->nodeToWorldTransform());
    }

    // The words under PLAY: the unlock part's second part, or null.
    static engine::CCNode* words()
    {
        QZPObjectCharacterSelector* s = selector();
        QZPAnimationObject* unlock = s ? s->unlockAnimation() : nullptr;
        engine::CCNode* part = unlock ? unlock->nodeAtIndex(1) : nullptr;
        if (part && part->getChildrenCount() > 0) return static_cast<engine::CCNode*>(part->getChildren()->objectAtIndex(0));
        return part;
    }

    static bool wordsShow()
    {
        engine::CCNode* w = words();
        for (engine::CCNode* n = w; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return w != nullptr;
    }

    // The finger, as the mouse drives it: pressed, moved and let go at design points.
    void send(void (engine::CCTouchDispatcher::*phase)(engine::CCSet*, engine::CCEvent*), const CCPoint& at)
    {
        if (!finger) return;
        const CCPoint ui = engine::CCDirector::sharedDirector()->convertToUI(at);
        finger->setTouchInfo(0, ui.x, ui.y);
        engine::RefPtr<engine::CCSet> set(engine::CCSet::create());
        set->addObject(finger.get());
        (engine::CCDirector::sharedDirector()->getTouchDispatcher()->*phase)(set.get(), nullptr);
    }
    void press(const CCPoint& at)
    {
        finger.reset(new engine::CCTouch());
        finger->release();
        send(&engine::CCTouchDispatcher::touchesBegan, at);
    }
    void moveTo(const CCPoint& at) { send(&engine::CCTouchDispatcher::touchesMoved, at); }
    void letGo(const CCPoint& at)
    {
        send(&engine::CCTouchDispatcher::touchesEnded, at);
        finger.reset();
    }

    void click(const CCPoint& at)
    {
        press(at);
        step(2);
        letGo(at);
        step(2);
    }

    // The menu with the Robot locked in the middle and 30 coins.
    static void lockedRobotInTheMiddle()
    {
        ASSERT_TRUE(openMenu(kRunner));
        scoreRecordFor("").coins.total = 30;
        step(30);
        ASSERT_NE(selector(), nullptr);
        selector()->selectItem(kRobot);
        step(60);
        ASSERT_FALSE(QZPSettingsController::shared()->isCharacterUnlocked(kRobot));
        ASSERT_NE(selector()->unlockButton(), nullptr);
        ASSERT_TRUE(selector()->unlockButton()->isVisible());
    }

    static CCPoint middle(const CCRect& box) { return CCPoint(box.getMidX(), box.getMidY()); }

    engine::CCEGLView* view = nullptr;
    engine::RefPtr<engine::CCTouch> finger;
};

} // namespace

TEST_F(DemoSelectorWords, TheWordsAnswerNoClickAndPlayStartsTheRunner)
{
    ASSERT_NO_FATAL_FAILURE(lockedRobotInTheMiddle());
    ASSERT_NE(words(), nullptr) << "no words under PLAY";
    ASSERT_TRUE(wordsShow());
    click(middle(shownBox(words())));
    step(30);
    EXPECT_FALSE(QZPSettingsController::shared()->isCharacterUnlocked(kRobot)) << "a click on the words unlocked";
    EXPECT_EQ(scoreRecordFor("").coins.total, 30);
    EXPECT_EQ(field(), nullptr) << "a click on the words started a game";
    EXPECT_TRUE(wordsShow());

    auto* play = shownObject("Play");
    ASSERT_NE(play, nullptr);
    click(middle(shownBox(play)));
    step(60);
    ASSERT_NE(field(), nullptr) << "PLAY started no game";
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), kRunner);
    QZPObject* runner = character();
    ASSERT_NE(runner, nullptr);
    auto* asset = dynamic_cast<QZModelObjectAsset*>(runner->model());
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->asset()->name(), "Runner");
}

TEST_F(DemoSelectorWords, TheBadgeUnlocksTheRobotAndTheWordsGo)
{
    ASSERT_NO_FATAL_FAILURE(lockedRobotInTheMiddle());
    click(middle(shownBox(selector()->unlockButton())));
    step(30);
    EXPECT_TRUE(QZPSettingsController::shared()->isCharacterUnlocked(kRobot)) << "the badge did not unlock";
    EXPECT_EQ(scoreRecordFor("").coins.total, 30 - kRobotPrice);
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), kRobot);
    EXPECT_FALSE(selector()->unlockButton()->isVisible());
    EXPECT_FALSE(wordsShow()) << "the words stay after the Robot was unlocked";
}

// A drag from the Runner towards the Robot and back: the words show while the
// Robot is in the middle, and go with it; a Robot unlocked shows none.
TEST_F(DemoSelectorWords, TheWordsFollowTheCharacterInTheMiddleWhileDragging)
{
    ASSERT_TRUE(openMenu(kRunner));
    step(30);
    QZPObjectCharacterSelector* s = selector();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(wordsShow()) << "words with the Runner in the middle";
    const CCRect box = shownBox(s);
    const CCPoint from(box.getMidX(), box.getMidY());
    const float spread = s->items().size() > 1 ? s->items()[kRobot].regularIcon->getPositionX() -
                                                     s->items()[kRunner].regularIcon->getPositionX()
                                               : 0;
    ASSERT_GT(spread, 0);

    press(from);
    bool seenWithRobot = false;
    for (int i = 1; i <= 20; ++i) {
        moveTo(CCPoint(from.x - spread * i / 20.0f, from.y));
        step(1);
        const bool robot = s->currentIndex() == kRobot;
        if (robot) seenWithRobot = true;
        EXPECT_EQ(wordsShow(), robot) << "step " << i << " of the drag";
    }
    EXPECT_TRUE(seenWithRobot) << "the drag never brought the Robot to the middle";
    for (int i = 19; i >= 0; --i) {
        moveTo(CCPoint(from.x - spread * i / 20.0f, from.y));
        step(1);
        EXPECT_EQ(wordsShow(), s->currentIndex() == kRobot) << "step " << i << " of the way back";
    }
    letGo(from);
    step(90);
    EXPECT_EQ(s->currentIndex(), kRunner);
    EXPECT_FALSE(wordsShow()) << "words after the Runner came back";

    QZPSettingsController::shared()->unlockCharacter(kRobot);
    s->selectItem(kRobot);
    step(60);
    EXPECT_FALSE(wordsShow()) << "words with the unlocked Robot in the middle";
}
