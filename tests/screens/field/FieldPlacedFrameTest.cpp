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
