// The iso-jump: the visible animations rise at the jump velocity, fall by the
// jump gravity once the rise time is over, and land when the duration ends
// or they are back at the ground; repeated jumps up to the count; the jump
// shape; continuous jumps; the frame that follows the height velocity; an
// owner that dies in the air, with or without a body.
#include "model/catalogue/QZModelSound.h"
#include "objects/components/QZComponentIsoJump.h"
#include "tests/objects/components/ComponentFixture.h"
#include "tests/objects/support/CaseName.h"

using engine::CCPoint;
using engine::RefPtr;

namespace {

class IsoJumpComponentTest : public ComponentFixture {
protected:
    // Jump velocity (0, 50), gravity (0, 100), speed 1, duration 0.75, rise 0.25, two jumps.
    QZModelComponent* addJump(QZModelAssetObstacle* owner, const char* event = "kButton-Jump-0", bool animated = true)
    {
        QZModelComponent* jump = addComponent(owner, "QZModelComponentIsoJump");
        setEnum(jump, "Event", event);
        // Leaving out the jump animation is what the no-animation test relies on; the ground
        // animation is set either way.
        if (animated) setAnimation(jump, "Animation", animation());
        setAnimation(jump, "Ground", animation());
        setFloat(jump, "Jump Count", 2);
        // New sounds for each call, so the fields point at those of the last jump added.
        jumpSound = create<QZModelSound>("QZModelSound");
        doubleJumpSound = create<QZModelSound>("QZModelSound");
        setSound(jump, "Jump Sound", jumpSound);
        setSound(jump, "Double Jump Sound", doubleJumpSound);
        return jump;
    }
    // Presses and releases the control named Jump, which the default event "kButton-Jump-0"
    // listens to.
    void press() { hub->actionBegin(kInputControllerActionButton, button.get()); }
    void release() { hub->actionEnd(kInputControllerActionButtonReleased, button.get()); }

    RefPtr<engine::CCNode> button = control("QZModelObjectButtonControl", "Jump");
    QZModelSound* jumpSound = nullptr;
    QZModelSound* doubleJumpSound = nullptr;
};

struct FrameCase {
    const char* name;
    float jumpVelocity;
    float velocity;
    int frames;
    int frame;
};

// syncedFrame is static, so the table needs no fixture.
class SyncedFrameTable : public ::testing::TestWithParam<FrameCase> {};

} // namespace

// The steps follow from velocity 50 and 0.125 s updates: the first two rise by 6.25 each. The
// third already reports not rising but still moves at 50, to 18.75. From then on each update moves
// by the current velocity and then loses 100 × 0.125 = 12.5 of it: 25 + 37.5 × 0.125 = 29.6875.
TEST_F(IsoJumpComponentTest, RisesFallsAndLandsWhenTheDurationIsOver)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    addJump(obstacle);
    RefPtr<TestAssetObject> object = place(obstacle);
    auto* jump = component<QZComponentIsoJump>(*object);
    press();
    release();
    EXPECT_TRUE(jump->isJumpRequested());

    struct Step {
        float y;
        bool rising;
        float velocity;
    };
    const Step steps[] = {{6.25f, true, 50},      {12.5f, true, 50},       {18.75f, false, 50},
                          {25, false, 37.5f},     {29.6875f, false, 25},   {32.8125f, false, 12.5f}};
    int update = 0;
    for (const Step& s : steps) {
        object->update(0.125f);
        ++update;
        ASSERT_TRUE(jump->isJumping()) << "update " << update;
        EXPECT_TRUE(jump->isActive());
        EXPECT_EQ(object->currentStateAnimation(), jump->jumpAnimation());
        EXPECT_FLOAT_EQ(jump->jumpAnimation()->getPositionY(), s.y) << "update " << update;
        EXPECT_EQ(jump->isRising(), s.rising) << "update " << update;
        EXPECT_FLOAT_EQ(jump->linearVelocity().y, s.velocity) << "update " << update;
        EXPECT_TRUE(jump->groundAnimation()->isVisible());
        EXPECT_FALSE(object->isInteractionEnabled());
    }
    EXPECT_TRUE(jumpSound->isPlaying());
    // 0.875 s is past the duration while still in the air: it snaps back and lands.
    object->update(0.125f);
    EXPECT_FALSE(jump->isJumping());
    EXPECT_EQ(jump->jumpAnimation()->getPosition(), CCPoint());
    // Landing resets the jump count and the elapsed time, so the next press starts a fresh jump.
    EXPECT_EQ(jump->jumpCount(), 0);
    EXPECT_FLOAT_EQ(jump->elapsed(), 0);
    EXPECT_EQ(object->currentStateAnimation(), nullptr);
    EXPECT_FALSE(jump->groundAnimation()->isVisible());
    EXPECT_TRUE(object->isInteractionEnabled());
    EXPECT_EQ(object->state(), kObjectStateNormal);
    EXPECT_FALSE(jumpSound->isPlaying());
    // The component stays active through the landing update and only turns inactive on the one
    // after it.
    object->update(0.125f);
    EXPECT_FALSE(jump->isActive());
}

