// The camera's frame placed over the characters on a small fixture: a level
// whose characters start beyond its frame (at a kill edge, a push edge,
// several of them, with and without a scrolling game speed), a life started
// again from a checkpoint in a window of another shape, and a window that
// changes its shape in the middle of a life. No one dies or is pushed by
// the frame; the field scrolls until the characters are inside it; that
// scroll is no distance, while the auto-scroll is, and the level's sections
// see the whole movement.

#include "tests/screens/field/FieldFixture.h"
#include "tests/support/WindowShape.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

using engine::CCPoint;
using engine::CCRect;

namespace {

using testing_support::WindowShapeCase;

class FieldPlacedFrame : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        WindowShapeCase{"16x9", 568, 320}.show();
    }

    // The scene's frame and edge states, and its game speed (the scroll,
    // points a frame).
    void useFrame(const char* frame, std::array<int, 4> edges, float speed = 0)
    {
        setObjectFrame(frame, edges);
        scene->attributeNamed<QZPAttributeFloat>("Game Speed Min")->setValue(speed);
        scene->attributeNamed<QZPAttributeFloat>("Game Speed Max")->setValue(speed);
    }

    static std::vector<StandInCharacter*> characters(QZPScreenScene* field)
    {
        std::vector<StandInCharacter*> found;
        for (engine::CCNode* node : NodeChildren::list(field->worldNode()))
            if (auto* c = dynamic_cast<StandInCharacter*>(node))
                if (c->state() < kObjectStateDying) found.push_back(c);
        return found;
    }

    // The characters' middle as the window shows it.
    static CCPoint shownMiddle(QZPScreenScene* field)
    {
        return field->worldNode()->convertToWorldSpace(field->inputController()->averagePosition());
    }

    // How far the characters' middle lies outside the frame (with the 40
    // points below it that a game without a banner allows).
    static float outsideTheFrame(QZPScreenScene* field)
    {
        const CCRect& f = field->worldNode()->frameRect();
        const CCRect frame(f.origin.x, f.origin.y - 40, f.size.width, f.size.height + 40);
        const CCPoint at = shownMiddle(field);
        return (at - QZPGameFieldCamera::clampToFrame(at, frame)).getLength();
    }

    static float distance() { return scoreRecordFor("").distance.session; }

    // Where a level's travelled distance starts.
    static constexpr float kStartTravelled = 1400;
};

// A level that starts with its characters beyond its frame (in a 16:9
// window the frame 30 to 60 % of the width runs from x 341 to 682, its
// bottom at 88, its top at 597 less its share).
struct StartCase {
    const char* name;
    const char* frame;
    std::array<int, 4> edges;
    std::vector<CCPoint> starts;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldPlacedAtStart : public FieldPlacedFrame, public ::testing::WithParamInterface<StartCase> {};

} // namespace

// Without a game speed nothing but the frame's placement moves the field,
// in the level's first frame (its reset follows at once, at the factor 1).
// Every character lives where it was put (no push), their middle is inside
// the frame within half a point, no distance is scored, and the travelled
// distance (by which the sections stream) grows by the way the field went.
TEST_P(FieldPlacedAtStart, TheCharactersLiveUnmovedAndTheFieldBringsThemIn)
{
    const StartCase& c = GetParam();
    useFrame(c.frame, c.edges);
    QZModelLevelSection* level = section(4000);
    CCPoint middle;
    for (const CCPoint& at : c.starts) {
        placeCharacter(level, at);
        middle = middle + at / static_cast<float>(c.starts.size());
    }
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);

    step(60);
    const std::vector<StandInCharacter*> live = characters(field);
    ASSERT_EQ(live.size(), c.starts.size()) << "a character died at its start";
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_NEAR(live[i]->getPositionX(), c.starts[i].x, 1e-3) << "character " << i << " was moved";
        EXPECT_NEAR(live[i]->getPositionY(), c.starts[i].y, 1e-3) << "character " << i << " was moved";
    }
    EXPECT_FALSE(field->isGameOver());
    EXPECT_LE(outsideTheFrame(field), 0.5f) << "the characters are not in the frame";
    EXPECT_FALSE(field->worldNode()->isPlacing());
    EXPECT_EQ(distance(), 0) << "the frame's placement was scored as distance";
    // The world node started at the origin, where the middle showed as put.
    const float went = (shownMiddle(field) - middle).getLength();
    EXPECT_GT(went, 50) << "the characters started inside the frame";
    EXPECT_NEAR(field->travelledDistance() - kStartTravelled, went, 1) << "the sections did not see the scroll";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, FieldPlacedAtStart,
    ::testing::Values(
        StartCase{"behind_a_kill_edge", "{{0.3,0.05},{0.3,0.87}}", {1, 0, 2, 2}, {{200, 300}}},
        StartCase{"beyond_a_push_edge_ahead", "{{0.3,0.05},{0.3,0.87}}", {1, 1, 2, 2}, {{900, 300}}},
        StartCase{"behind_a_push_edge", "{{0.3,0.05},{0.3,0.87}}", {1, 0, 2, 1}, {{200, 300}}},
        StartCase{"several_behind_a_kill_edge", "{{0.3,0.05},{0.3,0.87}}", {1, 0, 2, 2}, {{150, 300}, {250, 300}}},
        StartCase{"above_a_kill_edge", "{{0.3,0.2},{0.3,0.5}}", {2, 0, 2, 2}, {{500, 560}}},
        StartCase{"below_a_kill_edge", "{{0.3,0.2},{0.3,0.5}}", {2, 0, 2, 2}, {{500, 20}}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

namespace {

// A window shape before and after, and where the character starts: inside
// the first shape's frame, beyond the second's.
struct ReshapeCase {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
    float startX;
};

void PrintTo(const ReshapeCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldPlacedWhileScrolling : public FieldPlacedFrame, public ::testing::WithParamInterface<ReshapeCase> {};

} // namespace

// A game that scrolls 3 points a frame, its character running at that pace
// inside the frame (8 to 25 % of the width, killing at its left edge); the
// window changes its shape and the frame, placed anew, lies ahead of the
// character or behind it. While the field brings the character in (at the
// follow factor 0.2 of play), each frame scores the scroll, no more and no
// less, and the character lives.
TEST_P(FieldPlacedWhileScrolling, TheScrollIsScoredAndThePlacementIsNot)
{
    const ReshapeCase& c = GetParam();
    c.from.show();
    useFrame("{{0.08,0.05},{0.17,0.87}}", {1, 0, 2, 2}, 3);
    StandInCharacter::forced = true;
    placeCharacter(section(40000), CCPoint(c.startX, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(30);
    ASSERT_FALSE(field->worldNode()->isPlacing());
    ASSERT_LE(outsideTheFrame(field), 0.5f) << "the character does not start inside the frame";

    c.to.show();
    const float multiplier = QZPGameplaySettings::instance()->scoreMultiplier();
    int frames = 0;
    do {
        const float before = distance();
        step(1);
        ASSERT_EQ(characters(field).size(), 1u) << "the character died at frame " << frames;
        EXPECT_NEAR(distance() - before, 3 * multiplier, 1e-3) << "frame " << frames;
        ++frames;
    } while (frames < 120 && field->worldNode()->isPlacing());
    EXPECT_GT(frames, 5) << "the frame did not follow at its factor";
    EXPECT_FALSE(field->worldNode()->isPlacing());
    // Inside, but for the step the character ran after the camera's update.
    EXPECT_LE(outsideTheFrame(field), 3.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Reshapes, FieldPlacedWhileScrolling,
    ::testing::Values(ReshapeCase{"wide_to_tall_left_behind", {"21x9", 840, 360}, {"tall", 600, 900}, 100},
                      ReshapeCase{"tall_to_wide_ahead", {"tall", 600, 900}, {"21x9", 840, 360}, 420}),
    [](const ::testing::TestParamInfo<ReshapeCase>& info) { return std::string(info.param.name); });

// A checkpoint reached in a 16:9 window, where the character starts inside
// the frame (20 to 50 % of the width, killing at its left edge), and a life
// started again from it in a 4:3 window, whose frame's left edge (x 312) lies
// past where the character is put back (260): that life goes on, and the
// field's scroll to bring it in is no distance.
TEST_F(FieldPlacedFrame, ALifeFromACheckpointInAnotherShapeGoesOn)
{
    useFrame("{{0.2,0.05},{0.3,0.87}}", {1, 0, 2, 2});
    giveLives(3);
    placeCharacter(section(4000), CCPoint(260, 150));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(10);
    ASSERT_EQ(characters(field).size(), 1u);
    field->setCheckpoint(characters(field).front()->getPosition(), -1);

    WindowShapeCase{"4x3", 640, 480}.show();
    const float scored = distance();
    QZPInputController::shared()->killCharacters();
    for (int frame = 0; frame < 120 && characters(field).empty(); ++frame) step(1);
    ASSERT_EQ(characters(field).size(), 1u) << "no life after the checkpoint";
    ASSERT_GT(field->worldNode()->frameRect().getMinX(), 260) << "the checkpoint puts the character inside the frame";
    step(60);
    EXPECT_EQ(characters(field).size(), 1u) << "the life from the checkpoint ended at its start";
    EXPECT_FALSE(field->isGameOver());
    EXPECT_LE(outsideTheFrame(field), 0.5f);
    EXPECT_EQ(distance(), scored);
}

// The window is made tall while the character stands inside a 21:9 window's
// frame near its kill edge: the frame, placed anew, passes over it, and the
// field scrolls back to bring it in; the life goes on, and then the edge kills
// a character it leaves behind.
TEST_F(FieldPlacedFrame, AWindowMadeTallInTheMiddleOfALifeKillsNoOne)
{
    WindowShapeCase{"21x9", 840, 360}.show();
    useFrame("{{0.08,0.05},{0.17,0.87}}", {1, 0, 2, 2});
    placeCharacter(section(4000), CCPoint(-20, 300)); // inside the frame, from x -59 to 195
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(30);
    ASSERT_FALSE(field->worldNode()->isPlacing());
    ASSERT_EQ(characters(field).size(), 1u);

    WindowShapeCase{"tall", 600, 900}.show();
    step(120);
    ASSERT_EQ(characters(field).size(), 1u) << "the window's new shape killed the character";
    EXPECT_LE(outsideTheFrame(field), 0.5f);
    EXPECT_EQ(distance(), 0);

    // Left behind by play: the character is put 10 points behind the edge.
    StandInCharacter* c = characters(field).front();
    const float edge = field->worldNode()->convertToNodeSpace(field->worldNode()->frameRect().origin).x;
    c->setBodyPosition(CCPoint(edge - 10, c->getPositionY()));
    step(2);
    EXPECT_TRUE(characters(field).empty()) << "a character left behind by play lives on";
}

namespace {

// A window's shape before and after, under the policy each names, and when in
// a jump it changes: k frames after the take-off of a jump 600 points high
// and two seconds long (rising at 30, at the top at 60, falling at 90, about
// to land at 115).
struct JumpCase {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
    int k;
};

void PrintTo(const JumpCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldPlacedInAJump : public FieldPlacedFrame, public ::testing::WithParamInterface<JumpCase> {};

constexpr float kGroundY = 132; // where the character stands
constexpr int kJumpFrames = 120;

float jumpHeight(int k)
{
    if (k <= 0 || k >= kJumpFrames) return kGroundY;
    const float t = static_cast<float>(k) / kJumpFrames;
    return kGroundY + 4 * 600 * t * (1 - t);
}

constexpr engine::ResolutionPolicy kWidth = engine::kResolutionFixedWidth;

} // namespace

// A still level whose frame is the demo's (8 to 25 % across, 5 to 88 % up;
// its top pushes, its bottom and left kill): the character jumps where it
// stands, and the window changes its shape k frames into the jump. Under a
// fixed height the window's shape moves the frame across only; under a fixed
// width up and down too (and in both, a character the frame's top holds may
// lie a frame's rise beyond it). The character lives, and once it stands
// again it is whole in the window, the frame where it lay before the jump.
TEST_P(FieldPlacedInAJump, TheCharacterLivesAndStandsWholeInView)
{
    const JumpCase& c = GetParam();
    c.from.show();
    useFrame("{{0.08,0.05},{0.17,0.83}}", {1, 0, 2, 2});
    placeCharacter(section(4000), CCPoint(200, kGroundY));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(30);
    StandInCharacter* runner = character(field);
    ASSERT_NE(runner, nullptr);
    const float placeY = field->worldNode()->getPositionY();

    CCRect window;
    for (int k = 1; k < kJumpFrames + 60; ++k) {
        if (k == c.k) window = c.to.show();
        // The jump's rise in this frame, from where the frame's top pushed it,
        // down to its ground at most.
        const float y = std::max(kGroundY, runner->getPositionY() + jumpHeight(k) - jumpHeight(k - 1));
        runner->setBodyPosition(CCPoint(runner->getPositionX(), y));
        step(1);
        ASSERT_EQ(characters(field).size(), 1u) << "the character died at frame " << k;
    }
    const CCPoint at = field->worldNode()->convertToWorldSpace(runner->getPosition());
    EXPECT_TRUE(window.containsPoint(at - CCPoint(20, 20)) && window.containsPoint(at + CCPoint(20, 20)))
        << "the character stands at (" << at.x << ", " << at.y << "), out of the window";
    EXPECT_NEAR(field->worldNode()->getPositionY(), placeY, 1) << "the frame is off where it lay before the jump";
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, FieldPlacedInAJump,
    ::testing::Values(JumpCase{"fixed_width_tall_to_21x9_rising", {"tall", 600, 900, kWidth}, {"21x9", 840, 360, kWidth}, 30},
                      JumpCase{"fixed_width_tall_to_21x9_top", {"tall", 600, 900, kWidth}, {"21x9", 840, 360, kWidth}, 60},
                      JumpCase{"fixed_width_tall_to_21x9_falling", {"tall", 600, 900, kWidth}, {"21x9", 840, 360, kWidth}, 90},
                      JumpCase{"fixed_width_tall_to_21x9_landing", {"tall", 600, 900, kWidth}, {"21x9", 840, 360, kWidth}, 115},
                      JumpCase{"fixed_width_4x3_to_21x9_top", {"4x3", 640, 480, kWidth}, {"21x9", 840, 360, kWidth}, 60},
                      JumpCase{"fixed_width_21x9_to_16x9_top", {"21x9", 840, 360, kWidth}, {"16x9", 568, 320, kWidth}, 60},
                      JumpCase{"fixed_height_21x9_to_tall_rising", {"21x9", 840, 360}, {"tall", 600, 900}, 30},
                      JumpCase{"fixed_height_21x9_to_tall_top", {"21x9", 840, 360}, {"tall", 600, 900}, 60},
                      JumpCase{"fixed_height_21x9_to_tall_falling", {"21x9", 840, 360}, {"tall", 600, 900}, 90},
                      JumpCase{"fixed_height_21x9_to_tall_landing", {"21x9", 840, 360}, {"tall", 600, 900}, 115},
                      JumpCase{"fixed_height_tall_to_21x9_top", {"tall", 600, 900}, {"21x9", 840, 360}, 60},
                      JumpCase{"fixed_height_4x3_to_21x9_falling", {"4x3", 640, 480}, {"21x9", 840, 360}, 90}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });
