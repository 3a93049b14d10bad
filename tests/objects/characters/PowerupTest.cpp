/*
 * Gameplay tests of collectible power-ups on the play fixture. Each test places power-up models
 * and has an object collect them through collect. It then steps update in fixed slices and checks
 * the power-up's state and effect, the collector's invulnerability, the field's call log and the
 * shared gameplay settings. PowerupTest installs its own GameplaySettingsTarget for each test and
 * places at most one character per test, on first use. Derived fixtures vary the strike's
 * orientation and the worn start animation's behaviour, and set up reward labels, for which the
 * resource root points at a temporary folder holding a digit font.
 */
#include "tests/objects/characters/PlayFixture.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTextureCache.h"
#include "engine/scene/CCLabelBMFont.h"
#include "model/catalogue/QZGameplaySettingsTarget.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "objects/gameplay/GameplaySettingsTarget.h"
#include "tests/objects/support/CaseName.h"
#include "tests/support/DigitFont.h"

#include <algorithm>
#include <cmath>

using engine::CCPoint;
using play_testing::FakeField;
using play_testing::PlayFixture;

namespace {

class PowerupTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        // Installed only after the base set-up. TearDown reverses the order and clears the pointer
        // before the base tear-down, so the installed target never outlives m_target.
        QZGameplaySettingsTarget::install(&m_target);
    }

    void TearDown() override
    {
        QZGameplaySettingsTarget::install(nullptr);
        PlayFixture::TearDown();
    }

    // Collected by `by`: the contact, then the update that applies it.
    static void collect(QZPObjectAssetPowerup* powerup, QZPObjectAsset* by)
    {
        powerup->beginContact(by, nullptr, true);
        // A zero step applies the collection without using up any duration, so each test counts
        // elapsed time from the next update on.
        powerup->update(0);
    }

    QZPObjectAssetCharacter* character()
    {
        // Placed on first use at (0, 300) and cached, so every call within one test returns the
        // same character; a test that never calls it places none.
        if (!m_character) m_character = place(characterModel(CCPoint(0, 300)));
        return m_character;
    }

private:
    GameplaySettingsTarget m_target;
    QZPObjectAssetCharacter* m_character = nullptr;
};

TEST_F(PowerupTest, ANewerPowerupOfTheSameTypeEndsTheRunningOneFirst)
{
    QZPObjectAssetPowerup* first = place(powerupModel("kPowerupMagnet", 10));
    QZPObjectAssetPowerup* second = place(powerupModel("kPowerupMagnet", 10));
    collect(first, character());
    ASSERT_EQ(first->state(), kObjectStateActive);
    EXPECT_EQ(first->collector(), character());
    // Collecting the second ends the first before the second's effect starts. The call log below
    // checks that order: on, off, on.
    collect(second, character());
    EXPECT_EQ(first->state(), kObjectStateRemoved); // no labels: straight on to removed
    EXPECT_FALSE(first->isEffectActive());
    EXPECT_EQ(second->state(), kObjectStateActive);
    EXPECT_EQ(field->calls, (std::vector<std::string>{"magnet on", "magnet off", "magnet on"}));
}

TEST_F(PowerupTest, SpawnedObjectsAndDyingCharactersCollectNothing)
{
    QZPObjectAssetPowerup* powerup = place(powerupModel("kPowerupMagnet", 10));
    QZPObjectAssetUnit* shot = place(unitModel(CCPoint(), 10, 10));
    // The spawned flag is what marks the shot; the collect attempt must leave the power-up in its
    // normal state.
    shot->setTypeFlags(kObjectTypeUnit | kObjectTypeSpawned);
    collect(powerup, shot);
    EXPECT_EQ(powerup->state(), kObjectStateNormal);
    // A dying character is refused too, although it is the fixture's ordinary collector.
    character()->setState(kObjectStateDying);
    collect(powerup, character());
    EXPECT_EQ(powerup->state(), kObjectStateNormal);
    EXPECT_FALSE(powerup->isEffectActive());
}

