// The demo's frame placed anew when the window changes its shape in the
// middle of a run: the field brings the runner in within a second (it may lie
// ahead of the new frame or behind it), and from then on every frame scores
// the camera's way forward again, the runner pushing the frame's right edge
// as it does (it runs a little faster than the scroll).

#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/WindowShape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Shape {
    float width;
    float height;
};

struct ReshapeCase {
    const char* name;
    Shape from;
    Shape to;
};

void PrintTo(const ReshapeCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoPlacedFrame : public DemoGameTest, public ::testing::WithParamInterface<ReshapeCase> {
protected:
    static void show(const Shape& shape)
    {
        testing_support::showWindowShape(shape.width, shape.height, engine::kResolutionFixedHeight);
    }
};

} // namespace

TEST_P(DemoPlacedFrame, ThePlacementEndsAndTheRunScoresItsWayAgain)
{
    const ReshapeCase& c = GetParam();
    show(c.from);
    ASSERT_TRUE(openMenu(0));
    step(30);
    tap(32); // Space: the menu's Play
    untilLive();
    step(60);
    ASSERT_NE(character(), nullptr);
    ASSERT_FALSE(field()->worldNode()->isPlacing());

    show(c.to);
    step(1);
    EXPECT_TRUE(field()->worldNode()->isPlacing()) << "the new shape placed no frame over the runner";
    for (int frame = 0; frame < 60 && field()->worldNode()->isPlacing(); ++frame) step(1);
    EXPECT_FALSE(field()->worldNode()->isPlacing()) << "the frame is still placed a second later";

    const float multiplier = QZPGameplaySettings::instance()->scoreMultiplier();
    for (int frame = 0; frame < 60; ++frame) {
        const float before = currentScoreRecord().distance.session;
        step(1);
        ASSERT_NE(character(), nullptr) << "the runner died at frame " << frame;
        const float way = field()->worldNode()->lastMovement().x * multiplier;
        EXPECT_NEAR(currentScoreRecord().distance.session - before, way, 1e-2) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Reshapes, DemoPlacedFrame,
                         ::testing::Values(ReshapeCase{"tall_to_21x9_ahead", {600, 900}, {840, 360}},
                                           ReshapeCase{"16x9_to_tall_behind", {568, 320}, {600, 900}},
                                           ReshapeCase{"21x9_to_tall_behind", {840, 360}, {600, 900}}),
                         [](const ::testing::TestParamInfo<ReshapeCase>& info) { return std::string(info.param.name); });
