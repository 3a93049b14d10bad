// The path object: what it catches, how it pulls, how it turns at the ends,
// and that it gives every carried object back as it was.
#include "model/catalogue/QZModelObjectAssetPath.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "objects/QZPObjectAssetPath.h"
#include "tests/objects/support/ObjectFixture.h"

#include <box2d/b2_body.h>

using engine::CCPoint;
using engine::RefPtr;

namespace {

class PathTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        // Each test gets a fresh plain node as the layer, so paths see only the objects added in
        // that test; TearDown drops it before the base teardown.
        layer.reset(engine::CCNode::create());
    }
    void TearDown() override
    {
        layer.reset();
        ObjectFixture::TearDown();
    }

    // Points are added in order, relative to the path's position (targets below are position plus
    // point); the play mode is set by name, single by default.
    QZModelObjectAssetPath* pathModel(const std::vector<CCPoint>& points, const char* playMode = "kPlayModeSingle")
    {
        auto* model = create<QZModelObjectAssetPath>("QZModelObjectAssetPath");
        for (const CCPoint& p : points) model->addPoint(p);
        model->attributeNamed<QZPAttributeEnum>("Play Mode")->setValue(playMode);
        return model;
    }

    RefPtr<QZPObjectAssetPath> addPath(QZModelObjectAssetPath* model, const CCPoint& at = CCPoint(0, 0))
    {
        RefPtr<QZPObjectAssetPath> path(QZPObjectAssetPath::create(model));
        path->setPosition(at);
        // The path is told its layer and added to it; its updates catch from among that layer's
        // children.
        path->setLayer(layer.get());
        layer->addChild(path.get());
        return path;
    }

    // A dynamic body in the layer at `at`.
    RefPtr<TestAssetObject> addObject(const CCPoint& at, int flags = kObjectTypeUnit)
    {
        RefPtr<TestAssetObject> o(TestAssetObject::create(placedUnit(box(20, 20))));
        o->setTypeFlags(flags);
        o->setPosition(at);
        // A dynamic body, so the velocity and gravity scale the path sets take effect.
        o->createAssetBody(*world, false, b2_dynamicBody);
        layer->addChild(o.get());
        return o;
    }

    // Puts the object on its current target, as the physics would bring it.
    static void arrive(QZPObjectAssetPath* path, TestAssetObject* o)
    {
        o->setPosition(path->carried().front().target);
    }

    RefPtr<engine::CCNode> layer;
};

} // namespace

TEST_F(PathTest, FullAttractionGivesExactlyTheSpeedTowardsTheTarget)
{
    QZModelObjectAssetPath* model = pathModel({{100, 0}});
    model->attributeNamed<QZPAttributeFloat>("Attraction Force")->setValue(100);
    model->attributeNamed<QZPAttributeFloat>("Speed")->setValue(7);
    RefPtr<QZPObjectAssetPath> path = addPath(model);
    RefPtr<TestAssetObject> o = addObject(CCPoint(0, 30));
    // From (0, 30) to the path at the origin the unit direction is (0, -1); full attraction drops
    // the (3, 4) and leaves 7 times that direction, (0, -7).
    o->body()->SetLinearVelocity(b2Vec2(3, 4));
    path->update(0.1f);
    ASSERT_EQ(path->carried().size(), 1u);
    // A caught object floats: gravity scale 0, interaction off and the on-path flag set.
    EXPECT_EQ(o->body()->GetGravityScale(), 0.0f);
    EXPECT_FALSE(o->isInteractionEnabled());
    EXPECT_TRUE(o->typeFlags() & kObjectTypeOnPath);
    const b2Vec2 v = o->body()->GetLinearVelocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-5);
    EXPECT_NEAR(v.y, -7.0f, 1e-5); // towards the path's position, the first target
}

TEST_F(PathTest, ZeroAttractionLeavesTheVelocityAlone)
{
    QZModelObjectAssetPath* model = pathModel({{100, 0}});
    model->attributeNamed<QZPAttributeFloat>("Attraction Force")->setValue(0);
    RefPtr<QZPObjectAssetPath> path = addPath(model);
    RefPtr<TestAssetObject> o = addObject(CCPoint(0, 30));
    o->body()->SetLinearVelocity(b2Vec2(3, 4));
    path->update(0.1f);
    // With no attraction the (3, 4) is left exactly as set.
    EXPECT_EQ(o->body()->GetLinearVelocity(), b2Vec2(3, 4));
}

TEST_F(PathTest, PingPongTargetsEachTurningPointTwice)
{
    // With the path at (10, 0), the start is 10 and the points are at 110 and 210.
    RefPtr<QZPObjectAssetPath> path = addPath(pathModel({{100, 0}, {200, 0}}, "kPlayModePingPong"), CCPoint(10, 0));
    RefPtr<TestAssetObject> o = addObject(CCPoint(10, 0));
    path->update(0.1f);
    std::vector<float> targets;
    for (int i = 0; i < 10; ++i) {
        arrive(path.get(), o.get());
        path->update(0.1f);
        ASSERT_EQ(path->carried().size(), 1u);
        targets.push_back(path->carried().front().target.x);
    }
    // The first update caught it at the start and aimed it at point 0; each
    // end is aimed at again as the object turns there.
    const std::vector<float> expected = {210, 210, 210, 110, 10, 10, 10, 110, 210, 210};
    // Each end appears three times in a row, and 110 once on each pass between them.
    EXPECT_EQ(targets, expected);
}

TEST_F(PathTest, LoopGoesBackToTheStartAtOnce)
{
    RefPtr<QZPObjectAssetPath> path = addPath(pathModel({{100, 0}}, "kPlayModeLoop"), CCPoint(0, 0));
    RefPtr<TestAssetObject> o = addObject(CCPoint(5, 0));
    path->update(0.1f); // caught near the start: aimed at point 0
    arrive(path.get(), o.get());
    path->update(0.1f); // the end: back to the start
    ASSERT_EQ(path->carried().size(), 1u);
    EXPECT_EQ(path->carried().front().index, 0);
    // The body itself is back at the start after the one update, rather than pulled there over
    // time.
    EXPECT_NEAR(o->body()->GetPosition().x, 0.0f, 1e-6);
}

TEST_F(PathTest, SingleWithoutKeepVelocityStopsDeadAndGivesBackThePreviousGravity)
{
    QZModelObjectAssetPath* model = pathModel({{50, 0}});
    model->attributeNamed<QZPAttributeBoolean>("Keep Velocity")->setValue(false);
    RefPtr<QZPObjectAssetPath> path = addPath(model);
    RefPtr<TestAssetObject> o = addObject(CCPoint(0, 0));
    // A gravity scale other than 1 shows the path gives back the object's own value, not a
    // default.
    o->body()->SetGravityScale(0.5f);
    path->update(0.1f);
    arrive(path.get(), o.get());
    path->update(0.1f);
    EXPECT_TRUE(path->carried().empty());
    // Without Keep Velocity the release leaves the body at rest.
    EXPECT_EQ(o->body()->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(o->body()->GetGravityScale(), 0.5f);
    EXPECT_FALSE(o->typeFlags() & kObjectTypeOnPath);
    EXPECT_TRUE(o->isInteractionEnabled());
    // No listeners remain, so the path no longer hears the object's state changes.
    EXPECT_EQ(o->listenerCount(), 0u);
}

TEST_F(PathTest, AffectedAssetFiltersUnitsByAsset)
{
    QZModelObjectAssetPath* model = pathModel({});
    model->attributeNamed<QZPAttributeEnum>("Affected Asset")->setValue("kAssets");
    RefPtr<TestAssetObject> a = addObject(CCPoint(0, 0));
    RefPtr<TestAssetObject> b = addObject(CCPoint(0, 0));
    RefPtr<TestAssetObject> hero = addObject(CCPoint(0, 0), kObjectTypeCharacter);

    RefPtr<QZPObjectAssetPath> any = addPath(model);
    any->catchObjects(layer->getChildren());
    // kAssets with no Asset chosen catches every unit, two here, and not the character.
    EXPECT_EQ(any->carried().size(), 2u);
    // Dying lets both units go; otherwise they would still be on this path and the next one could
    // not catch them.
    any->setState(kObjectStateDying);

    QZModelObjectAssetPath* onlyB = pathModel({});
    onlyB->attributeNamed<QZPAttributeEnum>("Affected Asset")->setValue("kAssets");
    // The path's own "Asset" choice (the placed asset's link has the same name).
    for (int i = 0; i < onlyB->attributeCount(); ++i) {
        auto* choice = dynamic_cast<QZPAttributeEnum*>(onlyB->attributeAt(i));
        if (choice && choice->name() == "Asset") choice->setValue(std::to_string(b->assetModel()->asset()->id()));
    }
    // Confirms the loop set the path's choice and not the placed asset's link of the same name.
    ASSERT_EQ(onlyB->asset(), std::to_string(b->assetModel()->asset()->id()));
    RefPtr<QZPObjectAssetPath> filtered = addPath(onlyB);
    filtered->catchObjects(layer->getChildren());
    ASSERT_EQ(filtered->carried().size(), 1u);
    EXPECT_EQ(filtered->carried().front().object, b.get());
}

TEST_F(PathTest, AnObjectOnAnotherPathIsNotCaught)
{
    RefPtr<QZPObjectAssetPath> first = addPath(pathModel({}));
    RefPtr<QZPObjectAssetPath> second = addPath(pathModel({}));
    RefPtr<TestAssetObject> o = addObject(CCPoint(0, 0));
    first->catchObjects(layer->getChildren());
    second->catchObjects(layer->getChildren());
    // The second path sees the same child, but the object is already carried by the first.
    EXPECT_EQ(first->carried().size(), 1u);
    EXPECT_TRUE(second->carried().empty());
}

TEST_F(PathTest, DeathCleanUpAndDestructionLetEveryObjectGo)
{
    // Three ways a path ends, 0 dying, 1 cleanup, 2 its last reference gone; each must give back
    // gravity 1, drop its listener and clear the flag.
    for (int how = 0; how < 3; ++how) {
        RefPtr<QZPObjectAssetPath> path = addPath(pathModel({{10, 0}}));
        RefPtr<TestAssetObject> o = addObject(CCPoint(0, 0));
        path->update(0.1f);
        ASSERT_EQ(path->carried().size(), 1u) << how;
        if (how == 0) path->setState(kObjectStateDying);
        if (how == 1) path->cleanup();
        if (how == 2) {
            path->removeFromParentAndCleanup(false);
            path.reset();
            engine::CCPoolManager::sharedPoolManager()->finalize(); // the last reference goes
        }
        EXPECT_EQ(o->body()->GetGravityScale(), 1.0f) << how;
        EXPECT_EQ(o->listenerCount(), 0u) << how;
        EXPECT_FALSE(o->typeFlags() & kObjectTypeOnPath) << how;
        // Only the dying and cleanup cases still have a path to ask.
        if (path) {
            EXPECT_TRUE(path->carried().empty());
        }
        // Both leave the layer so the next round's path catches only its own object.
        o->removeFromParent();
        if (path) path->removeFromParent();
    }
}

TEST_F(PathTest, ARemovedObjectLeavesThePath)
{
    RefPtr<QZPObjectAssetPath> path = addPath(pathModel({{10, 0}}));
    RefPtr<TestAssetObject> o = addObject(CCPoint(0, 0));
    path->update(0.1f);
    // The state change alone empties the path, with no update between.
    o->setState(kObjectStateRemoved);
    EXPECT_TRUE(path->carried().empty());
}

TEST_F(PathTest, ObjectRectCoversThePoints)
{
    RefPtr<QZPObjectAssetPath> path = addPath(pathModel({{100, 50}}), CCPoint(10, 10));
    const engine::CCRect r = path->objectRect();
    // The rect reaches left of and below the path at (10, 10) as well as past its point at (110,
    // 60).
    EXPECT_EQ(r, engine::CCRect(-10, -10, 135, 85));
}
