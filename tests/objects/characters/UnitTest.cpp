/*
 * Tests of units on the play fixture: one-way platforms and their partner lists, wake-ups, the
 * bodies linear movers get, spawners and pending position edits. UnitTest sets game speed 0 and
 * velocity scale 1 so only gravity and set velocities move anything. Its helpers add a wake-up or
 * spawner component to a unit model, which each test does before placing it. Time advances either
 * through frame, which steps the whole field, or through a unit's own update with a fixed delta.
 */
#include "tests/objects/characters/PlayFixture.h"

#include "model/catalogue/QZModelComponentSpawner.h"
#include "model/catalogue/QZModelComponentWakeup.h"
#include "objects/gameplay/QZPInputAction.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

using engine::CCPoint;
using play_testing::PlayFixture;

namespace {

class UnitTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        settings()->setCurrentGameSpeed(0); // characters move only by gravity here
        settings()->setVelocityScale(1);    // as a game field's scene sets it
    }

    QZModelObjectAssetUnit* withWakeup(QZModelObjectAssetUnit* model, const std::string& type, float distance)
    {
        // Added as a child of the unit model with the given Wake Up key and distance.
        auto* wakeup = create<QZModelComponentWakeup>("QZModelComponentWakeup");
        setKey(wakeup, "Wake Up", type);
        setFloat(wakeup, "Wakeup Distance", distance);
        model->addChild(wakeup);
        return model;
    }

    QZModelObjectAssetUnit* withSpawner(QZModelObjectAssetUnit* model, const std::string& action, float rate)
    {
        auto* spawner = create<QZModelComponentSpawner>("QZModelComponentSpawner");
        spawner->setSpawnAction(action);
        spawner->setSpawnRate(rate);
        model->addChild(spawner);
        return model;
    }

    static bool contains(const std::vector<QZPObjectAsset*>& list, const QZPObjectAsset* object)
    {
        return std::find(list.begin(), list.end(), object) != list.end();
    }
};

TEST_F(UnitTest, OneWayPlatformLetsAPartnerUpFromBelowAndHoldsOneFromAbove)
{
    QZModelObjectAssetUnit* model = unitModel(CCPoint(0, 0), 200, 20);
    // The vector (0, 1) lets partners rising from below pass through the platform and holds those
    // coming from above.
    model->collisionShape()->setOneWayCollisionVector(CCPoint(0, 1));
    QZPObjectAssetUnit* platform = place(model);
    // Two characters of one model: the one resting on top must stay on top
    // while the other passes up through the platform.
    QZModelObjectAssetCharacter* characterModelUsed = characterModel(CCPoint(-50, 31));
    QZPObjectAssetCharacter* resting = place(characterModelUsed);
    // Made from the same model as resting, then moved below the platform and placed by hand, so
    // the two differ only in position.
    QZPObjectAssetCharacter* rising = static_cast<QZPObjectAssetCharacter*>(QZPObjectAssetCharacter::make(characterModelUsed, false));
    rising->setPosition(CCPoint(50, -60));
    placeObject(rising);
    // 12 m/s upward carries it up through the platform.
    rising->body()->SetLinearVelocity(b2Vec2(0, 12));

    bool risingPassed = false;
    bool restingPassed = false;
    // 240 frames; each one records whether either character ever showed up in the platform's
    // partner list.
    for (int i = 0; i < 240; ++i) {
        frame();
        risingPassed = risingPassed || contains(platform->oneWayPartners(), rising);
        restingPassed = restingPassed || contains(platform->oneWayPartners(), resting);
    }
    EXPECT_TRUE(risingPassed);
    EXPECT_FALSE(restingPassed);
    EXPECT_TRUE(platform->oneWayPartners().empty()); // every end contact took its partner out
    EXPECT_TRUE(platform->isSolid());
    // Both end up standing on the platform: the rising one fell back from above.
    EXPECT_NEAR(resting->getPositionY(), 30, 1);
    EXPECT_NEAR(rising->getPositionY(), 30, 1);
}

