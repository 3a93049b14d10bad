// Trail history as plain data, the trail and flag objects' drawing through
// the renderer, and the flag's strip.
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "model/catalogue/QZModelObjectAssetFlag.h"
#include "model/catalogue/QZModelObjectAssetTrail.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelLoadCursor.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSprite.h"
#include "objects/QZPObjectAssetFlag.h"
#include "objects/QZPObjectAssetTrail.h"
#include "objects/TrailHistory.h"
#include "tests/objects/support/ObjectFixture.h"

#include <cmath>
#include <cstdio>

using engine::CCPoint;
using engine::RefPtr;

namespace {

struct JumpCase {
    const char* name;
    float segments; // how far the head ran, in segments
    // Points in the history after insertion: the two saved ends plus the inserted ones.
    int expectCount;
};

// Ten segments insert 9 points; a hundred would need 99 but are capped at 31; half a segment
// inserts none.
const JumpCase kJumps[] = {
    {"ten segments: nine points between", 10, 11},
    {"a hundred segments: at most 31 points", 100, 33},
    {"under one segment: none", 0.5f, 2},
};

class TrailJumpTest : public ::testing::TestWithParam<JumpCase> {};

} // namespace

TEST_P(TrailJumpTest, InsertsEvenlySpacedPointsBetweenTheSavedEnds)
{
    const float segment = 7.5f;
    TrailHistory h;
    h.reset(CCPoint(0, 0));
    h.start();
    const CCPoint head(GetParam().segments * segment, 0);
    h.setHead(head);
    // insert fills the gap between the head and the old second point in steps of the 7.5 segment
    // length.
    h.insert(segment, [] { return 0.0f; });
    ASSERT_EQ(h.count(), GetParam().expectCount);
    const int inserted = h.count() - 2;
    // Point i of m sits at head.x·(m − i)/m: for 10 segments, head 75 and m 10, point 1 is 67.5
    // and point 9 is 7.5; a capped run spreads its 31 over the whole gap.
    const int m = inserted + 1;
    for (int i = 1; i <= inserted; ++i) {
        EXPECT_NEAR(h.point(i).x, head.x * static_cast<float>(m - i) / static_cast<float>(m), 1e-3) << i;
    }
    EXPECT_EQ(h.point(h.count() - 1), CCPoint(0, 0)); // the old second point ends the run
}

INSTANTIATE_TEST_SUITE_P(Jumps, TrailJumpTest, ::testing::ValuesIn(kJumps),
                         [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(1, char('a' + info.index)); });

TEST(TrailHistoryTest, NeverHoldsMoreThan39Points)
{
    TrailHistory h;
    h.reset(CCPoint(0, 0));
    h.start();
    for (int frame = 1; frame <= 10; ++frame) {
        // The head moves 300 a frame with segments of 10, 30 segments each time, enough to pass
        // the cap by the second frame.
        h.setHead(CCPoint(static_cast<float>(frame) * 300, 0));
        h.insert(10, [] { return 1.0f; });
        EXPECT_LE(h.count(), TrailHistory::kMaxInUse);
    }
    // Ten such frames leave the history exactly at the cap.
    EXPECT_EQ(h.count(), TrailHistory::kMaxInUse);
}

TEST(TrailHistoryTest, NoLengthAndNoMovementGiveFiniteVerticesAndNoInsertions)
{
    TrailHistory h;
    h.reset(CCPoint(4, 4));
    h.start();
    h.setHead(CCPoint(100, 4));
    h.insert(0, [] { return 0.0f; }); // "Length" 0
    // Length 0 inserts nothing even though the head moved 96.
    EXPECT_EQ(h.count(), 2);
    h.setHead(CCPoint(4, 4)); // a segment of no length
    CCPoint positions[TrailHistory::kMaxVertices];
    CCPoint coords[TrailHistory::kMaxVertices];
    // Two points give one pair of vertices, which must stay finite though the segment has no
    // direction to take a normal from.
    ASSERT_EQ(h.strip(15, 5, 0, positions, coords), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(std::isfinite(positions[i].x) && std::isfinite(positions[i].y)) << i;
    }
}

TEST(TrailHistoryTest, StripNarrowsFromTheHeadAlongTheNormal)
{
    TrailHistory h;
    h.reset(CCPoint(0, 0));
    h.start();
    h.setHead(CCPoint(30, 0));
    h.insert(10, [] { return 0.0f; }); // 3 segments: 2 points between
    h.setHead(CCPoint(30, 0));
    CCPoint positions[TrailHistory::kMaxVertices];
    CCPoint coords[TrailHistory::kMaxVertices];
    // Start width 10 narrows to end width 2; with 4 points the strip has 2·(4 − 1) = 6 vertices.
    const int n = h.strip(10, 2, 0, positions, coords);
    ASSERT_EQ(n, 2 * (h.count() - 1));
    EXPECT_EQ(positions[0], CCPoint(30, 10)); // the head, full start width above the line
    EXPECT_EQ(positions[1], CCPoint(30, -10));
    // Texture v is 0 on one side and 1 on the other; u starts at 0 at the head.
    EXPECT_EQ(coords[0], CCPoint(0, 0));
    EXPECT_EQ(coords[1], CCPoint(0, 1));
    const float v = 1.0f / 39;
    // The width steps by 1/39 a point, kMaxInUse rather than the count: the second pair's half
    // width is 10·38/39 + 2/39, about 9.795.
    EXPECT_NEAR(positions[2].y, 10 * (1 - v) + 2 * v, 1e-5);
}

TEST(FlagStripTest, WithoutWavesItIsATrapezoidFromThePole)
{
    // Read from the checks below: half height 50 at the pole, 10 at the tip, length 200.
    const QZPObjectAssetFlag::Shape shape{50, 10, 200, 0, 100};
    engine::ccVertex2F p[QZPObjectAssetFlag::kVertices];
    engine::ccTex2F t[QZPObjectAssetFlag::kVertices];
    QZPObjectAssetFlag::strip(shape, 0.3f, p, t);
    EXPECT_EQ(p[0].x, 0.0f);
    EXPECT_EQ(p[0].y, 50.0f);
    EXPECT_EQ(p[1].y, -50.0f);
    // Vertices come in top and bottom pairs; the last pair sits at 0.95 of the length, 190.
    const int last = QZPObjectAssetFlag::kVertices - 2;
    EXPECT_FLOAT_EQ(p[last].x, 190.0f); // 0.95 of the length
    // Half height blends linearly: 50·0.05 + 10·0.95 = 12.
    EXPECT_FLOAT_EQ(p[last].y, 50 * 0.05f + 10 * 0.95f);
    EXPECT_FLOAT_EQ(p[last + 1].y, -(50 * 0.05f + 10 * 0.95f));
    EXPECT_FLOAT_EQ(t[last].u, 0.95f);
    EXPECT_EQ(t[last + 1].v, 1.0f);
    // Every pair lies further from the pole than the pair before it.
    for (int k = 0; k + 2 < QZPObjectAssetFlag::kVertices; k += 2) EXPECT_LT(p[k].x, p[k + 2].x);
}

namespace {

class StripObjectTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        // The headless renderer becomes current and records vertices so draws can be read back;
        // TearDown unsets it before the base teardown.
        engine::Renderer::setCurrent(&renderer);
        renderer.setRecordVertices(true);
    }
    void TearDown() override
    {
        engine::Renderer::setCurrent(nullptr);
        engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
        ObjectFixture::TearDown();
    }

    // The same textured container as in the particles tests, made through the fixture's create.
    QZModel* texturedContainer()
    {
        auto* container = create<QZModelSpriteContainer>("QZModelSpriteContainer");
        auto* sprite = create<QZModelSprite>("QZModelSprite");
        container->addSprite(sprite);
        container->setUseEffects(true);
        RefPtr<engine::CCTexture2D> texture(new engine::CCTexture2D());
        texture->release();
        const uint8_t white[4] = {255, 255, 255, 255};
        texture->initWithStraightRGBA(white, 1, 1);
        char name[64];
        std::snprintf(name, sizeof name, "effects/QZModelSprite_ID%u.png", sprite->id());
        engine::CCTextureCache::sharedTextureCache()->addTexture(texture.get(), QZModelLoadCursor::dataPath(name));
        return container;
    }

    engine::HeadlessRenderer renderer;
};

} // namespace

TEST_F(StripObjectTest, TrailKeepsItsTextureWhenTheCacheLetsGo)
{
    auto* model = create<QZModelObjectAssetTrail>("QZModelObjectAssetTrail");
    model->attributeNamed<QZPAttributeSprite>("Texture")->setContainer(texturedContainer());
    RefPtr<QZPObjectAssetTrail> trail(QZPObjectAssetTrail::create(model));
    ASSERT_NE(trail->texture(), nullptr);
    engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
    // After the cache lets go, the count of 1 is the trail's own reference.
    EXPECT_EQ(trail->texture()->retainCount(), 1u); // its own reference only
}

