// Health: hits inside the invulnerable time (the clock's, injected here) do
// not count, health stops at 0, the death delay adds up frame times once,
// and the hit animation leaves its owner when it ends or the owner dies.
#include "engine/platform/Clock.h"
#include "model/catalogue/QZModelSound.h"
#include "objects/components/QZComponentHealth.h"
#include "tests/objects/components/ComponentFixture.h"
#include "tests/objects/support/CaseName.h"

using engine::Clock;
using engine::RefPtr;

namespace {

// Manual time starts at 100 in SetUp, so invulnerable windows are measured on a clock only the
// test advances; TearDown puts system time back so later tests do not inherit it.
class HealthComponentTest : public ComponentFixture {
protected:
    void SetUp() override
    {
        ComponentFixture::SetUp();
        Clock::useManualTime(100);
    }
    void TearDown() override
    {
        Clock::useSystemTime();
        ComponentFixture::TearDown();
    }
    // Builds an obstacle whose only component is a health one, places it without a body by
    // default, and keeps the component model and the runtime component in the fields below.
    RefPtr<TestAssetObject> healthObject(float health, float deathDelay = 0, bool withBody = false)
    {
        QZModelAssetObstacle* obstacle = asset(box(20, 20));
        model = addComponent(obstacle, "QZModelComponentHealth");
        setFloat(model, "Health", health);
        setFloat(model, "Death Delay", deathDelay);
        RefPtr<TestAssetObject> object = place(obstacle, withBody);
        health_ = component<QZComponentHealth>(*object);
        return object;
    }
    // Kept so a test can set more attributes on the model after placing, as the hit sound test
    // does.
    QZModelComponent* model = nullptr;
    // Owned through the returned object's component list, so it is valid only while that object
    // lives.
    QZComponentHealth* health_ = nullptr;
};

struct DelayCase {
    const char* name;
    float delay;
    float dt;
    // The loop asserts no kill on each update before this count and expects it on this one.
    int updates; // until the kill is requested
};

class DeathDelayTable : public HealthComponentTest, public ::testing::WithParamInterface<DelayCase> {};

} // namespace

// The hit at time 100 opens a 0.5 s window: 0.2 s and then 0.4999 s later are refused, while
// exactly 0.5 s after the hit counts, so the end of the window is already vulnerable.
TEST_F(HealthComponentTest, HitsInsideTheInvulnerableTimeDoNotCount)
{
    RefPtr<TestAssetObject> object = healthObject(5);
    EXPECT_TRUE(health_->damage(1, 0.5f));
    EXPECT_EQ(health_->health(), 4);
    Clock::advance(0.2);
    EXPECT_FALSE(health_->damage(1, 0.5f));
    EXPECT_EQ(health_->health(), 4);
    Clock::advance(0.2999);
    EXPECT_FALSE(health_->damage(1, 0.5f));
    Clock::advance(0.0001); // 0.5 s after the first hit: vulnerable again
    EXPECT_TRUE(health_->damage(1, 0.5f));
    EXPECT_EQ(health_->health(), 3);
}

// The windows are truncated to whole milliseconds at 10000 ticks each: 0.0025 s gives 2 ms, which
// is 20000 ticks, and 0.0009 s gives 0. Zero, negative and NaN give no window, and 1e30 s stops at
// 1e12 ms.
TEST_F(HealthComponentTest, InvulnerableTimesTruncateToWholeMilliseconds)
{
    RefPtr<TestAssetObject> object = healthObject(10);
    struct Case {
        float seconds;
        int64_t ticks;
    };
    for (const Case& c : {Case{0.0009f, 0}, Case{0, 0}, Case{-1, 0}, Case{NAN, 0}, Case{0.0025f, 20000},
                          Case{1e30f, int64_t(1e12) * 10000}}) {
        // Read before the hit, so the difference is the length of the window this hit opened.
        const int64_t now = Clock::ticks();
        EXPECT_TRUE(health_->damage(1, c.seconds)) << c.seconds;
        EXPECT_EQ(health_->invulnerableUntil() - now, c.ticks) << c.seconds;
        Clock::advance(1); // past this hit's invulnerable time
    }
}

// A hit of 5 on health 3 leaves 0 rather than -2, and the sound set on the model is started.
TEST_F(HealthComponentTest, HealthStopsAtZeroAndPlaysTheHitSound)
{
    RefPtr<TestAssetObject> object = healthObject(3);
    auto* sound = create<QZModelSound>("QZModelSound");
    setSound(model, "Taking Damage Sound", sound);
    EXPECT_TRUE(health_->damage(5, 0));
    EXPECT_EQ(health_->health(), 0);
    EXPECT_TRUE(sound->isPlaying());
}

