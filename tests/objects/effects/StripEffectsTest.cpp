// The trail and flag objects drawn through the headless renderer: where the
// strip lands under moved parents, what a first frame of no movement gives,
// the texture kept while the cache drops it, and the flag's flat trapezoid.
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "model/catalogue/QZModelObjectAssetFlag.h"
#include "model/catalogue/QZModelObjectAssetTrail.h"
#include "model/framework/QZPAttributeFloat.h"
#include "objects/QZPObjectAssetFlag.h"
#include "objects/QZPObjectAssetTrail.h"
#include "tests/objects/support/ObjectFixture.h"

#include <cmath>

using engine::CCPoint;
using engine::HeadlessRenderer;

namespace {

// Routes all drawing to a headless renderer that records each call's vertices, and seeds the
// shared texture cache with 1 x 1 white textures under the trail and flag map keys, so every test
// can read back exact geometry, colour and the bound texture.
class StripEffectsTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        // Installed after the base setup, and recording vertices, so that tests can inspect
        // call.vertices and not only the call counts.
        engine::Renderer::setCurrent(&renderer);
        renderer.setRecordVertices(true);
        cacheTexture("data/fx/trailMap.png");
        cacheTexture("data/fx/flagMap.png");
    }
    void TearDown() override
    {
        // Cleared before the base teardown so that no later code draws into the renderer member
        // once it is destroyed.
        engine::Renderer::setCurrent(nullptr);
        engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
        ObjectFixture::TearDown();
    }

    static void cacheTexture(const char* key)
    {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        auto* texture = new engine::CCTexture2D();
        // A failed init stops only this helper, since a fatal assertion returns from the function
        // it is in; SetUp itself goes on.
        ASSERT_TRUE(texture->initWithStraightRGBA(pixel, 1, 1));
        engine::CCTextureCache::sharedTextureCache()->addTexture(texture, key);
        // Drops the reference taken by new, so the cache's reference is left as the only one; a
        // later test relies on this when it removes all cached textures.
        texture->release();
    }

    static void setFloat(QZModel* model, const char* name, float value)
    {
        model->attributeNamed<QZPAttributeFloat>(name)->setValue(value);
    }

    // Speed and Wave Height are zero so that only the head's movement shapes the strip; the widths
    // run from 8 at the head to 2 at the tail.
    QZModelObjectAssetTrail* trailModel()
    {
        auto* model = create<QZModelObjectAssetTrail>("QZModelObjectAssetTrail");
        setFloat(model, "Length", 400);
        setFloat(model, "Start Width", 8);
        setFloat(model, "End Width", 2);
        setFloat(model, "Speed", 0);
        setFloat(model, "Wave Height", 0);
        return model;
    }

    // The centre of the first two strip vertices (the head) in world space.
    CCPoint drawnHead() const
    {
        // Reads the last recorded call, so it is only valid after a draw has just produced one;
        // the head is the midpoint of the first vertex pair.
        const auto& v = renderer.calls().back().vertices;
        return CCPoint((v[0].vertices.x + v[1].vertices.x) / 2, (v[0].vertices.y + v[1].vertices.y) / 2);
    }

    HeadlessRenderer renderer;
};

// The trail sits under a carrier that is moved, turned by 30 degrees and scaled by 2, inside a
// layer that is itself offset, so any transform left out of the strip would move the drawn head
// away from the trail's world origin.
TEST_F(StripEffectsTest, ATrailUnderAMovedAndTurnedParentIsDrawnAtItsHead)
{
    engine::RefPtr<engine::CCNode> layer = engine::CCNode::create();
    layer->setPosition(CCPoint(-30, 10));
    engine::RefPtr<engine::CCNode> carrier = engine::CCNode::create();
    carrier->setPosition(CCPoint(200, 100));
    carrier->setRotation(30);
    carrier->setScale(2);
    layer->addChild(carrier.get());
    engine::RefPtr<QZPObjectAssetTrail> trail = QZPObjectAssetTrail::create(trailModel());
    trail->setLayer(layer.get());
    trail->setPosition(CCPoint(15, 5));
    trail->setRotation(-45);
    carrier->addChild(trail.get());
    trail->createBody(*world, true);
    // Points are inserted a frame after the head moved.
    trail->update(1 / 60.0f);
    carrier->setPosition(carrier->getPosition() + CCPoint(40, 0));
    trail->update(1 / 60.0f);

    for (int frame = 0; frame < 5; ++frame) {
        carrier->setPosition(carrier->getPosition() + CCPoint(40, 0));
        trail->update(1 / 60.0f);
        // Clearing before each draw makes back() in drawnHead this frame's call, which the size
        // check of 1 then confirms.
        renderer.clearCalls();
        // The draw pass runs under the node's own world transform.
        engine::MatrixStack::push();
        // Drawing under nodeToWorldTransform puts the recorded vertices in world space, where they
        // can be compared with convertToWorldSpace of the origin.
        engine::MatrixStack::multiply(engine::Mat4::fromAffine(trail->nodeToWorldTransform()));
        trail->draw();
        engine::MatrixStack::pop();
        ASSERT_EQ(renderer.calls().size(), 1u) << frame;
        const CCPoint head = trail->convertToWorldSpace(CCPoint(0, 0));
        EXPECT_NEAR(drawnHead().x, head.x, 1e-2f) << frame;
        EXPECT_NEAR(drawnHead().y, head.y, 1e-2f) << frame;
    }
    // A count above 2 shows that points were really inserted and not just the head and the second
    // point kept.
    EXPECT_GT(trail->history().count, 2);
    // Detaches the carrier and with it the trail before the RefPtrs release them.
    layer->removeAllChildren();
}