// The second press, while falling at 0.375 s, raises the count to 2, plays the double jump sound
// and restarts the rise at velocity 50 from height 18.75 to 25. The elapsed time goes on to 0.5 s
// instead of starting over. A third press is over the count of two, so the rise just goes on to
// 0.25 s. Only after landing does a press start a new jump with count 1.
TEST_F(IsoJumpComponentTest, ASecondJumpRestartsTheRiseButNotTheDurationAndAThirdWaits)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    addJump(obstacle);
    RefPtr<TestAssetObject> object = place(obstacle, false);
    auto* jump = component<QZComponentIsoJump>(*object);
    press();
    object->update(0.125f);
    object->update(0.125f);
    object->update(0.125f); // falling from here on
    ASSERT_FALSE(jump->isRising());
    EXPECT_FALSE(doubleJumpSound->isPlaying());

    press();
    object->update(0.125f);
    EXPECT_EQ(jump->jumpCount(), 2);
    EXPECT_TRUE(doubleJumpSound->isPlaying());
    EXPECT_TRUE(jump->isRising());
    EXPECT_FLOAT_EQ(jump->riseTime(), 0.125f);
    EXPECT_FLOAT_EQ(jump->elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(jump->linearVelocity().y, 50);
    EXPECT_FLOAT_EQ(jump->jumpAnimation()->getPositionY(), 25);

    press();
    object->update(0.125f);
    EXPECT_EQ(jump->jumpCount(), 2);
    EXPECT_FLOAT_EQ(jump->riseTime(), 0.25f);
    object->update(0.125f);
    object->update(0.125f); // 0.875 s: over
    EXPECT_FALSE(jump->isJumping());
    press();
    object->update(0.125f);
    EXPECT_EQ(jump->jumpCount(), 1);
}

// The height climbs and comes back down, and the jump lands on the fifth update at 0.625 s. That
// is before the 0.75 s duration, so returning to the ground is what ends it.
TEST_F(IsoJumpComponentTest, LandsWhenTheAnimationIsBackAtTheGround)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    QZModelComponent* model = addJump(obstacle);
    setPoint(model, "Jump Gravity", CCPoint(0, 400));
    setFloat(model, "Jump Timeout", 0);
    RefPtr<TestAssetObject> object = place(obstacle);
    auto* jump = component<QZComponentIsoJump>(*object);
    press();
    const float heights[] = {6.25f, 12.5f, 12.5f, 6.25f};
    for (float h : heights) {
        object->update(0.125f);
        ASSERT_TRUE(jump->isJumping());
        EXPECT_FLOAT_EQ(jump->jumpAnimation()->getPositionY(), h);
    }
    object->update(0.125f);
    EXPECT_FALSE(jump->isJumping());
    EXPECT_EQ(jump->jumpAnimation()->getPosition(), CCPoint());
}

// With a 0.25 s duration, three updates land the jump. The button is still held, so the next
// update jumps again. After the release, the jump lands and stays down.
TEST_F(IsoJumpComponentTest, HeldContinuousJumpStartsAgainAfterEachLanding)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    QZModelComponent* model = addJump(obstacle);
    setBool(model, "Continuous Jump", true);
    setFloat(model, "Jump Duration", 0.25f);
    RefPtr<TestAssetObject> object = place(obstacle, false);
    auto* jump = component<QZComponentIsoJump>(*object);
    press();
    for (int i = 0; i < 3; ++i) object->update(0.125f);
    ASSERT_FALSE(jump->isJumping()); // landed
    object->update(0.125f);
    EXPECT_TRUE(jump->isJumping());
    release();
    for (int i = 0; i < 3; ++i) object->update(0.125f);
    ASSERT_FALSE(jump->isJumping());
    object->update(0.125f);
    EXPECT_FALSE(jump->isJumping());
}

