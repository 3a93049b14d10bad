/*
 * Checks that GameplaySettingsTarget writes overrides into the QZPGameplaySettings singleton and
 * that its save and restore map onto that singleton's nested snapshots. Both tests reach the
 * settings only through the target and read the results back from the shared instance. The fixture
 * clears the settings, the model controller and the autorelease pool before and after each test,
 * so no overrides, snapshots or models carry over between tests.
 */
#include "objects/gameplay/GameplaySettingsTarget.h"

#include "engine/base/CCPoolManager.h"
#include "model/framework/QZModelController.h"
#include "objects/gameplay/QZPGameplaySettings.h"

#include <gtest/gtest.h>

using engine::CCPoint;

namespace {

class GameplaySettingsTargetTest : public ::testing::Test {
protected:
    // Resetting at both ends means a test also starts clean when the one before it failed before
    // its own teardown.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        // The settings go first, then the shared models, and only then is the pool finalized, so
        // objects autoreleased by the first two steps are drained too.
        QZPGameplaySettings::purge();
        QZModelController::sharedInstance()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
};

} // namespace

TEST_F(GameplaySettingsTargetTest, EveryOverrideLandsInTheLiveSettings)
{
    // Each field gets its own value from 1 to 25, so a value copied into the wrong setting, or two
    // fields swapped, shows up as a mismatch rather than passing by chance.
    QZGameplayOverrides o;
    o.moveSpeed = CCPoint(1, 2);
    o.gravity = CCPoint(3, 4);
    o.upForce = CCPoint(5, 6);
    o.upForceCounter = 7;
    o.upForceDuration = 8;
    o.upForceFromGround = true;
    o.rightLeanForce = 9;
    o.leftLeanForce = 10;
    o.gameSpeedMin = 11;
    o.gameSpeedMax = 12;
    o.gameSpeedIncrease = 13;
    o.friction = 14;
    o.simulationTimeScale = 15;
    o.velocityScale = 16;
    o.rotationScale = 17;
    o.bounceForce = CCPoint(18, 19);
    o.restitution = 20;
    o.scoreMultiplier = 21;
    o.characterFriction = CCPoint(22, 23);
    o.platformFriction = 24;
    o.gameplayAngleDirection = 25;
    o.fixedRotation = true;

    GameplaySettingsTarget target;
    // The target holds no copy of its own; the result is read straight back from the live
    // singleton instance.
    target.apply(o);
    const QZPGameplaySettings* live = QZPGameplaySettings::instance();
    EXPECT_EQ(live->moveSpeed(), CCPoint(1, 2));
    EXPECT_EQ(live->gravity(), CCPoint(3, 4));
    EXPECT_EQ(live->upForce(), CCPoint(5, 6));
    EXPECT_FLOAT_EQ(live->upForceCounter(), 7);
    EXPECT_FLOAT_EQ(live->upForceDuration(), 8);
    EXPECT_TRUE(live->upForceFromGround());
    EXPECT_FLOAT_EQ(live->rightLeanForce(), 9);
    EXPECT_FLOAT_EQ(live->leftLeanForce(), 10);
    EXPECT_FLOAT_EQ(live->gameSpeedMin(), 11);
    EXPECT_FLOAT_EQ(live->gameSpeedMax(), 12);
    EXPECT_FLOAT_EQ(live->gameSpeedIncrease(), 13);
    EXPECT_FLOAT_EQ(live->friction(), 14);
    EXPECT_FLOAT_EQ(live->simulationTimeScale(), 15);
    EXPECT_FLOAT_EQ(live->velocityScale(), 16);
    EXPECT_FLOAT_EQ(live->rotationScale(), 17);
    EXPECT_EQ(live->bounceForce(), CCPoint(18, 19));
    EXPECT_FLOAT_EQ(live->restitution(), 20);
    EXPECT_FLOAT_EQ(live->scoreMultiplier(), 21);
    EXPECT_EQ(live->characterFriction(), CCPoint(22, 23));
    EXPECT_FLOAT_EQ(live->platformFriction(), 24);
    EXPECT_FLOAT_EQ(live->gameplayAngleDirection(), 25);
    EXPECT_TRUE(live->fixedRotation());
}

TEST_F(GameplaySettingsTargetTest, SaveAndRestoreAreTheLiveSettingsNestedSnapshot)
{
    GameplaySettingsTarget target;
    const CCPoint before = QZPGameplaySettings::instance()->gravity();
    // Two saves nest two snapshots, as the depth of 2 checked after the apply confirms; the
    // override is applied only after both.
    target.save();
    target.save();
    QZGameplayOverrides o;
    o.gravity = CCPoint(0, -5);
    target.apply(o);
    EXPECT_EQ(QZPGameplaySettings::instance()->snapshotDepth(), 2);
    // The first restore closes only the inner snapshot, so gravity keeps the override of (0, -5);
    // only the second, outermost restore brings back the gravity read before the first save.
    target.restore();
    EXPECT_EQ(QZPGameplaySettings::instance()->gravity(), CCPoint(0, -5)) << "only the outermost restore counts";
    target.restore();
    EXPECT_EQ(QZPGameplaySettings::instance()->gravity(), before);
}