TEST_F(PowerupTest, ZeroDurationEndsTheEffectInTheFirstUpdate)
{
    // Duration 0: the collecting update itself ends the effect. After collect the power-up is
    // already removed and the invulnerability it granted is gone.
    QZPObjectAssetPowerup* powerup = place(powerupModel("kPowerupInvincibility", 0));
    collect(powerup, character());
    EXPECT_FALSE(powerup->isEffectActive());
    EXPECT_EQ(powerup->state(), kObjectStateRemoved);
    EXPECT_FALSE(character()->isInvulnerable());
}

TEST_F(PowerupTest, TimedEffectEndsAfterItsDuration)
{
    QZPObjectAssetPowerup* powerup = place(powerupModel("kPowerupInvincibility", 0.5f));
    collect(powerup, character());
    EXPECT_TRUE(character()->isInvulnerable());
    // Duration 0.5 s in 0.125 s steps: after three steps 0.375 s have passed and the effect still
    // runs. The fourth reaches 0.5 s exactly and removes it, so reaching the duration is enough.
    for (int i = 0; i < 3; ++i) powerup->update(0.125f);
    EXPECT_EQ(powerup->state(), kObjectStateActive);
    powerup->update(0.125f);
    EXPECT_EQ(powerup->state(), kObjectStateRemoved);
    EXPECT_FALSE(character()->isInvulnerable());
}

TEST_F(PowerupTest, NestedGameplayChangesRestoreTheValuesFromBeforeTheFirst)
{
    // Builds a gameplay power-up whose asset sets gravity to (0, gravityY) for the given duration.
    auto gameplay = [this](float gravityY, float duration) {
        QZModelObjectAssetPowerup* model = powerupModel("kPowerupGameplay", duration);
        model->asset()->attributeNamed<QZPAttributePoint>("Gravity")->setValue(CCPoint(0, gravityY));
        return model;
    };
    // Taken before any change runs; both the settings and the physics world must return to it once
    // the last change ends.
    const CCPoint before = settings()->gravity();
    // The first one sits inside another node, out of the field's search:
    // the second overlaps it instead of replacing it.
    engine::CCNode* holder = engine::CCNode::create();
    field->layer()->addChild(holder);
    // Made with make and added to holder rather than placed, so it sits under holder; setLayer
    // still gives it the field's layer.
    auto* outer = static_cast<QZPObjectAssetPowerup*>(QZPObjectAssetPowerup::make(gameplay(-1, 0.5f), false));
    holder->addChild(outer);
    outer->setLayer(field->layer());
    QZPObjectAssetPowerup* inner = place(gameplay(-2, 1));

    collect(outer, character());
    EXPECT_FLOAT_EQ(settings()->gravity().y, -1);
    EXPECT_FLOAT_EQ(world->world().GetGravity().y, -1);
    collect(inner, character());
    EXPECT_FLOAT_EQ(settings()->gravity().y, -2);
    // The settings keep one snapshot per running gameplay change, so the depth is 2 while both are
    // active.
    EXPECT_EQ(settings()->snapshotDepth(), 2);

    // Four 0.125 s steps reach the outer one's 0.5 s, while the inner one, at 1 s, is only halfway
    // through.
    for (int i = 0; i < 4; ++i) {
        outer->update(0.125f);
        inner->update(0.125f);
    }
    ASSERT_EQ(outer->state(), kObjectStateRemoved);
    EXPECT_FLOAT_EQ(settings()->gravity().y, -2); // the inner one still runs
    // Four more steps bring the inner one to 1 s. Ending the last change empties the snapshots and
    // restores the gravity from before the first, not the outer one's -1.
    for (int i = 0; i < 4; ++i) inner->update(0.125f);
    ASSERT_EQ(inner->state(), kObjectStateRemoved);
    EXPECT_EQ(settings()->snapshotDepth(), 0);
    EXPECT_FLOAT_EQ(settings()->gravity().y, before.y);
    EXPECT_FLOAT_EQ(world->world().GetGravity().y, before.y);
}

// An orientation name for the general settings and the velocity the strike is expected to give the
// collector.
struct StrikeCase {
    const char* orientation;
    float vx;
    float vy;
};

class StrikeTest : public PowerupTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeTest, PushesEveryCharacterAlongTheScreensLongSide)
{
    auto* general = create<QZModelGeneralSettings>("QZModelGeneralSettings");
    engine::CCDictionary* values = engine::CCDictionary::create();
    values->setObject(engine::CCString::create(GetParam().orientation), "orientation");
    // Only the orientation differs between cases, so it alone decides the direction of the push
    // checked below.
    general->loadAttributes(values);

