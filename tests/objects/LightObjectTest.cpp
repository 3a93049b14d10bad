// The light's fan: a plain square without shadows, nothing inside a caster,
// the vertex and hit points around a box, tangents of a circle, the buffer
// bound, no rays of no length, and what it draws.
#include "engine/render/Renderer.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "model/catalogue/QZModelObjectAssetLight.h"
#include "model/framework/QZModelLoadCursor.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeColor.h"
#include "model/framework/QZPAttributeFloat.h"
#include "objects/QZPObjectAssetLight.h"
#include "services/QZPSettingsController.h"
#include "tests/objects/support/ObjectFixture.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>

using engine::CCPoint;
using engine::RefPtr;

namespace {

// A body whose object casts shadows.
class Caster : public TestAssetObject {
public:
    using TestAssetObject::TestAssetObject;
    // Returning true marks this body's object as a shadow caster, so the light's shadow pass takes
    // fixtures that carry it into account.
    bool castsShadow() const override { return true; }
};

// Makes the headless renderer current so draw calls are recorded rather than drawn, and puts a
// white image in the texture cache under the light's effect path so the light finds it there.
class LightTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        // Set before any light draws; TearDown sets it back to nullptr so no later test draws into
        // a renderer that is gone.
        engine::Renderer::setCurrent(&renderer);
        // The effect image the light draws with.
        RefPtr<engine::CCTexture2D> texture(new engine::CCTexture2D());
        // Balances the reference from construction, leaving the RefPtr to hold the texture until
        // the cache takes it.
        texture->release();
        const uint8_t white[4] = {255, 255, 255, 255};
        // One opaque white pixel, so any tint in the drawn light comes from the light's colour
        // alone.
        texture->initWithStraightRGBA(white, 1, 1);
        engine::CCTextureCache::sharedTextureCache()->addTexture(texture.get(),
                                                                 QZModelLoadCursor::dataPath("fx/lightMap.png"));
        // The settings controller is shared, so each test starts with the full shadow fan;
        // SlowDevicesGetTheSquareToo turns it on and back off.
        QZPSettingsController::shared()->setSlowDevice(false);
    }
    void TearDown() override
    {
        // The casters are dropped before the base fixture tears down the world whose bodies point
        // at them.
        casters.clear();
        engine::Renderer::setCurrent(nullptr);
        // Emptied so the next test's SetUp registers a fresh texture under the same path.
        engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
        ObjectFixture::TearDown();
    }

    // Radius is in metres and `at` in pixels; with 20 pixels to the metre, a radius of 2 gives a
    // square reaching 40 pixels each way from the centre.
    RefPtr<QZPObjectAssetLight> light(float radius, bool shadows, const CCPoint& at = CCPoint(0, 0))
    {
        auto* model = create<QZModelObjectAssetLight>("QZModelObjectAssetLight");
        model->attributeNamed<QZPAttributeFloat>("Radius")->setValue(radius);
        model->attributeNamed<QZPAttributeBoolean>("Cast Shadow")->setValue(shadows);
        RefPtr<QZPObjectAssetLight> l(QZPObjectAssetLight::create(model));
        l->setPosition(at);
        l->createBody(*world, true);
        return l;
    }

    // A static shadow caster of this shape at `at` metres.
    void addCaster(const b2Shape& shape, const b2Vec2& at)
    {
        // The 10 x 10 unit only backs the object; the light sees the shape passed in, not this
        // box.
        RefPtr<Caster> object(new Caster(placedUnit(box(10, 10))));
        // Hands the construction reference over to the RefPtr.
        object->release();
        b2BodyDef def;
        def.position = at;
        // The pointer is cast up to QZPObject before it is stored, so the address kept is the
        // base's, which is what is read back out of the user data.
        def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<QZPObject*>(object.get()));
        b2Body* body = world->world().CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        // The same pointer goes on the fixture too, since ray casts report fixtures rather than
        // bodies.
        fixture.userData.pointer = def.userData.pointer;
        body->CreateFixture(&fixture);
        // Kept alive here until TearDown, so the raw pointers in the body and fixture stay valid.
        casters.push_back(object);
    }

    engine::HeadlessRenderer renderer;
    std::vector<RefPtr<Caster>> casters;
};

} // namespace

