// A placed frame (at a level's start or reset, and when the window changes
// its shape) kills and pushes no character it lands on: the edges the target
// lies beyond follow it in, at the camera's follow factor, and that scroll is
// told apart from travel; once the target is inside, or the frame has come
// back as far as the target lay beyond it, the edges act as the scene says;
// also in a game turned to run another way, over a target beyond a corner,
// and when the window changes its shape again while the frame is placed.
#include "tests/objects/support/CameraFixture.h"
#include "tests/objects/support/CaseName.h"
#include "tests/support/WindowShape.h"

#include <array>
#include <cmath>
#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;

namespace {

class CameraPlacementTest : public CameraFixture {
protected:
    void TearDown() override
    {
        CameraFixture::TearDown(); // the hub lets go of it first
        if (second) second->release();
    }

    // The frame is the middle half of the window; edges top, right, bottom,
    // left. The level starts: the frame is placed, the field follows at 0.2.
    void startLevel(std::array<int, 4> edges)
    {
        useSceneFrame("{{0.25,0.25},{0.5,0.5}}", edges);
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

    // How far the target lies outside the view (0 inside).
    float outside() const
    {
        const CCPoint t = camera->target();
        return (t - QZPGameFieldCamera::clampToFrame(t, view())).getLength();
    }

    FakeCharacter* second = nullptr; // made by a test that wants two
};

enum Side { kTop, kRight, kBottom, kLeft };

// The side the target starts beyond, and that side's state.
struct PlacedCase {
    const char* name;
    Side side;
    int state;
};

void PrintTo(const PlacedCase& c, std::ostream* out)
{
    *out << c.name;
}

// A point `by` beyond the middle of a side of the rectangle.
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

class CameraPlacedEdgeTest : public CameraPlacementTest, public ::testing::WithParamInterface<PlacedCase> {};

} // namespace

// The target starts 60 points beyond one side. Without a game speed, all the
// camera's movement brings it in: it is placement, the character is neither
// killed nor pushed, and the frame ends within half a point of the target.
// Then the character crosses the same side by play, and the side acts as the
// scene says.
TEST_P(CameraPlacedEdgeTest, APlacedFrameBringsTheTargetInThenItsEdgeActs)
{
    const PlacedCase& c = GetParam();
    std::array<int, 4> edges{0, 0, 0, 0};
    edges[static_cast<size_t>(c.side)] = c.state;
    startLevel(edges);
    const CCPoint target = beyondSide(view(), c.side, 60);
    camera->setTarget(target);
    CCPoint placed;
    CCPoint moved;
    int frames = 0;
    for (; frames < 200 && camera->isPlacing(); ++frames) {
        camera->update(1.0f / 60);
        placed = placed + camera->lastPlacement();
        moved = moved + camera->lastMovement();
        ASSERT_FALSE(killed()) << "killed at frame " << frames;
    }
    EXPECT_FALSE(camera->isPlacing()) << "still placing after " << frames << " frames";
    EXPECT_GT(frames, 5) << "the frame did not follow at its factor";
    EXPECT_LE(outside(), 0.5f) << "the target is not inside the frame";
    EXPECT_EQ(character->position, CCPoint(500, 300)) << "the character was pushed";
    EXPECT_NEAR(placed.x, moved.x, 1e-3);
    EXPECT_NEAR(placed.y, moved.y, 1e-3);
    EXPECT_NEAR(placed.getLength(), 60.5f, 1e-2) << "the frame does not end half a point past the target";

    // 30 points beyond by play.
    camera->setTarget(beyondSide(view(), c.side, 30));
    const CCPoint before = camera->getPosition();
    camera->update(1.0f / 60);
    EXPECT_EQ(camera->lastPlacement(), CCPoint());
    switch (c.state) {
    case QZPGameFieldCamera::kEdgeKill:
        EXPECT_TRUE(killed()) << "the edge no longer kills";
        EXPECT_EQ(camera->getPosition(), before);
        break;
    case QZPGameFieldCamera::kEdgePush:
        EXPECT_FALSE(killed());
        EXPECT_NEAR((character->position - CCPoint(500, 300)).getLength(), 30, 1e-3) << "the edge no longer pushes";
        EXPECT_EQ(camera->getPosition(), before);
        break;
    default:
        EXPECT_FALSE(killed());
        EXPECT_NEAR((camera->getPosition() - before).getLength(), 30 * 0.2f, 1e-3) << "the edge no longer follows";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CameraPlacedEdgeTest,
    ::testing::Values(PlacedCase{"right_follows", kRight, QZPGameFieldCamera::kEdgeFollow},
                      PlacedCase{"right_pushes", kRight, QZPGameFieldCamera::kEdgePush},
                      PlacedCase{"right_kills", kRight, QZPGameFieldCamera::kEdgeKill},
                      PlacedCase{"left_follows", kLeft, QZPGameFieldCamera::kEdgeFollow},
                      PlacedCase{"left_pushes", kLeft, QZPGameFieldCamera::kEdgePush},
                      PlacedCase{"left_kills", kLeft, QZPGameFieldCamera::kEdgeKill},
                      PlacedCase{"top_follows", kTop, QZPGameFieldCamera::kEdgeFollow},
                      PlacedCase{"top_pushes", kTop, QZPGameFieldCamera::kEdgePush},
                      PlacedCase{"top_kills", kTop, QZPGameFieldCamera::kEdgeKill},
                      PlacedCase{"bottom_follows", kBottom, QZPGameFieldCamera::kEdgeFollow},
                      PlacedCase{"bottom_pushes", kBottom, QZPGameFieldCamera::kEdgePush},
                      PlacedCase{"bottom_kills", kBottom, QZPGameFieldCamera::kEdgeKill}),
    [](const ::testing::TestParamInfo<PlacedCase>& info) { return std::string(info.param.name); });

// With a game speed the auto-scroll goes on while the frame is placed, and
// it is travel: each update's movement less its placement is the scroll.
TEST_F(CameraPlacementTest, TheAutoScrollIsTravelWhileTheFrameIsPlaced)
{
    startLevel({0, 2, 2, 2});
    QZPGameplaySettings::instance()->setCurrentGameSpeed(3);
    camera->setTarget(beyondSide(view(), kRight, 120));
    float placed = 0;
    for (int frame = 0; frame < 200 && camera->isPlacing(); ++frame) {
        camera->update(1.0f / 60);
        const CCPoint travel = camera->lastTravel();
        EXPECT_NEAR(travel.x, 3, 1e-3) << "frame " << frame;
        EXPECT_NEAR(travel.y, 0, 1e-3) << "frame " << frame;
        const CCPoint parts = camera->lastTravel() + camera->lastPlacement();
        EXPECT_NEAR(parts.x, camera->lastMovement().x, 1e-3) << "frame " << frame;
        EXPECT_NEAR(parts.y, camera->lastMovement().y, 1e-3) << "frame " << frame;
        placed += camera->lastPlacement().x;
    }
    EXPECT_FALSE(killed());
    EXPECT_FALSE(camera->isPlacing());
    // The scroll took 3 points a frame off the way; the rest was placement.
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, 120);
}

// A character that does not keep up with the scroll falls behind the frame
// it was placed behind: once the frame has come back as far as the character
// lay beyond it in the update that placed it (after that update's scroll of
// 4 points), the kill edge acts.
TEST_F(CameraPlacementTest, ACharacterThatFallsBehindAPlacedFrameDiesWhenTheFrameCameBack)
{
    startLevel({0, 0, 2, 2});
    QZPGameplaySettings::instance()->setCurrentGameSpeed(4);
    camera->setTarget(beyondSide(view(), kLeft, 30));
    float placed = 0;
    int frame = 0;
    for (; frame < 200 && !killed(); ++frame) {
        camera->update(1.0f / 60);
        placed -= camera->lastPlacement().x;
    }
    EXPECT_TRUE(killed()) << "a character left behind lives on";
    EXPECT_GT(frame, 2) << "killed before the frame came back";
    EXPECT_NEAR(placed, 34, 1e-3) << "the frame came back by another amount than the character lay beyond it";
}

// Only the edges the target lay beyond when the frame was placed follow it
// in: the target placed beyond the right edge and then falling below the
// bottom kill edge dies there at once.
TEST_F(CameraPlacementTest, AnEdgeTheTargetWasNotBeyondActsWhileTheFrameIsPlaced)
{
    startLevel({0, 2, 2, 0});
    camera->setTarget(beyondSide(view(), kRight, 200));
    camera->update(1.0f / 60);
    ASSERT_TRUE(camera->isPlacing());
    ASSERT_FALSE(killed());
    const CCPoint t = camera->target();
    camera->setTarget(CCPoint(t.x, view().getMinY() - 20));
    camera->update(1.0f / 60);
    EXPECT_TRUE(killed());
}

// A target inside the placed frame meets its edges at once.
TEST_F(CameraPlacementTest, ATargetPlacedInsideMeetsTheEdgesAtOnce)
{
    startLevel({0, 0, 0, 2});
    camera->setTarget(CCPoint(view().getMidX(), view().getMidY()));
    camera->update(1.0f / 60);
    EXPECT_FALSE(camera->isPlacing());
    camera->setTarget(beyondSide(view(), kLeft, 2));
    camera->update(1.0f / 60);
    EXPECT_TRUE(killed());
}

// Several characters: the frame is placed over their middle, and none is
// killed or pushed; all of them die together by play afterwards.
TEST_F(CameraPlacementTest, SeveralCharactersPlacedBehindTheFrameLive)
{
    second = new FakeCharacter();
    second->position = CCPoint(100, 300);
    hub->addCharacter(second);
    startLevel({0, 1, 2, 2});
    camera->setTarget(beyondSide(view(), kLeft, 80));
    for (int frame = 0; frame < 200 && camera->isPlacing(); ++frame) camera->update(1.0f / 60);
    EXPECT_FALSE(killed());
    EXPECT_NE(second->state, kObjectStateDying);
    EXPECT_EQ(second->position, CCPoint(100, 300));
    camera->setTarget(beyondSide(view(), kLeft, 5));
    camera->update(1.0f / 60);
    EXPECT_TRUE(killed());
    EXPECT_EQ(second->state, kObjectStateDying);
}

// The window changes its shape while the target lies inside the frame near
// its left kill edge: the frame is placed anew over it and brings it in;
// afterwards the edge kills a target that crosses it by play.
TEST_F(CameraPlacementTest, AWindowThatChangesItsShapePlacesTheFrame)
{
    testing_support::showWindowShape(840, 360, engine::kResolutionFixedHeight);
    startLevel({0, 0, 2, 2});
    camera->setTarget(beyondSide(view(), kLeft, -10)); // 10 points inside
    camera->update(1.0f / 60);
    ASSERT_FALSE(camera->isPlacing());

    testing_support::showWindowShape(600, 900, engine::kResolutionFixedHeight);
    camera->update(1.0f / 60);
    EXPECT_FALSE(killed()) << "killed by the window's new shape";
    EXPECT_TRUE(camera->isPlacing());
    for (int frame = 0; frame < 200 && camera->isPlacing(); ++frame) camera->update(1.0f / 60);
    EXPECT_FALSE(killed());
    EXPECT_LE(outside(), 0.5f);
    camera->setTarget(beyondSide(view(), kLeft, 2));
    camera->update(1.0f / 60);
    EXPECT_TRUE(killed());
}

// Far into a long run the camera's position is large and rounding is coarse
// (a sixteenth of a point past a million): frames placed there over targets
// behind their kill edge, many times over, leave each target inside it, and
// nothing kills a target that stays.
TEST_F(CameraPlacementTest, APlacedFrameFarFromTheOriginLeavesItsTargetInside)
{
    startLevel({0, 0, 2, 2});
    int kills = 0;
    float firstKilledAt = 0;
    for (int i = 0; i < 4000; ++i) {
        const float far = 1000000.0f + 37.37f * static_cast<float>(i) + 0.013f * static_cast<float>(i % 97);
        character->state = 0;
        camera->placeFrame();
        camera->setPosition(CCPoint(-far, 0));
        camera->setTarget(beyondSide(view(), kLeft, 3.7f + 0.37f * static_cast<float>(i % 111)));
        for (int frame = 0; frame < 200 && camera->isPlacing(); ++frame) camera->update(1.0f / 60);
        for (int frame = 0; frame < 5; ++frame) camera->update(1.0f / 60);
        if (killed() && kills++ == 0) firstKilledAt = far;
    }
    EXPECT_EQ(kills, 0) << "first killed at " << firstKilledAt << " once the frame was placed";
}

namespace {

// A game turned to run down (90), up (-90) or to the left (180), scrolling 3
// points a frame, its character placed 90 points beyond a side of the frame
// (behind the run, ahead of it or beside it) and keeping pace with the
// scroll, as a runner does.
struct TurnedCase {
    const char* name;
    float angle; // the gameplay angle, degrees
    Side side;
};

void PrintTo(const TurnedCase& c, std::ostream* out)
{
    *out << c.name;
}

class CameraPlacedInATurnedGame : public CameraPlacementTest, public ::testing::WithParamInterface<TurnedCase> {
protected:
    void TearDown() override
    {
        QZPGameplaySettings::instance()->setGameplayAngleDirection(0);
        CameraPlacementTest::TearDown();
    }
};

} // namespace

// Each update's travel is the auto-scroll along the game direction, no more
// and no less; the rest of the movement is placement; no one is killed, and
// the frame ends with the target inside.
TEST_P(CameraPlacedInATurnedGame, TheScrollIsTravelAndThePlacementIsNot)
{
    const TurnedCase& c = GetParam();
    std::array<int, 4> edges{2, 2, 2, 2}; // every edge kills
    startLevel(edges);
    QZPGameplaySettings* settings = QZPGameplaySettings::instance();
    settings->setGameplayAngleDirection(c.angle);
    settings->setCurrentGameSpeed(3);
    const float a = -c.angle * 0.017453292f;
    const CCPoint scroll(3 * std::cos(a), 3 * std::sin(a));

    CCPoint target = beyondSide(view(), c.side, 90);
    camera->setTarget(target);
    int frame = 0;
    for (; frame < 300 && camera->isPlacing(); ++frame) {
        if (frame > 0) {
            target = target + scroll; // keeps pace with the view
            camera->setTarget(target);
        }
        camera->update(1.0f / 60);
        ASSERT_FALSE(killed()) << "killed at frame " << frame;
        EXPECT_NEAR(camera->lastTravel().x, scroll.x, 1e-3) << "frame " << frame;
        EXPECT_NEAR(camera->lastTravel().y, scroll.y, 1e-3) << "frame " << frame;
        const CCPoint parts = camera->lastTravel() + camera->lastPlacement();
        EXPECT_NEAR(parts.x, camera->lastMovement().x, 1e-3) << "frame " << frame;
        EXPECT_NEAR(parts.y, camera->lastMovement().y, 1e-3) << "frame " << frame;
    }
    EXPECT_FALSE(camera->isPlacing()) << "still placing after " << frame << " frames";
    EXPECT_LE(outside(), 0.5f);
    EXPECT_FALSE(killed());
}

INSTANTIATE_TEST_SUITE_P(Turned, CameraPlacedInATurnedGame,
                         ::testing::Values(TurnedCase{"down_behind", 90, kTop},
                                           TurnedCase{"down_ahead", 90, kBottom},
                                           TurnedCase{"down_beside", 90, kLeft},
                                           TurnedCase{"up_behind", -90, kBottom},
                                           TurnedCase{"up_ahead", -90, kTop},
                                           TurnedCase{"left_behind", 180, kRight},
                                           TurnedCase{"left_ahead", 180, kLeft}),
                         CaseName());

// The window changes its shape twice while the frame brings the target in
// (16:9 to tall, then back to 16:9 while the tall frame still places): each
// new frame is placed over the target anew, no one is killed, the target
// ends inside, and afterwards the killing edge acts on a target that crosses
// it by play.
TEST_F(CameraPlacementTest, AWindowChangedTwiceWhileTheFrameIsPlacedKillsNoOne)
{
    testing_support::showWindowShape(1136, 640, engine::kResolutionFixedHeight);
    startLevel({0, 0, 2, 2});
    camera->setTarget(beyondSide(view(), kLeft, 120));
    camera->update(1.0f / 60);
    ASSERT_TRUE(camera->isPlacing());

    testing_support::showWindowShape(600, 900, engine::kResolutionFixedHeight);
    camera->update(1.0f / 60);
    ASSERT_FALSE(killed()) << "killed by the first new shape";
    camera->update(1.0f / 60);
    ASSERT_TRUE(camera->isPlacing());

    testing_support::showWindowShape(1136, 640, engine::kResolutionFixedHeight);
    int frame = 0;
    for (; frame < 300 && camera->isPlacing(); ++frame) {
        camera->update(1.0f / 60);
        ASSERT_FALSE(killed()) << "killed at frame " << frame << " after the second new shape";
    }
    EXPECT_FALSE(camera->isPlacing());
    EXPECT_LE(outside(), 0.5f);

    camera->setTarget(beyondSide(view(), kLeft, 2));
    camera->update(1.0f / 60);
    EXPECT_TRUE(killed()) << "the edge no longer kills after the placements";
}

// A window changed while the game stands still (no update runs between two
// changes, as while the field is paused or over, A to B and back to A):
// nothing was moved, so the next update places nothing and the edges act at
// once.
TEST_F(CameraPlacementTest, AWindowChangedAndBackBetweenUpdatesPlacesNothing)
{
    testing_support::showWindowShape(1136, 640, engine::kResolutionFixedHeight);
    startLevel({0, 0, 2, 2});
    camera->setTarget(beyondSide(view(), kLeft, -10)); // 10 points inside
    camera->update(1.0f / 60);
    ASSERT_FALSE(camera->isPlacing());

    testing_support::showWindowShape(600, 900, engine::kResolutionFixedHeight);
    testing_support::showWindowShape(1136, 640, engine::kResolutionFixedHeight);
    camera->update(1.0f / 60);
    EXPECT_FALSE(camera->isPlacing());
    EXPECT_EQ(camera->lastPlacement(), CCPoint());
    camera->setTarget(beyondSide(view(), kLeft, 2));
    camera->update(1.0f / 60);
    EXPECT_TRUE(killed());
}

// The target placed beyond a corner, past two killing edges at once (behind
// the left edge and below the bottom, by different amounts, as a checkpoint
// low in a tall window puts it): both edges follow it in, the one done first
// acts again at once, and no one is killed on the way.
TEST_F(CameraPlacementTest, ATargetBeyondACornerIsBroughtInPastBothEdges)
{
    startLevel({0, 0, 2, 2});
    const CCRect v = view();
    camera->setTarget(CCPoint(v.getMinX() - 150, v.getMinY() - 20));
    int frame = 0;
    for (; frame < 300 && camera->isPlacing(); ++frame) {
        camera->update(1.0f / 60);
        ASSERT_FALSE(killed()) << "killed at frame " << frame;
    }
    EXPECT_FALSE(camera->isPlacing());
    EXPECT_LE(outside(), 0.5f);
    camera->setTarget(CCPoint(view().getMidX(), view().getMinY() - 2));
    camera->update(1.0f / 60);
    EXPECT_TRUE(killed()) << "the bottom edge no longer kills";
}

// The same corner: once the target is inside the bottom edge while the left
// one still brings it in, the bottom edge kills a target that drops below
// it by play.
TEST_F(CameraPlacementTest, AnEdgeDoneWithItsPlacementKillsWhileTheOtherStillPlaces)
{
    startLevel({0, 0, 2, 2});
    const CCRect v = view();
    camera->setTarget(CCPoint(v.getMinX() - 150, v.getMinY() - 20));
    int frame = 0;
    for (; frame < 300 && camera->target().y < view().getMinY(); ++frame) camera->update(1.0f / 60);
    ASSERT_TRUE(camera->isPlacing()) << "the left edge finished first";
    ASSERT_FALSE(killed());
    camera->setTarget(CCPoint(camera->target().x, view().getMinY() - 2));
    camera->update(1.0f / 60);
    EXPECT_TRUE(killed()) << "the bottom edge, done with its placement, does not kill";
}

namespace {

// A game scrolling 3 points a frame whose target runs 1 point a frame faster,
// ahead of the frame's following right edge (a runner pushing the frame on);
// the window starts in the first of `shapes` and changes to the other two on
// two frames in a row (under the policy each names).
struct LeadCase {
    const char* name;
    std::array<testing_support::WindowShapeCase, 3> shapes;
};

void PrintTo(const LeadCase& c, std::ostream* out)
{
    *out << c.name;
}

class CameraPlacedOverALead : public CameraPlacementTest, public ::testing::WithParamInterface<LeadCase> {};

constexpr engine::ResolutionPolicy kFixedWidth = engine::kResolutionFixedWidth;
constexpr engine::ResolutionPolicy kFixedHeight = engine::kResolutionFixedHeight;

} // namespace

// The target's lead beyond the following edge is the run's: play follows it
// before the change and after, so the placement takes none of it. Each
// change places the frame only by as far as it moved the right edge, the
// rest of the camera's way is travel, and no one is killed.
TEST_P(CameraPlacedOverALead, ThePlacementIsOnlyTheWayTheWindowMovedTheFrame)
{
    const LeadCase& c = GetParam();
    c.shapes[0].show();
    startLevel({1, 0, 2, 2});
    QZPGameplaySettings::instance()->setCurrentGameSpeed(3);
    CCPoint target(view().getMaxX(), view().getMidY());
    float placed = 0;
    float edgeMoved = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const float edgeBefore = camera->frameRect().getMaxX();
        const size_t change = static_cast<size_t>(frame - 29); // 1 and 2 at frames 30 and 31
        if (frame >= 30 && change < c.shapes.size()) c.shapes[change].show();
        target = target + CCPoint(4, 0);
        camera->setTarget(target);
        camera->update(1.0f / 60);
        ASSERT_FALSE(killed()) << "killed at frame " << frame;
        edgeMoved += edgeBefore - camera->frameRect().getMaxX();
        if (frame >= 30) placed += camera->lastPlacement().x; // before, the level's start placed it
        EXPECT_NEAR(camera->lastTravel().x + camera->lastPlacement().x, camera->lastMovement().x, 1e-3);
    }
    EXPECT_FALSE(camera->isPlacing());
    EXPECT_NEAR(placed, edgeMoved, 0.6f) << "the placement took the run's lead beyond the edge";
    EXPECT_NEAR(camera->lastTravel().x, 4, 1e-2) << "the run's way is not travel again";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CameraPlacedOverALead,
    ::testing::Values(LeadCase{"fixed_width_taller", {{{"16x9", 568, 320, kFixedWidth}, {"tall", 600, 900, kFixedWidth},
                                                       {"tall", 600, 900, kFixedWidth}}}},
                      LeadCase{"fixed_width_dragged", {{{"16x9", 568, 320, kFixedWidth}, {"4x3", 640, 480, kFixedWidth},
                                                        {"21x9", 840, 360, kFixedWidth}}}},
                      LeadCase{"fixed_height_narrower", {{{"21x9", 840, 360, kFixedHeight}, {"tall", 600, 900, kFixedHeight},
                                                          {"tall", 600, 900, kFixedHeight}}}},
                      LeadCase{"fixed_height_dragged", {{{"21x9", 840, 360, kFixedHeight}, {"16x9", 568, 320, kFixedHeight},
                                                         {"4x3", 640, 480, kFixedHeight}}}}),
    CaseName());
