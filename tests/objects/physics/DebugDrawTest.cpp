// The debug drawer: what each operation draws, in which primitive, colour
// and order, with every vertex in pixels (20 a metre).
#include "engine/render/headless/HeadlessRenderer.h"
#include "objects/physics/GLESDebugDraw.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

using engine::HeadlessRenderer;
using engine::PrimitiveMode;
using Colour = std::array<float, 4>;

namespace {

// Each test gets a fresh drawer and a headless renderer set as the current one, with vertex
// recording on so tests can check pixel positions as well as call counts.
class DebugDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Renderer::setCurrent(&renderer);
        renderer.setRecordVertices(true);
    }
    // Clearing the current renderer keeps later code from drawing into this fixture's renderer
    // once it is destroyed.
    void TearDown() override { engine::Renderer::setCurrent(nullptr); }
    struct Expect {
        PrimitiveMode mode;
        size_t count;
        Colour colour;
    };
    // Flushes first so batched drawing turns into recorded calls, then checks the call count
    // before the mode, vertex count and colour of each call.
    void expectCalls(const std::vector<Expect>& expected)
    {
        renderer.flush();
        const auto& calls = renderer.calls();
        ASSERT_EQ(calls.size(), expected.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].mode, expected[i].mode) << i;
            EXPECT_EQ(calls[i].vertexCount, expected[i].count) << i;
            EXPECT_EQ(calls[i].color, expected[i].colour) << i;
        }
    }
    HeadlessRenderer renderer;
    GLESDebugDraw draw;
};

} // namespace

TEST_F(DebugDrawTest, SolidPolygonIsAHalfColourFanUnderAFullOutline)
{
    const b2Vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    draw.DrawSolidPolygon(square, 4, b2Color(1, 0.5f, 0));
    // The fill is the colour halved, alpha included (1, 0.5, 0 gives 0.5, 0.25, 0, 0.5), and comes
    // before the outline in the full colour.
    expectCalls({{PrimitiveMode::TriangleFan, 4, {0.5f, 0.25f, 0, 0.5f}}, {PrimitiveMode::LineLoop, 4, {1, 0.5f, 0, 1}}});
    // The third outline vertex is corner (1, 1), which at 20 pixels a metre lands at (20, 20).
    EXPECT_FLOAT_EQ(renderer.calls()[1].vertices[2].vertices.x, 20);
    EXPECT_FLOAT_EQ(renderer.calls()[1].vertices[2].vertices.y, 20);
}

TEST_F(DebugDrawTest, CirclesUseSixteenPointsAndTheSolidOneItsAxis)
{
    draw.DrawCircle(b2Vec2(1, 1), 0.5f, b2Color(0, 1, 0));
    draw.DrawSolidCircle(b2Vec2(1, 1), 0.5f, b2Vec2(0, 1), b2Color(0, 0, 1));
    // The solid circle gives three calls in order: a half-colour fan, a full-colour loop and the
    // axis line.
    expectCalls({{PrimitiveMode::LineLoop, 16, {0, 1, 0, 1}},
                 {PrimitiveMode::TriangleFan, 16, {0, 0, 0.5f, 0.5f}},
                 {PrimitiveMode::LineLoop, 16, {0, 0, 1, 1}},
                 {PrimitiveMode::Lines, 2, {0, 0, 1, 1}}});
    const auto& first = renderer.calls()[0].vertices;
    EXPECT_FLOAT_EQ(first[0].vertices.x, 30); // angle 0: (1 + 0.5) m
    // Centre y of 1 m plus 0.5 m along (0, 1) gives 1.5 m, so 30 pixels.
    EXPECT_FLOAT_EQ(renderer.calls()[3].vertices[1].vertices.y, 30); // centre + radius along the axis
}

TEST_F(DebugDrawTest, SegmentsTransformsAndPoints)
{
    draw.DrawPolygon(nullptr, 0, b2Color(1, 1, 1)); // nothing to draw
    draw.DrawSegment(b2Vec2(0, 0), b2Vec2(2, 0), b2Color(1, 1, 0));
    // The transform gives two lines, red along x and then green along y.
    draw.DrawTransform(b2Transform(b2Vec2(0, 0), b2Rot(0)));
    // A point is one vertex whatever its size.
    draw.DrawPoint(b2Vec2(1, 1), 4, b2Color(1, 0, 1));
    expectCalls({{PrimitiveMode::Lines, 2, {1, 1, 0, 1}},
                 {PrimitiveMode::Lines, 2, {1, 0, 0, 1}},
                 {PrimitiveMode::Lines, 2, {0, 1, 0, 1}},
                 {PrimitiveMode::Points, 1, {1, 0, 1, 1}}});
    EXPECT_FLOAT_EQ(renderer.calls()[1].vertices[1].vertices.x, 8); // 0.4 m
}

TEST_F(DebugDrawTest, WorldDrawsItsShapesThroughIt)
{
    QZPPhysicsWorld world(b2Vec2(0, -10));
    auto owned = std::make_unique<GLESDebugDraw>();
    // With only the shape bit set, the box's fill and outline are the only calls expected.
    owned->SetFlags(b2Draw::e_shapeBit);
    world.setDebugDraw(std::move(owned));
    b2BodyDef def;
    b2Body* body = world.world().CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(1, 1);
    body->CreateFixture(&shape, 0);
    world.drawDebugData();
    renderer.flush();
    // One box fixture gives a fan and then a loop.
    ASSERT_EQ(renderer.calls().size(), 2u);
    EXPECT_EQ(renderer.calls()[0].mode, PrimitiveMode::TriangleFan);
}
