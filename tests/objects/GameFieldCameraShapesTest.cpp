// The game-field camera's frame in windows of many shapes, as every game
// meets it, not only the demo: a window of the design's own shape keeps the
// frame and its edges where the scene's fractions of the design area put
// them, under every policy and in both orientations; a 16:9 window (a little
// wider than the design's 1136 x 640) moves them by less than a point; and
// the 40 points below the frame that a game without a banner allows (no
// banner shows on this platform) are the same at every shape.
#include "tests/objects/support/CameraFixture.h"
#include "tests/support/WindowShape.h"

#include <array>
#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;

namespace {

class CameraShapesTest : public CameraFixture {
protected:
    // One update with the target there, from a camera at rest; whether the
    // character died.
    bool killedAt(const CCPoint& target)
    {
        character->state = 0;
        camera->setPosition(CCPoint());
        camera->setTarget(target);
        camera->update(1.0f / 60);
        return character->state == kObjectStateDying;
    }
};

// A window, the design size of its project and its policy; how far (points)
// the frame may lie from the fractions of the design area.
struct DesignShapedWindow {
    const char* name;
    float width;
    float height;
    engine::ResolutionPolicy policy;
    CCSize design;
    float slack;
};

void PrintTo(const DesignShapedWindow& shape, std::ostream* out)
{
    *out << shape.name;
}

class CameraDesignShapeTest : public CameraShapesTest, public ::testing::WithParamInterface<DesignShapedWindow> {};

} // namespace

// The frame of a scene that kills at all four edges, in a window of the
// design's shape (or 16:9): a target two points inside each edge of the
// frame the design area gives lives, two points (and the slack) beyond it
// dies; without a banner the bottom edge lies 40 points lower.
TEST_P(CameraDesignShapeTest, TheFrameIsTheDesignAreasShare)
{
    const DesignShapedWindow& c = GetParam();
    testing_support::showWindowShape(c.width, c.height, c.policy, c.design);
    useSceneFrame("{{0.2,0.05},{0.3,0.87}}", {2, 2, 2, 2});
    const CCRect designFrame(0.2f * c.design.width, 0.05f * c.design.height, 0.3f * c.design.width,
                             0.87f * c.design.height);
    const CCRect& frame = camera->frameRect();
    EXPECT_NEAR(frame.getMinX(), designFrame.getMinX(), c.slack + 1e-3);
    EXPECT_NEAR(frame.getMaxX(), designFrame.getMaxX(), c.slack + 1e-3);
    EXPECT_NEAR(frame.getMinY(), designFrame.getMinY(), c.slack + 1e-3);
    EXPECT_NEAR(frame.getMaxY(), designFrame.getMaxY(), c.slack + 1e-3);

    const float midX = designFrame.getMidX();
    const float midY = designFrame.getMidY();
    const float in = 2;
    const float out = 2 + c.slack;
    const float bottom = designFrame.getMinY() - 40;
    EXPECT_FALSE(killedAt(CCPoint(midX, midY))) << "the middle";
    EXPECT_FALSE(killedAt(CCPoint(designFrame.getMinX() + in, midY))) << "inside the left edge";
    EXPECT_FALSE(killedAt(CCPoint(designFrame.getMaxX() - in, midY))) << "inside the right edge";
    EXPECT_FALSE(killedAt(CCPoint(midX, designFrame.getMaxY() - in))) << "inside the top edge";
    EXPECT_FALSE(killedAt(CCPoint(midX, bottom + in))) << "inside the bottom edge";
    EXPECT_TRUE(killedAt(CCPoint(designFrame.getMinX() - out, midY))) << "beyond the left edge";
    EXPECT_TRUE(killedAt(CCPoint(designFrame.getMaxX() + out, midY))) << "beyond the right edge";
    EXPECT_TRUE(killedAt(CCPoint(midX, designFrame.getMaxY() + out))) << "beyond the top edge";
    EXPECT_TRUE(killedAt(CCPoint(midX, bottom - out))) << "beyond the bottom edge";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CameraDesignShapeTest,
    ::testing::Values(
        DesignShapedWindow{"design_no_border", 1136, 640, engine::kResolutionNoBorder, {1136, 640}, 0},
        DesignShapedWindow{"design_fixed_height", 1136, 640, engine::kResolutionFixedHeight, {1136, 640}, 0},
        DesignShapedWindow{"design_fixed_width", 1136, 640, engine::kResolutionFixedWidth, {1136, 640}, 0},
        DesignShapedWindow{"half_design_fixed_height", 568, 320, engine::kResolutionFixedHeight, {1136, 640}, 0},
        DesignShapedWindow{"show_all_wide", 840, 360, engine::kResolutionShowAll, {1136, 640}, 0},
        DesignShapedWindow{"hd_no_border", 1280, 720, engine::kResolutionNoBorder, {1136, 640}, 1},
        DesignShapedWindow{"hd_fixed_height", 1280, 720, engine::kResolutionFixedHeight, {1136, 640}, 1},
        DesignShapedWindow{"hd_fixed_width", 1280, 720, engine::kResolutionFixedWidth, {1136, 640}, 1},
        DesignShapedWindow{"windowed_1080p_fixed_height", 1152, 648, engine::kResolutionFixedHeight, {1136, 640}, 1},
        DesignShapedWindow{"portrait_design_no_border", 320, 568, engine::kResolutionNoBorder, {640, 1136}, 0},
        DesignShapedWindow{"portrait_design_fixed_width", 640, 1136, engine::kResolutionFixedWidth, {640, 1136}, 0},
        DesignShapedWindow{"portrait_hd_fixed_height", 720, 1280, engine::kResolutionFixedHeight, {640, 1136}, 1}),
    [](const ::testing::TestParamInfo<DesignShapedWindow>& info) { return std::string(info.param.name); });

