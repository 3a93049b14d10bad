/*
 * Drives a quad particle system by hand with update(dt) and checks the results through its counts,
 * quads and draw calls. The areas covered are emission rate and cap, lifetimes, duration, gravity
 * and radius motion, colours, position types, visibility and blending. Every test builds its
 * system through the fixture helper, so only the property under test changes. Radius-mode motion
 * is checked against tables of steps, each holding the centre expected from the start and end
 * radius, turn rate and life. Random is seeded per test so variance draws repeat.
 */
#include "engine/base/Base.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/CCParticleSystemQuad.h"
#include "engine/scene/CCScene.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    // A fixed seed makes every variance draw the same on each run. The variance test reseeds
    // inside its own lambda as well.
    void SetUp() override { Random::seed(7); }
    void TearDown() override
    {
        // Clears the director and then the pool manager, so no test starts with a scene or pooled
        // objects left by an earlier one.
        CCDirector::purgeDirector();
        CCPoolManager::sharedPoolManager()->finalize();
    }

    // Still particles that live long: only emission and motion by gravity change them.
    static CCParticleSystemQuad* system(unsigned int total, float rate)
    {
        CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(total);
        s->setEmissionRate(rate);
        s->setLife(100);
        s->setStartSize(4);
        s->setEndSize(4);
        s->setStartColor(ccc4f(1, 1, 1, 1));
        s->setEndColor(ccc4f(1, 1, 1, 1));
        return s;
    }

    // Takes the midpoint of the bottom-left and top-right corners, which is the particle position
    // for a square quad. For example, bl (3, -27) and tr (7, -23) give (5, -25).
    static CCPoint centre(const ccV3F_C4B_T2F_Quad& q)
    {
        return CCPoint((q.bl.vertices.x + q.tr.vertices.x) / 2, (q.bl.vertices.y + q.tr.vertices.y) / 2);
    }
};

} // namespace

TEST_F(ParticleTest, EmitsAtItsRateUpToTheTotal)
{
    // With leftovers kept, 0.3 s gives 2 particles with 0.05 s over, and the next 0.1 s makes 0.15
    // s, or one more. Then 0.525 s adds 4 more for 7, and the later steps stop at the total of 10.
    CCParticleSystemQuad* s = system(10, 8); // one every 0.125 s; leftovers carry over
    const std::vector<std::pair<float, unsigned int>> steps = {{0.3f, 2}, {0.1f, 3}, {0.5f, 7}, {5.0f, 10}, {5.0f, 10}};
    for (const auto& [dt, count] : steps) {
        s->update(dt);
        EXPECT_EQ(count, s->getParticleCount()) << "after a step of " << dt;
        // The quad list must grow and shrink with the live count at every step.
        EXPECT_EQ(s->getParticleCount(), s->quads().size());
    }
    EXPECT_TRUE(s->isFull());
}