TEST_F(StripObjectTest, TrailUnderAMovedParentDrawsItsPointsInPlace)
{
    auto* model = create<QZModelObjectAssetTrail>("QZModelObjectAssetTrail");
    model->attributeNamed<QZPAttributeSprite>("Texture")->setContainer(texturedContainer());
    model->attributeNamed<QZPAttributeFloat>("Speed")->setValue(0);
    RefPtr<engine::CCNode> layer(engine::CCNode::create());
    RefPtr<engine::CCNode> parent(engine::CCNode::create());
    parent->setPosition(CCPoint(200, 100));
    parent->setRotation(90);
    parent->setScale(2);
    layer->addChild(parent.get());
    RefPtr<QZPObjectAssetTrail> trail(QZPObjectAssetTrail::create(model));
    trail->setPosition(CCPoint(10, 0));
    trail->setLayer(layer.get());
    parent->addChild(trail.get());
    trail->createBody(*world, true);
    // (10, 0) turned 90 degrees clockwise is (0, −10), doubled (0, −20), plus (200, 100) gives
    // (200, 80).
    const CCPoint head = trail->headPosition();
    EXPECT_NEAR(head.x, 200, 1e-3);
    EXPECT_NEAR(head.y, 80, 1e-3); // 90 degrees clockwise, twice the size
    for (int frame = 0; frame < 3; ++frame) trail->update(1.0f / 60);
    // Moving the parent 100 in x moves the head to (300, 80), and the next updates record the
    // jump.
    parent->setPosition(CCPoint(300, 100)); // the head runs ahead
    trail->update(1.0f / 60);
    trail->update(1.0f / 60);
    ASSERT_GE(trail->history().count(), 3);

    renderer.clearCalls();
    layer->visit();
    // The whole trail is one call.
    ASSERT_EQ(renderer.calls().size(), 1u);
    const auto& call = renderer.calls().front();
    EXPECT_EQ(call.mode, engine::PrimitiveMode::TriangleStrip);
    // One pair of vertices for each point but one.
    ASSERT_EQ(call.vertexCount, static_cast<size_t>(2 * trail->history().count() - 2));
    // The first pair straddles the head at its place in the layer.
    const CCPoint mid((call.vertices[0].vertices.x + call.vertices[1].vertices.x) / 2,
                      (call.vertices[0].vertices.y + call.vertices[1].vertices.y) / 2);
    EXPECT_NEAR(mid.x, trail->history().point(0).x, 1e-2);
    EXPECT_NEAR(mid.y, trail->history().point(0).y, 1e-2);
    // The recorded head is in layer coordinates, where the parent's move put it.
    EXPECT_NEAR(trail->history().point(0).x, 300, 1e-3);
}

TEST_F(StripObjectTest, TrailStopsDrawingWithADyingParentItFollows)
{
    auto* model = create<QZModelObjectAssetTrail>("QZModelObjectAssetTrail");
    model->attributeNamed<QZPAttributeSprite>("Texture")->setContainer(texturedContainer());
    RefPtr<TestAssetObject> carrier(TestAssetObject::create(placedUnit(box(20, 20))));
    RefPtr<QZPObjectAssetTrail> trail(QZPObjectAssetTrail::create(model));
    carrier->addChild(trail.get());
    // Driven by its parent, the trail takes on the carrier's dying state at its next update.
    trail->setDrivenByParent(true);
    trail->update(0.1f);
    carrier->setState(kObjectStateDying);
    trail->update(0.1f);
    EXPECT_EQ(trail->state(), kObjectStateDying);
    renderer.clearCalls();
    trail->draw();
    // A dying trail issues no draw call.
    EXPECT_TRUE(renderer.calls().empty());
}

TEST_F(StripObjectTest, FlagDrawsFortyVerticesWithItsOpacityFactor)
{
    auto* model = create<QZModelObjectAssetFlag>("QZModelObjectAssetFlag");
    model->attributeNamed<QZPAttributeSprite>("Texture")->setContainer(texturedContainer());
    RefPtr<QZPObjectAssetFlag> flag(QZPObjectAssetFlag::create(model));
    flag->setOpacityFactor(0.5f);
    const float before = flag->phase();
    flag->update(1.0f);
    // One second of update lowers the phase by 0.1.
    EXPECT_FLOAT_EQ(flag->phase(), before - 100 * 0.001f);
    renderer.clearCalls();
    flag->draw();
    ASSERT_EQ(renderer.calls().size(), 1u);
    // Forty vertices, in a single call.
    EXPECT_EQ(renderer.calls()[0].vertexCount, 40u);
    const float k = model->opacityAt(0, 0) * 0.5f;
    EXPECT_FLOAT_EQ(renderer.calls()[0].color[0], k);
    // Red and alpha both carry the opacity at (0, 0) times the 0.5 factor, the colour
    // premultiplied.
    EXPECT_FLOAT_EQ(renderer.calls()[0].color[3], k);
}
