#include "objects/QZPAnimationObject.h"
#include "objects/QZPAnimationPartHost.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/framework/QZModelController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;

namespace {

// Image parts as plain nodes of the image model's size; every call is noted.
class RecordingHost : public QZPAnimationPartHost {
public:
    CCNode* createImage(QZModelObjectImage* model, float speed, bool looped) override
    {
        CCNode* node = CCNode::create();
        node->setContentSize(CCSize(40, 20));
        made.push_back({model, speed, looped});
        return node;
    }
    void restartImage(CCNode* image) override { note("restart", image); }
    void stopImage(CCNode* image) override { note("stop", image); }
    void pauseImage(CCNode* image) override { note("pause", image); }
    void resumeImage(CCNode* image) override { note("resume", image); }
    void showImageFrame(CCNode* image, int frame) override { note("frame" + std::to_string(frame), image); }
    void setImageOpacityFactor(CCNode* image, float factor) override
    {
        note("opacity" + std::to_string(static_cast<int>(factor * 100)), image);
    }

    struct Made {
        QZModelObjectImage* model;
        float speed;
        bool looped;
    };
    std::vector<Made> made;
    std::vector<std::string> calls;
    std::map<const CCNode*, int> updates;

private:
    void note(const std::string& what, CCNode*) { calls.push_back(what); }
};

// Counts the finish callbacks of an animation.
class FinishCounter : public engine::CCObject {
public:
    void finished() { ++count; }
    int count = 0;
};

class AnimationObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
        host = std::make_shared<RecordingHost>();
        QZPAnimationObject::setPartHost(host);
    }

    void TearDown() override
    {
        QZPAnimationObject::setPartHost(nullptr);
        engine::CCPoolManager::sharedPoolManager()->finalize();
        QZModelController::sharedInstance()->clean();
        engine::CCDirector::purgeDirector();
    }

    QZModelObjectImage* image(const CCPoint& position, int z)
    {
        auto* model = dynamic_cast<QZModelObjectImage*>(
            QZModelController::sharedInstance()->createModel("QZModelObjectImage"));
        model->setPosition(position);
        model->setZDepth(z);
        model->setStickToEdge(true);
        return model;
    }

    QZModelAnimation* animation(float duration, float speed, bool looped)
    {
        auto* model = dynamic_cast<QZModelAnimation*>(QZModelController::sharedInstance()->createModel("QZModelAnimation"));
        model->setDuration(duration);
        model->setAnimationSpeed(speed);
        model->setLooped(looped);
        return model;
    }

    std::shared_ptr<RecordingHost> host;
};

} // namespace

TEST_F(AnimationObjectTest, NullModelGivesNoAnimation)
{
    EXPECT_EQ(QZPAnimationObject::create(nullptr, nullptr, false), nullptr);
}

