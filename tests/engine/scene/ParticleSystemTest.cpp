#include "engine/base/Base.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/CCParticleSystemQuad.h"
#include "engine/scene/CCScene.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { Random::seed(7); }
    void TearDown() override
    {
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

    static CCPoint centre(const ccV3F_C4B_T2F_Quad& q)
    {
        return CCPoint((q.bl.vertices.x + q.tr.vertices.x) / 2, (q.bl.vertices.y + q.tr.vertices.y) / 2);
    }
};

} // namespace

TEST_F(ParticleTest, EmitsAtItsRateUpToTheTotal)
{
    CCParticleSystemQuad* s = system(10, 8); // one every 0.125 s; leftovers carry over
    const std::vector<std::pair<float, unsigned int>> steps = {{0.3f, 2}, {0.1f, 3}, {0.5f, 7}, {5.0f, 10}, {5.0f, 10}};
    for (const auto& [dt, count] : steps) {
        s->update(dt);
        EXPECT_EQ(count, s->getParticleCount()) << "after a step of " << dt;
        EXPECT_EQ(s->getParticleCount(), s->quads().size());
    }
    EXPECT_TRUE(s->isFull());
}

TEST_F(ParticleTest, CountsStayWithinBounds)
{
    testing_support::LogCapture log;
    EXPECT_EQ(nullptr, CCParticleSystemQuad::createWithTotalParticles(0));
    EXPECT_EQ(nullptr, CCParticleSystemQuad::createWithTotalParticles(kCCParticleMaxTotalParticles + 1));
    EXPECT_EQ(nullptr, CCParticleSystemQuad::createWithTotalParticles(static_cast<unsigned int>(-150)));
    CCParticleSystemQuad* s = system(50, 1000);
    s->update(1.0f);
    EXPECT_EQ(50u, s->getParticleCount());
    s->setTotalParticles(20);
    EXPECT_EQ(20u, s->getParticleCount());
    s->update(1.0f);
    EXPECT_EQ(20u, s->getParticleCount());
    s->setTotalParticles(kCCParticleMaxTotalParticles * 10);
    EXPECT_EQ(kCCParticleMaxTotalParticles, s->getTotalParticles());
    s->setEmissionRate(-5); // a rate that makes no sense emits nothing
    s->resetSystem();
    s->update(0);
    s->update(1.0f);
    EXPECT_EQ(0u, s->getParticleCount());
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLife)
{
    CCParticleSystemQuad* s = system(5, 100);
    s->setLife(1.0f);
    s->update(0.1f);
    EXPECT_EQ(5u, s->getParticleCount());
    s->stopSystem();
    s->update(0.5f);
    EXPECT_EQ(5u, s->getParticleCount()); // stopping lets the live ones live on
    s->update(0.6f);
    EXPECT_EQ(0u, s->getParticleCount());
    EXPECT_FALSE(s->isActive());
}

TEST_F(ParticleTest, ResetKillsTheLiveParticlesAndEmitsAgain)
{
    CCParticleSystemQuad* s = system(5, 10);
    s->update(0.35f);
    EXPECT_EQ(3u, s->getParticleCount());
    s->stopSystem();
    s->update(1.0f);
    EXPECT_EQ(3u, s->getParticleCount());
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    s->update(0.0f);
    EXPECT_EQ(0u, s->getParticleCount());
    s->update(0.15f);
    EXPECT_EQ(1u, s->getParticleCount());
}

TEST_F(ParticleTest, AFiniteDurationStopsEmission)
{
    CCParticleSystemQuad* s = system(100, 10);
    s->setDuration(0.5f);
    s->update(0.45f);
    EXPECT_TRUE(s->isActive());
    s->update(0.1f);
    EXPECT_FALSE(s->isActive());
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
    s->update(0.0f);
    EXPECT_NEAR(GetParam().afterParentMove, centre(s->quads()[0]).x, 1e-4);
    s->setPosition(120, 0);
    s->update(0.0f);
    EXPECT_NEAR(GetParam().afterSystemMove, centre(s->quads()[0]).x, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(PositionTypes, ParticlePositionTypeTest,
                         ::testing::Values(PositionTypeCase{kCCPositionTypeFree, -30, -50},
                                           PositionTypeCase{kCCPositionTypeRelative, 0, -20},
                                           PositionTypeCase{kCCPositionTypeGrouped, 0, 0}));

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
    s->update(0.5f);
    EXPECT_EQ(0u, s->getParticleCount());
}

TEST_F(ParticleTest, AdditiveBlendReachesTheRenderer)
{
    RefPtr<CCTexture2D> texture(new CCTexture2D());
    texture->release();
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    texture->initWithStraightRGBA(pixels.data(), 4, 4);
    CCParticleSystemQuad* s = system(3, 1000);
    s->setTexture(texture.get());
    EXPECT_FALSE(s->isBlendAdditive());
    s->setBlendAdditive(true);
    EXPECT_TRUE(s->isBlendAdditive());
    s->update(0.1f);

    HeadlessRenderer renderer;
    Renderer::setCurrent(&renderer);
    s->draw();
    renderer.flush();
    Renderer::setCurrent(nullptr);
    ASSERT_EQ(1u, renderer.calls().size());
    EXPECT_EQ(kCCBlendFuncAdditive, renderer.calls()[0].blend);
    EXPECT_EQ(texture.get(), renderer.calls()[0].texture);
    EXPECT_EQ(3u * 4u, renderer.calls()[0].vertexCount); // one quad per particle
}