TEST_F(ParticleTest, CountsStayWithinBounds)
{
    testing_support::LogCapture log;
    // Zero, one past the maximum, and -150 wrapped to a huge unsigned value are all refused with
    // nullptr. LogCapture keeps their log output out of the test run.
    EXPECT_EQ(nullptr, CCParticleSystemQuad::createWithTotalParticles(0));
    EXPECT_EQ(nullptr, CCParticleSystemQuad::createWithTotalParticles(kCCParticleMaxTotalParticles + 1));
    EXPECT_EQ(nullptr, CCParticleSystemQuad::createWithTotalParticles(static_cast<unsigned int>(-150)));
    CCParticleSystemQuad* s = system(50, 1000);
    s->update(1.0f);
    EXPECT_EQ(50u, s->getParticleCount());
    // Shrinking the total below the live count drops particles at once, and later emission cannot
    // refill past the new total.
    s->setTotalParticles(20);
    EXPECT_EQ(20u, s->getParticleCount());
    s->update(1.0f);
    EXPECT_EQ(20u, s->getParticleCount());
    // A total above the maximum is clamped to kCCParticleMaxTotalParticles rather than refused.
    s->setTotalParticles(kCCParticleMaxTotalParticles * 10);
    EXPECT_EQ(kCCParticleMaxTotalParticles, s->getTotalParticles());
    s->setEmissionRate(-5); // a rate that makes no sense emits nothing
    s->resetSystem();
    // The zero step after the reset clears the live particles, so the second step alone shows that
    // a negative rate emits nothing.
    s->update(0);
    s->update(1.0f);
    EXPECT_EQ(0u, s->getParticleCount());
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLife)
{
    // Rate 100 over 0.1 s would make 10 particles, but the total caps them at 5.
    CCParticleSystemQuad* s = system(5, 100);
    s->setLife(1.0f);
    s->update(0.1f);
    EXPECT_EQ(5u, s->getParticleCount());
    s->stopSystem();
    s->update(0.5f);
    EXPECT_EQ(5u, s->getParticleCount()); // stopping lets the live ones live on
    // By 1.2 s elapsed, even the youngest particle, born near 0.05 s, is past its life of 1 s.
    s->update(0.6f);
    EXPECT_EQ(0u, s->getParticleCount());
    EXPECT_FALSE(s->isActive());
}

TEST_F(ParticleTest, ResetKillsTheLiveParticlesAndEmitsAgain)
{
    CCParticleSystemQuad* s = system(5, 10);
    // Rate 10 over 0.35 s gives 3 particles with 0.05 s left over.
    s->update(0.35f);
    EXPECT_EQ(3u, s->getParticleCount());
    s->stopSystem();
    s->update(1.0f);
    EXPECT_EQ(3u, s->getParticleCount());
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    s->update(0.0f);
    EXPECT_EQ(0u, s->getParticleCount());
    // Only one particle appears after 0.15 s, so the reset also dropped the 0.05 s leftover. Had
    // it been kept, 0.2 s would have made two.
    s->update(0.15f);
    EXPECT_EQ(1u, s->getParticleCount());
}

TEST_F(ParticleTest, AFiniteDurationStopsEmission)
{
    CCParticleSystemQuad* s = system(100, 10);
    s->setDuration(0.5f);
    // 0.45 s is still inside the 0.5 s duration, and the next 0.1 s passes it.
    s->update(0.45f);
    EXPECT_TRUE(s->isActive());
    s->update(0.1f);
    EXPECT_FALSE(s->isActive());
    // With a life of 100 s and emission over, the count must stay frozen.
    const unsigned int count = s->getParticleCount();
    s->update(1.0f);
    EXPECT_EQ(count, s->getParticleCount());
}

TEST_F(ParticleTest, GravityAndSpeedMoveParticles)
{
    CCParticleSystemQuad* s = system(1, 1000);
    s->setGravity(CCPoint(0, -100));
    s->setAngle(0);
    s->setSpeed(10);
    s->update(0.5f); // emitted, then moved in the same step: dir (10, -50), pos += dir * 0.5
    ASSERT_EQ(1u, s->quads().size());
    const CCPoint p = centre(s->quads()[0]);
    EXPECT_NEAR(5.0f, p.x, 1e-4);
    EXPECT_NEAR(-25.0f, p.y, 1e-4);
    // The quad width equals the start size of 4, since start and end sizes match.
    EXPECT_NEAR(4.0f, s->quads()[0].tr.vertices.x - s->quads()[0].bl.vertices.x, 1e-4);
}

TEST_F(ParticleTest, ColoursMoveFromStartToEndAndArePremultiplied)
{
    CCParticleSystemQuad* s = system(1, 1000);
    s->setLife(1.0f);
    s->setStartColor(ccc4f(1, 0, 0, 1));
    s->setEndColor(ccc4f(0, 0, 1, 0));
    s->update(0.5f);
    ASSERT_EQ(1u, s->quads().size());
    const ccVertexColor4B& c = s->quads()[0].bl.colors;
    // At half life the colour is halfway, (0.5, 0, 0.5, 0.5), and each channel is scaled to 255
    // and truncated. So 0.25 becomes 63 and 0.5 becomes 127.
    EXPECT_EQ(63, c.r); // 0.5 red times 0.5 alpha
    EXPECT_EQ(0, c.g);
    EXPECT_EQ(63, c.b);
    EXPECT_EQ(127, c.a);
}