TEST_F(AnimationObjectTest, ImagePartsArePlacedAtTheirTransformInChildOrder)
{
    QZModelAnimation* model = animation(2, 1.5f, false);
    QZModelObjectImage* back = image(CCPoint(10, 20), -1);
    QZModelObjectImage* front = image(CCPoint(-30, 5), 3);
    model->addChild(front);
    model->addChild(back);
    auto* label = dynamic_cast<QZModelObject*>(QZModelController::sharedInstance()->createModel("QZModelObjectLabel"));
    label->setZDepth(10);
    model->addChild(label); // no part for it

    QZPAnimationObject* animation = QZPAnimationObject::create(model, nullptr, true);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(host->made.size(), 2u);
    for (const RecordingHost::Made& made : host->made) {
        EXPECT_FLOAT_EQ(made.speed, 1.5f);
        EXPECT_FALSE(made.looped);
        EXPECT_FALSE(made.model->stickToEdge());
    }
    EXPECT_EQ(animation->childCount(), 3);
    EXPECT_EQ(animation->frameCount(), 60);
    // The model keeps its children by depth: back first.
    CCNode* first = animation->nodeAtIndex(0);
    CCNode* second = animation->nodeAtIndex(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(animation->nodeAtIndex(2), nullptr);
    EXPECT_EQ(animation->nodeAtIndex(-1), nullptr);
    EXPECT_EQ(first->getPosition(), CCPoint(10, 20));
    EXPECT_EQ(first->getZOrder(), -1);
    EXPECT_EQ(second->getPosition(), CCPoint(-30, 5));
    EXPECT_EQ(second->getZOrder(), 3);
    EXPECT_EQ(first->getParent(), animation);
    // Two 40 x 20 parts centred on the object.
    EXPECT_EQ(animation->boundingRect(), engine::CCRect(-20, -10, 40, 20));
}

TEST_F(AnimationObjectTest, FinishCallbackEveryPassOfVisibleTime)
{
    QZModelAnimation* model = animation(2, 0.5f, true);
    model->addChild(image(CCPoint(), 0));
    QZPAnimationObject* animation = QZPAnimationObject::create(model, nullptr, false);
    FinishCounter counter;
    animation->setFinishCallback(&counter, callfunc_selector(FinishCounter::finished));

    // Duration 2 at speed 0.5: once every 4 seconds of visible time.
    for (int i = 0; i < 41; ++i) animation->update(0.1f);
    EXPECT_EQ(counter.count, 1);
    animation->setVisible(false);
    for (int i = 0; i < 100; ++i) animation->update(0.1f);
    EXPECT_EQ(counter.count, 1);
    animation->setVisible(true);
    for (int i = 0; i < 41; ++i) animation->update(0.1f);
    EXPECT_EQ(counter.count, 2);
    // Looped: the images play on.
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(AnimationObjectTest, HiddenAnimationNeitherAdvancesNorUpdatesItsParts)
{
    QZModelAnimation* model = animation(5, 1, true);
    QZModelObjectImage* part = image(CCPoint(), 0);
    model->addChild(part);
    QZPAnimationObject* animation = QZPAnimationObject::create(model, nullptr, false);
    animation->update(0.5f);
    EXPECT_FLOAT_EQ(animation->time(), 0.5f);
    EXPECT_FLOAT_EQ(part->time(), 0.5f);

    animation->setVisible(false);
    EXPECT_FALSE(animation->nodeAtIndex(0)->isVisible());
    animation->update(0.5f);
    EXPECT_FLOAT_EQ(animation->time(), 0.5f);
    EXPECT_FLOAT_EQ(part->time(), 0.5f);
}

TEST_F(AnimationObjectTest, OnePassAnimationPausesItsImagesAndTheTimelineRunsOn)
{
    QZModelAnimation* model = animation(1, 1, false);
    model->addChild(image(CCPoint(), 0));
    QZPAnimationObject* animation = QZPAnimationObject::create(model, nullptr, false);
    animation->update(0.6f);
    animation->update(0.6f);
    EXPECT_EQ(host->calls, std::vector<std::string>{"pause"});
    EXPECT_FLOAT_EQ(animation->time(), 0);
    animation->update(0.25f);
    EXPECT_FLOAT_EQ(animation->time(), 0.25f);
}

TEST_F(AnimationObjectTest, ControlsReachEveryImage)
{
    QZModelAnimation* model = animation(1, 1, true);
    model->addChild(image(CCPoint(), 0));
    model->addChild(image(CCPoint(), 1));
    QZPAnimationObject* animation = QZPAnimationObject::create(model, nullptr, false);
    animation->update(0.5f);
    model->setTime(3);
    animation->start();
    EXPECT_FLOAT_EQ(animation->time(), 0);
    EXPECT_FLOAT_EQ(model->time(), 0);
    animation->stop();
    animation->pause();
    animation->resume();
    animation->showFrame(4);
    animation->setOpacityFactor(0.5f);
    EXPECT_FLOAT_EQ(animation->opacityFactor(), 0.5f);
    const std::vector<std::string> expected{"restart", "restart", "stop",   "stop",   "pause",     "pause",
                                            "resume",  "resume",  "frame4", "frame4", "opacity50", "opacity50"};
    EXPECT_EQ(host->calls, expected);
}

TEST_F(AnimationObjectTest, TakesItsParentsTagAndZOrder)
{
    QZModelAnimation* model = animation(1, 1, true);
    model->addChild(image(CCPoint(), 0));
    QZPAnimationObject* animation = QZPAnimationObject::create(model, nullptr, false);
    EXPECT_EQ(animation->getZOrder(), 0);
    CCNode* owner = CCNode::create();
    owner->setTag(77);
    owner->setZOrder(12);
    owner->addChild(animation, 500);
    EXPECT_EQ(animation->getTag(), 77);
    EXPECT_EQ(animation->nodeAtIndex(0)->getTag(), 77);
    EXPECT_EQ(animation->getZOrder(), 12);

    // Removal passes no parent: the tag stays and nothing breaks.
    animation->retain();
    owner->removeChild(animation, true);
    EXPECT_EQ(animation->getParent(), nullptr);
    EXPECT_EQ(animation->getTag(), 77);
    EXPECT_EQ(animation->getZOrder(), 500);
    animation->release();
}

TEST_F(AnimationObjectTest, WithoutAHostThereAreNoImageParts)
{
    QZPAnimationObject::setPartHost(nullptr);
    QZModelAnimation* model = animation(1, 1, true);
    model->addChild(image(CCPoint(), 0));
    QZPAnimationObject* animation = QZPAnimationObject::create(model, nullptr, false);
    EXPECT_EQ(animation->childCount(), 1);
    EXPECT_EQ(animation->nodeAtIndex(0), nullptr);
    animation->start();
    animation->update(2);
    EXPECT_EQ(animation->boundingRect(), engine::CCRect());
}