// The second startDeathTimer halfway through must keep the time already added up: for eighths it
// comes at update 4, and starting over there would push the kill from update 8 to update 12.
TEST_P(DeathDelayTable, KillsAfterTheDelayCountedInFrameTimes)
{
    const DelayCase& c = GetParam();
    RefPtr<TestAssetObject> object = healthObject(1, c.delay);
    health_->startDeathTimer();
    for (int update = 1; update < c.updates; ++update) {
        health_->update(c.dt);
        ASSERT_FALSE(object->isKillRequested()) << "update " << update;
        if (update == c.updates / 2) health_->startDeathTimer(); // does not start it over
    }
    health_->update(c.dt);
    EXPECT_TRUE(object->isKillRequested());
    // The timer stops once it has requested the kill.
    EXPECT_FALSE(health_->isDeathTimerRunning());
}

// Binary-exact steps count exactly; 1/60 s steps leave a float remainder
// after 60 of them and need a 61st.
INSTANTIATE_TEST_SUITE_P(Delays, DeathDelayTable,
                         ::testing::Values(DelayCase{"sixty_fourths", 1, 1.0f / 64, 64},
                                           DelayCase{"eighths", 1, 0.125f, 8},
                                           DelayCase{"sixtieths", 1, 1.0f / 60, 61},
                                           DelayCase{"no_delay", 0, 1.0f / 60, 1}),
                         CaseName());

// The victim is marked as a character and the attacker as destroyed by collision before the
// contacts. Each contact takes 1 health with no clock advance between them, and the death timer
// only starts when health reaches 0. The 0.5 s death delay means no kill has been requested yet.
TEST_F(HealthComponentTest, ContactDamageReachesTheHealthAndStartsTheDeathDelay)
{
    RefPtr<TestAssetObject> victim = healthObject(2, 0.5f);
    victim->setTypeFlags(kObjectTypeCharacter);
    RefPtr<TestAssetObject> attacker = place(asset(box(10, 10)), false);
    attacker->setDestroyType(kDestroyCollision);
    QZPObjectAsset::applyContactDamage(attacker.get(), victim.get());
    EXPECT_EQ(health_->health(), 1);
    EXPECT_FALSE(health_->isDeathTimerRunning());
    QZPObjectAsset::applyContactDamage(attacker.get(), victim.get());
    EXPECT_EQ(health_->health(), 0);
    EXPECT_TRUE(health_->isDeathTimerRunning());
    EXPECT_FALSE(victim->isKillRequested());
}

// The hit animation exists from placing but stays hidden until a hit. The hit makes it the owner's
// state animation under key 0 and a child of the owner. It still runs at 0.125 s into its 0.25 s
// duration, and has ended and left the owner by 0.375 s.
TEST_F(HealthComponentTest, TheHitAnimationLeavesWhenItEndsInsideTheOwnersUpdate)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    QZModelComponent* model = addComponent(obstacle, "QZModelComponentHealth");
    setFloat(model, "Health", 5);
    setAnimation(model, "Taking Damage Anim.", animation(0.25f));
    RefPtr<TestAssetObject> object = place(obstacle);
    auto* health = component<QZComponentHealth>(*object);
    ASSERT_NE(health->damageAnimation(), nullptr);
    EXPECT_FALSE(health->damageAnimation()->isVisible());

    ASSERT_TRUE(health->damage(1, 0));
    EXPECT_EQ(object->currentStateAnimation(), health->damageAnimation());
    EXPECT_EQ(object->currentStateKey(), 0);
    EXPECT_EQ(health->damageAnimation()->getParent(), object.get());
    // The animation ends in its own update, which the owner's walk over its
    // children runs: it takes itself off the owner there.
    object->update(0.125f);
    EXPECT_EQ(object->currentStateAnimation(), health->damageAnimation());
    object->update(0.25f);
    EXPECT_EQ(object->currentStateAnimation(), nullptr);
    EXPECT_EQ(health->damageAnimation()->getParent(), nullptr);
    EXPECT_FALSE(health->damageAnimation()->isVisible());
    // One more update with the animation already gone must run without reaching it.
    object->update(0.25f);
}

// Setting the dying state takes the hit animation off the owner and hides it, without waiting for
// it to end.
TEST_F(HealthComponentTest, ADyingOwnerDropsTheHitAnimation)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    QZModelComponent* health = addComponent(obstacle, "QZModelComponentHealth");
    setFloat(health, "Health", 3);
    setAnimation(health, "Taking Damage Anim.", animation());
    RefPtr<TestAssetObject> object = place(obstacle);
    // Qualified because the local variable named component hides the fixture's template of the
    // same name.
    auto* component = ComponentFixture::component<QZComponentHealth>(*object);
    component->damage(1, 0);
    ASSERT_EQ(object->currentStateAnimation(), component->damageAnimation());
    object->setState(kObjectStateDying);
    EXPECT_EQ(object->currentStateAnimation(), nullptr);
    EXPECT_FALSE(component->damageAnimation()->isVisible());
}
