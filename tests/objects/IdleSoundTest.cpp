// The idle sound: looping while the object is near the screen centre, its
// volume falling with the distance, silent and stopped beyond half a window
// plus 300 pixels, fading out when no character is left.
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCNode.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZPAttributeSound.h"
#include "tests/objects/support/FakeCharacter.h"
#include "tests/objects/support/FakeSoundBackend.h"
#include "tests/objects/support/ObjectFixture.h"

using engine::CCPoint;
using engine::RefPtr;

namespace {

class IdleSoundTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        hub = new QZPInputController();
        layer = engine::CCNode::create();
        auto* model = placedUnit(box(20, 20));
        sound = create<QZModelSound>("QZModelSound");
        dynamic_cast<QZModel*>(model->asset())->attributeNamed<QZPAttributeSound>("Idle Sound")->setValue(sound);
        object = TestAssetObject::create(model);
        object->setLayer(layer.get());
        layer->addChild(object.get());
    }
    void TearDown() override
    {
        object.reset();
        layer.reset();
        hub->release();
        ObjectFixture::TearDown();
    }
    float centreX() const { return engine::CCDirector::sharedDirector()->getWinSize().width / 2; }
    float range() const { return centreX() + 300; }

    FakeSoundBackend backend;
    QZPInputController* hub = nullptr;
    RefPtr<engine::CCNode> layer;
    QZModelSound* sound = nullptr;
    RefPtr<TestAssetObject> object;
};

} // namespace

TEST_F(IdleSoundTest, VolumeFallsWithTheDistanceFromTheScreenCentre)
{
    ASSERT_EQ(object->idleSound(), sound);
    struct Case {
        float offset;
        bool playing;
        float volume;
    };
    const float r = range();
    for (const Case& c : {Case{0, true, 1}, Case{r / 2, true, 0.5f}, Case{-r / 4, true, 0.75f}, Case{r + 1, false, 0},
                          Case{r * 0.9f, true, 0.1f}}) {
        object->setPosition(centreX() + c.offset, 200);
        object->updateIdleSound(1.0f / 60);
        EXPECT_EQ(object->idleSoundId() != -1, c.playing) << c.offset;
        if (c.playing) {
            EXPECT_NEAR(backend.volume(object->idleSoundId()), c.volume, 1e-4) << c.offset;
            EXPECT_TRUE(backend.isLoop(object->idleSoundId()));
        }
    }
    EXPECT_EQ(backend.stopped.size(), 1u); // stopped once when it went out of range
}

TEST_F(IdleSoundTest, StaysSilentOutsideTheNormalStateAndWithoutALayer)
{
    object->setPosition(centreX(), 200);
    object->setState(kObjectStateActive);
    object->updateIdleSound(1.0f / 60);
    EXPECT_EQ(object->idleSoundId(), -1);
    object->setState(kObjectStateNormal);
    object->setLayer(nullptr);
    object->updateIdleSound(1.0f / 60);
    EXPECT_EQ(object->idleSoundId(), -1);
    EXPECT_FLOAT_EQ(object->distanceFromScreenCentre(), 0);
}

TEST_F(IdleSoundTest, FadesOutOverOneSecondWithoutALiveCharacter)
{
    object->setPosition(centreX(), 200);
    object->updateIdleSound(1.0f / 60);
    const int id = object->idleSoundId();
    ASSERT_NE(id, -1);
    auto* dead = new FakeCharacter();
    dead->state = kObjectStateDying;
    hub->addCharacter(dead);
    object->updateIdleSound(0.25f);
    EXPECT_NEAR(backend.volume(id), 0.75f, 1e-4);
    object->updateIdleSound(0.5f);
    EXPECT_NEAR(backend.volume(id), 0.25f, 1e-4);
    object->updateIdleSound(0.5f);
    EXPECT_EQ(object->idleSoundId(), -1);
    EXPECT_EQ(backend.stopped.back(), id);
    hub->removeCharacter(dead);
    dead->release();
}

TEST_F(IdleSoundTest, DistanceAlongTheGameDirectionIsSigned)
{
    auto* character = new FakeCharacter();
    character->position = CCPoint(100, 0);
    hub->addCharacter(character);
    object->setPosition(400, 50);
    EXPECT_NEAR(object->distanceAlongGameDirection(), 300, 0.05);
    object->setPosition(-200, -50);
    EXPECT_NEAR(object->distanceAlongGameDirection(), -300, 0.05);
    QZPGameplaySettings::instance()->setGameplayAngleDirection(-90); // the game runs up the screen
    object->setPosition(100, 250);
    EXPECT_NEAR(object->distanceAlongGameDirection(), 250, 0.05);
    hub->removeCharacter(character);
    character->release();
}

// At exit the model store lets its models go before the last autorelease pool
// lets the objects go: stopping a playing idle sound must not reach a freed model.
TEST_F(IdleSoundTest, APlayingIdleSoundIsStoppedAfterTheStoreWentFirst)
{
    object->setPosition(centreX(), 200);
    object->updateIdleSound(1.0f / 60);
    const int id = object->idleSoundId();
    ASSERT_NE(id, -1);
    store()->clean();
    object.reset();
    layer.reset();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    ASSERT_FALSE(backend.stopped.empty());
    for (int stopped : backend.stopped) EXPECT_EQ(stopped, id);
}
