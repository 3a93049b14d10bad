/*
 * Tests how QZPAnimationObject builds nodes from a QZModelAnimation: image children become parts
 * made by the class-wide part host, game-object children become parts made by factories registered
 * per model class name, and a label only counts as a child. The recording host notes every call it
 * gets, so tests can check which controls reach the parts and how often. Time advances only
 * through update and only while visible; a looped animation fires its finish callback each pass,
 * and a one-pass one pauses its images and stops its particles at the end. Tag and z order follow
 * the parent, and outerZOrder walks up to the camera or the holding game object.
 */
#include "objects/QZPAnimationObject.h"
#include "objects/QZPAnimationObjectEmitters.h"
#include "objects/QZPAnimationPartHost.h"
#include "objects/QZPGameFieldCamera.h"
#include "objects/QZPObjectAsset.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelObjectAsset.h"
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
        // Each part gets a 40 x 20 content size, which the bounding-rect check depends on, and the
        // creation arguments are kept in made.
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
        // The factor is scaled by 100 and truncated, so 0.5 is noted as opacity50.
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
    // The node is ignored, so two images answering one control leave two identical entries.
    void note(const std::string& what, CCNode*) { calls.push_back(what); }
};

// Counts the finish callbacks of an animation.
class FinishCounter : public engine::CCObject {
public:
    // Target of setFinishCallback; it derives from CCObject so callfunc_selector can name this
    // member.
    void finished() { ++count; }
    int count = 0;
};

class AnimationObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from an installed catalogue, an empty model store and a fresh recording
        // host.
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
        host = std::make_shared<RecordingHost>();
        QZPAnimationObject::setPartHost(host);
    }

    void TearDown() override
    {
        QZPAnimationObject::setPartHost(nullptr);
        // Drains the autorelease pool, where created animations and parts end up, before the model
        // store is cleaned and the director purged.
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
        // Set on purpose so tests can check that building the animation clears stick-to-edge on
        // its image models.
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
    // Three children, the label included; the 60 frames come from the 2 s duration at 30 frames a
    // second, with speed 1.5 not counted.
    EXPECT_EQ(animation->childCount(), 3);
    EXPECT_EQ(animation->frameCount(), 60);
    // The model keeps its children by depth: back first.
    CCNode* first = animation->nodeAtIndex(0);
    CCNode* second = animation->nodeAtIndex(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Index 2 is the label, which has no part, and -1 is out of range; both give null.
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
    // 41 steps reach 4.1 s, just past the 4 s pass, so exactly one callback has fired.
    EXPECT_EQ(counter.count, 1);
    animation->setVisible(false);
    // Hidden time does not count: 100 more steps add no callback.
    for (int i = 0; i < 100; ++i) animation->update(0.1f);
    EXPECT_EQ(counter.count, 1);
    animation->setVisible(true);
    // The next 41 visible steps complete the second pass.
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
    // The animation's time and its image model's time advance together.
    animation->update(0.5f);
    EXPECT_FLOAT_EQ(animation->time(), 0.5f);
    EXPECT_FLOAT_EQ(part->time(), 0.5f);

    // Hiding the animation hides its part nodes too, and later updates move neither clock.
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
    // 1.2 s in a 1 s one-pass animation: the pass ends, the image is paused once and the time
    // reads 0 with the leftover 0.2 dropped; the timeline then keeps counting from there.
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
    // The model's time is set to 3 so start can be seen resetting it along with the animation's
    // own time.
    model->setTime(3);
    animation->start();
    EXPECT_FLOAT_EQ(animation->time(), 0);
    EXPECT_FLOAT_EQ(model->time(), 0);
    // Each control reaches both images in order, hence every entry twice below.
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
    // Added at z 500, yet the animation takes the owner's tag 77 and z order 12, and passes the
    // tag on to its part.
    owner->addChild(animation, 500);
    EXPECT_EQ(animation->getTag(), 77);
    EXPECT_EQ(animation->nodeAtIndex(0)->getTag(), 77);
    EXPECT_EQ(animation->getZOrder(), 12);

    // Removal passes no parent: the tag stays and nothing breaks.
    animation->retain();
    // Retained so removal with cleanup leaves it alive; afterwards the z order reads the 500 it
    // was added with, and release balances the retain.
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
    // The image still counts as a child, but with no host no node is made for it; start and update
    // must run without parts and the bounding rect stays empty.
    EXPECT_EQ(animation->childCount(), 1);
    EXPECT_EQ(animation->nodeAtIndex(0), nullptr);
    animation->start();
    animation->update(2);
    EXPECT_EQ(animation->boundingRect(), engine::CCRect());
}

namespace {

// A particle-like part: counts its emitter calls.
class EmitterPart : public QZPObjectAsset, public QZPAnimationObjectEmitters {
public:
    // A game-object part that also takes the emitter calls, counting each reset and stop.
    explicit EmitterPart(QZModelObjectAsset* model) : QZPObjectAsset(model) {}
    void resetEmitters() override { ++resets; }
    void stopEmitters() override { ++stops; }
    int resets = 0;
    int stops = 0;
};

class GamePartsTest : public AnimationObjectTest {
protected:
    void SetUp() override
    {
        AnimationObjectTest::SetUp();
        // Factories are keyed by model class name: particles build an EmitterPart, power-ups a
        // plain asset flagged kObjectTypePowerup; each is autoreleased before it is returned.
        QZPObjectAsset::registerKind("QZModelObjectAssetParticles", [](QZModelObjectAsset* model, bool) -> QZPObjectAsset* {
            auto* part = new EmitterPart(model);
            part->autorelease();
            return part;
        });
        QZPObjectAsset::registerKind("QZModelObjectAssetPowerup", [](QZModelObjectAsset* model, bool) -> QZPObjectAsset* {
            auto* part = new QZPObjectAsset(model);
            part->autorelease();
            part->setTypeFlags(kObjectTypePowerup);
            return part;
        });
    }

    void TearDown() override
    {
        // All three kinds are unregistered, the unit kind included, since one test registers it
        // itself; otherwise the factories would outlive the fixture.
        QZPObjectAsset::unregisterKind("QZModelObjectAssetParticles");
        QZPObjectAsset::unregisterKind("QZModelObjectAssetPowerup");
        QZPObjectAsset::unregisterKind("QZModelObjectAssetUnit");
        AnimationObjectTest::TearDown();
    }

    // A placed model of that class; power-ups get an asset, which makes them always appear.
    static QZModelObject* placed(const std::string& className, int z)
    {
        QZModelController* store = QZModelController::sharedInstance();
        auto* model = dynamic_cast<QZModelObjectAsset*>(store->createModel(className));
        model->setZDepth(z);
        if (className == "QZModelObjectAssetPowerup") model->setAsset(store->createModel("QZModelAssetPowerup"));
        return model;
    }
};

} // namespace

TEST_F(GamePartsTest, GameObjectPartsFollowTheAnimation)
{
    QZModelAnimation* model = animation(1, 1, false);
    QZModelObject* particles = placed("QZModelObjectAssetParticles", 0);
    QZModelObject* powerup = placed("QZModelObjectAssetPowerup", 2);
    model->addChild(particles);
    model->addChild(powerup);
    // Part 0 is the particles at depth 0 and part 1 the power-up at depth 2.
    QZPAnimationObject* animation = QZPAnimationObject::create(model, nullptr, true);

    auto* emitters = dynamic_cast<EmitterPart*>(animation->nodeAtIndex(0));
    auto* power = dynamic_cast<QZPObjectAsset*>(animation->nodeAtIndex(1));
    ASSERT_NE(emitters, nullptr);
    ASSERT_NE(power, nullptr);
    // Without a game field the parts have no layer and no body.
    EXPECT_EQ(emitters->layer(), nullptr);
    EXPECT_EQ(emitters->body(), nullptr);
    // Only the power-up part is marked as driven by its parent.
    EXPECT_TRUE(power->isDrivenByParent());
    EXPECT_FALSE(emitters->isDrivenByParent());

    // The opacity factor is passed on to game-object parts as well as images.
    animation->setOpacityFactor(0.25f);
    EXPECT_FLOAT_EQ(emitters->opacityFactor(), 0.25f);
    EXPECT_FLOAT_EQ(power->opacityFactor(), 0.25f);

    // start resets the emitters once and stop stops them once.
    animation->start();
    animation->stop();
    EXPECT_EQ(emitters->resets, 1);
    EXPECT_EQ(emitters->stops, 1);
    // A one-pass animation stops its particles at the end of the pass.
    animation->update(1.5f);
    EXPECT_EQ(emitters->stops, 2);
}

TEST_F(GamePartsTest, SpawnerPartsMoveBehindAndCopyTheirFlagOnRequest)
{
    QZPObjectAsset::registerKind("QZModelObjectAssetUnit", [](QZModelObjectAsset* model, bool) -> QZPObjectAsset* {
        auto* part = new QZPObjectAsset(model);
        part->autorelease();
        return part;
    });
    QZModelController* store = QZModelController::sharedInstance();
    auto* unit = dynamic_cast<QZModelObjectAsset*>(store->createModel("QZModelObjectAssetUnit"));
    unit->setAsset(store->createModel("QZModelAssetObstacle"));
    // A spawner component makes the unit a spawner.
    unit->addChild(store->createModel("QZModelComponentSpawner"));
    ASSERT_TRUE(unit->isSpawner());
    QZModelAnimation* model = animation(1, 1, true);
    model->addChild(unit);

    // Building the animation moves the spawner's model to depth -1, behind the rest; with the last
    // argument false the part does not copy the spawner flag, with true it does.
    QZPAnimationObject* plain = QZPAnimationObject::create(model, nullptr, false);
    EXPECT_EQ(unit->zDepth(), -1);
    EXPECT_FALSE(dynamic_cast<QZPObject*>(plain->nodeAtIndex(0))->isSpawner());
    QZPAnimationObject* copied = QZPAnimationObject::create(model, nullptr, true);
    EXPECT_TRUE(dynamic_cast<QZPObject*>(copied->nodeAtIndex(0))->isSpawner());
    EXPECT_EQ(copied->nodeAtIndex(0)->getZOrder(), -1);
}

TEST_F(GamePartsTest, OuterZOrderWalksUpToTheHoldingObject)
{
    QZModelAnimation* model = animation(1, 1, true);
    model->addChild(placed("QZModelObjectAssetPowerup", 0));
    QZPAnimationObject* inner = QZPAnimationObject::create(model, nullptr, false);
    QZPAnimationObject* outer = QZPAnimationObject::create(model, nullptr, false);
    EXPECT_EQ(inner->outerZOrder(), 0);

    // Nesting: inner in outer at z 3, outer in the camera at z 7, and the camera in the scene at z
    // 42, which replaces the 0 set just before.
    outer->addChild(inner, 3);
    QZPGameFieldCamera* camera = QZPGameFieldCamera::create();
    camera->setZOrder(0);
    CCNode* scene = CCNode::create();
    scene->addChild(camera, 42);
    camera->addChild(outer, 7);
    // Under the camera, the last animation answers its parent's z order.
    EXPECT_EQ(inner->outerZOrder(), 42);

    // Inside a game object: that object's own answer (its parent is the camera).
    camera->removeChild(outer, true);
    // A power-up game object made straight from its model, which holds the animation once it is
    // the camera's child.
    auto* holder = dynamic_cast<QZPObject*>(QZPObjectAsset::createObjectForModel(placed("QZModelObjectAssetPowerup", 0)));
    ASSERT_NE(holder, nullptr);
    camera->addChild(holder, 9);
    holder->addChild(outer, 1);
    EXPECT_EQ(inner->outerZOrder(), holder->outerZOrder());
    EXPECT_EQ(inner->outerZOrder(), 9);

    // The game-object part itself walks up through the animations.
    auto* part = dynamic_cast<QZPObject*>(inner->nodeAtIndex(0));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->outerZOrder(), 9);

    // Anything else above: 0.
    holder->removeChild(outer, true);
    CCNode* plain = CCNode::create();
    // A plain node above the animations, with no camera or game object, makes the answer 0.
    plain->addChild(outer, 5);
    EXPECT_EQ(inner->outerZOrder(), 0);
}
