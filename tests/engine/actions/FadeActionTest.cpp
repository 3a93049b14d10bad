/*
 * Checks how fade actions move a sprite's opacity over time. A parameterized table pairs a start
 * opacity and a fade kind, built by makeFade, with expected opacities at elapsed times. Single
 * tests cover one long step, a target with no opacity, a stopped fade and two fades spawned side
 * by side.
 */
#include "ActionTestSupport.h"

#include "engine/actions/CCFadeIn.h"
#include "engine/actions/CCFadeOut.h"
#include "engine/actions/CCFadeTo.h"
#include "engine/actions/CCSpawn.h"

using namespace engine;
using action_test::ConcreteActionTest;

namespace {

struct FadeCase {
    const char* name;
    GLubyte startOpacity;
    int kind; // 0 FadeTo 40 over 2 s, 1 FadeOut over 2 s, 2 FadeIn over 2 s
    std::vector<std::pair<float, int>> expected; // elapsed seconds -> opacity
};

class FadeTimingTest : public ConcreteActionTest, public ::testing::WithParamInterface<FadeCase> {};

CCActionInterval* makeFade(int kind)
{
    switch (kind) {
    case 0: return CCFadeTo::create(2.0f, 40);
    case 1: return CCFadeOut::create(2.0f);
    // Kind 2 and any other value give a fade-in.
    default: return CCFadeIn::create(2.0f);
    }
}

} // namespace

TEST_P(FadeTimingTest, OpacityFollowsElapsedTime)
{
    const FadeCase& c = GetParam();
    CCSprite* target = sprite();
    // Set before start because the fade-to reads the target's opacity when it starts.
    target->setOpacity(c.startOpacity);
    CCActionInterval* fade = makeFade(c.kind);
    start(fade, target);
    float elapsed = 0;
    for (const auto& [at, opacity] : c.expected) {
        // Steps by the difference so elapsed time equals `at`; for fadeIn at 0.5 s, 255 x 0.25 =
        // 63.75 truncates to 63.
        fade->step(at - elapsed);
        elapsed = at;
        EXPECT_EQ(opacity, target->getOpacity()) << c.name << " at " << at << " s";
    }
    EXPECT_TRUE(fade->isDone());
}

INSTANTIATE_TEST_SUITE_P(
    Fades, FadeTimingTest,
    ::testing::Values(
        // From the opacity at the start (200) to 40: 200 - 160 t, truncated.
        FadeCase{"fadeTo", 200, 0, {{0.0f, 200}, {0.5f, 160}, {1.0f, 120}, {1.5f, 80}, {2.0f, 40}}},
        // FadeOut ignores the start opacity: 255 (1 - t).
        FadeCase{"fadeOut", 100, 1, {{0.0f, 255}, {0.5f, 191}, {1.0f, 127}, {2.0f, 0}}},
        FadeCase{"fadeIn", 0, 2, {{0.0f, 0}, {0.5f, 63}, {1.0f, 127}, {2.0f, 255}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConcreteActionTest, OneLongStepLandsOnTheFinalOpacity)
{
    CCSprite* target = sprite();
    CCFadeTo* fade = CCFadeTo::create(0.5f, 10);
    start(fade, target);
    // A step twenty times the 0.5 s duration clamps at the end: exactly 10, and done.
    fade->step(10.0f);
    EXPECT_EQ(10, target->getOpacity());
    EXPECT_TRUE(fade->isDone());
}

TEST_F(ConcreteActionTest, FadeOnANodeWithoutOpacityDoesNothing)
{
    CCNode* plain = CCNode::create();
    CCFadeOut* fade = CCFadeOut::create(1.0f);
    start(fade, plain);
    // Only completion is checked; the node has no opacity to read.
    fade->step(1.0f);
    EXPECT_TRUE(fade->isDone());
}

TEST_F(ConcreteActionTest, AStoppedFadeLeavesItsFormerTargetAlone)
{
    CCSprite* target = sprite();
    CCFadeIn* fade = CCFadeIn::create(1.0f);
    start(fade, target);
    // A second zero step adds no time, so 0.5 s of 1 s gives 255 x 0.5 = 127.5, truncated to 127.
    fade->step(0.0f);
    fade->step(0.5f);
    EXPECT_EQ(127, target->getOpacity());
    fade->stop();
    // Calling update directly after stop leaves 127, so the stopped fade no longer writes to its
    // former target.
    fade->update(1.0f);
    EXPECT_EQ(127, target->getOpacity());
}

TEST_F(ConcreteActionTest, SpawnRunsBothFadesSideBySideForTheLongerDuration)
{
    CCSprite* first = sprite();
    // Both on the same target: the spawn lasts 2 s, the short fade ends at 1 s.
    CCSpawn* spawn = CCSpawn::create({CCFadeOut::create(1.0f), CCFadeTo::create(2.0f, 55)});
    ASSERT_NE(nullptr, spawn);
    // The spawn's duration is the longer of 1 s and 2 s.
    EXPECT_FLOAT_EQ(2.0f, spawn->getDuration());
    start(spawn, first);
    spawn->step(1.0f);
    EXPECT_EQ(155, first->getOpacity()); // 255 - 200 * 0.5, written after the fade-out's 0
    EXPECT_FALSE(spawn->isDone());
    spawn->step(1.0f);
    EXPECT_TRUE(spawn->isDone());
    EXPECT_EQ(55, first->getOpacity()); // the later-listed action writes last
}