    QZPObjectAssetPowerup* strike = place(powerupModel("kPowerupStrike", 1));
    collect(strike, character());
    EXPECT_TRUE(character()->isInvulnerable());
    // Landscape expects 30 along x, portrait 30 along y: the long side of the screen.
    EXPECT_FLOAT_EQ(character()->body()->GetLinearVelocity().x, GetParam().vx);
    EXPECT_FLOAT_EQ(character()->body()->GetLinearVelocity().y, GetParam().vy);
    // Setting the strike to dying takes the invulnerability away at once, without any update.
    strike->setState(kObjectStateDying);
    EXPECT_FALSE(character()->isInvulnerable());
}

INSTANTIATE_TEST_SUITE_P(Table, StrikeTest,
                         ::testing::Values(StrikeCase{"QZPScreenOrientationLandscape", 30, 0},
                                           StrikeCase{"QZPScreenOrientationPortrait", 0, 30}));

TEST_F(PowerupTest, FieldEffectsReachOnlyTheFieldThePowerupWasMadeIn)
{
    QZPObjectAssetPowerup* powerup = place(powerupModel("kPowerupMagnet", 10));
    collect(powerup, character());
    ASSERT_EQ(field->calls, std::vector<std::string>{"magnet on"});

    // Another field is current now: the old power-up goes without touching it.
    FakeField other(*world);
    // From here on, current-field lookups see other, while the power-up was made in field.
    QZPFieldServices::setCurrent(&other);
    powerup->removeFromParentAndCleanup(true);
    // Dropping the fixture's held objects lets the pool drain below destroy the power-up.
    objects.clear();
    // The power-up is destroyed here. other gets no call, and field, which is no longer current,
    // gets no magnet off either.
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_TRUE(other.calls.empty());
    EXPECT_EQ(field->calls, std::vector<std::string>{"magnet on"});
}

TEST_F(PowerupTest, EndingOnItsOwnCurrentFieldTurnsTheMagnetOff)
{
    QZPObjectAssetPowerup* powerup = place(powerupModel("kPowerupMagnet", 10));
    collect(powerup, character());
    // The same removal with field still current: this time destroying the power-up ends its
    // magnet, so the log gains a magnet off.
    powerup->removeFromParentAndCleanup(true);
    objects.clear();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(field->calls, (std::vector<std::string>{"magnet on", "magnet off"}));
}

// The start animation worn by the collector, by behaviour.
struct WornCase {
    const char* name;
    // Value for the asset's Animation Behaviour key; name only labels the case.
    const char* behaviour;
};

class PowerupWornAnimationTest : public PowerupTest, public ::testing::WithParamInterface<WornCase> {};

TEST_P(PowerupWornAnimationTest, APowerupDestroyedWhileItsEffectRunsTakesItsStartAnimationBack)
{
    // A 10 s effect, so it is still running when the power-up is destroyed.
    QZModelObjectAssetPowerup* model = powerupModel("kPowerupInvincibility", 10);
    setAnimation(model->asset(), "Start Animation", animation(1));
    setKey(model->asset(), "Animation Placement", "kPowerupCharacterConstraint");
    setKey(model->asset(), "Animation Behaviour", GetParam().behaviour);
    QZPObjectAssetCharacter* collector = character();
    // Holds its own reference to the start animation so it can still be checked after the power-up
    // is freed.
    engine::RefPtr<QZPAnimationObject> start;
    {
        QZPObjectAssetPowerup* powerup = place(model);
        collect(powerup, collector);
        ASSERT_EQ(powerup->state(), kObjectStateActive);
        start.reset(powerup->startAnimation());
        ASSERT_EQ(start->getParent(), collector); // the collector wears it
        powerup->removeFromParentAndCleanup(true);
        // Only this power-up's entry is erased, so the collector stays held and the pool drain
        // frees just the power-up.
        objects.erase(std::find_if(objects.begin(), objects.end(),
                                   [powerup](const auto& o) { return o.get() == powerup; }));
    }
    engine::CCPoolManager::sharedPoolManager()->finalize(); // the power-up is destroyed
    // Destroying the power-up detaches its start animation from the collector. It also leaves no
    // overlay behind, and with either behaviour the animation is no longer the collector's state
    // animation.
    EXPECT_EQ(start->getParent(), nullptr);
    EXPECT_TRUE(collector->overlayAnimations().empty());
    EXPECT_NE(collector->currentStateAnimation(), start.get());
}

INSTANTIATE_TEST_SUITE_P(Table, PowerupWornAnimationTest,
                         ::testing::Values(WornCase{"Overlay", "kOverlayBehaviour"},
                                           WornCase{"Replace", "kReplaceBehaviour"}),
                         CaseName());

TEST_F(PowerupTest, WithoutAnIdleAnimationTheRectangleIsTheObjectsOwn)
{
    QZModelObjectAssetPowerup* model = powerupModel("kPowerupCoin", 0, CCPoint(300, 40), false);
    // Made but not placed: the rect comes from the model alone. The test expects width 100,
    // centred on the model's x of 300.
    auto* bare = static_cast<QZPObjectAssetPowerup*>(QZPObjectAssetPowerup::make(model, false));
    const engine::CCRect rect = bare->objectRect();
    EXPECT_FLOAT_EQ(rect.size.width, 100);
    EXPECT_FLOAT_EQ(rect.getMidX(), 300);
}

TEST_F(PowerupTest, AStartAnimationWithoutASizeKeepsTheScaleOnScreen)
{
    QZModelObjectAssetPowerup* model = powerupModel("kPowerupMagnet", 10);
    setAnimation(model->asset(), "Start Animation", animation(1));
    setKey(model->asset(), "Animation Placement", "kPowerupScreenConstraint");
    QZPObjectAssetPowerup* powerup = place(model);
    collect(powerup, character());
    // One frame after collection, with screen placement and no size given, the scale must stay 1
    // on both axes and the start animation must be shown.
    powerup->update(1.0f / 60);
    EXPECT_FLOAT_EQ(powerup->getScaleX(), 1);
    EXPECT_FLOAT_EQ(powerup->getScaleY(), 1);
    EXPECT_TRUE(powerup->startAnimation()->isVisible());
}

// A project folder with one bitmap font, for the reward labels.
class PowerupLabelTest : public PowerupTest {
protected:
    void SetUp() override
    {
        PowerupTest::SetUp();
        // The previous root is kept so TearDown can restore it for the tests that follow.
        m_oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_dir.path());
        QZModel* font = store()->createModel("QZModelFont");
        // The file name carries the new font model's id and lies under data/fonts in the temporary
        // folder.
        ASSERT_TRUE(testing_support::writeDigitFont(m_dir, "data/fonts/QZModelFont_ID" + std::to_string(font->id()) + ".fnt"));
    }

    void TearDown() override
    {
        // The base tear-down runs first. The font and texture caches are then purged so nothing
        // loaded from the temporary folder survives, and the root is restored last.
        PowerupTest::TearDown();
        engine::CCLabelBMFont::purgeCachedData();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_oldRoot);
    }

    // A coin power-up with the given rewards; each label is switched on only for a reward above
    // zero.
    QZModelObjectAssetPowerup* rewarding(int coins, int points, float duration)
    {
        QZModelObjectAssetPowerup* model = powerupModel("kPowerupCoin", duration);
        setFloat(model->asset(), "Reward Coins", static_cast<float>(coins));
        setFloat(model->asset(), "Reward Points", static_cast<float>(points));
        model->asset()->attributeNamed<QZPAttributeBoolean>("Show coin reward")->setValue(coins > 0);
        model->asset()->attributeNamed<QZPAttributeBoolean>("Show points reward")->setValue(points > 0);
        return model;
    }

private:
    testing_support::TempDir m_dir;
    std::string m_oldRoot;
};