TEST_F(UnitTest, OneWayTestWithoutANormalTakesThePartnersMotion)
{
    QZModelObjectAssetUnit* model = unitModel(CCPoint(0, 0), 200, 20);
    model->collisionShape()->setOneWayCollisionVector(CCPoint(0, 1));
    QZPObjectAssetUnit* platform = place(model);
    QZPObjectAssetCharacter* partner = place(characterModel(CCPoint(0, 100)));
    partner->body()->SetLinearVelocity(b2Vec2(0, -5)); // falling: comes from above
    // With a zero normal the partner's own velocity decides: falling at −5 is blocked, rising at
    // +5 passes.
    EXPECT_TRUE(platform->isOneWayBlocked(partner, CCPoint()));
    partner->body()->SetLinearVelocity(b2Vec2(0, 5)); // rising: comes from below
    EXPECT_FALSE(platform->isOneWayBlocked(partner, CCPoint()));
    // A non-zero normal takes precedence over the velocity: (0, 1) blocks and (0, −1) passes,
    // though the partner still rises.
    EXPECT_TRUE(platform->isOneWayBlocked(partner, CCPoint(0, 1)));
    EXPECT_FALSE(platform->isOneWayBlocked(partner, CCPoint(0, -1)));

    // Clearing the model's vector reaches the placed platform, which then blocks even the normal
    // that passed before.
    model->collisionShape()->setOneWayCollisionVector(CCPoint());
    EXPECT_TRUE(platform->isOneWayBlocked(partner, CCPoint(0, -1)));
    // A partner's contact given without a contact (a power-up handed out) blocks nothing by itself.
    platform->beginContact(partner, nullptr, true);
    EXPECT_TRUE(platform->isSolid());
}

TEST_F(UnitTest, APartnerThatGoesAwayLeavesThePartnerList)
{
    QZModelObjectAssetUnit* model = unitModel(CCPoint(0, 0), 200, 20);
    model->collisionShape()->setOneWayCollisionVector(CCPoint(0, 1));
    QZPObjectAssetUnit* platform = place(model);
    QZPObjectAssetCharacter* partner = place(characterModel(CCPoint(0, -60)));
    partner->body()->SetLinearVelocity(b2Vec2(0, 12));
    // Up to 30 frames, stopping once the rising partner enters the list.
    for (int i = 0; i < 30 && platform->oneWayPartners().empty(); ++i) frame();
    ASSERT_FALSE(platform->oneWayPartners().empty());
    // Removal takes the partner out of the list at once and leaves the partner with no listeners.
    partner->setState(kObjectStateRemoved);
    EXPECT_TRUE(platform->oneWayPartners().empty());
    EXPECT_EQ(partner->listenerCount(), 0u);
}

TEST_F(UnitTest, DistanceWakeUpTurnsAPhysicsUnitDynamicOnlyWithinTheDistance)
{
    // Both use a distance of 500: at x 400 the unit is within it, at x 800 beyond it.
    QZModelObjectAssetUnit* nearModel = withWakeup(unitModel(CCPoint(400, 0), 20, 20), "kTimeBasedWakeup", 500);
    QZModelObjectAssetUnit* farModel = withWakeup(unitModel(CCPoint(800, 0), 20, 20), "kTimeBasedWakeup", 500);
    // With physics movement, an awake unit is expected to have a dynamic body and a sleeping one a
    // static body.
    for (QZModelObjectAssetUnit* m : {nearModel, farModel}) setKey(m, "Movement Type", "kMovementPhysics");
    QZPObjectAssetUnit* nearUnit = place(nearModel);
    QZPObjectAssetUnit* farUnit = place(farModel);
    // Checked right after placement, before any frame has run.
    EXPECT_TRUE(nearUnit->isAwake());
    EXPECT_EQ(nearUnit->body()->GetType(), b2_dynamicBody);
    EXPECT_FALSE(farUnit->isAwake());
    EXPECT_EQ(farUnit->body()->GetType(), b2_staticBody);
}

TEST_F(UnitTest, CollisionWakeUpNeverWakesByDistanceButOnACharactersTouch)
{
    QZModelObjectAssetUnit* model = withWakeup(unitModel(CCPoint(0, 0), 20, 20), "kCollisionBasedWakeup", 500);
    setKey(model, "Movement Type", "kMovementPhysics");
    QZPObjectAssetUnit* unit = place(model);
    // A frame with no character near. A collision wake-up is expected not to use its 500 distance.
    frame();
    EXPECT_FALSE(unit->isAwake());
    QZPObjectAssetCharacter* character = place(characterModel(CCPoint(0, 200)));
    // The touch only marks the wake-up as pending; the body turns dynamic in the next update.
    unit->beginContact(character, nullptr, true);
    EXPECT_TRUE(unit->isWakeUpPending());
    unit->update(1.0f / 60);
    EXPECT_EQ(unit->body()->GetType(), b2_dynamicBody);
}

struct MoverCase {
    const char* destroy;
    b2BodyType type;
    bool bullet;
};

class LinearMoverWakeTest : public UnitTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(LinearMoverWakeTest, BecomesKinematicOrADynamicBulletWithoutGravity)
{
    QZModelObjectAssetUnit* model = unitModel(CCPoint(0, 0), 20, 20);
    model->setLinearVelocity(CCPoint(10, 0));
    model->setDestroyType(GetParam().destroy);
    QZPObjectAssetUnit* unit = place(model);
    ASSERT_TRUE(unit->isAwake());
    EXPECT_EQ(unit->body()->GetType(), GetParam().type);
    EXPECT_EQ(unit->body()->IsBullet(), GetParam().bullet);
    EXPECT_EQ(unit->body()->GetGravityScale(), 0);
    EXPECT_TRUE(unit->body()->IsFixedRotation());
    frame();
    // After one frame the x velocity is expected to be 10 × 0.05 × 32 = 16.
    EXPECT_NEAR(unit->body()->GetLinearVelocity().x, 10 * 0.05f * 32, 1e-4);
}

// No destroy and plain collision destroy give a kinematic body. Enemy and all-collision destroy
// give a dynamic bullet.
INSTANTIATE_TEST_SUITE_P(Table, LinearMoverWakeTest,
                         ::testing::Values(MoverCase{"kDestroyNo", b2_kinematicBody, false},
                                           MoverCase{"kDestroyCollision", b2_kinematicBody, false},
                                           MoverCase{"kDestroyEnemyCollision", b2_dynamicBody, true},
                                           MoverCase{"kDestroyAllCollision", b2_dynamicBody, true}));

struct CooldownCase {
    const char* action;
    int shotsAfterQuickRepress;
};

