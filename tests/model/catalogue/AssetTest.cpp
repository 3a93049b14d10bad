/*
 * Tests asset, placed-object and unit models in the catalogue. Several tests load old connection
 * and attribute keys and check that they are moved into current components and values. Others
 * check collision shape validity, attribute order and defaults, and how a unit finds its spawner
 * and wakeup components in its child list. The rest cover placed objects that report their asset's
 * values, duplication, and gameplay overrides sent to an installed settings target. Each test
 * builds its models in the fixture's store and checks them after loadAttributes, loadConnections,
 * duplicate or a setter.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZGameplaySettingsTarget.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelAssetObstacle.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelComponentCharacterIcon.h"
#include "model/catalogue/QZModelComponentSpawner.h"
#include "model/catalogue/QZModelComponentWakeup.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeString.h"

#include <cstring>
#include <string>
#include <vector>

using engine::CCDictionary;
using engine::CCPoint;
using engine::CCString;

namespace {

// Builds a one-key dictionary shaped like a saved attribute or connection entry, for example
// {"value": "12"}.
CCDictionary* entryWith(const char* key, const std::string& value)
{
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::create(value), key);
    return entry;
}

using AssetTest = CatalogueTest;

TEST_F(AssetTest, OldIconLinksBecomeAnIconComponent)
{
    auto* locked = create<QZModelAnimation>("QZModelAnimation");
    auto* character = create<QZModelAssetCharacter>("QZModelAssetCharacter");
    CCDictionary* connections = character->connectionsDictionary();
    // The link is stored under the old "Locked Animation" key. Loading turns it into a child icon
    // component with only the locked icon set, and that component is registered in the store.
    connections->setObject(entryWith("value", std::to_string(locked->id())), "Locked Animation");
    character->loadConnections(connections);
    auto* icon = dynamic_cast<QZModelComponentCharacterIcon*>(character->childByClass("QZModelComponentCharacterIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->regularIcon(), nullptr);
    EXPECT_EQ(icon->lockedIcon(), locked);
    EXPECT_TRUE(store()->isRegistered(icon));
}

TEST_F(AssetTest, OldIconLinkToAnotherClassIsSkipped)
{
    QZModel* sound = store()->createModel("QZModelSound");
    auto* character = create<QZModelAssetCharacter>("QZModelAssetCharacter");
    CCDictionary* connections = character->connectionsDictionary();
    // The old "Unlocked Animation" key points at a sound, so the icon component is still created
    // but its regular icon stays null.
    connections->setObject(entryWith("value", std::to_string(sound->id())), "Unlocked Animation");
    character->loadConnections(connections);
    auto* icon = dynamic_cast<QZModelComponentCharacterIcon*>(character->childByClass("QZModelComponentCharacterIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->regularIcon(), nullptr);
}

TEST_F(AssetTest, NoOldKeysNoIcon)
{
    auto* character = create<QZModelAssetCharacter>("QZModelAssetCharacter");
    character->loadConnections(character->connectionsDictionary());
    // With none of the old keys present, no component child is added.
    EXPECT_EQ(character->childCount(), 0);
    EXPECT_EQ(character->image(), nullptr);
    EXPECT_TRUE(character->castShadow());
    EXPECT_EQ(character->purchaseMethod(), "kFree");
}

TEST_F(AssetTest, ShapeValidity)
{
    auto* obstacle = create<QZModelAssetObstacle>("QZModelAssetObstacle");
    // An empty shape and a two-point shape are both invalid; the third point makes the shape
    // valid.
    EXPECT_FALSE(obstacle->hasValidShape(1, 1));
    obstacle->collisionShape()->addPoint(CCPoint(0, 0));
    obstacle->collisionShape()->addPoint(CCPoint(100, 0));
    EXPECT_FALSE(obstacle->hasValidShape(1, 1));
    obstacle->collisionShape()->addPoint(CCPoint(0, 100));
    EXPECT_TRUE(obstacle->hasValidShape(1, 1));
}

TEST_F(AssetTest, ImageAndFitShapeWithoutAContainer)
{
    auto* obstacle = create<QZModelAssetObstacle>("QZModelAssetObstacle");
    obstacle->setImageAndFitShape(nullptr);
    // With no container, the shape becomes a 10 by 10 square centred on the origin, starting at
    // the bottom-left corner and going counter-clockwise.
    const std::vector<CCPoint> expected = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    ASSERT_EQ(obstacle->collisionShape()->pointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(obstacle->collisionShape()->pointAt(i).x, expected[i].x);
        EXPECT_EQ(obstacle->collisionShape()->pointAt(i).y, expected[i].y);
    }
}

TEST_F(AssetTest, CharacterDuplicateCopiesComponents)
{
    auto* character = create<QZModelAssetCharacter>("QZModelAssetCharacter");
    character->addChild(store()->createModel("QZModelComponentHealth"));
    auto* copy = dynamic_cast<QZModelAssetCharacter*>(character->duplicate());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->childCount(), 1);
    // The copied health component is a new object, not the original's child.
    EXPECT_NE(copy->children()[0], character->children()[0]);
    EXPECT_EQ(copy->name(), character->name());
}

TEST_F(AssetTest, UnitAttributeOrder)
{
    auto* unit = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
    const std::vector<std::string> expected = {
        "Object Type", "Movement Type", "Name", "Transform", "Position", "Rotation", "Scale", "Hidden", "Locked",
        "Opacity", "Asset", "Movement", "Linear Velocity", "Angular Velocity", "Properties", "Collision Type",
        "Destroy Type"};
    ASSERT_EQ(unit->attributeCount(), static_cast<int>(expected.size()));
    // Checks each position in turn and streams the index, so a failure shows which slot differs.
    for (int i = 0; i < unit->attributeCount(); ++i) EXPECT_EQ(unit->attributeAt(i)->name(), expected[i]) << i;
    EXPECT_EQ(unit->objectType(), "kPlatformObjectType");
    EXPECT_EQ(unit->movementType(), "kMovementLinear");
    EXPECT_EQ(unit->collisionType(), "kCharacterCollision");
    EXPECT_EQ(unit->destroyType(), "kDestroyNo");
}

TEST_F(AssetTest, UnitWithoutWakeupOrSpawner)
{
    auto* unit = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
    // A unit with no wakeup or spawner component reports neutral defaults: no wakeup, no sleep,
    // distance 0 and interval 1.0.
    EXPECT_EQ(unit->wakeUpType(), "kNoWakeup");
    EXPECT_EQ(unit->sleepType(), "kNoSleep");
    EXPECT_EQ(unit->wakeupDistance(), 0);
    EXPECT_FALSE(unit->isSpawner());
    EXPECT_EQ(unit->spawnInterval(), 1.0f);
    EXPECT_EQ(unit->spawnAction(), "");
    EXPECT_EQ(unit->idleAnimation(), nullptr);
    EXPECT_FALSE(unit->hasValidShape());
}

TEST_F(AssetTest, UnitFollowsItsChildList)
{
    auto* unit = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
    QZModel* first = store()->createModel("QZModelComponentSpawner");
    QZModel* second = store()->createModel("QZModelComponentSpawner");
    QZModel* wakeup = store()->createModel("QZModelComponentWakeup");
    CCDictionary* connections = CCDictionary::create();
    engine::CCArray* ids = engine::CCArray::create();
    // The components list holds two spawners and then a wakeup; the unit takes the first spawner.
    for (QZModel* m : {first, second, wakeup}) ids->addObject(CCString::createWithFormat("%u", m->id()));
    connections->setObject(ids, "components");
    unit->loadConnections(connections);
    EXPECT_EQ(unit->spawner(), first);
    EXPECT_EQ(unit->wakeup(), wakeup);
    EXPECT_TRUE(unit->isSpawner());

    unit->removeChild(first);
    // After the first spawner is removed, spawner() is null even though the second spawner is
    // still a child.
    EXPECT_EQ(unit->spawner(), nullptr);
    EXPECT_FALSE(unit->isSpawner());

    // Enabling the spawner leaves the unit with a spawner again, which the ASSERT requires before
    // the spawn action is set.
    unit->setSpawnerEnabled(true);
    ASSERT_NE(unit->spawner(), nullptr);
    unit->setSpawnAction("kShootingSpawning");
    EXPECT_EQ(unit->spawnAction(), "kShootingSpawning");

    auto* copy = dynamic_cast<QZModelObjectAssetUnit*>(unit->duplicate());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->spawner(), nullptr);
    // The copy holds its own spawner and wakeup objects, while keeping the spawn action and the
    // attribute order.
    EXPECT_NE(copy->spawner(), unit->spawner());
    EXPECT_NE(copy->wakeup(), unit->wakeup());
    EXPECT_EQ(copy->spawnAction(), "kShootingSpawning");
    EXPECT_EQ(copy->attributeAt(0)->name(), "Object Type");
}

TEST_F(AssetTest, PlacedObjectsForwardToTheirAssets)
{
    auto* placed = create<QZModelObjectAssetPowerup>("QZModelObjectAssetPowerup");
    // With no asset, the placed powerup reports 0 and an empty type. After setAsset it reports the
    // asset's 100, kPowerupNone and a width of 100.
    EXPECT_EQ(placed->appearanceChance(), 0);
    EXPECT_EQ(placed->powerupType(), "");
    auto* powerup = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    placed->setAsset(powerup);
    EXPECT_EQ(placed->appearanceChance(), 100);
    EXPECT_EQ(placed->powerupType(), "kPowerupNone");
    EXPECT_EQ(placed->contentSize().width, 100);

    auto* character = create<QZModelObjectAssetCharacter>("QZModelObjectAssetCharacter");
    // A placed character has no shadow until it gets an asset, and then it takes the asset's true.
    EXPECT_FALSE(character->castShadow());
    character->setAsset(create<QZModelAssetCharacter>("QZModelAssetCharacter"));
    EXPECT_TRUE(character->castShadow());
    EXPECT_EQ(character->shapeType(), 1);
}

TEST_F(AssetTest, AppearanceChanceKeyUsesTheCyrillicLetter)
{
    // strlen counts bytes. "Appearance Chance" has 17 characters, and a Cyrillic letter takes two
    // bytes in UTF-8, so the key is 18 bytes long.
    EXPECT_EQ(std::strlen(QZModelAssetPowerup::kAppearanceChanceKey), 18u);
    auto* powerup = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    CCDictionary* values = powerup->attributesDictionary();
    values->setObject(entryWith("value", "5"), "Appearance Chance"); // Latin c: another key
    powerup->loadAttributes(values);
    // The entry under the Latin spelling is ignored, so the default of 100 stays.
    EXPECT_EQ(powerup->appearanceChance(), 100);
    values->setObject(entryWith("value", "40"), QZModelAssetPowerup::kAppearanceChanceKey);
    powerup->loadAttributes(values);
    EXPECT_EQ(powerup->appearanceChance(), 40);
    // Writing back uses the Cyrillic key.
    EXPECT_NE(powerup->attributesDictionary()->dictionaryForKey(QZModelAssetPowerup::kAppearanceChanceKey), nullptr);
}

TEST_F(AssetTest, OldRewardKeysWin)
{
    auto* powerup = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    CCDictionary* values = powerup->attributesDictionary();
    values->setObject(entryWith("value", "5"), "Reward");
    values->setObject(entryWith("value", "9"), "Reward Coins");
    values->setObject(entryWith("value", "0"), "Show reward");
    // "Reward" (5) and "Reward Coins" (9) are both present, and the older "Reward" wins. "Show
    // reward" set to 0 turns the coin reward off.
    powerup->loadAttributes(values);
    EXPECT_EQ(powerup->rewardCoins(), 5);
    EXPECT_FALSE(powerup->showCoinReward());
}

TEST_F(AssetTest, PlayOnceFlagNeedsAStartAnimation)
{
    auto* powerup = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    CCDictionary* values = powerup->attributesDictionary();
    values->setObject(entryWith("selectedStringValue", "kSinglrPlayAnimation"), "Animation Repeat");
    powerup->loadAttributes(values); // no start animation: nothing to change

    // Loading the same repeat setting again after a start animation is linked is what clears that
    // animation's looping.
    auto* animation = create<QZModelAnimation>("QZModelAnimation");
    CCDictionary* connections = powerup->connectionsDictionary();
    connections->setObject(entryWith("value", std::to_string(animation->id())), "Start Animation");
    powerup->loadConnections(connections);
    ASSERT_EQ(powerup->startAnimation(), animation);
    EXPECT_TRUE(animation->isLooped());
    powerup->loadAttributes(values);
    EXPECT_FALSE(animation->isLooped());
}

TEST_F(AssetTest, GameplayGroupVisibilityFollowsTheType)
{
    auto* powerup = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    // The gameplay group stays hidden until the type is loaded as kPowerupGameplay; after that the
    // group and its members such as "Max Speed" show.
    EXPECT_FALSE(powerup->attributeByName("Gameplay properties")->isVisible());
    CCDictionary* values = powerup->attributesDictionary();
    values->setObject(entryWith("selectedStringValue", "kPowerupGameplay"), "Powerup Type");
    powerup->loadAttributes(values);
    EXPECT_TRUE(powerup->attributeByName("Gameplay properties")->isVisible());
    EXPECT_TRUE(powerup->attributeByName("Max Speed")->isVisible());
}

// Records the order of calls it receives and keeps the last overrides passed to apply.
class RecordingTarget : public QZGameplaySettingsTarget {
public:
    void save() override { calls.push_back("save"); }
    void restore() override { calls.push_back("restore"); }
    void apply(const QZGameplayOverrides& o) override
    {
        calls.push_back("apply");
        applied = o;
    }
    std::vector<std::string> calls;
    QZGameplayOverrides applied;
};

TEST_F(AssetTest, GameplayOverridesAppliedAndRestored)
{
    RecordingTarget target;
    QZGameplaySettingsTarget::install(&target);
    auto* powerup = create<QZModelAssetPowerup>("QZModelAssetPowerup");
    powerup->saveGameplaySettings();
    powerup->applyGameplayProperties();
    powerup->restoreGameplaySettings();
    // The target is a local object, so it is uninstalled before the checks to leave no pointer to
    // it installed after the test.
    QZGameplaySettingsTarget::install(nullptr);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"save", "apply", "restore"}));
    const QZGameplayOverrides& o = target.applied;
    // These are the overrides a fresh powerup applies with all its defaults.
    EXPECT_FLOAT_EQ(o.moveSpeed.x, 27);
    EXPECT_FLOAT_EQ(o.moveSpeed.y, 0);
    EXPECT_FLOAT_EQ(o.bounceForce.y, 50);
    EXPECT_FLOAT_EQ(o.upForceDuration, 0.25f);
    EXPECT_FLOAT_EQ(o.simulationTimeScale, 0);
    EXPECT_FLOAT_EQ(o.gravity.y, 0);
    EXPECT_FLOAT_EQ(o.characterFriction.x, 1);
    EXPECT_FLOAT_EQ(o.characterFriction.y, 1);

    powerup->attributeNamed<QZPAttributePoint>("Air Drag")->setValue(CCPoint(20, 50));
    const QZGameplayOverrides edited = powerup->gameplayOverrides();
    // An Air Drag of (20, 50) gives a friction of (0.8, 0.5), which matches 1 − drag/100: 1 −
    // 20/100 = 0.8 and 1 − 50/100 = 0.5.
    EXPECT_FLOAT_EQ(edited.characterFriction.x, 0.8f);
    EXPECT_FLOAT_EQ(edited.characterFriction.y, 0.5f);
}

} // namespace

namespace {

TEST_F(AssetTest, AssetsWithoutOwnCopyRulesDuplicateIntoTheirClass)
{
    // Each of these classes must duplicate into its own class, with the same name and attribute
    // count, and the copy must be registered.
    for (const char* className : {"QZModelAssetObstacle", "QZModelAssetPowerup", "QZModelFont", "QZModelAtlas",
                                  "QZModelSound"}) {
        QZModel* original = store()->createModel(className);
        original->nameAttribute()->setValue("Original");
        QZModel* copy = original->duplicate();
        EXPECT_EQ(copy->className(), className);
        EXPECT_EQ(copy->attributeCount(), original->attributeCount()) << className;
        EXPECT_EQ(copy->name(), "Original");
        EXPECT_TRUE(store()->isRegistered(copy));
    }
    // The powerup found here is the one made in the loop; its copy keeps the default appearance
    // chance of 100.
    auto* powerup = dynamic_cast<QZModelAssetPowerup*>(store()->firstModelOfClass("QZModelAssetPowerup")->duplicate());
    ASSERT_NE(powerup, nullptr);
    EXPECT_EQ(powerup->appearanceChance(), 100);
}

} // namespace
