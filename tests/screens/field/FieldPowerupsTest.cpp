// The field's power-up services with real power-up objects: a power-up a
// button gives is collected by the first character at once, the running
// power-up of a type is found, and the next checkpoint already on the field
// is activated.

#include "tests/screens/field/FieldFixture.h"

#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/framework/QZPAttributeEnum.h"
#include "objects/QZPObjectAssetPowerup.h"
#include "tests/support/LogCapture.h"

namespace {

// Adds the power-up object kind to the field fixture, so that placed or given power-up models
// become QZPObjectAssetPowerup nodes on the field while each test runs.
class FieldPowerups : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        // The kind is registered after the base setup and removed only after the base teardown. It
        // therefore stays known for as long as any field the fixture builds and destroys.
        QZPObjectAsset::registerKind("QZModelObjectAssetPowerup", &QZPObjectAssetPowerup::make);
        // Resets the rectangle shared by power-up objects, so a value left by an earlier test does
        // not carry over.
        QZPObjectAssetPowerup::resetSharedRect();
    }
    void TearDown() override
    {
        FieldFixture::TearDown();
        QZPObjectAsset::unregisterKind("QZModelObjectAssetPowerup");
    }

    // Builds a power-up asset with a 20 by 20 collision box, the given type, a coin reward and a
    // duration of 5. Coins go through a float cast because "Reward Coins" is a QZPAttributeFloat.
    QZModelAssetPowerup* powerupAsset(const std::string& type, int coins = 0)
    {
        auto* asset = create<QZModelAssetPowerup>("QZModelAssetPowerup");
        for (const engine::CCPoint& p : box(20, 20)) asset->collisionShape()->addPoint(p);
        asset->attributeNamed<QZPAttributeEnum>("Powerup Type")->setValue(type);
        asset->attributeNamed<QZPAttributeFloat>("Reward Coins")->setValue(static_cast<float>(coins));
        asset->attributeNamed<QZPAttributeFloat>("Duration")->setValue(5);
        return asset;
    }

    // Scans only the direct children of the field's world node, keeping those that cast to a
    // power-up object. The result follows child order, and other nodes are skipped.
    std::vector<QZPObjectAssetPowerup*> powerups(QZPScreenScene* field) const
    {
        std::vector<QZPObjectAssetPowerup*> found;
        for (engine::CCNode* node : NodeChildren::list(field->worldNode()))
            if (auto* p = dynamic_cast<QZPObjectAssetPowerup*>(node)) found.push_back(p);
        return found;
    }
};

} // namespace

// With true as the second argument, the given power-up is collected on the spot by the first
// character and drawn one z-step above it. Its 3 reward coins reach the session score of the ""
// record within two steps.
TEST_F(FieldPowerups, AGivenPowerupIsCollectedByTheFirstCharacterAtOnce)
{
    placeCharacter(section(1000, true), engine::CCPoint(200, 200));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(character(field), nullptr);

    field->givePowerup(powerupAsset("kPowerupCoin", 3), true);
    const std::vector<QZPObjectAssetPowerup*> given = powerups(field);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0]->collector(), character(field));
    EXPECT_EQ(given[0]->getZOrder(), character(field)->getZOrder() + 1);
    step(2);
    EXPECT_EQ(scoreRecordFor("").coins.session, 3);
    // The placed model the field made lives as long as the power-up that owns it.
    step(400);
}

TEST_F(FieldPowerups, TheRunningPowerupOfATypeIsFoundExceptTheAskingOne)
{
    placeCharacter(section(1000, true), engine::CCPoint(200, 200));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    // Given with false, the magnet is not collected, so it stays active on the field and can be
    // looked up by type.
    field->givePowerup(powerupAsset("kPowerupMagnet"), false);
    const std::vector<QZPObjectAssetPowerup*> given = powerups(field);
    ASSERT_EQ(given.size(), 1u);
    ASSERT_EQ(given[0]->state(), kObjectStateActive);
    EXPECT_EQ(field->findPowerup("kPowerupMagnet", nullptr), given[0]);
    // The second argument excludes that object from the search. Asking on behalf of the only
    // running magnet therefore finds nothing, and asking for an unused type also gives null.
    EXPECT_EQ(field->findPowerup("kPowerupMagnet", given[0]), nullptr);
    EXPECT_EQ(field->findPowerup("kPowerupCoin", nullptr), nullptr);
}

// Two checkpoint flags sit at x 1400 and 700 in the first section, ahead of the character at x
// 200. Only the nearer one, at 700, should be activated.
TEST_F(FieldPowerups, TheNearestCheckpointAheadOnTheFieldIsActivated)
{
    QZModelLevelSection* first = section(3000, true);
    placeCharacter(first, engine::CCPoint(200, 200));
    QZModelAssetPowerup* flag = powerupAsset("kPowerupCheckpoint");
    // The farther flag is placed first, so the test does not pass merely because of placement
    // order.
    for (float x : {1400.0f, 700.0f}) {
        auto* placed = create<QZModelObjectAssetPowerup>("QZModelObjectAssetPowerup");
        placed->setAsset(flag);
        placed->setPosition(engine::CCPoint(x, 200));
        first->addChildObject(placed);
    }
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    std::vector<QZPObjectAssetPowerup*> flags = powerups(field);
    ASSERT_EQ(flags.size(), 2u);
    // Child order is not relied on: the nearer flag is chosen by x position.
    QZPObjectAssetPowerup* nearer = flags[0]->getPositionX() < flags[1]->getPositionX() ? flags[0] : flags[1];
    QZPObjectAssetPowerup* farther = nearer == flags[0] ? flags[1] : flags[0];

    // The log is captured only around the activation, so the checked message can only come from
    // activateCheckpoint.
    testing_support::LogCapture log;
    field->activateCheckpoint();
    EXPECT_EQ(nearer->state(), kObjectStateActive);
    EXPECT_NE(farther->state(), kObjectStateActive);
    EXPECT_TRUE(log.contains("Checkpoint powerup activated for object that already created with distance: "));
}

// Setting game over stops a running magnet's effect and the field's magnet flag at once, and it
// sends the power-up to dying or a later state.
TEST_F(FieldPowerups, NoPowerupRunsOnBehindTheGameOverScreen)
{
    placeCharacter(section(1000, true), engine::CCPoint(200, 200));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    field->givePowerup(powerupAsset("kPowerupMagnet"), false);
    const std::vector<QZPObjectAssetPowerup*> given = powerups(field);
    ASSERT_EQ(given.size(), 1u);
    ASSERT_TRUE(given[0]->isEffectActive());
    ASSERT_TRUE(field->isMagnetActive());

    field->setGameOver(true); // no health component: the game is over at once
    ASSERT_TRUE(field->isGameOver());
    EXPECT_FALSE(given[0]->isEffectActive());
    EXPECT_GE(given[0]->state(), kObjectStateDying); // stopped, and gone once its labels are done
    EXPECT_FALSE(field->isMagnetActive());
}