class SpawnerCooldownTest : public UnitTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(SpawnerCooldownTest, ARepressWithinTheCooldownSpawnsAtOnceOnlyWhenItResets)
{
    // Spawn rate 0.5; the first 0.1 s update with the button held spawns the first copy.
    QZPObjectAssetUnit* spawner = place(withSpawner(unitModel(CCPoint(0, 0), 20, 20), GetParam().action, 0.5f));
    spawner->setSpawner(true);
    hub->actionBegin(kCharacterShootButton);
    spawner->update(0.1f);
    ASSERT_EQ(field->spawned.size(), 1u);
    hub->actionEnd(kCharacterShootButton);
    spawner->update(0.1f);
    // The repress comes 0.2 s after the first shot, within the cooldown.
    hub->actionBegin(kCharacterShootButton);
    spawner->update(0.1f);
    // The resetting action spawns at once on the repress, for 2 copies; the non-resetting one
    // waits out its cooldown, for 1.
    EXPECT_EQ(field->spawned.size(), static_cast<size_t>(GetParam().shotsAfterQuickRepress));
    // Held on: the cooldown runs out and spawns again.
    for (int i = 0; i < 6; ++i) spawner->update(0.1f);
    EXPECT_EQ(field->spawned.size(), static_cast<size_t>(GetParam().shotsAfterQuickRepress + 1));
    // Every copy must carry the spawned flag and must not be a spawner itself.
    for (QZPObjectAsset* copy : field->spawned) {
        EXPECT_TRUE(copy->typeFlags() & kObjectTypeSpawned);
        EXPECT_FALSE(copy->isSpawner());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SpawnerCooldownTest,
                         ::testing::Values(CooldownCase{"kShootingSpawning", 2},
                                           CooldownCase{"kNonResetShootingSpawning", 1}));

TEST_F(UnitTest, PermanentSpawnerSpawnsByItsRateAndNotWhileTheFieldIsPaused)
{
    QZPObjectAssetUnit* spawner = place(withSpawner(unitModel(CCPoint(0, 0), 20, 20), "kPermanentSpawning", 0.5f));
    spawner->setSpawner(true);
    // The spawner unit itself is not shown.
    EXPECT_FALSE(spawner->isVisible());
    for (int i = 0; i < 10; ++i) spawner->update(0.1f); // one second
    // Rate 0.5 over one second gives two copies.
    EXPECT_EQ(field->spawned.size(), 2u);
    field->paused = true;
    // While paused, another second adds none.
    for (int i = 0; i < 10; ++i) spawner->update(0.1f);
    EXPECT_EQ(field->spawned.size(), 2u);
}

TEST_F(UnitTest, ASpawnerPartOfAUnitsAnimationSpawnsButNotInASpawnedCopy)
{
    // An enemy whose idle animation carries a gun: a permanent spawner unit.
    QZModelObjectAssetUnit* gun = withSpawner(unitModel(CCPoint(0, 0), 10, 10), "kPermanentSpawning", 0.5f);
    QZModelObjectAssetUnit* enemyModel = unitModel(CCPoint(0, 0), 40, 40);
    // The gun model becomes a child of the enemy's idle animation, so placing the enemy builds the
    // gun as node 0 of its main animation.
    static_cast<QZModelAnimation*>(enemyModel->idleAnimation())->addChild(gun);
    auto gunOf = [](QZPObjectAssetUnit* unit) {
        return unit->mainAnimation() ? dynamic_cast<QZPObjectAssetUnit*>(unit->mainAnimation()->nodeAtIndex(0))
                                     : nullptr;
    };

    QZPObjectAssetUnit* enemy = place(enemyModel);
    QZPObjectAssetUnit* part = gunOf(enemy);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->isSpawner());
    for (int i = 0; i < 10; ++i) frame(0.1f); // one second
    // Only copies of the gun model count: two in one second at rate 0.5, as for a standalone
    // permanent spawner.
    EXPECT_EQ(std::count_if(field->spawned.begin(), field->spawned.end(),
                            [gun](QZPObjectAsset* copy) { return copy->model() == gun; }),
              2);

    // A spawned copy of the enemy carries a gun that is no spawner.
    QZPObjectAssetUnit* copy = place(enemyModel);
    // Setting the spawned flag after placement is enough to make the carried gun stop being a
    // spawner.
    copy->setTypeFlags(copy->typeFlags() | kObjectTypeSpawned);
    ASSERT_NE(gunOf(copy), nullptr);
    EXPECT_FALSE(gunOf(copy)->isSpawner());
}