struct PositionTypeCase {
    tCCPositionType type;
    float afterParentMove; // node-space x of a particle emitted at 0
    float afterSystemMove;
};

class ParticlePositionTypeTest : public ParticleTest, public ::testing::WithParamInterface<PositionTypeCase> {};

// The parent sits at 50 and the system at 100, so the particle is born at node-space 0 while its
// world x is 150.
TEST_P(ParticlePositionTypeTest, LiveParticlesFollowOrKeepTheirPlace)
{
    CCNode* parent = CCNode::create();
    parent->setPosition(50, 0);
    CCParticleSystemQuad* s = system(1, 1000);
    s->setPositionType(GetParam().type);
    s->setPosition(100, 0);
    parent->addChild(s);
    s->update(0.01f);
    ASSERT_EQ(1u, s->quads().size());
    EXPECT_NEAR(0.0f, centre(s->quads()[0]).x, 1e-4);
    parent->setPosition(80, 0);
    // A zero step refreshes the quads for the new parent place without ageing or emitting.
    s->update(0.0f);
    EXPECT_NEAR(GetParam().afterParentMove, centre(s->quads()[0]).x, 1e-4);
    s->setPosition(120, 0);
    s->update(0.0f);
    EXPECT_NEAR(GetParam().afterSystemMove, centre(s->quads()[0]).x, 1e-4);
}

// A free particle keeps its world place, so a parent move of 30 puts it at -30, and a further
// system move of 20 puts it at -50. A relative particle follows the parent but not the system,
// giving 0 and then -20. A grouped particle follows both and stays at 0.
INSTANTIATE_TEST_SUITE_P(PositionTypes, ParticlePositionTypeTest,
                         ::testing::Values(PositionTypeCase{kCCPositionTypeFree, -30, -50},
                                           PositionTypeCase{kCCPositionTypeRelative, 0, -20},
                                           PositionTypeCase{kCCPositionTypeGrouped, 0, 0}));

// Ten main-loop frames of 0.1 s each emit nothing, because the system is only stepped through
// explicit update calls.
TEST_F(ParticleTest, DoesNotRunByItselfInARunningScene)
{
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* scene = CCScene::create();
    CCParticleSystemQuad* s = system(10, 8);
    scene->addChild(s);
    director->runWithScene(scene);
    for (int i = 0; i < 10; ++i) director->mainLoop(0.1f);
    EXPECT_EQ(0u, s->getParticleCount());
    s->update(0.5f); // its owner steps it: one every 0.125 s
    EXPECT_EQ(3u, s->getParticleCount());
}

// Rate 10 over 0.25 s gives two particles, with a life of 1 s set so that they can die later.
TEST_F(ParticleTest, HiddenSystemsHoldTheirParticlesAndRateZeroStopsEmission)
{
    CCParticleSystemQuad* s = system(100, 10);
    s->setLife(1.0f);
    s->update(0.25f);
    EXPECT_EQ(2u, s->getParticleCount());
    s->setEmissionRate(0);
    s->update(0.5f);
    EXPECT_EQ(2u, s->getParticleCount()); // no new ones, the live ones fly on
    s->setVisible(false);
    s->update(5.0f);
    EXPECT_EQ(2u, s->getParticleCount()); // hidden: not aged
    s->setVisible(true);
    // The hidden 5 s does not count toward their age. At about 1.25 s elapsed both are past 1 s
    // and die.
    s->update(0.5f);
    EXPECT_EQ(0u, s->getParticleCount());
}

