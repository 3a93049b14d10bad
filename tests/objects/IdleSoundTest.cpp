// The idle sound: looping while the object is near the screen centre, its
// volume falling with the distance, silent and stopped beyond half a window
// plus 300 pixels, fading out when no character is left.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/scene/CCNode.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZPAttributeSound.h"
#include "tests/objects/support/FakeCharacter.h"
#include "tests/objects/support/FakeSoundBackend.h"
#include "tests/objects/support/ObjectFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SilentWav.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <vector>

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

namespace {

// Units on screen whose idle sound plays through the engine's players, on
// SDL's dummy device (no sound hardware needed).
class IdleSoundOnTheDeviceTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::SimpleAudioEngine::end(); // a device another test left open is closed: the mixer opens
        ObjectFixture::SetUp();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(dir.path());
        hub = new QZPInputController();
        layer = engine::CCNode::create();
    }
    void TearDown() override
    {
        units.clear();
        layer.reset();
        hub->release();
        engine::SimpleAudioEngine::end();
        ObjectFixture::TearDown();
        engine::CCFileUtils::purgeFileUtils();
    }

    // A new idle sound, with `content` as its file (none when empty), for the units added next.
    QZModelSound* newIdleSound(const std::string& content)
    {
        auto* sound = create<QZModelSound>("QZModelSound");
        sound->setFileFormat("wav");
        if (!content.empty()) dir.write(sound->path(), content);
        obstacle = create<QZModelAssetObstacle>("QZModelAssetObstacle");
        for (const CCPoint& p : box(20, 20)) obstacle->collisionShape()->addPoint(p);
        obstacle->attributeNamed<QZPAttributeSound>("Idle Sound")->setValue(sound);
        return sound;
    }
    // Units at the screen centre, where their idle sound is loudest.
    void addUnits(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* model = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
            model->setAsset(obstacle);
            RefPtr<TestAssetObject> unit(TestAssetObject::create(model));
            unit->setLayer(layer.get());
            layer->addChild(unit.get());
            unit->setPosition(engine::CCDirector::sharedDirector()->getWinSize().width / 2, 200);
            units.push_back(unit);
        }
    }
    void frames(int count)
    {
        for (int f = 0; f < count; ++f)
            for (const auto& unit : units) unit->updateIdleSound(1.0f / 60);
    }
    int sounding() const
    {
        int n = 0;
        for (const auto& unit : units) n += unit->idleSoundId() != -1 ? 1 : 0;
        return n;
    }

    testing_support::TempDir dir;
    QZPInputController* hub = nullptr;
    RefPtr<engine::CCNode> layer;
    QZModelAssetObstacle* obstacle = nullptr;
    std::vector<RefPtr<TestAssetObject>> units;
};

} // namespace

// Twenty units on screen ask for their idle sound every frame: a
// sound that cannot load is opened and logged once, not for every unit and frame.
TEST_F(IdleSoundOnTheDeviceTest, AnIdleSoundThatCannotLoadIsLoggedOnce)
{
    ASSERT_STREQ(engine::AudioDevice::backend().name(), "sdlmixer");
    for (const std::string content : {"", "RIFF this is not a sound"}) {
        units.clear();
        const QZModelSound* sound = newIdleSound(content);
        addUnits(20);
        testing_support::LogCapture log;
        frames(60);
        EXPECT_EQ(sounding(), 0) << content;
        EXPECT_EQ(log.count(sound->path()), 1) << content;
    }
}

// More units than the mixer's 256 channels: those without one wait, without a
// line each frame, and take a channel as soon as a unit leaves the screen.
TEST_F(IdleSoundOnTheDeviceTest, UnitsBeyondTheChannelsWaitForOne)
{
    ASSERT_STREQ(engine::AudioDevice::backend().name(), "sdlmixer");
    newIdleSound(testing_support::silentWav(20));
    addUnits(300);
    testing_support::LogCapture log;
    frames(60);
    EXPECT_EQ(sounding(), 256);
    EXPECT_EQ(log.count("no free channel"), 1);

    int moved = 0;
    for (const auto& unit : units) {
        if (unit->idleSoundId() == -1 || moved == 10) continue;
        unit->setPosition(-100000, 200); // far off screen: its sound stops
        ++moved;
    }
    frames(1);
    EXPECT_EQ(sounding(), 256);
    for (const auto& unit : units) {
        if (unit->getPosition().x < 0) {
            EXPECT_EQ(unit->idleSoundId(), -1);
        }
    }
    frames(60);
    EXPECT_LE(log.count("no free channel"), 2);
}
