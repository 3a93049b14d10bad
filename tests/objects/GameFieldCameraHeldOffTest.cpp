// A frame placed across the game direction, on an axis where neither edge
// follows (nothing in play moves the frame there): from then on it follows
// the target back as well as out, within its reach (from where play keeps it
// to as far as it was placed), and lies where play keeps it whenever the
// target is inside that; it kills and pushes no one on the way, and beyond
// its reach the edges act as the scene says. What it reached against
// gravity (a jump) ends once it is back where play keeps it: a later jump
// meets that edge at once, as in a game begun in that window; what it
// reached along gravity or across it lasts. Placed by a level's
// start or by a window that changes its shape (once, or again while the frame
// is still on its way); in games running right, down and up. An axis with a
// following edge keeps its placed frame, as play would.
#include "tests/objects/support/CameraFixture.h"
#include "tests/objects/support/CaseName.h"
#include "tests/support/WindowShape.h"

#include <array>
#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;
using testing_support::WindowShapeCase;

namespace {

enum Side { kTop, kRight, kBottom, kLeft };

class CameraHeldOff : public CameraFixture {
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        keptGravity = QZPGameplaySettings::instance()->gravity();
    }
    void TearDown() override
    {
        QZPGameplaySettings::instance()->setGameplayAngleDirection(0);
        QZPGameplaySettings::instance()->setGravity(keptGravity);
        CameraFixture::TearDown();
    }

    // A level starts in a game running at `angle` degrees (no game speed):
    // the frame is placed, the field follows at 0.2, as in play.
    void startLevel(const char* frame, std::array<int, 4> edges, float angle = 0)
    {
        QZPGameplaySettings::instance()->setGameplayAngleDirection(angle);
        useSceneFrame(frame, edges);
        camera->placeFrame();
        camera->setPosition(CCPoint());
        camera->setFollowFactor(0.2f);
    }

    // The frame as the camera sees the target (node space), with the 40
    // points below it that a game without a banner allows.
    CCRect view() const
    {
        const CCRect& f = camera->frameRect();
        const CCPoint p = camera->getPosition();
        return CCRect(f.origin.x - p.x, f.origin.y - 40 - p.y, f.size.width, f.size.height + 40);
    }

    // One frame with the target there: whether no one was killed or pushed.
    ::testing::AssertionResult frameAt(const CCPoint& target)
    {
        camera->setTarget(target);
        camera->update(1.0f / 60);
        if (killed()) return ::testing::AssertionFailure() << "killed with the target at " << target.y;
        if (!(character->position == CCPoint(500, 300)))
            return ::testing::AssertionFailure() << "pushed with the target at " << target.y;
        return ::testing::AssertionSuccess();
    }

    // The target moved from `from` to `to`, `by` points a frame, then held
    // there for a second.
    ::testing::AssertionResult moveTarget(const CCPoint& from, const CCPoint& to, float by)
    {
        const CCPoint way = to - from;
        const int frames = static_cast<int>(way.getLength() / by) + 1;
        for (int i = 1; i <= frames; ++i) {
            const ::testing::AssertionResult ok = frameAt(from + way * (static_cast<float>(i) / frames));
            if (!ok) return ok;
        }
        for (int i = 0; i < 60; ++i) {
            const ::testing::AssertionResult ok = frameAt(to);
            if (!ok) return ok;
        }
        return ::testing::AssertionSuccess();
    }

    CCPoint keptGravity;
};

// A point `by` beyond the middle of a side of the rectangle (inside for a
// negative `by`).
CCPoint beyondSide(const CCRect& r, Side side, float by)
{
    switch (side) {
    case kTop: return CCPoint(r.getMidX(), r.getMaxY() + by);
    case kRight: return CCPoint(r.getMaxX() + by, r.getMidY());
    case kBottom: return CCPoint(r.getMidX(), r.getMinY() - by);
    case kLeft: break;
    }
    return CCPoint(r.getMinX() - by, r.getMidY());
}

// A game's direction, the side across it the target starts beyond, the
// edge states (top, right, bottom, left) and the gravity.
struct HeldCase {
    const char* name;
    float angle;
    Side side;
    std::array<int, 4> edges;
    CCPoint gravity{0, -50};
};

// Whether gravity pulls away from that side: a target beyond it is in a jump.
bool againstGravity(Side side, const CCPoint& gravity)
{
    switch (side) {
    case kTop: return gravity.y < 0;
    case kRight: return gravity.x < 0;
    case kBottom: return gravity.y > 0;
    case kLeft: break;
    }
    return gravity.x > 0;
}