TEST_F(ParticleTest, AdditiveBlendReachesTheRenderer)
{
    RefPtr<CCTexture2D> texture(new CCTexture2D());
    texture->release();
    // A 4 by 4 texture in RGBA holds 64 bytes, all set to 255.
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    texture->initWithStraightRGBA(pixels.data(), 4, 4);
    CCParticleSystemQuad* s = system(3, 1000);
    s->setTexture(texture.get());
    EXPECT_FALSE(s->isBlendAdditive());
    s->setBlendAdditive(true);
    EXPECT_TRUE(s->isBlendAdditive());
    s->update(0.1f);

    HeadlessRenderer renderer;
    // The headless renderer is current only around draw and flush, then cleared, so no later test
    // draws into it.
    Renderer::setCurrent(&renderer);
    s->draw();
    renderer.flush();
    Renderer::setCurrent(nullptr);
    // All three quads must go out in a single draw call that carries the additive blend and the
    // texture.
    ASSERT_EQ(1u, renderer.calls().size());
    EXPECT_EQ(kCCBlendFuncAdditive, renderer.calls()[0].blend);
    EXPECT_EQ(texture.get(), renderer.calls()[0].texture);
    EXPECT_EQ(3u * 4u, renderer.calls()[0].vertexCount); // one quad per particle
}

// --- radius mode

namespace {

struct RadiusStep {
    float dt;
    CCPoint expected; // node-space centre of the one particle after the step
};

struct RadiusCase {
    const char* name;
    float startRadius;
    float endRadius;
    float rotatePerSecond;
    float angle;
    float life;
    CCPoint source;
    std::vector<RadiusStep> steps;
};

class ParticleRadiusTest : public ParticleTest {
protected:
    // Gravity, speed and radial acceleration get values that would visibly move a particle. The
    // expected radius-mode positions then show that these settings are ignored.
    static CCParticleSystemQuad* orbiting(unsigned int total, float rate)
    {
        CCParticleSystemQuad* s = system(total, rate);
        s->setEmitterMode(kCCParticleModeRadius);
        s->setGravity(CCPoint(0, -500)); // gravity-mode settings play no part
        s->setSpeed(300);
        s->setRadialAccel(40);
        return s;
    }
};

class ParticleRadiusModeTest : public ParticleRadiusTest, public ::testing::WithParamInterface<RadiusCase> {};

} // namespace

TEST_P(ParticleRadiusModeTest, TheParticleCirclesItsEmissionPoint)
{
    const RadiusCase& c = GetParam();
    CCParticleSystemQuad* s = orbiting(1, 1000);
    s->setStartRadius(c.startRadius);
    s->setEndRadius(c.endRadius);
    s->setRotatePerSecond(c.rotatePerSecond);
    s->setAngle(c.angle);
    s->setAngleVar(0);
    s->setLife(c.life);
    s->setSourcePosition(c.source);
    float elapsed = 0;
    for (const RadiusStep& step : c.steps) {
        s->update(step.dt); // the first step emits the particle and moves it by the whole step
        elapsed += step.dt;
        // The particle must neither die nor multiply during any step of a case.
        ASSERT_EQ(1u, s->quads().size()) << "after " << elapsed << " s";
        const CCPoint p = centre(s->quads()[0]);
        EXPECT_NEAR(step.expected.x, p.x, 1e-3) << "after " << elapsed << " s";
        EXPECT_NEAR(step.expected.y, p.y, 1e-3) << "after " << elapsed << " s";
    }
}

