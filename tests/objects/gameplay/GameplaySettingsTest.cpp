/*
 * Checks the live gameplay settings record that QZPGameplaySettings::instance() builds on first
 * use. Its first layer comes from the general-settings model, or from that model's defaults when
 * there is none; loadFromScene and loadFromCharacter then lay scene and character values over it.
 * save() and restore() count a depth, and only the outermost pair writes or reads the 22 keyed
 * values. GameplaySettingsTarget applies override sets to the same record and forwards save and
 * restore to it. Every test starts and ends with the record purged, the model store cleaned and
 * the autorelease pool drained, so no record or model outlives its test.
 */
#include "engine/base/Base.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "objects/gameplay/GameplaySettingsTarget.h"
#include "objects/gameplay/QZPGameplaySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

using engine::CCPoint;

namespace {

class GameplaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Purges the record first, so the next instance() call builds a new record from the models the
    // test creates. Finalizing the pool last frees the autoreleased models and dictionaries a test
    // made before the next test runs.
    static void reset()
    {
        QZPGameplaySettings::purge();
        QZModelController::sharedInstance()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
    static QZModelController* store() { return QZModelController::sharedInstance(); }

    // Returns the model's attribute of that name, or adds one of the given kind when the model has
    // none. This lets the tests set values whether or not the model's catalogue defines the
    // attribute; a second call with the same name finds and reuses the first.
    template <class T> static T* attribute(QZModel* model, const char* name, int kind)
    {
        if (auto* existing = model->attributeNamed<T>(name)) return existing;
        return model->addAttributeOf<T>(name, kind);
    }
    static void setFloat(QZModel* model, const char* name, float value)
    {
        attribute<QZPAttributeFloat>(model, name, kQZPAttributeFloat)->setValue(value);
    }
    static void setPoint(QZModel* model, const char* name, CCPoint value)
    {
        attribute<QZPAttributePoint>(model, name, kQZPAttributePoint)->setValue(value);
    }
};

TEST_F(GameplaySettingsTest, FirstLayerComesFromTheGeneralSettings)
{
    // The general-settings model only has to exist in the store, and its values are set here
    // before instance() is first called below.
    auto* general = dynamic_cast<QZModelGeneralSettings*>(store()->createModel("QZModelGeneralSettings"));
    general->attributeNamed<QZPAttributePoint>("Gravity")->setValue(CCPoint(0, -20));
    general->attributeNamed<QZPAttributeFloat>("Game Speed Current")->setValue(4);
    QZPGameplaySettings* live = QZPGameplaySettings::instance();
    EXPECT_EQ(live->gravity(), CCPoint(0, -20));
    // Up force, back threshold, forced movement and direction were not set, so these are the
    // record's defaults with a general-settings model present.
    EXPECT_EQ(live->upForce(), CCPoint(0, 5));
    EXPECT_FLOAT_EQ(live->currentGameSpeed(), 4);
    EXPECT_FLOAT_EQ(live->velocityScale(), 0); // 1 minus the default 1
    EXPECT_FLOAT_EQ(live->backDeletionThreshold(), 300);
    EXPECT_TRUE(live->forcedMovement());
    // A fresh record has depth 0 and an empty snapshot; only a save() fills the snapshot.
    EXPECT_EQ(live->snapshotDepth(), 0);
    EXPECT_EQ(live->snapshot()->count(), 0u);
    // The default game direction points along +x; y is compared within 1e-6 rather than exactly.
    EXPECT_FLOAT_EQ(live->gameDirectionVector().x, 1);
    EXPECT_NEAR(live->gameDirectionVector().y, 0, 1e-6);
    // A second instance() call returns the same record until purge() drops it.
    EXPECT_EQ(QZPGameplaySettings::instance(), live);
}

TEST_F(GameplaySettingsTest, WithoutGeneralSettingsTheirDefaultsApply)
{
    // With no general-settings model the record is still built, and its values are that model's
    // defaults: gravity (0, -50), max game speed 10, side threshold 550.
    QZPGameplaySettings* live = QZPGameplaySettings::instance();
    EXPECT_EQ(live->gravity(), CCPoint(0, -50));
    EXPECT_FLOAT_EQ(live->gameSpeedMax(), 10);
    EXPECT_FLOAT_EQ(live->sidesDeletionThreshold(), 550);
}

TEST_F(GameplaySettingsTest, LoadingTheGeneralSettingsDropsTheRecordThroughTheHook)
{
    QZModelGeneralSettings::setSettingsLoadedHook(&QZPGameplaySettings::purge); // as the program wires it
    QZModel* general = store()->createModel("QZModelGeneralSettings");
    // This gravity lives only in the record. Loading fires the hook, which drops the record, and
    // the next instance() builds a new one, so (1, 1) is gone.
    QZPGameplaySettings::instance()->setGravity(CCPoint(1, 1));
    engine::CCDictionary* file = engine::CCDictionary::create();
    // The file holds just the model's id, so the gravity seen afterwards is the general settings'
    // default (0, -50).
    file->setObject(engine::CCString::create(std::to_string(general->id())), "id");
    general->loadAttributes(file);
    EXPECT_EQ(QZPGameplaySettings::instance()->gravity(), CCPoint(0, -50));
    // Clears the hook so loads in later tests don't purge the record.
    QZModelGeneralSettings::setSettingsLoadedHook(nullptr);
}

TEST_F(GameplaySettingsTest, SceneLayerAndItsComponents)
{
    store()->createModel("QZModelGeneralSettings");
    // The scene is created by class name and cast to a compound so components can be added as its
    // children below; ASSERT stops the test if the cast fails.
    auto* scene = dynamic_cast<QZModelCompound*>(store()->createModel("QZModelScreenScene"));
    ASSERT_NE(scene, nullptr);
    setPoint(scene, "Gravity", CCPoint(0, -10));
    setFloat(scene, "Time Warp", 0.5f);
    setFloat(scene, "Velocity Drag", 1);
    setFloat(scene, "Bounce", 0.3f);
    // A Game Direction of 90 turns the default +x direction to a vector with y of -1, as checked
    // below.
    setFloat(scene, "Game Direction", 90);
    setFloat(scene, "Game Speed Min", 1);
    setFloat(scene, "Game Speed Max", 2);
    setFloat(scene, "Speed Increase", 0.5f);
    setFloat(scene, "Back Deletion Threshold", 111);
    setFloat(scene, "Sides Deletion Threshold", 222);

    QZPGameplaySettings* live = QZPGameplaySettings::instance();
    // Without components, the game speeds and thresholds come from the scene's own attributes: min
    // 1, increase 0.5, back threshold 111.
    live->loadFromScene(scene);
    EXPECT_EQ(live->gravity(), CCPoint(0, -10));
    EXPECT_FLOAT_EQ(live->simulationTimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(live->velocityScale(), 1);
    EXPECT_FLOAT_EQ(live->restitution(), 0.3f);
    EXPECT_FLOAT_EQ(live->gameSpeedMin(), 1);
    EXPECT_FLOAT_EQ(live->gameSpeedIncrease(), 0.5f);
    EXPECT_FLOAT_EQ(live->backDeletionThreshold(), 111);
    EXPECT_NEAR(live->gameDirectionVector().y, -1, 1e-6);

    // With the components, the game speeds and thresholds come from them.
    QZModel* forced = store()->createModel("QZModelComponentForcedMovement");
    // The forced-movement component's minimum is read from the attribute named "Froce Min"; the
    // check below shows 6 taken as the minimum game speed.
    setFloat(forced, "Froce Min", 6);
    setFloat(forced, "Force Max", 9);
    setFloat(forced, "Force Increase", 0.25f);
    QZModel* thresholds = store()->createModel("QZModelComponentDeletionThreshold");
    setFloat(thresholds, "Back Deletion Threshold", 10);
    setFloat(thresholds, "Sides Deletion Threshold", 20);
    // Loading the same scene again with these children takes min, max and increase from the
    // forced-movement component (6, 9, 0.25). Both thresholds come from the deletion-threshold
    // component (10, 20), replacing the scene's 1, 2, 0.5, 111 and 222.
    scene->addChild(forced);
    scene->addChild(thresholds);
    live->loadFromScene(scene);
    EXPECT_FLOAT_EQ(live->gameSpeedMin(), 6);
    EXPECT_FLOAT_EQ(live->gameSpeedMax(), 9);
    EXPECT_FLOAT_EQ(live->gameSpeedIncrease(), 0.25f);
    EXPECT_FLOAT_EQ(live->backDeletionThreshold(), 10);
    EXPECT_FLOAT_EQ(live->sidesDeletionThreshold(), 20);
}

TEST_F(GameplaySettingsTest, CharacterLayer)
{
    QZPGameplaySettings* live = QZPGameplaySettings::instance();
    live->loadFromCharacter(nullptr); // no component: nothing changes
    EXPECT_EQ(live->moveSpeed(), CCPoint(0, 0));
    // Max Speed becomes moveSpeed, Air Drag becomes characterFriction and Rotation Drag becomes
    // rotationScale. Direct Movement set to true shows as fixedPosition true.
    QZModel* component = store()->createModel("QZModelComponentCharacterGameplaySettings");
    setPoint(component, "Max Speed", CCPoint(27, 0));
    setPoint(component, "Air Drag", CCPoint(0.5f, 0.5f));
    setFloat(component, "Rotation Drag", 0.9f);
    attribute<QZPAttributeBoolean>(component, "Direct Movement", kQZPAttributeBoolean)->setValue(true);
    live->loadFromCharacter(component);
    EXPECT_EQ(live->moveSpeed(), CCPoint(27, 0));
    EXPECT_EQ(live->characterFriction(), CCPoint(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(live->rotationScale(), 0.9f);
    EXPECT_TRUE(live->fixedPosition());
}

TEST_F(GameplaySettingsTest, NestedSnapshotRestoresTheOutermostValues)
{
    QZPGameplaySettings* live = QZPGameplaySettings::instance();
    // Gravity and friction are snapshot keys and the current game speed is not; the steps below
    // show that split.
    live->setGravity(CCPoint(0, -30));
    live->setFriction(0.25f);
    live->setCurrentGameSpeed(5);
    // The first save, at depth 0, writes the 22 keyed values into the snapshot and raises the
    // depth to 1.
    live->save();
    live->setGravity(CCPoint(0, -5));
    // A save at depth 1 only raises the depth to 2; the snapshot still holds the first save's
    // gravity (0, -30).
    live->save();
    live->setFriction(0.9f);
    live->setCurrentGameSpeed(8); // not part of the snapshot
    // The inner restore lowers the depth from 2 to 1 and leaves every value alone.
    live->restore();
    EXPECT_EQ(live->gravity(), CCPoint(0, -5)); // the middle restore changes nothing
    EXPECT_EQ(live->snapshotDepth(), 1);
    // The outermost restore, at depth 1, writes back gravity (0, -30) and friction 0.25 from the
    // first save, while the game speed keeps the 8 set after it.
    live->restore();
    EXPECT_EQ(live->gravity(), CCPoint(0, -30));
    EXPECT_FLOAT_EQ(live->friction(), 0.25f);
    EXPECT_FLOAT_EQ(live->currentGameSpeed(), 8);
    // The snapshot keeps all 22 entries after the restore; points are stored as text with three
    // decimals.
    EXPECT_EQ(live->snapshot()->count(), 22u);
    EXPECT_EQ(live->snapshot()->valueForKey("gravity")->string(), "{0.000,-30.000}");
}

TEST_F(GameplaySettingsTest, EveryKeyedFieldIsSavedAndRestored)
{
    // Each keyed field: how a value is written to it and read back (a point
    // as it is, a float as (v, 0), a flag as (1 or 0, 0)), and its saved text
    // for the value 1.
    using Live = QZPGameplaySettings;
    // One row per snapshot key. It holds a setter taking one number, a getter folding the value
    // into a point so every kind compares the same way, and the snapshot text expected after
    // writing 1.
    struct Key {
        const char* key;
        std::function<void(Live&, float)> set;
        std::function<CCPoint(const Live&)> get;
        const char* savedOne;
    };
    // Points are written as (v, v + 1), so 1 gives (1, 2) and 0 gives (0, 1), and both coordinates
    // differ between the two writes.
    auto point = [](float v) { return CCPoint(v, v + 1); };
    const Key keys[] = {
        {"moveSpeed", [](Live& l, float v) { l.setMoveSpeed(v, v + 1); }, [](const Live& l) { return l.moveSpeed(); },
         "{1.000,2.000}"},
        {"gravity", [&](Live& l, float v) { l.setGravity(point(v)); }, [](const Live& l) { return l.gravity(); },
         "{1.000,2.000}"},
        {"upForce", [&](Live& l, float v) { l.setUpForce(point(v)); }, [](const Live& l) { return l.upForce(); },
         "{1.000,2.000}"},
        {"upForceCounter", [](Live& l, float v) { l.setUpForceCounter(v); },
         [](const Live& l) { return CCPoint(l.upForceCounter(), 0); }, "1.000000"},
        {"upForceDuration", [](Live& l, float v) { l.setUpForceDuration(v); },
         [](const Live& l) { return CCPoint(l.upForceDuration(), 0); }, "1.000000"},
        {"upForceFromGround", [](Live& l, float v) { l.setUpForceFromGround(v != 0); },
         [](const Live& l) { return CCPoint(l.upForceFromGround() ? 1 : 0, 0); }, "1"},
        {"rightLeanForce", [](Live& l, float v) { l.setRightLeanForce(v); },
         [](const Live& l) { return CCPoint(l.rightLeanForce(), 0); }, "1.000000"},
        {"leftLeanForce", [](Live& l, float v) { l.setLeftLeanForce(v); },
         [](const Live& l) { return CCPoint(l.leftLeanForce(), 0); }, "1.000000"},
        {"gameSpeedMin", [](Live& l, float v) { l.setGameSpeedMin(v); },
         [](const Live& l) { return CCPoint(l.gameSpeedMin(), 0); }, "1.000000"},
        {"gameSpeedMax", [](Live& l, float v) { l.setGameSpeedMax(v); },
         [](const Live& l) { return CCPoint(l.gameSpeedMax(), 0); }, "1.000000"},
        {"gameSpeedIncrease", [](Live& l, float v) { l.setGameSpeedIncrease(v); },
         [](const Live& l) { return CCPoint(l.gameSpeedIncrease(), 0); }, "1.000000"},
        {"friction", [](Live& l, float v) { l.setFriction(v); }, [](const Live& l) { return CCPoint(l.friction(), 0); },
         "1.000000"},
        {"simulationTimeScale", [](Live& l, float v) { l.setSimulationTimeScale(v); },
         [](const Live& l) { return CCPoint(l.simulationTimeScale(), 0); }, "1.000000"},
        {"velocityScale", [](Live& l, float v) { l.setVelocityScale(v); },
         [](const Live& l) { return CCPoint(l.velocityScale(), 0); }, "1.000000"},
        {"rotationScale", [](Live& l, float v) { l.setRotationScale(v); },
         [](const Live& l) { return CCPoint(l.rotationScale(), 0); }, "1.000000"},
        {"bounceForce", [&](Live& l, float v) { l.setBounceForce(point(v)); },
         [](const Live& l) { return l.bounceForce(); }, "{1.000,2.000}"},
        {"restitution", [](Live& l, float v) { l.setRestitution(v); },
         [](const Live& l) { return CCPoint(l.restitution(), 0); }, "1.000000"},
        {"scoreMultiplier", [](Live& l, float v) { l.setScoreMultiplier(v); },
         [](const Live& l) { return CCPoint(l.scoreMultiplier(), 0); }, "1.000000"},
        {"characterFriction", [&](Live& l, float v) { l.setCharacterFriction(point(v)); },
         [](const Live& l) { return l.characterFriction(); }, "{1.000,2.000}"},
        {"platformFriction", [](Live& l, float v) { l.setPlatformFriction(v); },
         [](const Live& l) { return CCPoint(l.platformFriction(), 0); }, "1.000000"},
        {"gameplayAngleDirection", [](Live& l, float v) { l.setGameplayAngleDirection(v); },
         [](const Live& l) { return CCPoint(l.gameplayAngleDirection(), 0); }, "1.000000"},
        {"fixedRotation", [](Live& l, float v) { l.setFixedRotation(v != 0); },
         [](const Live& l) { return CCPoint(l.fixedRotation() ? 1 : 0, 0); }, "1"},
    };
    // The table must name exactly as many keys as a save stores, 22, so a key left out of it fails
    // here.
    ASSERT_EQ(std::size(keys), 22u);
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        // Each row starts from a freshly built record at depth 0, so the save below is an
        // outermost one that fills the snapshot.
        reset();
        QZPGameplaySettings* live = QZPGameplaySettings::instance();
        k.set(*live, 1);
        const CCPoint saved = k.get(*live);
        live->save();
        // Floats are saved with six decimals (1 becomes 1.000000), flags as 1 or 0, and points as
        // {x,y} with three decimals.
        EXPECT_EQ(live->snapshot()->valueForKey(k.key)->string(), k.savedOne);
        k.set(*live, 0);
        // Writing 0 must change the value, or the restore below would pass without doing anything;
        // ASSERT ends the whole test at the first row where it fails.
        ASSERT_NE(k.get(*live), saved);
        // Depth is 1 here, so this restore writes the saved text back into the field.
        live->restore();
        EXPECT_EQ(k.get(*live), saved);
    }
}

TEST_F(GameplaySettingsTest, RestoreWithoutSaveAndDepthReset)
{
    QZPGameplaySettings* live = QZPGameplaySettings::instance();
    live->setGravity(CCPoint(3, 3));
    // With no save, restore() at depth 0 leaves both the values and the depth as they are.
    live->restore();
    EXPECT_EQ(live->gravity(), CCPoint(3, 3));
    EXPECT_EQ(live->snapshotDepth(), 0);
    live->save();
    // resetSnapshotDepth drops the depth to 0 but keeps the snapshot's 22 entries, so the restore
    // below writes nothing back.
    live->resetSnapshotDepth();
    live->restore(); // depth 0: nothing
    EXPECT_EQ(live->snapshotDepth(), 0);
    EXPECT_EQ(live->snapshot()->count(), 22u);
}

TEST_F(GameplaySettingsTest, PurgeStartsAFreshRecord)
{
    // A save fills the snapshot and raises the depth; purge() drops that whole record, and a
    // second purge with no record does nothing.
    QZPGameplaySettings::instance()->save();
    QZPGameplaySettings::purge();
    QZPGameplaySettings::purge(); // nothing left: nothing happens
    // The new record starts at depth 0 with an empty snapshot, so nothing of the earlier save
    // carries over.
    QZPGameplaySettings* fresh = QZPGameplaySettings::instance();
    EXPECT_EQ(fresh->snapshotDepth(), 0);
    EXPECT_EQ(fresh->snapshot()->count(), 0u);
}

} // namespace

// The power-up models reach the live settings through this target.
TEST_F(GameplaySettingsTest, TargetEveryOverrideLandsInTheLiveSettings)
{
    // Each override gets a distinct number from 1 to 25, so a check below can only pass if that
    // field landed in its own setting.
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

    // After apply, each value is read back from the record that instance() returns.
    GameplaySettingsTarget target;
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

TEST_F(GameplaySettingsTest, TargetSaveAndRestoreAreTheLiveSettingsNestedSnapshot)
{
    GameplaySettingsTarget target;
    const CCPoint before = QZPGameplaySettings::instance()->gravity();
    // Two saves through the target raise the live record's depth to 2, and the apply in between
    // leaves that depth unchanged.
    target.save();
    target.save();
    QZGameplayOverrides o;
    o.gravity = CCPoint(0, -5);
    target.apply(o);
    EXPECT_EQ(QZPGameplaySettings::instance()->snapshotDepth(), 2);
    // The first restore only lowers the depth, so the override's gravity (0, -5) stays; the second
    // writes back the gravity read before the saves.
    target.restore();
    EXPECT_EQ(QZPGameplaySettings::instance()->gravity(), CCPoint(0, -5)) << "only the outermost restore counts";
    target.restore();
    EXPECT_EQ(QZPGameplaySettings::instance()->gravity(), before);
}