TEST_F(PowerupLabelTest, WithBothLabelsThePowerupGoesWhenTheirOneSecondRiseIsOver)
{
    QZPObjectAssetPowerup* powerup = place(rewarding(5, 7, 0.5f));
    ASSERT_NE(powerup->coinLabel(), nullptr);
    ASSERT_NE(powerup->pointsLabel(), nullptr);
    collect(powerup, character());
    EXPECT_EQ(std::string(powerup->coinLabel()->getString()), "5");
    EXPECT_EQ(std::string(powerup->pointsLabel()->getString()), "7");
    EXPECT_EQ(gScoreRecords[""].coins.session, 5); // counted once into the global record
    EXPECT_EQ(gScoreRecords[""].points.session, 7);

    // Four steps: the 0.5 s effect is over, so the state is dying while the labels rise. At t =
    // 0.5 the coin label's x is 60 × 0.5 = 30 and its y is 60 × sin(π × 0.5) − 10 = 50.
    for (int i = 0; i < 4; ++i) powerup->update(0.125f);
    EXPECT_EQ(powerup->state(), kObjectStateDying); // the effect is over, the labels still rise
    EXPECT_FLOAT_EQ(powerup->coinLabel()->getPositionX(), 60 * 0.5f);
    EXPECT_NEAR(powerup->coinLabel()->getPositionY(), 60 * std::sin(3.14159265f * 0.5f) - 10, 1e-3);
    for (int i = 0; i < 4; ++i) powerup->update(0.125f);
    EXPECT_EQ(powerup->state(), kObjectStateDying); // one second exactly: not over yet
    // Four more steps reached t = 1.0 s exactly and the power-up stayed; this ninth step, at 1.125
    // s, removes it and hides the label.
    powerup->update(0.125f);
    EXPECT_EQ(powerup->state(), kObjectStateRemoved);
    EXPECT_FALSE(powerup->coinLabel()->isVisible());
}

// A duration and the update (0.125 s each, after the collecting one) that
// removes a power-up with both labels: the first with its effect ended and
// the labels' one-second rise over, whichever ends last.
struct BothLabelsCase {
    const char* name;
    float duration;
    // Counted from the first 0.125 s step after collection. For example, update 9 is at 1.125 s
    // and update 16 at 2.0 s.
    int removingUpdate;
};

class PowerupBothLabelsTest : public PowerupLabelTest, public ::testing::WithParamInterface<BothLabelsCase> {};

TEST_P(PowerupBothLabelsTest, RemovedOnceTheEffectHasEndedAndTheRiseIsOver)
{
    QZModelObjectAssetPowerup* model = rewarding(5, 7, GetParam().duration);
    setKey(model->asset(), "Animation Placement", "kPowerupCharacterConstraint");
    QZPObjectAssetPowerup* powerup = place(model);
    ASSERT_NE(powerup->coinLabel(), nullptr);
    ASSERT_NE(powerup->pointsLabel(), nullptr);
    collect(powerup, character());
    // Every update before removingUpdate must keep the power-up. With durations 0.5 and 1.0 the
    // rise, over only after 1 s, decides: update 9. With 2.0 the effect ends last, at update 16.
    for (int i = 1; i < GetParam().removingUpdate; ++i) {
        powerup->update(0.125f);
        ASSERT_NE(powerup->state(), kObjectStateRemoved) << "update " << i;
    }
    powerup->update(0.125f);
    EXPECT_EQ(powerup->state(), kObjectStateRemoved);
}

INSTANTIATE_TEST_SUITE_P(Table, PowerupBothLabelsTest,
                         ::testing::Values(BothLabelsCase{"LabelsOutlastTheEffect", 0.5f, 9},
                                           BothLabelsCase{"BothEndTogether", 1.0f, 9},
                                           BothLabelsCase{"TheEffectOutlastsTheLabels", 2.0f, 16}),
                         CaseName());

TEST_F(PowerupLabelTest, WithOneLabelThePowerupGoesAsSoonAsItsEffectEnds)
{
    // Only coins are rewarded, so there is no points label. With a single label the removal waits
    // only for the 0.5 s effect, at the fourth step.
    QZPObjectAssetPowerup* powerup = place(rewarding(5, 0, 0.5f));
    EXPECT_EQ(powerup->pointsLabel(), nullptr);
    collect(powerup, character());
    for (int i = 0; i < 3; ++i) powerup->update(0.125f);
    EXPECT_EQ(powerup->state(), kObjectStateActive);
    powerup->update(0.125f);
    EXPECT_EQ(powerup->state(), kObjectStateRemoved);
}

} // namespace
