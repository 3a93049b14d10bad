// The light's visibility fan in a real Box2D world: plain squares, shadows of
// boxes and circles, the buffer bound, lights without a radius or a model,
// and what the draw pass sends to the renderer.
#include "engine/render/headless/HeadlessRenderer.h"
#include "model/catalogue/QZModelObjectAssetLight.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeColor.h"
#include "model/framework/QZPAttributeFloat.h"
#include "objects/QZPObjectAssetLight.h"
#include "objects/physics/QZPBodyUserData.h"
#include "tests/objects/support/ObjectFixture.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>

using engine::CCPoint;
using engine::HeadlessRenderer;

namespace {

// A runtime object that casts a shadow; its bodies are made by the test.
class ShadowCaster : public QZPObject {
public:
    bool castsShadow() const override { return casts; }
    bool casts = true;
};

class LightObjectTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        engine::Renderer::setCurrent(&renderer);
        renderer.setRecordVertices(true);
    }
    void TearDown() override
    {
        engine::Renderer::setCurrent(nullptr);
        light.reset();
        ObjectFixture::TearDown();
    }

    // A light at (x, y) pixels with this radius in metres, placed in the world.
    QZPObjectAssetLight* makeLight(float radius, bool shadows, float x = 0, float y = 0)
    {
        auto* model = create<QZModelObjectAssetLight>("QZModelObjectAssetLight");
        model->attributeNamed<QZPAttributeFloat>("Radius")->setValue(radius);
        model->attributeNamed<QZPAttributeBoolean>("Cast Shadow")->setValue(shadows);
        light = QZPObjectAssetLight::create(model);
        light->setPosition(CCPoint(x, y));
        light->createBody(*world, true);
        return light.get();
    }

    b2Body* staticBody(float x, float y, ShadowCaster& owner)
    {
        b2BodyDef def;
        def.position.Set(x, y);
        def.userData.pointer = QZPBodyUserData::encode(&owner);
        return world->world().CreateBody(&def);
    }

    void addBox(float x, float y, float half, ShadowCaster& owner)
    {
        b2PolygonShape shape;
        shape.SetAsBox(half, half);
        staticBody(x, y, owner)->CreateFixture(&shape, 0);
    }

    void addCircle(float x, float y, float r, ShadowCaster& owner)
    {
        b2CircleShape shape;
        shape.m_radius = r;
        staticBody(x, y, owner)->CreateFixture(&shape, 0);
    }

    std::vector<CCPoint> fan() const
    {
        std::vector<CCPoint> points;
        for (int i = 0; i < light->fanCount(); ++i) points.push_back(light->fanPoint(i));
        return points;
    }

    HeadlessRenderer renderer;
    ShadowCaster caster;
    engine::RefPtr<QZPObjectAssetLight> light;
};

TEST_F(LightObjectTest, WithoutShadowsTheFanIsTheSquareOfTheRadius)
{
    addBox(3, 0, 1, caster); // ignored without shadows
    makeLight(5, false)->update(1 / 60.0f);
    const std::vector<CCPoint> expected = {{0, 0}, {-100, -100}, {-100, 100}, {100, 100}, {100, -100}};
    ASSERT_EQ(light->fanCount(), 5);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(fan()[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(fan()[i].y, expected[i].y) << i;
    }
    const engine::CCRect rect = light->objectRect();
    EXPECT_FLOAT_EQ(rect.size.width, 200);
    EXPECT_FLOAT_EQ(rect.origin.x, -100);
}

TEST_F(LightObjectTest, ALightInsideACasterLightsNothing)
{
    addBox(0, 0, 1, caster);
    makeLight(5, true)->update(1 / 60.0f);
    EXPECT_EQ(light->fanCount(), 1);
    light->draw();
    EXPECT_TRUE(renderer.calls().empty());
}

TEST_F(LightObjectTest, ABoxCastsAShadowBehindIt)
{
    // Light at the origin, a 2 m box from x = 4 to 6 m: nothing of the fan
    // lies inside the box or in its shadow, and the front face is hit.
    addBox(5, 0, 1, caster);
    makeLight(10, true)->update(1 / 60.0f);
    const std::vector<CCPoint> points = fan();
    ASSERT_GT(points.size(), 5u);
    bool frontHit = false;
    for (const CCPoint& p : points) {
        const CCPoint m = p * 0.05f;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LE(std::sqrt(m.x * m.x + m.y * m.y), 10 * std::sqrt(2.0f) + 0.01f);
        // Inside the box, or behind it within the shadow's wedge.
        const bool shadowed = m.x > 4.01f && std::fabs(m.y) < m.x * 0.2f;
        EXPECT_FALSE(shadowed) << m.x << ", " << m.y;
        if (std::fabs(m.x - 4) < 0.01f && std::fabs(m.y) < 1) frontHit = true;
    }
    EXPECT_TRUE(frontHit);
    // Per box vertex one or two points, after the four corners' two each.
    EXPECT_GE(light->fanCount(), 1 + 8 + 4);
    EXPECT_LE(light->fanCount(), 1 + 8 + 8);
}

TEST_F(LightObjectTest, ACircleAddsItsTwoTangentsAndNothingWhenTheLightIsInside)
{
    addCircle(5, 0, 1, caster);
    makeLight(10, true)->update(1 / 60.0f);
    // Four corners with two points each, and two tangents.
    EXPECT_GE(light->fanCount(), 1 + 8 + 2);
    EXPECT_LE(light->fanCount(), 1 + 8 + 4);

    // Inside the circle: the inside test leaves only the centre.
    makeLight(10, true, 100, 0)->update(1 / 60.0f);
    EXPECT_EQ(light->fanCount(), 1);
}

TEST_F(LightObjectTest, ObjectsThatCastNoShadowAreIgnored)
{
    caster.casts = false;
    addBox(5, 0, 1, caster);
    makeLight(10, true)->update(1 / 60.0f);
    EXPECT_EQ(light->fanCount(), 1 + 8); // the corners only, nothing hit
}

TEST_F(LightObjectTest, ManyCastersNeverOverflowTheFan)
{
    // 100 sensor octagons: 80 are examined, giving 644 candidates; rays pass
    // sensors, so every candidate adds two points: 1 + 2 x 644 in all.
    for (int i = 0; i < 100; ++i) {
        b2PolygonShape octagon;
        b2Vec2 corners[8];
        for (int k = 0; k < 8; ++k)
            corners[k].Set(0.1f * std::cos(k * 0.785398f), 0.1f * std::sin(k * 0.785398f));
        octagon.Set(corners, 8);
        const float a = i * 0.0628318f;
        b2FixtureDef def;
        def.shape = &octagon;
        def.isSensor = true;
        staticBody(3 * std::cos(a), 3 * std::sin(a), caster)->CreateFixture(&def);
    }
    makeLight(8, true)->update(1 / 60.0f);
    EXPECT_EQ(light->fanCount(), QZPObjectAssetLight::kCapacity - 1);
    light->draw();
    ASSERT_EQ(renderer.calls().size(), 1u);
    EXPECT_EQ(renderer.calls()[0].vertexCount, static_cast<size_t>(QZPObjectAssetLight::kCapacity));
}

TEST_F(LightObjectTest, ALightWithoutARadiusNeitherCastsRaysNorDraws)
{
    addBox(0.5f, 0, 0.2f, caster);
    for (float radius : {0.0f, -3.0f}) {
        makeLight(radius, true)->update(1 / 60.0f);
        EXPECT_EQ(light->fanCount(), 5) << radius;
        light->draw();
        EXPECT_TRUE(renderer.calls().empty()) << radius;
    }
}

TEST_F(LightObjectTest, ARemovedLightNeitherUpdatesNorDraws)
{
    makeLight(5, false)->update(1 / 60.0f);
    ASSERT_EQ(light->fanCount(), 5);
    light->setState(kObjectStateRemoved);
    EXPECT_EQ(light->lightModel(), nullptr);
    light->update(1 / 60.0f);
    EXPECT_EQ(light->fanCount(), 0);
    light->draw();
    EXPECT_TRUE(renderer.calls().empty());
    EXPECT_FLOAT_EQ(light->objectRect().size.width, 0);
}

TEST_F(LightObjectTest, TheDrawnFanIsSortedClosedAndTintedByTheOpacityFactor)
{
    makeLight(5, false, 40, 30);
    light->assetModel()->attributeNamed<QZPAttributeColor>("Color")->setValue({255, 128, 0, 255});
    light->setOpacityFactor(0.5f);
    light->update(1 / 60.0f);
    light->draw();
    ASSERT_EQ(renderer.calls().size(), 1u);
    const HeadlessRenderer::DrawCall& call = renderer.calls()[0];
    EXPECT_EQ(call.mode, engine::PrimitiveMode::TriangleFan);
    ASSERT_EQ(call.vertexCount, 6u);
    EXPECT_FLOAT_EQ(call.color[0], 0.5f);
    EXPECT_FLOAT_EQ(call.color[1], 128 / 255.0f * 0.5f);
    EXPECT_FLOAT_EQ(call.color[2], 0);
    EXPECT_FLOAT_EQ(call.color[3], 0.5f);
    // The light has no parent: its own transform is not undone, so the fan sits around the origin.
    EXPECT_FLOAT_EQ(call.vertices[0].texCoords.u, 0.5f);
    // Largest angle first (3/4 pi, pi/4, -pi/4, -3/4 pi), then the closing copy.
    const CCPoint order[] = {{-100, 100}, {100, 100}, {100, -100}, {-100, -100}, {-100, 100}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(light->fanPoint(static_cast<int>(i) + 1).x, order[i].x) << i;
        EXPECT_FLOAT_EQ(light->fanPoint(static_cast<int>(i) + 1).y, order[i].y) << i;
    }
    // The texture's edge lies near the radius: 100 px of a 5 m radius.
    EXPECT_FLOAT_EQ(call.vertices[1].texCoords.u, -100 * 0.03f / 5 + 0.5f);
}

} // namespace
