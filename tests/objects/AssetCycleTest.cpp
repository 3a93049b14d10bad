// Animations that hold objects of their own asset, directly or through
// another asset: the repeat is not made (with a log line) instead of
// recursing until the stack runs out; nesting that does not repeat an asset
// is made in full; a field logs each refused asset once.
#include "tests/objects/characters/PlayFixture.h"
#include "tests/objects/support/CaseName.h"
#include "tests/support/LogCapture.h"

#include <box2d/b2_world.h>

#include <ostream>
#include <string>

using engine::CCPoint;
using play_testing::PlayFixture;

namespace {

// Each public builder wires a small graph of assets, animations and placed objects, and returns
// the placed object to build from. The protected helpers create the models through the fixture.
class AssetCycleTest : public PlayFixture {
public:
    // The games: each gives the top object.
    QZModelObjectAsset* obstacleHoldingItsOwnUnit()
    {
        QZModelAssetObstacle* a = obstacle();
        // The obstacle's idle animation holds a unit of that same obstacle, a cycle of length one.
        a->setIdleAnimation(holding({unitOf(a)}));
        return unitOf(a);
    }
    QZModelObjectAsset* defeatedAnimationHoldingItsOwnUnit()
    {
        QZModelAssetObstacle* a = obstacle();
        // The idle animation is plain; here the cycle runs only through the "Defeated Animation"
        // key.
        a->setIdleAnimation(animation(1));
        setAnimation(a, "Defeated Animation", holding({unitOf(a)}));
        return unitOf(a);
    }
    QZModelObjectAsset* powerupHoldingItself()
    {
        QZModelAssetPowerup* p = powerup();
        QZModelObjectAssetPowerup* placed = placedOf(p);
        setAnimation(p, "Idle Animation", holding({placed}));
        return placed;
    }
    QZModelObjectAsset* startAnimationHoldingItsOwnPowerup()
    {
        QZModelAssetPowerup* p = powerup();
        setAnimation(p, "Idle Animation", animation(1));
        setAnimation(p, "Start Animation", holding({placedOf(p)}));
        return placedOf(p);
    }
    QZModelObjectAsset* obstaclesHoldingEachOther()
    {
        QZModelAssetObstacle* a = obstacle();
        QZModelAssetObstacle* b = obstacle();
        // Each obstacle's idle animation holds the other's unit. Building from a makes b's unit
        // (one part), and b's unit of a is the refused repeat.
        a->setIdleAnimation(holding({unitOf(b)}));
        b->setIdleAnimation(holding({unitOf(a)}));
        return unitOf(a);
    }
    QZModelObjectAsset* unitAndPowerupHoldingEachOther()
    {
        QZModelAssetObstacle* a = obstacle();
        QZModelAssetPowerup* p = powerup();
        // The cycle mixes kinds: an obstacle unit holds a powerup, and that powerup holds the unit
        // again.
        a->setIdleAnimation(holding({placedOf(p)}));
        setAnimation(p, "Idle Animation", holding({unitOf(a)}));
        return unitOf(a);
    }
    QZModelObjectAsset* twoUnitsOfAnotherObstacleSideBySide()
    {
        QZModelAssetObstacle* a = obstacle();
        QZModelAssetObstacle* b = obstacle();
        b->setIdleAnimation(animation(1));
        // The same asset appears twice as siblings, not along one path, so both units are made and
        // nothing is refused.
        a->setIdleAnimation(holding({unitOf(b), unitOf(b)}));
        return unitOf(a);
    }
    QZModelObjectAsset* chainOfThreeObstacles()
    {
        QZModelAssetObstacle* a = obstacle();
        QZModelAssetObstacle* b = obstacle();
        QZModelAssetObstacle* c = obstacle();
        // c's animation holds nothing, so the chain a → b → c ends there, with two parts: b's unit
        // and c's unit.
        c->setIdleAnimation(animation(1));
        b->setIdleAnimation(holding({unitOf(c)}));
        a->setIdleAnimation(holding({unitOf(b)}));
        return unitOf(a);
    }

protected:
    QZModelAssetObstacle* obstacle()
    {
        auto* asset = create<QZModelAssetObstacle>("QZModelAssetObstacle");
        // A 30 by 30 collision shape, so every unit of this obstacle can get a body and show up in
        // partsMade.
        for (const CCPoint& p : box(30, 30)) asset->collisionShape()->addPoint(p);
        return asset;
    }
    QZModelObjectAssetUnit* unitOf(QZModelAssetObstacle* asset)
    {
        auto* placed = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
        placed->setAsset(asset);
        return placed;
    }
    QZModelAssetPowerup* powerup()
    {
        auto* asset = create<QZModelAssetPowerup>("QZModelAssetPowerup");
        for (const CCPoint& p : box(20, 20)) asset->collisionShape()->addPoint(p);
        // Powerup assets are also given a "Powerup Type" of kPowerupCoin.
        setKey(asset, "Powerup Type", "kPowerupCoin");
        return asset;
    }
    QZModelObjectAssetPowerup* placedOf(QZModelAssetPowerup* asset)
    {
        auto* placed = create<QZModelObjectAssetPowerup>("QZModelObjectAssetPowerup");
        placed->setAsset(asset);
        return placed;
    }
    // An animation holding these placed objects.
    static QZModelAnimation* holding(std::initializer_list<QZModel*> parts)
    {
        // Parts are added as children in the order given, and the same part may be listed twice.
        QZModelAnimation* made = animation(1);
        for (QZModel* part : parts) made->addChild(part);
        return made;
    }
    // Every object built inside an animation gets a body in the field's world.
    int partsMade() const { return world->world().GetBodyCount(); }
};

// One parameterised game. Here, game is the builder to call on the fixture, partsMade is the body
// count after one build, and refused says whether the refusal line must appear.
struct CycleCase {
    const char* name;
    QZModelObjectAsset* (AssetCycleTest::*game)();
    int partsMade; // objects built inside animations
    bool refused;  // a repeat was refused
};
// GoogleTest prints a parameter through PrintTo; only the case name is printed.
void PrintTo(const CycleCase& game, std::ostream* out) { *out << game.name; }

class AssetCycleCases : public AssetCycleTest, public ::testing::WithParamInterface<CycleCase> {};

} // namespace