// Radius 2 m is 40 px, so the fan is the centre plus the corners at -40 and +40, and the object
// rectangle is the 80 x 80 square around the origin.
TEST_F(LightTest, WithoutShadowsItIsAPlainSquareOfTwiceTheRadius)
{
    RefPtr<QZPObjectAssetLight> l = light(2, false);
    l->update(0.1f);
    // The count includes the centre at index 0, so 5 is the centre and 4 corners.
    ASSERT_EQ(l->fanCount(), 5);
    EXPECT_EQ(l->fanPoint(0), CCPoint(0, 0));
    EXPECT_EQ(l->fanPoint(1), CCPoint(-40, -40));
    EXPECT_EQ(l->fanPoint(3), CCPoint(40, 40));
    EXPECT_EQ(l->objectRect(), engine::CCRect(-40, -40, 80, 80));

    renderer.clearCalls();
    l->draw();
    ASSERT_EQ(renderer.calls().size(), 1u);
    EXPECT_EQ(renderer.calls()[0].mode, engine::PrimitiveMode::TriangleFan);
    // Drawing adds one vertex beyond the fan, the first corner again, to close the last triangle.
    EXPECT_EQ(renderer.calls()[0].vertexCount, 6u); // the centre, 4 corners, the closing copy
}

// A box 1 m to the right lies inside the 2 m radius, yet on a slow device the fan stays the
// 5-point square.
TEST_F(LightTest, SlowDevicesGetTheSquareToo)
{
    QZPSettingsController::shared()->setSlowDevice(true);
    RefPtr<QZPObjectAssetLight> l = light(2, true);
    b2PolygonShape square;
    square.SetAsBox(0.5f, 0.5f);
    addCaster(square, b2Vec2(1, 0));
    l->update(0.1f);
    EXPECT_EQ(l->fanCount(), 5);
    // Set back because the controller outlives the test.
    QZPSettingsController::shared()->setSlowDevice(false);
}

// The light sits at the centre of a 2 m box, so its fan is the centre only and drawing issues no
// call at all.
TEST_F(LightTest, InsideACasterItLightsNothing)
{
    b2PolygonShape square;
    square.SetAsBox(1, 1);
    addCaster(square, b2Vec2(0, 0));
    RefPtr<QZPObjectAssetLight> l = light(3, true);
    l->update(0.1f);
    EXPECT_EQ(l->fanCount(), 1);
    renderer.clearCalls();
    l->draw();
    EXPECT_TRUE(renderer.calls().empty());
}

// The light's square reaches 5 m, which is 100 px, each way; the box's near face at 1.5 m is 30
// px.
TEST_F(LightTest, ABoxGivesItsVerticesAndTheHitsBehindThem)
{
    b2PolygonShape square;
    square.SetAsBox(0.5f, 0.5f);
    addCaster(square, b2Vec2(2, 0)); // x from 1.5 to 2.5
    RefPtr<QZPObjectAssetLight> l = light(5, true);
    l->update(0.1f);
    // Corners: 4 x 2 points (the two on the right are shadowed: hit points
    // only, plus the corner when the ray passes it). Vertices: 4, each 1 or 2.
    EXPECT_GE(l->fanCount(), 1 + 4 + 4);
    // At most two points per corner and two per vertex: 1 + 8 + 8.
    EXPECT_LE(l->fanCount(), 1 + 8 + 8);
    bool hitOnNearFace = false;
    for (int i = 1; i < l->fanCount(); ++i) {
        const CCPoint p = l->fanPoint(i);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // No point may fall beyond the square's 100 px edge.
        EXPECT_LE(std::fabs(p.x), 100.0f + 1e-3f);
        if (std::fabs(p.x - 30) < 0.01f) hitOnNearFace = true; // 1.5 m in pixels
    }
    EXPECT_TRUE(hitOnNearFace);
}