// For turns, 90 degrees a second at radius 50 gives 45 degrees after 0.5 s, or (35.355, 35.355),
// then 90 and 180 degrees. For closesIn, the radius falls by 50 a second from 100, giving 75 and
// then 25. For clockwise, the angle starts at 180 and moves by -90 each half second. For
// growsAroundTheSource, the radius gains 5 a second, so after 1.25 s it is 26.25 at 450 degrees,
// offset by the source (10, 20).
INSTANTIATE_TEST_SUITE_P(
    Steps, ParticleRadiusModeTest,
    ::testing::Values(
        // A quarter turn a second at a fixed distance.
        RadiusCase{"turns", 50, 50, 90, 0, 100, {}, {{0.5f, {35.35534f, 35.35534f}}, {0.5f, {0, 50}}, {1.0f, {-50, 0}}}},
        // No turn: straight in from 100 to 0 over a life of 2 s.
        RadiusCase{"closesIn", 100, 0, 0, 90, 2, {}, {{0.5f, {0, 75}}, {1.0f, {0, 25}}}},
        // The end radius may be the start radius; a negative rate turns clockwise.
        RadiusCase{"clockwise", 30, kCCParticleStartRadiusEqualToEndRadius, -180, 180, 100, {},
                   {{0.5f, {0, 30}}, {0.5f, {30, 0}}, {0.5f, {0, -30}}}},
        // The circle lies around the emission point, and grows over the life.
        RadiusCase{"growsAroundTheSource", 20, 40, 360, 0, 4, {10, 20},
                   {{1.0f, {35, 20}}, {0.25f, {10, 46.25f}}, {0.75f, {40, 20}}}}),
    [](const ::testing::TestParamInfo<RadiusCase>& info) { return std::string(info.param.name); });

