// The game-field camera: auto-scroll, following the target into the object
// frame, and the edges that push or kill the characters.
#include "tests/objects/support/CameraFixture.h"
#include "tests/support/WindowShape.h"

#include <array>
#include <string>

using engine::CCPoint;

namespace {

class GameFieldCameraTest : public CameraFixture {
protected:
    // The frame is the middle half of the window; edges top, right, bottom, left.
    void useScene(std::array<int, 4> edges) { useSceneFrame("{{0.25,0.25},{0.5,0.5}}", edges); }
    const engine::CCSize& win() const { return engine::CCDirector::sharedDirector()->getWinSize(); }
    float right() const { return win().width * 0.75f; }
    // Without a banner the frame's bottom lies 40 pixels lower.
    float bottom() const { return win().height * 0.25f - 40; }
};

} // namespace

TEST_F(GameFieldCameraTest, FrameComesFromTheSceneFractions)
{
    useScene({0, 0, 0, 0});
    EXPECT_EQ(camera->frameRect(), engine::CCRect(win().width / 4, win().height / 4, win().width / 2, win().height / 2));
}

TEST_F(GameFieldCameraTest, StillWithoutSpeedAndWithTheTargetInside)
{
    useScene({0, 0, 0, 0});
    camera->setTarget(CCPoint(win().width / 2, win().height / 2));
    camera->update(1.0f / 60);
    EXPECT_EQ(camera->getPosition(), CCPoint());
    EXPECT_EQ(camera->lastMovement(), CCPoint());
}

TEST_F(GameFieldCameraTest, AutoScrollMovesTheGameSpeedEachFrame)
{
    useScene({0, 0, 0, 0});
    QZPGameplaySettings::instance()->setCurrentGameSpeed(3);
    QZPGameplaySettings::instance()->setGameplayAngleDirection(90); // up the screen
    camera->setTarget(CCPoint(win().width / 2, win().height / 2));
    camera->update(1.0f / 60);
    EXPECT_NEAR(camera->getPositionX(), 0, 1e-4);
    EXPECT_NEAR(camera->getPositionY(), 3, 1e-4);
    EXPECT_NEAR(camera->lastMovement().y, -3, 1e-4);
}

struct EdgeCase {
    const char* name;
    int rightEdge;
    float expectCameraX;
    float expectCharacterX;
    bool expectKilled;
};

class CameraEdgeTest : public GameFieldCameraTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(CameraEdgeTest, TargetThirtyPixelsBeyondTheRightEdge)
{
    const EdgeCase& c = GetParam();
    useScene({0, c.rightEdge, 0, 0});
    camera->setTarget(CCPoint(right() + 30, win().height / 2));
    camera->update(1.0f / 60);
    EXPECT_NEAR(camera->getPositionX(), c.expectCameraX, 1e-3);
    EXPECT_NEAR(character->position.x, 500 + c.expectCharacterX, 1e-3);
    EXPECT_EQ(character->state == kObjectStateDying, c.expectKilled);
    EXPECT_NEAR(camera->lastMovement().x, -c.expectCameraX, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(States, CameraEdgeTest,
                         ::testing::Values(EdgeCase{"follow", 0, -30, 0, false}, EdgeCase{"push", 1, 0, -30, false},
                                           EdgeCase{"kill", 2, 0, 0, true}, EdgeCase{"unknown_follows", 7, -30, 0, false}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST_F(GameFieldCameraTest, KillingEdgeFirstInOrderStopsAllFollowing)
{
    useScene({0, 1, 2, 0}); // right pushes, bottom kills; bottom comes first
    camera->setTarget(CCPoint(right() + 30, bottom() - 20));
    camera->update(1.0f / 60);
    EXPECT_EQ(character->state, kObjectStateDying);
    EXPECT_EQ(camera->getPosition(), CCPoint());
    EXPECT_EQ(character->position, CCPoint(500, 300)); // no push after the kill
}

TEST_F(GameFieldCameraTest, PushingEdgeBeforeAFollowingOne)
{
    useScene({0, 0, 1, 0}); // bottom pushes, right follows
    camera->setTarget(CCPoint(right() + 30, bottom() - 20));
    camera->update(1.0f / 60);
    EXPECT_NEAR(character->position.y, 320, 1e-3);
    EXPECT_NEAR(camera->getPositionX(), -30, 1e-3);
    EXPECT_NEAR(camera->getPositionY(), 0, 1e-3);
}

TEST_F(GameFieldCameraTest, ZeroTargetIsIgnoredAndFrameUpdatesRestart)
{
    useScene({0, 0, 0, 0});
    camera->setTarget(CCPoint(10, 20));
    camera->setTarget(CCPoint(0, 0));
    EXPECT_EQ(camera->target(), CCPoint(10, 20));
    camera->updateFrameRect();
    EXPECT_EQ(camera->target(), CCPoint());
}

TEST_F(GameFieldCameraTest, ClampToFrame)
{
    const engine::CCRect r(0, 0, 10, 20);
    EXPECT_EQ(QZPGameFieldCamera::clampToFrame(CCPoint(-5, 30), r), CCPoint(0, 20));
    EXPECT_EQ(QZPGameFieldCamera::clampToFrame(CCPoint(5, 5), r), CCPoint(5, 5));
}

// A window of another shape than the design's: under a fixed height it shows
// more of the design space beside the design area (wide) or less of it
// (tall), under a fixed width more or less above and below. The frame is the
// scene's share of what the window shows, so a target just inside its left
// edge lives and one just outside dies, at every shape.
using testing_support::WindowShapeCase;

class CameraWindowShapeTest : public GameFieldCameraTest, public ::testing::WithParamInterface<WindowShapeCase> {};

TEST_P(CameraWindowShapeTest, TheFrameIsTheScenesShareOfTheWindow)
{
    const engine::CCRect window = GetParam().show();
    useScene({0, 0, 0, 2}); // the left edge kills
    const engine::CCRect frame(window.origin.x + window.size.width / 4, window.origin.y + window.size.height / 4,
                               window.size.width / 2, window.size.height / 2);
    EXPECT_EQ(camera->frameRect(), frame);

    const float middleY = frame.getMidY();
    camera->setTarget(CCPoint(frame.getMinX() + 2, middleY));
    camera->update(1.0f / 60);
    EXPECT_NE(character->state, kObjectStateDying) << "killed inside the frame";
    camera->setTarget(CCPoint(frame.getMinX() - 2, middleY));
    camera->update(1.0f / 60);
    EXPECT_EQ(character->state, kObjectStateDying) << "alive outside the frame";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraWindowShapeTest,
                         ::testing::Values(WindowShapeCase{"design", 568, 320},
                                           WindowShapeCase{"wide_fixed_height", 840, 360},
                                           WindowShapeCase{"tall_fixed_height", 600, 900},
                                           WindowShapeCase{"screen4x3_fixed_height", 640, 480},
                                           WindowShapeCase{"tall_fixed_width", 600, 900, engine::kResolutionFixedWidth},
                                           WindowShapeCase{"wide_no_border", 840, 360, engine::kResolutionNoBorder}),
                         [](const ::testing::TestParamInfo<WindowShapeCase>& info) { return std::string(info.param.name); });

// The window is resized while the field plays: the frame moves with it at the
// next update, the target kept.
TEST_F(CameraWindowShapeTest, AResizedWindowMovesTheFrame)
{
    useScene({0, 0, 0, 0});
    camera->setTarget(CCPoint(500, 300));
    const engine::CCRect tall = testing_support::showWindowShape(600, 900, engine::kResolutionFixedHeight);
    camera->update(1.0f / 60);
    EXPECT_NEAR(camera->frameRect().getMinX(), tall.getMinX() + tall.size.width / 4, 1e-3);
    EXPECT_EQ(camera->target(), CCPoint(500, 300));
}
