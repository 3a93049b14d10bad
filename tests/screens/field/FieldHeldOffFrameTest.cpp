// A game field whose frame is held off its place across the game direction:
// games running right, left, up and down, scrolling 2 points a frame with
// characters keeping pace (one, or two of which only one leaves the other),
// a character going out across the run past a side where the window's new
// shape puts it and back (a jump, or a swerve in a game running up or down),
// the window changing its shape at the far end. No one dies by it, the
// characters come back whole in view with the frame where play keeps it,
// every frame scores the scroll and no more, and a character that dies while
// the frame is held leaves the other one to live on.

#include "tests/screens/field/FieldFixture.h"
#include "tests/support/WindowShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using engine::CCPoint;
using engine::CCRect;

namespace {

using testing_support::WindowShapeCase;

constexpr engine::ResolutionPolicy kWidth = engine::kResolutionFixedWidth;
constexpr WindowShapeCase kTallWidth{"tall", 600, 900, kWidth};
constexpr WindowShapeCase kWideWidth{"21x9", 840, 360, kWidth};
constexpr WindowShapeCase kWideHeight{"21x9", 840, 360};
constexpr WindowShapeCase kTallHeight{"tall", 600, 900};

constexpr int kOutFrames = 120; // out and back
constexpr int kDiesAt = kOutFrames / 2 + 3;
constexpr float kSpeed = 2;

// A game's direction and frame, where its characters start, the way across
// the run they go out, and the window's shape before and after.
struct HeldFieldCase {
    const char* name;
    float angle;
    const char* frame;
    std::array<int, 4> edges;
    CCPoint start;
    CCPoint across; // the way out, its length how far
    WindowShapeCase from;
    WindowShapeCase to;
    int characters = 1;
    bool outOneDies = false; // the one out across dies while the frame is held off
};

void PrintTo(const HeldFieldCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldHeldOffFrame : public FieldFixture, public ::testing::WithParamInterface<HeldFieldCase> {
protected:
    static std::vector<StandInCharacter*> live(QZPScreenScene* field)
    {
        std::vector<StandInCharacter*> found;
        for (engine::CCNode* node : NodeChildren::list(field->worldNode()))
            if (auto* c = dynamic_cast<StandInCharacter*>(node))
                if (c->state() < kObjectStateDying) found.push_back(c);
        return found;
    }

    // How far out across the run, k frames into the way out and back.
    static float outAt(int k)
    {
        if (k <= 0 || k >= kOutFrames) return 0;
        const float t = static_cast<float>(k) / kOutFrames;
        return 4 * t * (1 - t);
    }

    static float dot(const CCPoint& a, const CCPoint& b) { return a.x * b.x + a.y * b.y; }

    // Every live character one frame's scroll further along the run, and
    // `out` by `by` across it along `way` (where the frame's side pushed it
    // back, from there), never behind the line `base` it started on.
    static void keepPace(QZPScreenScene* field, StandInCharacter* out = nullptr, float by = 0,
                         const CCPoint& way = CCPoint(), float base = 0)
    {
        const CCPoint run = QZPGameplaySettings::instance()->gameDirectionVector() * kSpeed;
        for (StandInCharacter* c : live(field)) {
            CCPoint next = c->getPosition() + run;
            if (c == out) next = next + way * std::max(by, base - dot(next, way));
            c->setBodyPosition(next);
        }
    }

    // The camera's place across the run.
    static float across(QZPScreenScene* field, const CCPoint& way) { return dot(field->worldNode()->getPosition(), way); }
};

} // namespace

TEST_P(FieldHeldOffFrame, NoOneDiesTheyComeBackInViewAndOnlyTheScrollScores)
{
    const HeldFieldCase& c = GetParam();
    c.from.show();
    setObjectFrame(c.frame, c.edges);
    scene->attributeNamed<QZPAttributeFloat>("Game Speed Min")->setValue(kSpeed);
    scene->attributeNamed<QZPAttributeFloat>("Game Speed Max")->setValue(kSpeed);
    scene->attributeNamed<QZPAttributeFloat>("Speed Increase")->setValue(0);
    scene->attributeNamed<QZPAttributeFloat>("Game Direction")->setValue(c.angle);
    setGravity(-10); // down, the bodies not pulled: only the camera reads it
    StandInCharacter::flying = true;
    QZModelLevelSection* level = section(40000);
    placeCharacter(level, c.start);
    const float a = -c.angle * 0.017453292f;
    if (c.characters == 2) placeCharacter(level, c.start - CCPoint(std::cos(a), std::sin(a)) * 40);
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        keepPace(field);
        step(1);
    }
    std::vector<StandInCharacter*> chars = live(field);
    ASSERT_EQ(chars.size(), static_cast<size_t>(c.characters));
    ASSERT_FALSE(field->worldNode()->isPlacing());
    StandInCharacter* out = chars.front();
    const CCPoint way = c.across / c.across.getLength();
    const float place = across(field, way);