void PrintTo(const HeldCase& c, std::ostream* out)
{
    *out << c.name;
}

class CameraHeldOffAtStart : public CameraHeldOff, public ::testing::WithParamInterface<HeldCase> {};

} // namespace

// The level starts with the target 60 points beyond a side across the run
// (a runner high in a jump, or on ground the window does not show); the
// frame follows it out, the target comes back 100 points, to 40 inside where
// the frame lay, and goes out again: the frame follows it back to where it
// was, and out again as far as it was placed; beyond that the side acts.
// Against gravity (a jump that came back down) the side acts at once the
// second time, the frame staying where play keeps it.
TEST_P(CameraHeldOffAtStart, TheFrameFollowsTheTargetBackAndOutWithinItsReach)
{
    const HeldCase& c = GetParam();
    QZPGameplaySettings::instance()->setGravity(c.gravity);
    startLevel("{{0.25,0.25},{0.5,0.5}}", c.edges, c.angle);
    const CCRect start = view();
    const CCPoint out = beyondSide(start, c.side, 60);
    ASSERT_TRUE(moveTarget(out, out, 1)); // held there: the frame comes out over it
    EXPECT_NEAR(camera->getPosition().getLength(), 60.5f, 1e-2) << "the frame did not come out over it";
    EXPECT_FALSE(camera->isPlacing());

    const CCPoint back = beyondSide(start, c.side, -40);
    ASSERT_TRUE(moveTarget(out, back, 8));
    EXPECT_NEAR(camera->getPosition().x, 0, 1e-3) << "the frame stays off where play keeps it";
    EXPECT_NEAR(camera->getPosition().y, 0, 1e-3) << "the frame stays off where play keeps it";
    EXPECT_FALSE(camera->isPlacing());

    const bool kills = c.edges[static_cast<size_t>(c.side)] == QZPGameFieldCamera::kEdgeKill;
    if (againstGravity(c.side, c.gravity)) {
        // Back where play keeps it: the side acts as in a game begun there.
        const CCPoint past = beyondSide(start, c.side, 2);
        camera->setTarget(past);
        camera->update(1.0f / 60);
        if (kills) {
            EXPECT_TRUE(killed()) << "the frame still follows the jump out";
        } else {
            EXPECT_NEAR((character->position - CCPoint(500, 300)).getLength(), 2, 1e-3)
                << "the frame still follows the jump out";
        }
        EXPECT_EQ(camera->getPosition(), CCPoint()) << "the frame went out again";
        EXPECT_FALSE(camera->isPlacing());
        return;
    }

    ASSERT_TRUE(moveTarget(back, out, 8)) << "the frame did not follow the target out again";
    EXPECT_NEAR(camera->getPosition().getLength(), 60.5f, 1e-2);

    // Two points beyond its reach: once the frame has come that far, the side acts.
    const CCPoint beyond = beyondSide(start, c.side, 62.5f);
    int frame = 0;
    for (; frame < 120 && !killed() && character->position == CCPoint(500, 300); ++frame) {
        camera->setTarget(beyond);
        camera->update(1.0f / 60);
    }
    if (kills) {
        EXPECT_TRUE(killed()) << "the side no longer kills";
    } else {
        EXPECT_NEAR((character->position - CCPoint(500, 300)).getLength(), 2, 1e-3) << "the side no longer pushes";
    }
    EXPECT_NEAR(camera->getPosition().getLength(), 60.5f, 1e-2) << "the frame went further than it was placed";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, CameraHeldOffAtStart,
    ::testing::Values(HeldCase{"runs_right_above_a_push_top", 0, kTop, {1, 0, 2, 2}},
                      HeldCase{"runs_right_above_a_kill_top", 0, kTop, {2, 0, 2, 2}},
                      HeldCase{"runs_right_below_a_kill_bottom", 0, kBottom, {1, 0, 2, 2}},
                      HeldCase{"runs_right_below_a_push_bottom", 0, kBottom, {2, 0, 1, 2}},
                      HeldCase{"runs_down_beside_a_kill_left", 90, kLeft, {0, 2, 0, 2}},
                      HeldCase{"runs_up_beside_a_push_right", -90, kRight, {0, 1, 0, 2}},
                      HeldCase{"runs_right_above_a_push_top_without_gravity", 0, kTop, {1, 0, 2, 2}, {0, 0}},
                      HeldCase{"runs_right_below_a_kill_bottom_gravity_up", 0, kBottom, {1, 0, 2, 2}, {0, 50}},
                      HeldCase{"runs_right_above_a_kill_top_gravity_up", 0, kTop, {2, 0, 2, 2}, {0, 50}},
                      HeldCase{"runs_up_beside_a_push_right_gravity_left", -90, kRight, {0, 1, 0, 2}, {-50, 0}},
                      HeldCase{"runs_up_beside_a_kill_left_gravity_left", -90, kLeft, {0, 1, 0, 2}, {-50, 0}}),
    CaseName());

// An axis with a following edge: play moves the frame along it, so the
// frame placed over a target above the top stays when the target falls back
// inside, and follows it once it falls past the bottom, as play does.
TEST_F(CameraHeldOff, AnAxisWithAFollowingEdgeKeepsItsPlacedFrame)
{
    startLevel("{{0.25,0.25},{0.5,0.5}}", {1, 0, 0, 2});
    const CCRect start = view();
    const CCPoint out = beyondSide(start, kTop, 60);
    ASSERT_TRUE(moveTarget(out, out, 1));
    const float placed = camera->getPosition().y;
    ASSERT_NEAR(placed, -60.5f, 1e-2);
    ASSERT_TRUE(moveTarget(out, beyondSide(start, kTop, -40), 8));
    EXPECT_EQ(camera->getPosition().y, placed);

    camera->setTarget(beyondSide(view(), kBottom, 10));
    camera->update(1.0f / 60);
    EXPECT_NEAR(camera->getPosition().y - placed, 10 * 0.2f, 1e-3);
    EXPECT_NEAR(camera->lastTravel().y, -10 * 0.2f, 1e-3) << "following by play is travel";
}

namespace {

// The demo's frame (8 to 25 % across, 5 to 88 % up; the top pushes, the
// bottom and the left kill) in windows under its fixed width: a window's
// shape before, after, and (for a second change while the frame is still on
// its way) after that.
struct ReshapeCase {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
    WindowShapeCase then{nullptr, 0, 0};
};

void PrintTo(const ReshapeCase& c, std::ostream* out)
{
    *out << c.name;
}

class CameraHeldOffByAReshape : public CameraHeldOff, public ::testing::WithParamInterface<ReshapeCase> {};

using testing_support::kDemo16x9;
using testing_support::kDemo21x9;
using testing_support::kDemo4x3;
using testing_support::kDemoTall;

constexpr float kGround = 150; // where the target comes to rest

} // namespace

// The target high in the first window's frame, 30 points under its top (a
// runner at the top of a jump); the window changes its shape, and the target
// then falls 8 points a frame onto its ground: no one is killed or pushed,
// and once it is down the frame lies where it lay before the window changed
// (where play keeps it), the target inside.
TEST_P(CameraHeldOffByAReshape, TheFrameFollowsTheFallingTargetBackToItsPlace)
{
    const ReshapeCase& c = GetParam();
    c.from.show();
    startLevel("{{0.08,0.05},{0.17,0.83}}", {1, 0, 2, 2});
    CCPoint target(view().getMidX(), view().getMaxY() - 30);
    ASSERT_TRUE(moveTarget(target, target, 1));
    ASSERT_EQ(camera->getPosition(), CCPoint());

    c.to.show();
    ASSERT_TRUE(frameAt(target));
    ASSERT_TRUE(frameAt(target));
    if (c.then.name) {
        ASSERT_TRUE(camera->isPlacing()) << "the first new frame is not on its way any more";
        c.then.show();
    }
    ASSERT_TRUE(moveTarget(target, CCPoint(target.x, kGround), 8));
    EXPECT_NEAR(camera->getPosition().y, 0, 1e-3) << "the frame stays off its place";
    EXPECT_FALSE(camera->isPlacing());
    const CCPoint inside = QZPGameFieldCamera::clampToFrame(camera->target(), view());
    EXPECT_LE((camera->target() - inside).getLength(), 0.5f) << "the target is not in the frame";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CameraHeldOffByAReshape,
    ::testing::Values(ReshapeCase{"tall_to_21x9", kDemoTall, kDemo21x9}, ReshapeCase{"4x3_to_21x9", kDemo4x3, kDemo21x9},
                      ReshapeCase{"16x9_to_21x9", kDemo16x9, kDemo21x9}, ReshapeCase{"21x9_to_tall", kDemo21x9, kDemoTall},
                      ReshapeCase{"tall_to_16x9", kDemoTall, kDemo16x9},
                      ReshapeCase{"tall_to_21x9_then_16x9", kDemoTall, kDemo21x9, kDemo16x9},
                      ReshapeCase{"tall_to_21x9_then_tall", kDemoTall, kDemo21x9, kDemoTall},
                      ReshapeCase{"tall_to_16x9_then_21x9", kDemoTall, kDemo16x9, kDemo21x9}),
    CaseName());
