/*
 * Tests that a QZPObjectImage turns a QZModelObjectImage into one child sprite and drives it:
 * opacity, autohide fade, frame animation, pause and resume, and frame display. Each test builds
 * its model through the shared model controller and gives the image attribute a container from
 * `sprites`, so its frames are in the sprite-frame cache. `running` puts the image on a director
 * scene so its actions can run, and `display` finds the sprite. TearDown purges the director
 * first, then cleans the models, then finalizes the autorelease pool.
 */
#include "screens/ui/QZPObjectImage.h"

#include "engine/actions/CCActionManager.h"
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSprite.h"
#include "tests/support/CachedSprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::CCDirector;

namespace {

// Images whose containers have their frames in the sprite-frame cache.
class ObjectImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
    }

    void TearDown() override
    {
        CCDirector::purgeDirector();
        QZModelController::sharedInstance()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // An image model whose "Image" has that many frames (one frame shows still).
    QZModelObjectImage* imageModel(int frames)
    {
        auto* model =
            dynamic_cast<QZModelObjectImage*>(QZModelController::sharedInstance()->createModel("QZModelObjectImage"));
        model->imageAttribute()->setContainer(sprites.container(frames));
        return model;
    }

    // The image on a running scene: its actions run, and the director cleans it up with the scene.
    static QZPObjectImage* running(QZPObjectImage* image)
    {
        CCDirector* director = CCDirector::sharedDirector();
        // A second call reuses the scene already running, so loops that build several images add
        // them to one scene instead of calling runWithScene again.
        if (engine::CCScene* scene = director->getRunningScene()) {
            scene->addChild(image);
            return image;
        }
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(image);
        director->runWithScene(scene);
        // One pass of the director loop with a zero delta, so the new scene is running before the
        // test acts on the image.
        director->mainLoop(0);
        return image;
    }

    static engine::CCSprite* display(const QZPObjectImage* image)
    {
        // Gives nullptr when the image has no child or more than one, which the callers' ASSERT_NE
        // checks then report.
        return image->getChildrenCount() == 1 ? dynamic_cast<engine::CCSprite*>(image->getChildren()->objectAtIndex(0))
                                              : nullptr;
    }

    CachedSprites sprites;
};

} // namespace

TEST_F(ObjectImageTest, OpacityFollowsTheModelTimesTheFactorClamped)
{
    struct Case {
        float opacity;
        float factor;
        int expected;
    };
    // Each case expects truncation after multiplying by 255: 0.5 × 1 gives 127.5, so 127; 1 × 0.25
    // gives 63.75, so 63; 2 is clamped to 255 and -1 to 0.
    for (const Case& c : {Case{1, 1, 255}, Case{0.5f, 1, 127}, Case{1, 0.25f, 63}, Case{2, 1, 255}, Case{-1, 1, 0}}) {
        QZModelObjectImage* model = imageModel(1);
        model->setOpacity(c.opacity);
        QZPObjectImage* image = QZPObjectImage::create(model, 1, true);
        image->setOpacityFactor(c.factor);
        // A zero-length update copies the model's opacity onto the sprite without advancing the
        // clock.
        image->update(0);
        ASSERT_NE(display(image), nullptr);
        EXPECT_EQ(display(image)->getOpacity(), c.expected) << c.opacity << " x " << c.factor;
    }
}

TEST_F(ObjectImageTest, AutohideFadesOnceFromTheFirstUpdateAtItsDelayWhileVisible)
{
    for (const bool visible : {true, false}) {
        QZModelObjectImage* model = imageModel(1);
        // The model asks the image to fade 3 seconds after its first update.
        model->attributeNamed<QZPAttributeFloat>("Autohide")->setValue(3);
        QZPObjectImage* image = running(QZPObjectImage::create(model, 1, true));
        image->setVisible(visible);
        engine::CCSprite* sprite = display(image);
        ASSERT_NE(sprite, nullptr);

        // 2.5 seconds is short of the delay, so no fade action exists yet; the next 0.5 reaches
        // exactly 3, and the fade starts only for a visible image.
        image->update(2.5f);
        EXPECT_FALSE(image->faded());
        EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
        image->update(0.5f);
        EXPECT_EQ(image->faded(), visible) << visible;
        EXPECT_EQ(sprite->numberOfRunningActions(), visible ? 1u : 0u) << visible;
        if (!visible) continue;

        // From now on the fade, not the model, drives the opacity; a restart keeps it faded.
        sprite->setOpacity(40);
        image->update(0.1f);
        // After the fade has begun, the opacity set by hand on the sprite survives both an update
        // and a restart. So the model no longer writes opacity, and restart does not undo the
        // fade.
        image->restart();
        EXPECT_TRUE(image->faded());
        EXPECT_EQ(sprite->getOpacity(), 40);
    }
}

TEST_F(ObjectImageTest, RestartRunsTheFrameAnimationFromItsStartEvenAfterAStop)
{
    // Three frames make the image animate, with the animation action tagged kAnimationActionTag.
    QZPObjectImage* image = running(QZPObjectImage::create(imageModel(3), 1, true));
    engine::CCSprite* sprite = display(image);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getActionByTag(QZPObjectImage::kAnimationActionTag), nullptr);
    image->update(0.7f);

    // Stopping removes every action from the sprite, and restart must put the animation back and
    // reset the clock to zero.
    image->stopAnimation();
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    image->restart();
    EXPECT_EQ(image->time(), 0.0f);
    EXPECT_NE(sprite->getActionByTag(QZPObjectImage::kAnimationActionTag), nullptr);
    image->restart(); // a running animation starts over rather than running twice
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
}

TEST_F(ObjectImageTest, PauseAndResumeHoldTheSpritesActions)
{
    QZPObjectImage* image = running(QZPObjectImage::create(imageModel(3), 1, true));
    engine::CCSprite* sprite = display(image);
    ASSERT_NE(sprite, nullptr);
    engine::CCActionManager* actions = CCDirector::sharedDirector()->getActionManager();
    ASSERT_FALSE(actions->isTargetPaused(sprite));
    // Pause and resume act through the director's action manager on the sprite as target, not on
    // the image node.
    image->pauseAnimation();
    EXPECT_TRUE(actions->isTargetPaused(sprite));
    image->resumeAnimation();
    EXPECT_FALSE(actions->isTargetPaused(sprite));
}

TEST_F(ObjectImageTest, ShowFrameShowsThatFrameOfTheImage)
{
    QZModelObjectImage* model = imageModel(3);
    auto* container = dynamic_cast<QZModelSpriteContainer*>(model->image());
    QZPObjectImage* image = running(QZPObjectImage::create(model, 1, true));
    engine::CCSprite* sprite = display(image);
    ASSERT_NE(sprite, nullptr);
    ASSERT_FALSE(sprite->isFrameDisplayed(container->spriteFrameAt(2)));
    // 4 and -1 fall outside the three frames; the test asks only that the sprite shows whatever
    // spriteFrameAt returns for them.
    for (const int index : {2, 0, 1, 4, -1}) {
        image->showFrame(index);
        EXPECT_TRUE(sprite->isFrameDisplayed(container->spriteFrameAt(index))) << index;
    }
}

TEST_F(ObjectImageTest, WithoutImageThereIsNoDisplayNodeAndTheControlsDoNothing)
{
    // No container is set on the image attribute, so the image builds no display sprite and every
    // control call must be a harmless no-op.
    auto* model =
        dynamic_cast<QZModelObjectImage*>(QZModelController::sharedInstance()->createModel("QZModelObjectImage"));
    QZPObjectImage* image = QZPObjectImage::create(model, 1, true);
    EXPECT_EQ(image->getChildrenCount(), 0u);
    image->showFrame(1);
    image->stopAnimation();
    image->pauseAnimation();
    image->restart();
    EXPECT_EQ(image->getChildrenCount(), 0u);
    // The model is kept as the node's user data even without a sprite.
    EXPECT_EQ(image->getUserData(), model);
}