    const float multiplier = QZPGameplaySettings::instance()->scoreMultiplier();
    CCRect window;
    bool wentOut = false;
    for (int k = 1; k < kOutFrames + 90; ++k) {
        if (k == kOutFrames / 2) window = c.to.show();
        if (c.outOneDies && k == kDiesAt) {
            ASSERT_TRUE(field->worldNode()->isPlacing()) << "the frame is not held off when the character dies";
            out->setState(kObjectStateDying);
            out = nullptr;
        }
        keepPace(field, out, (outAt(k) - outAt(k - 1)) * c.across.getLength(), way, dot(c.start, way));
        const float before = scoreRecordFor("").distance.session;
        step(1);
        ASSERT_EQ(live(field).size(), static_cast<size_t>(c.characters - (c.outOneDies && k >= kDiesAt)))
            << "a character died at frame " << k;
        EXPECT_NEAR(scoreRecordFor("").distance.session - before, kSpeed * multiplier, 1e-3) << "frame " << k;
        wentOut = wentOut || field->worldNode()->isPlacing();
    }
    EXPECT_TRUE(wentOut) << "the frame was not held off: the row tests nothing";
    EXPECT_FALSE(field->worldNode()->isPlacing());
    EXPECT_NEAR(across(field, way), place, 1) << "the frame is off where play keeps it";
    for (StandInCharacter* c2 : live(field)) {
        const CCPoint at = field->worldNode()->convertToWorldSpace(c2->getPosition());
        EXPECT_TRUE(window.containsPoint(at - CCPoint(20, 20)) && window.containsPoint(at + CCPoint(20, 20)))
            << "a character stands at (" << at.x << ", " << at.y << "), out of the window";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, FieldHeldOffFrame,
    ::testing::Values(
        HeldFieldCase{"right_jump", 0, "{{0.08,0.05},{0.17,0.83}}", {1, 0, 2, 2}, {200, 132}, {0, 600}, kTallWidth, kWideWidth},
        HeldFieldCase{"left_jump", 180, "{{0.75,0.05},{0.17,0.83}}", {1, 2, 2, 0}, {950, 132}, {0, 600}, kTallWidth, kWideWidth},
        HeldFieldCase{"up_swerve", -90, "{{0.3,0.1},{0.4,0.3}}", {0, 1, 2, 2}, {560, 150}, {300, 0}, kWideHeight, kTallHeight},
        HeldFieldCase{"down_swerve", 90, "{{0.3,0.6},{0.4,0.3}}", {2, 1, 0, 2}, {560, 480}, {300, 0}, kWideHeight, kTallHeight},
        HeldFieldCase{"right_jump_of_one_of_two", 0, "{{0.08,0.05},{0.17,0.83}}", {1, 0, 2, 2}, {200, 132}, {0, 1200},
                      kTallWidth, kWideWidth, 2},
        HeldFieldCase{"up_swerve_of_one_of_two", -90, "{{0.3,0.1},{0.4,0.3}}", {0, 1, 2, 2}, {560, 150}, {600, 0},
                      kWideHeight, kTallHeight, 2},
        HeldFieldCase{"right_jump_of_one_of_two_who_dies", 0, "{{0.08,0.05},{0.17,0.83}}", {1, 0, 2, 2}, {200, 132},
                      {0, 1200}, kTallWidth, kWideWidth, 2, true}),
    [](const ::testing::TestParamInfo<HeldFieldCase>& info) { return std::string(info.param.name); });