TEST_P(AssetCycleCases, TheRepeatIsNotMadeAndTheRestIs)
{
    const CycleCase& game = GetParam();
    // The builder is called as a member function on this fixture instance.
    QZModelObjectAsset* top = (this->*game.game)();
    ASSERT_NE(top, nullptr);
    testing_support::LogCapture log;
    engine::RefPtr<QZPObjectAsset> object(QZPObjectAsset::createObjectForModel(top));
    ASSERT_NE(object.get(), nullptr);
    EXPECT_EQ(partsMade(), game.partsMade);
    // The comparison runs both ways: the refusal must be logged for cycle cases and must be absent
    // for the others.
    EXPECT_EQ(log.contains("holds itself through the animations of its asset"), game.refused);

    // The guard is released: the same game builds the same way again.
    engine::RefPtr<QZPObjectAsset> again(QZPObjectAsset::createObjectForModel(top));
    ASSERT_NE(again.get(), nullptr);
    // The world's body count is cumulative, so the second build must add exactly as many bodies as
    // the first. For example, the chain case goes from 2 to 4.
    EXPECT_EQ(partsMade(), 2 * game.partsMade);
}

INSTANTIATE_TEST_SUITE_P(
    Games, AssetCycleCases,
    ::testing::Values(
        CycleCase{"ObstacleHoldingItsOwnUnit", &AssetCycleTest::obstacleHoldingItsOwnUnit, 0, true},
        CycleCase{"DefeatedAnimationHoldingItsOwnUnit", &AssetCycleTest::defeatedAnimationHoldingItsOwnUnit, 0, true},
        CycleCase{"PowerupHoldingItself", &AssetCycleTest::powerupHoldingItself, 0, true},
        CycleCase{"StartAnimationHoldingItsOwnPowerup", &AssetCycleTest::startAnimationHoldingItsOwnPowerup, 0, true},
        CycleCase{"ObstaclesHoldingEachOther", &AssetCycleTest::obstaclesHoldingEachOther, 1, true},
        CycleCase{"UnitAndPowerupHoldingEachOther", &AssetCycleTest::unitAndPowerupHoldingEachOther, 1, true},
        CycleCase{"TwoUnitsOfAnotherObstacleSideBySide", &AssetCycleTest::twoUnitsOfAnotherObstacleSideBySide, 2,
                  false},
        CycleCase{"ChainOfThreeObstacles", &AssetCycleTest::chainOfThreeObstacles, 2, false}),
    CaseName());

TEST_F(AssetCycleTest, AnObjectMadeOutsideTheFactoryStopsOneLevelDown)
{
    // The game field makes its objects through the factory; one made
    // directly by its kind still ends, one level further down.
    QZModelAssetObstacle* a = obstacle();
    a->setIdleAnimation(holding({unitOf(a)}));
    testing_support::LogCapture log;
    // The unit is built directly rather than through createObjectForModel.
    QZPObjectAssetUnit* unit = place(unitOf(a));
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(log.contains("holds itself through the animations of its asset"));
    EXPECT_EQ(partsMade(), 2); // the placed unit's own body and the one part
}

TEST_F(AssetCycleTest, ARefusedAssetIsLoggedOncePerField)
{
    // Spawners and streaming make the same objects again and again.
    const char* const refusal = "holds itself through the animations of its asset";
    // Both builders run before the capture starts, so only the makeMany calls below are counted.
    QZModelObjectAsset* obstacle = obstacleHoldingItsOwnUnit();
    QZModelObjectAsset* powerup = powerupHoldingItself();
    testing_support::LogCapture log;
    auto makeMany = [](QZModelObjectAsset* top) {
        for (int i = 0; i < 20; ++i) {
            engine::RefPtr<QZPObjectAsset> made(QZPObjectAsset::createObjectForModel(top));
            ASSERT_NE(made.get(), nullptr);
        }
    };
    makeMany(obstacle);
    // Twenty builds of the same obstacle give one refusal line, not twenty.
    EXPECT_EQ(log.count(refusal), 1);
    makeMany(powerup);
    // The powerup is a different refused asset, so it adds its own single line.
    EXPECT_EQ(log.count(refusal), 2);

    play_testing::FakeField next(*world);
    // With a new current field, each refused asset is logged once more, which brings the total to
    // 4.
    QZPFieldServices::setCurrent(&next);
    makeMany(obstacle);
    makeMany(powerup);
    // The fixture's own field is put back before the count is checked.
    QZPFieldServices::setCurrent(field.get());
    EXPECT_EQ(log.count(refusal), 4);
}