// A 1 m circle at 3 m leaves the square's corners lit and adds its two tangents, each with a hit
// behind it: at least 1 + 8 + 2.
TEST_F(LightTest, ACircleGivesTwoTangentsAndNoneAroundTheLight)
{
    b2CircleShape circle;
    circle.m_radius = 1;
    addCaster(circle, b2Vec2(3, 0));
    RefPtr<QZPObjectAssetLight> l = light(5, true);
    l->update(0.1f);
    const int withCircle = l->fanCount();
    EXPECT_GE(withCircle, 1 + 8 + 2); // four corners unshadowed, two tangents with hits

    b2CircleShape around;
    around.m_radius = 0.5f;
    // 200 px is 10 m, the circle's centre. The caster is added after the light's body, so the
    // check that finds the light inside happens in update.
    RefPtr<QZPObjectAssetLight> inside = light(5, true, CCPoint(200, 200)); // 10 m, 10 m
    addCaster(around, b2Vec2(10, 10));
    inside->update(0.1f);
    EXPECT_EQ(inside->fanCount(), 1); // inside a caster
}

TEST_F(LightTest, NoRadiusCastsNoRaysAndDrawsNothing)
{
    b2PolygonShape square;
    square.SetAsBox(0.5f, 0.5f);
    addCaster(square, b2Vec2(0.3f, 0.3f));
    // Zero, negative and NaN radii each leave at most the centre point.
    for (float radius : {0.0f, -1.0f, NAN}) {
        RefPtr<QZPObjectAssetLight> l = light(radius, true, CCPoint(100, 100));
        l->update(0.1f);
        EXPECT_LE(l->fanCount(), 1);
    }
}

// A grid of 100 small casters yields far more vertices and hits than the fan holds; the fan stops
// at kCapacity - 1 points so the closing copy still fits within kCapacity vertices.
TEST_F(LightTest, ManyCastersNeverOverflowTheFan)
{
    b2PolygonShape octagon;
    b2Vec2 points[8];
    for (int i = 0; i < 8; ++i) {
        // Steps of a quarter of pi give eight points around a 0.1 m circle.
        const float a = static_cast<float>(i) * 0.785398f;
        points[i] = b2Vec2(0.1f * std::cos(a), 0.1f * std::sin(a));
    }
    octagon.Set(points, 8);
    // Ten columns from x = 1 m and ten rows from y = -2 m, 0.4 m apart, all within the 8 m radius.
    for (int i = 0; i < 100; ++i) addCaster(octagon, b2Vec2(1.0f + static_cast<float>(i % 10) * 0.4f, -2 + static_cast<float>(i / 10) * 0.4f));
    RefPtr<QZPObjectAssetLight> l = light(8, true);
    l->update(0.1f);
    EXPECT_LE(l->fanCount(), QZPObjectAssetLight::kCapacity - 1);
    renderer.clearCalls();
    l->draw();
    ASSERT_EQ(renderer.calls().size(), 1u);
    EXPECT_LE(renderer.calls()[0].vertexCount, static_cast<size_t>(QZPObjectAssetLight::kCapacity));
}

// Alpha 127.5 is 0.5, times the opacity factor 0.5 gives 0.25; each channel is scaled by that: red
// 1 becomes 0.25, green 0.4 becomes 0.1, blue stays 0.
TEST_F(LightTest, ColourIsPremultipliedByAlphaAndTheOpacityFactor)
{
    RefPtr<QZPObjectAssetLight> l = light(1, false);
    l->lightModel()->attributeNamed<QZPAttributeColor>("Color")->setValue(QZPColor{255, 102, 0, 127.5f});
    l->setOpacityFactor(0.5f);
    l->update(0.1f);
    renderer.clearCalls();
    l->draw();
    ASSERT_EQ(renderer.calls().size(), 1u);
    const std::array<float, 4> c = renderer.calls()[0].color;
    EXPECT_NEAR(c[0], 0.25f, 1e-4);
    EXPECT_NEAR(c[1], 0.1f, 1e-4);
    EXPECT_NEAR(c[2], 0.0f, 1e-4);
    EXPECT_NEAR(c[3], 0.25f, 1e-4);
}

TEST_F(LightTest, AfterRemovalItNeitherUpdatesNorDraws)
{
    RefPtr<QZPObjectAssetLight> l = light(2, false);
    l->update(0.1f);
    l->setState(kObjectStateRemoved);
    EXPECT_EQ(l->lightModel(), nullptr);
    l->update(0.1f);
    // Not even the centre stays: the fan is empty once the model is gone.
    EXPECT_EQ(l->fanCount(), 0);
    renderer.clearCalls();
    l->draw();
    EXPECT_TRUE(renderer.calls().empty());
    // The object rectangle of a removed light is the empty rectangle.
    EXPECT_EQ(l->objectRect(), engine::CCRect());
}