TEST_F(IsoJumpComponentTest, ActivateOnReleaseJumpsOnTheRelease)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    setBool(addJump(obstacle, "kSwipe-Pad-2"), "Activate On Release", true);
    RefPtr<TestAssetObject> object = place(obstacle, false);
    auto* jump = component<QZComponentIsoJump>(*object);
    // A swipe has no release: with this flag it never jumps.
    hub->fireSubscribers(control("QZModelObjectSwipeControl", "Pad").get(), kInputSwipeUp, 0);
    EXPECT_TRUE(jump->isHeld());
    EXPECT_FALSE(jump->isJumpRequested());

    QZModelAssetObstacle* other = asset(box(20, 20));
    setBool(addJump(other), "Activate On Release", true);
    RefPtr<TestAssetObject> second = place(other, false);
    auto* onRelease = component<QZComponentIsoJump>(*second);
    // The press only marks this jump as held; the release is what requests the jump.
    press();
    EXPECT_FALSE(onRelease->isJumpRequested());
    release();
    EXPECT_TRUE(onRelease->isJumpRequested());
}

// Without a jump animation a press starts nothing, and the owner keeps its interaction.
TEST_F(IsoJumpComponentTest, NoAnimationNoJump)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    addJump(obstacle, "kButton-Jump-0", false);
    RefPtr<TestAssetObject> object = place(obstacle);
    press();
    object->update(0.125f);
    EXPECT_FALSE(component<QZComponentIsoJump>(*object)->isJumping());
    EXPECT_TRUE(object->isInteractionEnabled());
}

// After two updates the jump animation is 12.5 above the owner. Dying moves the owner up by that
// height, so it stays where it was drawn, and resets the animation. With a body, the body's y
// follows at 0.05 of the node's: a node at 52.5 puts the body at 2.625.
TEST_F(IsoJumpComponentTest, AnOwnerDyingInTheAirDiesWhereItWasSeen)
{
    for (bool withBody : {false, true}) {
        SCOPED_TRACE(withBody ? "with a body" : "without a body");
        QZModelAssetObstacle* obstacle = asset(box(20, 20));
        addJump(obstacle);
        RefPtr<TestAssetObject> object = place(obstacle, withBody);
        object->setPosition(CCPoint(100, 40));
        object->update(0); // the body's place to the node
        auto* jump = component<QZComponentIsoJump>(*object);
        jump->startJump();
        object->update(0.125f);
        object->update(0.125f);
        const float y = object->getPositionY();

        object->setState(kObjectStateDying);
        EXPECT_FALSE(jump->isJumping());
        EXPECT_FLOAT_EQ(object->getPositionY(), y + 12.5f);
        if (withBody) {
            EXPECT_FLOAT_EQ(object->body()->GetPosition().y, (y + 12.5f) * 0.05f);
        }
        EXPECT_EQ(jump->jumpAnimation()->getPosition(), CCPoint());
        EXPECT_FALSE(jump->jumpAnimation()->isVisible());
        EXPECT_EQ(object->currentStateAnimation(), nullptr);
        EXPECT_FALSE(jump->groundAnimation()->isVisible());
        jump->startJump(); // no jumping while dying
        EXPECT_FALSE(jump->isJumping());
    }
}

// The expected frames follow how far the velocity has gone from +jumpVelocity down to
// -jumpVelocity, times the frame count, with the whole part kept and held to the range. Falling at
// -25 is (50 + 25) / 100 = 0.75, and 0.75 × 30 = 22.5 gives frame 22. A full -50 gives 30, held at
// frame 29. A zero or negative jump velocity, no frames, or a NaN velocity give -1.
TEST_P(SyncedFrameTable, FollowsTheHeightVelocity)
{
    const FrameCase& c = GetParam();
    EXPECT_EQ(QZComponentIsoJump::syncedFrame(c.jumpVelocity, c.velocity, c.frames), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SyncedFrameTable,
    ::testing::Values(FrameCase{"rising_full_speed", 50, 50, 30, 0}, FrameCase{"top", 50, 0, 30, 15},
                      FrameCase{"falling_half", 50, -25, 30, 22}, FrameCase{"falling_full_speed_last_frame", 50, -50, 30, 29},
                      FrameCase{"faster_clamped", 50, 80, 30, 0}, FrameCase{"falling_faster_clamped", 50, -80, 30, 29},
                      FrameCase{"zero_jump_velocity", 0, 10, 30, -1}, FrameCase{"negative_jump_velocity", -50, 10, 30, -1},
                      FrameCase{"no_frames", 50, 10, 0, -1}, FrameCase{"not_a_number", 50, NAN, 30, -1}),
    CaseName());