namespace {

using testing_support::WindowShapeCase;

class CameraBottomLineTest : public CameraShapesTest, public ::testing::WithParamInterface<WindowShapeCase> {};

} // namespace

// The bottom edge kills: without a banner the line lies 40 points below the
// frame's bottom, whatever the shape.
TEST_P(CameraBottomLineTest, WithoutABannerTheBottomLineIsFortyPointsLowerAtEveryShape)
{
    GetParam().show();
    useSceneFrame("{{0.08,0.05},{0.17,0.87}}", {1, 0, 2, 2});
    const CCRect frame = camera->frameRect();
    const float x = frame.getMidX();
    EXPECT_FALSE(killedAt(CCPoint(x, frame.getMinY() - 38))) << "no banner: killed above the line";
    EXPECT_TRUE(killedAt(CCPoint(x, frame.getMinY() - 42))) << "no banner: alive below the line";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraBottomLineTest,
                         ::testing::Values(WindowShapeCase{"design", 1136, 640},
                                           WindowShapeCase{"wide_fixed_height", 840, 360},
                                           WindowShapeCase{"wide_no_border", 840, 360, engine::kResolutionNoBorder},
                                           WindowShapeCase{"tall_fixed_height", 600, 900},
                                           WindowShapeCase{"tall_fixed_width", 600, 900, engine::kResolutionFixedWidth},
                                           WindowShapeCase{"tall_no_border", 600, 900, engine::kResolutionNoBorder}),
                         [](const ::testing::TestParamInfo<WindowShapeCase>& info) { return std::string(info.param.name); });

namespace {

// A window that changes its shape while a character is inside the frame:
// from one shape to another, the scene's frame, and where the character is
// in the frame before (shares of the frame's width from its left edge).
struct Reshape {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
    const char* frame;
    float across;
};

void PrintTo(const Reshape& reshape, std::ostream* out)
{
    *out << reshape.name;
}

class CameraReshapeTest : public CameraShapesTest, public ::testing::WithParamInterface<Reshape> {};

constexpr WindowShapeCase kSmall16x9{"16x9", 568, 320, engine::kResolutionFixedHeight};
constexpr WindowShapeCase kScreen4x3{"4x3", 640, 480, engine::kResolutionFixedHeight};
constexpr WindowShapeCase kWide21x9{"21x9", 840, 360, engine::kResolutionFixedHeight};
constexpr WindowShapeCase kTall{"tall", 600, 900, engine::kResolutionFixedHeight};
constexpr const char* kDemoFrame = "{{0.08,0.05},{0.17,0.87}}";
constexpr const char* kEarlierDemoFrame = "{{0.2,0.05},{0.3,0.87}}";

} // namespace

// The scene kills at its left and bottom edges, as a runner game does. A
// character alive inside the frame is not killed because the window changed
// its shape: the player resized it, the character was not left behind.
TEST_P(CameraReshapeTest, AReshapedWindowKillsNoCharacterInsideTheFrame)
{
    const Reshape& c = GetParam();
    c.from.show();
    useSceneFrame(c.frame, {1, 0, 2, 2});
    const CCRect before = camera->frameRect();
    const CCPoint at(before.getMinX() + c.across * before.size.width, before.getMidY());
    ASSERT_FALSE(killedAt(at)) << "killed before the window changed";

    c.to.show();
    camera->setTarget(at);
    camera->update(1.0f / 60);
    EXPECT_NE(character->state, kObjectStateDying)
        << "killed at x " << at.x << " by the window's new shape (frame from " << camera->frameRect().getMinX()
        << " to " << camera->frameRect().getMaxX() << ", was " << before.getMinX() << " to " << before.getMaxX() << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Reshapes, CameraReshapeTest,
    ::testing::Values(Reshape{"running_16x9_to_tall", kSmall16x9, kTall, kDemoFrame, 0.95f},
                      Reshape{"running_21x9_to_4x3", kWide21x9, kScreen4x3, kDemoFrame, 0.95f},
                      Reshape{"running_tall_to_16x9", kTall, kSmall16x9, kDemoFrame, 0.95f},
                      Reshape{"running_4x3_to_21x9", kScreen4x3, kWide21x9, kDemoFrame, 0.95f},
                      Reshape{"dropping_back_16x9_to_4x3", kSmall16x9, kScreen4x3, kDemoFrame, 0.1f},
                      Reshape{"earlier_frame_dropping_back_21x9_to_16x9", kWide21x9, kSmall16x9, kEarlierDemoFrame, 0.1f},
                      Reshape{"earlier_frame_running_21x9_to_tall", kWide21x9, kTall, kEarlierDemoFrame, 0.5f}),
    [](const ::testing::TestParamInfo<Reshape>& info) { return std::string(info.param.name); });