TEST_F(StripEffectsTest, PointsOnOneSpotGiveNoNaN)
{
    // The first frame holds two equal points; a stop leaves equal points anywhere.
    TrailHistory history;
    // The reset leaves the points on one spot; only the fourth is moved, so the first three
    // coincide and have no direction between them.
    history.reset(CCPoint(5, 5));
    history.count = 4;
    history.points[3] = CCPoint(-20, 5);
    engine::ccVertex2F positions[QZPObjectAssetTrail::kMaxVertices];
    engine::ccTex2F texCoords[QZPObjectAssetTrail::kMaxVertices];
    const int count = QZPObjectAssetTrail::buildStrip(history, 8, 2, 0.025f, positions, texCoords);
    ASSERT_EQ(count, 6);
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(std::isfinite(positions[i].x) && std::isfinite(positions[i].y)) << i;
        EXPECT_TRUE(std::isfinite(texCoords[i].u)) << i;
    }
}

TEST_F(StripEffectsTest, ATrailOfNoLengthDrawsNothing)
{
    auto* model = trailModel();
    // With a length of 0 there is no spacing, so the history stays at 2 points after the 100-pixel
    // move and the draw emits no call.
    setFloat(model, "Length", 0);
    engine::RefPtr<QZPObjectAssetTrail> trail = QZPObjectAssetTrail::create(model);
    trail->createBody(*world, true);
    trail->update(1 / 60.0f);
    trail->setPosition(CCPoint(100, 0));
    trail->update(1 / 60.0f);
    EXPECT_EQ(trail->history().count, 2);
    trail->draw();
    EXPECT_TRUE(renderer.calls().empty()); // no spacing, no points between: two points make no triangle
}

TEST_F(StripEffectsTest, NeitherTrailNorFlagHasABody)
{
    auto* flagModel = create<QZModelObjectAssetFlag>("QZModelObjectAssetFlag");
    // The flag model does carry a non-empty collision shape, so the missing body comes from the
    // object and not from an empty shape.
    ASSERT_NE(flagModel->collisionShape(), nullptr); // an effect's own box
    ASSERT_FALSE(flagModel->collisionShape()->isEmpty());
    engine::RefPtr<QZPObjectAsset> trail = QZPObjectAssetTrail::create(trailModel());
    engine::RefPtr<QZPObjectAsset> flag = QZPObjectAssetFlag::create(flagModel);
    for (QZPObjectAsset* object : {trail.get(), flag.get()}) {
        for (bool placed : {true, false}) {
            object->createBody(*world, placed);
            EXPECT_EQ(object->body(), nullptr) << object->model()->className() << (placed ? " placed" : " queued");
        }
    }
    // A body count of 0 shows that the queued creation added nothing to the world either.
    EXPECT_EQ(world->world().GetBodyCount(), 0);
}

TEST_F(StripEffectsTest, TheTrailKeepsItsTextureWhenTheCacheDropsIt)
{
    engine::RefPtr<QZPObjectAssetTrail> trail = QZPObjectAssetTrail::create(trailModel());
    engine::CCTexture2D* texture = trail->texture();
    ASSERT_NE(texture, nullptr);
    engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
    // A retain count of 1 after the cache is emptied means the trail's own reference is the only
    // one left.
    EXPECT_EQ(texture->retainCount(), 1u);
    trail->createBody(*world, true);
    trail->update(1 / 60.0f);
    trail->setPosition(CCPoint(100, 0));
    trail->update(1 / 60.0f);
    // A third update is needed because points are inserted a frame after the head moves; only then
    // does the draw produce a call.
    trail->update(1 / 60.0f);
    trail->draw();
    ASSERT_EQ(renderer.calls().size(), 1u);
    EXPECT_EQ(renderer.calls()[0].texture, texture);
}

TEST_F(StripEffectsTest, ATrailFollowsItsDyingParentAndStopsDrawing)
{
    auto* parentModel = trailModel();
    engine::RefPtr<QZPObjectAssetTrail> parent = QZPObjectAssetTrail::create(parentModel);
    engine::RefPtr<QZPObjectAssetTrail> trail = QZPObjectAssetTrail::create(trailModel());
    parent->addChild(trail.get());
    trail->setDrivenByParent(true);
    trail->createBody(*world, true);
    // The qualified call uses QZPObject's setState directly, with no virtual dispatch to an
    // override; the child must then take the dying state from its parent on its own update.
    parent->QZPObject::setState(kObjectStateDying);
    trail->update(1 / 60.0f);
    EXPECT_EQ(trail->state(), kObjectStateDying);
    trail->draw();
    // Once dying, the trail draws nothing at all, not even its remaining points.
    EXPECT_TRUE(renderer.calls().empty());
    parent->removeAllChildren();
}

TEST_F(StripEffectsTest, AFlagWithoutWavesIsAFlatTrapezoid)
{
    auto* model = create<QZModelObjectAssetFlag>("QZModelObjectAssetFlag");
    setFloat(model, "Length", 200);
    setFloat(model, "Start Width", 30);
    setFloat(model, "End Width", 10);
    setFloat(model, "Wave Height", 0);
    engine::RefPtr<QZPObjectAssetFlag> flag = QZPObjectAssetFlag::create(model);
    flag->setOpacityFactor(0.5f);
    flag->update(1 / 60.0f);
    flag->draw();
    ASSERT_EQ(renderer.calls().size(), 1u);
    const auto& call = renderer.calls()[0];
    EXPECT_EQ(call.mode, engine::PrimitiveMode::TriangleStrip);
    // 20 columns of a top and a bottom vertex make 40; u is k / 20, so the last column sits at u =
    // 0.95 and never reaches the full length.
    ASSERT_EQ(call.vertexCount, 40u);
    // The alpha is the model's opacity at (0, 0) scaled by the 0.5 opacity factor.
    EXPECT_FLOAT_EQ(call.color[3], model->opacityAt(0, 0) * 0.5f);
    for (int k = 0; k < 20; ++k) {
        const float u = k / 20.0f;
        // The half width runs from 30 down to 10; at k = 10, u = 0.5 gives a half width of 20 and
        // x = 100.
        const float half = 30 * (1 - u) + 10 * u;
        const auto& top = call.vertices[static_cast<size_t>(2 * k)];
        const auto& bottom = call.vertices[static_cast<size_t>(2 * k + 1)];
        EXPECT_FLOAT_EQ(top.vertices.x, 200 * u) << k;
        EXPECT_FLOAT_EQ(bottom.vertices.x, 200 * u) << k;
        EXPECT_FLOAT_EQ(top.vertices.y, half) << k;
        EXPECT_FLOAT_EQ(bottom.vertices.y, -half) << k;
        EXPECT_FLOAT_EQ(top.texCoords.u, u) << k;
        EXPECT_FLOAT_EQ(bottom.texCoords.v, 1) << k;
    }
    EXPECT_FLOAT_EQ(call.vertices[39].vertices.x, 190); // the last column at 0.95 of the length
}

TEST_F(StripEffectsTest, AFlagWavesAndScrollsWithItsSpeed)
{
    auto* model = create<QZModelObjectAssetFlag>("QZModelObjectAssetFlag");
    setFloat(model, "Wave Height", 20);
    setFloat(model, "Speed", 1000);
    engine::RefPtr<QZPObjectAssetFlag> flag = QZPObjectAssetFlag::create(model);
    // The starting phase lies between -1 and 1; after a 0.5 second update it is exactly 0.5 lower.
    const float phase = flag->phase();
    EXPECT_GE(phase, -1);
    EXPECT_LE(phase, 1);
    flag->update(0.5f);
    EXPECT_FLOAT_EQ(flag->phase(), phase - 0.5f);
    engine::ccVertex2F positions[QZPObjectAssetFlag::kVertices];
    engine::ccTex2F texCoords[QZPObjectAssetFlag::kVertices];
    flag->buildStrip(positions, texCoords);
    // The pole does not move; the wave stays within its height times u.
    EXPECT_FLOAT_EQ(positions[0].y + positions[1].y, 0);
    for (int k = 0; k < 20; ++k)
        EXPECT_LE(std::fabs(positions[2 * k].y + positions[2 * k + 1].y) / 2, 20 * k / 20.0f + 1e-4f) << k;
}

} // namespace