// A radius of 50±10 lies between 40 and 60. A turn of 90±30 degrees a second over 0.25 s lies
// between 15 and 30 degrees. The test checks those bounds, checks that the spread nearly reaches
// both ends, and checks that a second run with the same seed gives identical centres.
TEST_F(ParticleRadiusTest, VariancesSpreadDistanceAndTurnAndTheSeedRepeatsThem)
{
    auto run = [] {
        // The reseed happens inside the lambda so both runs draw the same random sequence whatever
        // ran before.
        Random::seed(7);
        CCParticleSystemQuad* s = orbiting(200, 1000);
        s->setStartRadius(50);
        s->setStartRadiusVar(10);
        s->setEndRadius(kCCParticleStartRadiusEqualToEndRadius);
        s->setRotatePerSecond(90);
        s->setRotatePerSecondVar(30);
        s->setAngle(0);
        s->setAngleVar(0);
        s->update(0.25f); // 200 particles (the most), each turned for 0.25 s
        std::vector<CCPoint> centres;
        for (const auto& quad : s->quads()) centres.push_back(centre(quad));
        return centres;
    };
    const std::vector<CCPoint> first = run();
    ASSERT_EQ(200u, first.size());
    float nearest = 1e9f, farthest = 0, least = 1e9f, most = 0;
    for (const CCPoint& p : first) {
        const float distance = std::hypot(p.x, p.y);
        const float degrees = CC_RADIANS_TO_DEGREES(std::atan2(p.y, p.x));
        EXPECT_GE(distance, 40 - 1e-3f);
        EXPECT_LE(distance, 60 + 1e-3f);
        EXPECT_GE(degrees, 60 * 0.25f - 1e-3f);
        EXPECT_LE(degrees, 120 * 0.25f + 1e-3f);
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
        least = std::min(least, degrees);
        most = std::max(most, degrees);
    }
    EXPECT_LT(nearest, 42.0f);
    EXPECT_GT(farthest, 58.0f);
    EXPECT_LT(least, 16.0f);
    EXPECT_GT(most, 29.0f);

    const std::vector<CCPoint> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST_F(ParticleRadiusTest, TheModeSwitchAppliesToNewParticlesAndUnknownModesAreRefused)
{
    testing_support::LogCapture log;
    CCParticleSystemQuad* s = orbiting(2, 1000);
    EXPECT_EQ(kCCParticleModeRadius, s->getEmitterMode());
    // Mode 7 is refused: the mode stays radius and a message naming the value is logged.
    s->setEmitterMode(7);
    EXPECT_EQ(kCCParticleModeRadius, s->getEmitterMode());
    EXPECT_TRUE(log.contains("unknown emitter mode 7"));
    s->setStartRadius(10);
    s->setEndRadius(10);
    s->setRotatePerSecond(90);
    s->setAngle(0);
    s->setAngleVar(0);
    s->setRadialAccel(0);
    // 0.002 s at 90 degrees a second is 0.18 degrees, so the particle sits at about (10, 0).
    s->update(0.002f); // the orbiting one, almost at (10, 0)
    s->setEmitterMode(kCCParticleModeGravity);
    s->setGravity(CCPoint(0, 0));
    s->setSpeed(100);
    // The orbiting particle keeps its radius mode and turns to about 90.18 degrees, hence the 0.05
    // tolerance. The new particle uses gravity mode with zero gravity and moves 100 along angle 0.
    // The mode therefore applies per particle, from the moment of emission.
    s->update(1.0f); // the falling-free one, then both move a second
    ASSERT_EQ(2u, s->quads().size());
    // The older particle comes first in the quad list.
    const CCPoint orbit = centre(s->quads()[0]);
    const CCPoint flight = centre(s->quads()[1]);
    EXPECT_NEAR(0.0f, orbit.x, 0.05f); // a quarter turn on
    EXPECT_NEAR(10.0f, orbit.y, 0.05f);
    EXPECT_NEAR(100.0f, flight.x, 1e-3);
    EXPECT_NEAR(0.0f, flight.y, 1e-3);
}

struct BadRadiusCase {
    const char* name;
    float startRadius, startRadiusVar, endRadius, rotatePerSecond, life;
    float expectedDistance; // from the emission point after the steps
};

class ParticleRadiusValuesTest : public ParticleRadiusTest,
                                 public ::testing::WithParamInterface<BadRadiusCase> {};

// Five steps of 0.5 s each age the single particle by 2.5 s, since it is moved during the step
// that emits it.
TEST_P(ParticleRadiusValuesTest, ValuesFromAFileNeverMakeANonFiniteQuad)
{
    const BadRadiusCase& c = GetParam();
    CCParticleSystemQuad* s = orbiting(1, 1000);
    s->setStartRadius(c.startRadius);
    s->setStartRadiusVar(c.startRadiusVar);
    s->setEndRadius(c.endRadius);
    s->setRotatePerSecond(c.rotatePerSecond);
    s->setLife(c.life);
    s->setStartSize(0); // the quad is its centre
    s->setEndSize(0);
    for (int i = 0; i < 5; ++i) s->update(0.5f);
    ASSERT_EQ(1u, s->quads().size());
    const CCPoint p = centre(s->quads()[0]);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
    // The tolerance is relative, 1e-5 of the expected distance, plus 1e-3, so huge distances
    // compare fairly.
    EXPECT_NEAR(c.expectedDistance, std::hypot(p.x, p.y), c.expectedDistance * 1e-5f + 1e-3f);
}

// Over 2.5 s of a 100 s life, a NaN start counts as 0 and grows toward 50, reaching 1.25. An
// infinite end counts as 0, so 20 shrinks to 19.5. Negative radii give 0. Infinite or huge turn
// rates keep the distance at 40. Huge radii stay finite, with 3e38 growth reaching 7.5e36.
INSTANTIATE_TEST_SUITE_P(
    FileValues, ParticleRadiusValuesTest,
    ::testing::Values(
        BadRadiusCase{"notANumber", std::numeric_limits<float>::quiet_NaN(), 0, 50, 90, 100, 2.5f * 0.5f},
        BadRadiusCase{"infiniteEnd", 20, 0, std::numeric_limits<float>::infinity(), 90, 100, 20 - 20 * 2.5f / 100},
        BadRadiusCase{"negative", -30, 0, -10, 90, 100, 0},
        BadRadiusCase{"infiniteTurn", 40, 0, 40, std::numeric_limits<float>::infinity(), 100, 40},
        BadRadiusCase{"hugeTurn", 40, 0, 40, 3e38f, 100, 40},
        BadRadiusCase{"hugeStart", 1e38f, 0, kCCParticleStartRadiusEqualToEndRadius, 90, 100, 1e38f},
        BadRadiusCase{"hugeGrowth", 0, 0, 3e38f, 90, 100, 3e38f * 2.5f / 100}),
    [](const ::testing::TestParamInfo<BadRadiusCase>& info) { return std::string(info.param.name); });
