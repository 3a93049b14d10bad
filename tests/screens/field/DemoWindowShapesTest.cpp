// The demo played in each window shape of the display goldens, under its
// fixed-width policy (every window shows the design's 1136 across, a wide one
// less of its height, a tall one more): an autopilot plays a while, then BRAKE is
// tapped until the runner is left behind, and the next life starts. Where
// the runner runs, where it is left behind and where each life starts, it is
// whole across the window and clear of the HUD's buttons; every hazard that
// comes in at the window's right edge shows at least a second before the
// runner reaches it.

#include "objects/QZPGameFieldCamera.h"
#include "objects/gameplay/QZPInputAction.h"
#include "tests/screens/field/DemoAutopilot.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/WindowShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using engine::CCPoint;
using engine::CCRect;

namespace {

struct Shape {
    const char* name;
    float width;
    float height;
};

void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

const Shape kShapes[] = {{"Wide16x9", 568, 320},
                         {"Small16x9", 640, 360},
                         {"Screen4x3", 640, 480},
                         {"Wide21x9", 840, 360},
                         {"Tall", 600, 900}};

// Seconds a hazard shows at least before the runner reaches it.
constexpr float kLeadSeconds = 1.0f;

constexpr int kPlayFrames = 1800;  // past the frame the game reaches its top speed
constexpr int kBrakeEvery = 50; // frames from one press of BRAKE to the next; each holds it (0.75 s at most)
constexpr int kLeftKey = 0x01000012;
// The Runner's picture (art.runner), around its node's position.
constexpr float kHalfWidth = 32;
constexpr float kHalfHeight = 42;
constexpr float kFront = 20; // its body's front, right of its position

class DemoWindowShapes : public DemoGameTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override
    {
        DemoGameTest::SetUp();
        window = testing_support::showWindowShape(GetParam().width, GetParam().height, testing_support::kDemoPolicy);
    }

    // The runner's picture whole across the window and clear of every button.
    void expectInViewAndClear(QZPObject* runner, const std::string& when)
    {
        const CCPoint at = shownAt(runner);
        const CCRect box(at.x - kHalfWidth, at.y - kHalfHeight, 2 * kHalfWidth, 2 * kHalfHeight);
        EXPECT_GE(box.getMinX(), window.getMinX()) << when << ": the runner is cut off at the left, at " << at.x;
        EXPECT_LE(box.getMaxX(), window.getMaxX()) << when << ": the runner is cut off at the right, at " << at.x;
        for (const auto& [name, button] : hudButtons())
            EXPECT_FALSE(box.intersectsRect(button)) << when << ": the runner at (" << at.x << ", " << at.y
                                                     << ") is behind " << name;
    }

    CCRect window;
};

// A hazard seen coming in at the window's right edge, until the runner's
// front reaches it.
struct Hazard {
    engine::RefPtr<QZPObject> object;
    int seen = -1;
    bool done = false;
};

} // namespace

TEST_P(DemoWindowShapes, TheRunnerStaysInViewAndSeesWhatComes)
{
    ASSERT_TRUE(runnerPlays());

    DemoAutopilot pilot([](int, bool down) {
        if (down)
            QZPInputController::shared()->actionBegin(kCharacterJumpButton);
        else
            QZPInputController::shared()->actionEnd(kCharacterJumpButton);
    });
    std::map<QZPObject*, Hazard> hazards;
    std::vector<float> leads;
    std::vector<float> deathsX; // where each life ended, in the window
    bool live = false;
    CCPoint lastShown;
    int frame = 0;
    auto playFrame = [&](bool autopilot) {
        if (autopilot) pilot.update(character());
        step(1);
        ++frame;
        QZPScreenScene* f = field();
        ASSERT_NE(f, nullptr);
        QZPObject* runner = character();
        const bool now = runner != nullptr;
        if (now && !live) expectInViewAndClear(runner, "a life starts");
        if (!now && live) deathsX.push_back(lastShown.x);
        live = now;
        if (!runner) return;
        expectInViewAndClear(runner, "running");
        lastShown = shownAt(runner);
        const float front = lastShown.x + kFront;
        for (engine::CCNode* node : NodeChildren::list(f->worldNode())) {
            auto* object = dynamic_cast<QZPObject*>(node);
            if (!object || pilot.kindOf(object, false) != DemoAutopilot::Kind::Hazard) continue;
            Hazard& hazard = hazards[object];
            if (hazard.done) continue;
            const CCRect box = object->objectRect();
            const float left = f->worldNode()->convertToWorldSpace(box.origin).x;
            if (hazard.seen < 0) {
                hazard.object = object;
                if (left > window.getMaxX()) continue; // not in view yet
                hazard.seen = frame;
                // Made inside the window (a cannon's ball): it did not come in at the edge.
                hazard.done = left < window.getMaxX() - 40;
                continue;
            }
            if (front < left) continue;
            hazard.done = true;
            leads.push_back((frame - hazard.seen) / 60.0f);
        }
    };

    for (int i = 0; i < kPlayFrames && !field()->isGameOver(); ++i) ASSERT_NO_FATAL_FAILURE(playFrame(true));
    pilot.update(nullptr); // lets the jump key go

    // BRAKE (Left) tapped again and again, the autopilot still jumping, until
    // the runner is left behind; then the next life starts.
    const size_t deaths = deathsX.size();
    untilLive();
    live = character() != nullptr;
    if (live) expectInViewAndClear(character(), "a life starts");
    for (int i = 0; i < 1200 && deathsX.size() == deaths && !field()->isGameOver(); ++i) {
        if (i % kBrakeEvery == 0) QZPInputController::pressBoundButtons(kLeftKey, QZPScreen::topScreen());
        if (i % kBrakeEvery == kBrakeEvery - 5) QZPInputController::releaseBoundButtons(kLeftKey);
        ASSERT_NO_FATAL_FAILURE(playFrame(true));
    }
    ASSERT_GT(deathsX.size(), deaths) << "braking never left the runner behind";
    EXPECT_NEAR(deathsX.back(), field()->worldNode()->frameRect().getMinX(), 30) << "the runner was not left behind at the frame's left edge";
    for (int i = 0; i < 600 && !live && !field()->isGameOver(); ++i) ASSERT_NO_FATAL_FAILURE(playFrame(false));
    EXPECT_TRUE(live) << "no life started after the runner was left behind";

    ASSERT_GE(leads.size(), 3u) << "too few hazards met to judge";
    const float shortest = *std::min_element(leads.begin(), leads.end());
    EXPECT_GE(shortest, kLeadSeconds) << "a hazard showed only " << shortest << " s before it was reached ("
                                                << leads.size() << " hazards met)";
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoWindowShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });
