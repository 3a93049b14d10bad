// The gamepad's stick, a state of the gamepad rather than a press, held
// across the start of a field that waits for its pictures (see
// LateScreenFixture.h): let go while the field waits, it leaves no push
// behind; held through a restart, the new runner runs pushed by it.
#include "tests/desktop/LateScreenFixture.h"

#include <gtest/gtest.h>

using namespace late_screen;

namespace {

class LateScreenStick : public LateScreenTest {};

} // namespace

// The stick pushed right while the field waits and let go (back to the
// middle) before it shows: the runner is not pushed.
TEST_F(LateScreenStick, TheStickLetGoWhileTheFieldWaitsLeavesNoPush)
{
    ASSERT_TRUE(startAtMenu());
    ASSERT_TRUE(click("Play"));
    ASSERT_TRUE(waiting()) << "the field had its pictures: nothing to wait for";
    pad.axisMoved(32767, kStickX);
    frame();
    pad.axisMoved(0, kStickX);
    frame();
    untilShown();
    for (int f = 0; f < 240 && !character(); ++f) frame();
    ASSERT_NE(character(), nullptr);
    frames(5);
    EXPECT_EQ(push(), 0.0f) << "a stick let go still pushes";
}

// The stick held right through a restart from the pause screen (Escape, R):
// the level begun again runs its runner pushed by it, and once the stick is
// let go, it is pushed no more.
TEST_F(LateScreenStick, TheStickHeldThroughARestartPushesTheNewRunner)
{
    ASSERT_TRUE(startAtMenu());
    ASSERT_TRUE(click("Play"));
    untilShown();
    for (int f = 0; f < 240 && !character(); ++f) frame();
    ASSERT_NE(character(), nullptr);
    pad.axisMoved(32767, kStickX);
    frames(5);
    ASSERT_GT(push(), 0.5f);
    press(kOisEscape);
    release(kOisEscape);
    ASSERT_EQ(uiKey(), "QZPScreenPause");
    press(kOisR);
    release(kOisR);
    untilShown();
    for (int f = 0; f < 240 && !character(); ++f) frame();
    ASSERT_NE(character(), nullptr);
    frames(5);
    EXPECT_GT(push(), 0.5f) << "the restarted level's runner is not pushed by the stick held";
    pad.axisMoved(0, kStickX);
    frames(5);
    EXPECT_EQ(push(), 0.0f);
}