TEST_F(UnitTest, AGoneSpawnerIsNoLongerDrivenByTheHub)
{
    {
        QZPObjectAssetUnit* spawner = place(withSpawner(unitModel(CCPoint(0, 0), 20, 20), "kShootingSpawning", 0.5f));
        spawner->setSpawner(true);
        spawner->removeFromParentAndCleanup(true);
        objects.clear();
        // The pool drain frees the spawner before the hub is used again.
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
    // The hub would call a freed spawner here.
    hub->actionBegin(kCharacterShootButton);
    hub->actionEnd(kCharacterShootButton);
    // The test passes if the hub calls reach nothing freed; there is no value to check.
    SUCCEED();
}

TEST_F(UnitTest, ADyingUnitIsNotKilledAgainAndOnlyGoesOnToRemoved)
{
    QZModelObjectAssetUnit* model = unitModel(CCPoint(0, 0), 20, 20);
    model->setDestroyType("kDestroyCollision");
    static_cast<QZModelAssetObstacle*>(model->asset())
        ->attributeNamed<QZPAttributeAnimation>("Defeated Animation")
        ->setAnimation(animation(1, false));
    QZPObjectAssetUnit* enemy = place(model);
    QZPObjectAssetCharacter* character = place(characterModel(CCPoint(0, 200)));
    character->setInvulnerable(true); // its touch now kills

    character->beginContact(enemy, nullptr, true);
    // The contact only requests the kill; the unit's own update carries it out.
    EXPECT_TRUE(enemy->isKillRequested());
    enemy->update(0);
    ASSERT_EQ(enemy->state(), kObjectStateDying);
    // Dying swaps the main animation out for the destroy animation.
    EXPECT_EQ(enemy->destroyAnimation()->getParent(), enemy);
    EXPECT_EQ(enemy->mainAnimation()->getParent(), nullptr);

    // A second contact while dying requests no new kill.
    character->beginContact(enemy, nullptr, true);
    EXPECT_FALSE(enemy->isKillRequested());
    // Setting dying again is harmless, but a return to normal is refused.
    enemy->setState(kObjectStateDying);
    enemy->setState(kObjectStateNormal);
    EXPECT_EQ(enemy->state(), kObjectStateDying);
    enemy->update(1.1f); // the destroy animation ends
    EXPECT_EQ(enemy->state(), kObjectStateRemoved);
    // Removed is final: even normal is refused.
    enemy->setState(kObjectStateNormal);
    EXPECT_EQ(enemy->state(), kObjectStateRemoved);
}

TEST_F(UnitTest, AUnitWithoutABodyTakesItsEditsOnTheNode)
{
    // An obstacle without an idle animation: an ordinary decoration.
    auto* obstacle = create<QZModelAssetObstacle>("QZModelAssetObstacle");
    for (const CCPoint& p : box(20, 20)) obstacle->collisionShape()->addPoint(p);
    auto* model = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
    model->setAsset(obstacle);
    model->setPosition(CCPoint(10, 20));
    QZPObjectAssetUnit* decoration = place(model);
    ASSERT_EQ(decoration->body(), nullptr);
    // Edits wait for the next update.
    decoration->setPendingEditX(5, "kAdd");
    decoration->setPendingEditX(3, "kMultiply"); // the last edit per component wins
    decoration->setPendingEditY(7, "kReplace");
    decoration->setPendingEditRotation(45, "kAdd");
    decoration->update(1.0f / 60);
    // x is 10 × 3 = 30, the multiply taking the add's place; y is replaced by 7; rotation is 0 +
    // 45.
    EXPECT_FLOAT_EQ(decoration->getPositionX(), 30);
    EXPECT_FLOAT_EQ(decoration->getPositionY(), 7);
    EXPECT_FLOAT_EQ(decoration->getRotation(), 45);
    decoration->setState(kObjectStateDying); // no destroy animation: removed at once
    decoration->update(1.0f / 60);
    EXPECT_EQ(decoration->state(), kObjectStateRemoved);
}

TEST_F(UnitTest, EditsMoveTheBodyToo)
{
    QZPObjectAssetUnit* unit = place(unitModel(CCPoint(10, 20), 20, 20));
    unit->setPendingEditX(100, "kReplace");
    unit->update(1.0f / 60);
    // Replacing x with 100 gives a body x of 5: 20 units per metre.
    EXPECT_FLOAT_EQ(unit->body()->GetPosition().x, 5);
    unit->update(1.0f / 60);
    EXPECT_FLOAT_EQ(unit->getPositionX(), 100); // the node follows the moved body
}

} // namespace
