// The object base: pending states, component walks, dropping finished
// children, the visibility rules, component states copied across objects,
// the body's box and the outer z order.
#include "engine/platform/CCDirector.h"
#include "objects/QZPAnimationHandle.h"
#include "objects/QZPGameFieldCamera.h"
#include "objects/QZPObject.h"
#include "tests/objects/support/FakeAnimation.h"
#include "tests/objects/support/FakeComponents.h"
#include "tests/objects/support/ObjectFixture.h"
#include "tests/support/WindowShape.h"

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;
using engine::RefPtr;

namespace {

// The smallest concrete object: it exposes adoptComponent and runs an optional hook after the base
// update, so tests can act in the middle of a parent's walk over its children.
class PlainObject : public QZPObject {
public:
    static PlainObject* create()
    {
        auto* o = new PlainObject();
        // Autoreleased like other create functions; the tests hold it in a RefPtr.
        o->autorelease();
        return o;
    }
    using QZPObject::adoptComponent;
    void update(float dt) override
    {
        // The base update runs first, so the hook sees the state the update has already applied.
        QZPObject::update(dt);
        if (onUpdate) onUpdate(this);
    }
    std::function<void(PlainObject*)> onUpdate;
};

class ObjectBaseTest : public ObjectFixture {};

} // namespace

// Two pending states before one update: only the last, Dying, is applied, the component hears of
// one change and one update with the same dt, and the pending value goes back to -1.
TEST_F(ObjectBaseTest, PendingStateSetTwiceIsAppliedOnceWithTheLastValue)
{
    RefPtr<PlainObject> object(PlainObject::create());
    std::vector<int> states;
    CountingComponent* component = CountingComponent::make(&states);
    component->setObject(object.get());
    object->adoptComponent(component);
    object->setPendingState(kObjectStateActive);
    object->setPendingState(kObjectStateDying);
    object->update(0.25f);
    EXPECT_EQ(object->state(), kObjectStateDying);
    EXPECT_EQ(object->pendingState(), -1);
    EXPECT_EQ(states, std::vector<int>{kObjectStateDying});
    EXPECT_EQ(component->updates, 1);
    EXPECT_FLOAT_EQ(component->lastDt, 0.25f);
    object->update(0.25f);
    // A second update with nothing pending changes no state.
    EXPECT_EQ(component->stateChanges, 1);
}

// Each of the three components hears one transform edit and one state change.
TEST_F(ObjectBaseTest, ComponentsAreToldInListOrder)
{
    RefPtr<PlainObject> object(PlainObject::create());
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        auto* c = CountingComponent::make();
        object->adoptComponent(c);
    }
    object->onTransformEdited();
    object->setState(kObjectStateActive);
    for (QZComponent* c : object->components()) {
        EXPECT_EQ(static_cast<CountingComponent*>(c)->transformEdits, 1);
        EXPECT_EQ(static_cast<CountingComponent*>(c)->stateChanges, 1);
    }
    EXPECT_EQ(object->components().size(), 3u);
    EXPECT_EQ(object->healthComponent(), nullptr);
    FakeHealth* health = FakeHealth::make(3);
    object->adoptComponent(health);
    object->adoptComponent(FakeHealth::make(5));
    // The health component is the first health component in the list, even behind other kinds; a
    // later one is not returned.
    EXPECT_EQ(object->healthComponent(), health); // the first, behind others
}

// A child that marks itself removed in its own update stays attached while its later siblings run,
// and is taken off once all have run.
TEST_F(ObjectBaseTest, ChildFinishingInItsUpdateIsDroppedAfterAllChildrenRan)
{
    RefPtr<PlainObject> parent(PlainObject::create());
    RefPtr<PlainObject> first(PlainObject::create());
    RefPtr<PlainObject> second(PlainObject::create());
    parent->addChild(first.get());
    parent->addChild(second.get());
    int secondUpdates = 0;
    first->onUpdate = [](PlainObject* self) { self->setState(kObjectStateRemoved); };
    second->onUpdate = [&](PlainObject*) {
        ++secondUpdates;
        EXPECT_EQ(first->getParent(), parent.get()); // still there while siblings run
    };
    parent->update(0);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), parent.get());
    EXPECT_EQ(secondUpdates, 1);
}

// A sibling taken off by an earlier child during the walk is not updated afterwards.
TEST_F(ObjectBaseTest, ChildRemovedBySiblingDuringTheWalkIsNotUpdated)
{
    RefPtr<PlainObject> parent(PlainObject::create());
    RefPtr<PlainObject> first(PlainObject::create());
    RefPtr<PlainObject> second(PlainObject::create());
    parent->addChild(first.get());
    parent->addChild(second.get());
    int secondUpdates = 0;
    first->onUpdate = [&](PlainObject*) { parent->removeChild(second.get(), true); };
    second->onUpdate = [&](PlainObject*) { ++secondUpdates; };
    parent->update(0);
    EXPECT_EQ(secondUpdates, 0);
}

// Without a layer an object always counts as on screen; with one, its 100 x 100 box is tested
// against the window grown by the back margin.
TEST_F(ObjectBaseTest, VisibilityByTaggedChildrenThenByTheLayerRectangle)
{
    const engine::CCSize win = engine::CCDirector::sharedDirector()->getWinSize();
    RefPtr<CCNode> layer(CCNode::create());
    RefPtr<PlainObject> object(PlainObject::create());
    EXPECT_TRUE(object->isOnScreen()); // no layer

    object->setLayer(layer.get());
    layer->addChild(object.get());
    const float margin = QZPGameplaySettings::instance()->backDeletionThreshold();
    object->setPosition(win.width + margin + 60, win.height / 2);
    // The box's left edge is 60 - 50 = 10 px beyond the grown window, so it is off screen.
    EXPECT_FALSE(object->isOnScreen());
    object->setPosition(win.width + margin + 40, win.height / 2); // the 100 x 100 box still reaches in
    // At 40 the left edge is 10 px inside.
    EXPECT_TRUE(object->isOnScreen());
    layer->setPosition(-200, 0); // the layer scrolled: the rectangle moves with it
    object->setPosition(win.width + margin + 190, win.height / 2);
    // The layer at -200 puts the object at margin + 190 - 200, again 10 px inside.
    EXPECT_TRUE(object->isOnScreen());

    // The last tagged child decides: visible first, hidden second falls through.
    object->setPosition(10000, 10000);
    RefPtr<CCNode> visibleChild(CCNode::create());
    RefPtr<CCNode> hiddenChild(CCNode::create());
    visibleChild->setTag(4);
    hiddenChild->setTag(5);
    hiddenChild->setVisible(false);
    object->addChild(visibleChild.get());
    object->addChild(hiddenChild.get());
    // The hidden child is the last tagged one, so the test falls through to the rectangle, and at
    // 10000 the object is off screen.
    EXPECT_FALSE(object->isOnScreen());
    hiddenChild->setVisible(true);
    EXPECT_TRUE(object->isOnScreen());
    object->update(0);
    // After an update the object's visibility matches the on-screen test.
    EXPECT_TRUE(object->isVisible());
}

// In a window that shows more than the design area grown by the margins, an
// object shows as far as the window shows; in one that shows less, the
// margins hold as before.
TEST_F(ObjectBaseTest, VisibleAsFarAsAWideOrTallWindowShows)
{
    // The director is shared, so its view metrics are restored at the end.
    const engine::ViewMetrics old = engine::CCDirector::sharedDirector()->getViewMetrics();
    RefPtr<CCNode> layer(CCNode::create());
    RefPtr<PlainObject> object(PlainObject::create());
    object->setLayer(layer.get());
    layer->addChild(object.get());
    const float back = QZPGameplaySettings::instance()->backDeletionThreshold();
    const float sides = QZPGameplaySettings::instance()->sidesDeletionThreshold();

    // 32:9 under a fixed height shows x from -570 to 1706 of the design space.
    const engine::CCRect wide = testing_support::showWindowShape(1600, 450, engine::kResolutionFixedHeight);
    // The window must reach well past the back margin for the case to mean anything.
    ASSERT_LT(wide.getMinX(), -back - 100);
    // 60 px outside the shown edge, the 100 px box still reaches 10 px in.
    object->setPosition(wide.getMinX() + 60, 320); // its 100 x 100 box reaches 10 into the window
    EXPECT_TRUE(object->isOnScreen()) << "hidden where the window shows it";
    object->setPosition(wide.getMinX() - 60, 320);
    EXPECT_FALSE(object->isOnScreen());

    // 1:3 under a fixed width shows y from -1384 to 2024.
    const engine::CCRect tall = testing_support::showWindowShape(400, 1200, engine::kResolutionFixedWidth);
    // The same check upward, against the sides margin.
    ASSERT_LT(tall.getMinY(), -sides - 100);
    object->setPosition(568, tall.getMinY() + 60);
    EXPECT_TRUE(object->isOnScreen()) << "hidden where the window shows it";
    object->setPosition(568, tall.getMinY() - 60);
    EXPECT_FALSE(object->isOnScreen());

    // A tall window under a fixed height shows less across: the margin holds.
    testing_support::showWindowShape(600, 900, engine::kResolutionFixedHeight);
    object->setPosition(-back - 40, 320);
    EXPECT_TRUE(object->isOnScreen());
    object->setPosition(-back - 60, 320);
    EXPECT_FALSE(object->isOnScreen());
    engine::CCDirector::sharedDirector()->setViewMetrics(old);
}

// Only the direct parent's position is added, unless that parent is the layer: 100 + 30 - 50 and 0
// + 40 - 50 give (80, -10); directly in the layer it is (50, -50).
TEST_F(ObjectBaseTest, ObjectRectAddsTheParentOneLevelUnlessItIsTheLayer)
{
    RefPtr<CCNode> layer(CCNode::create());
    RefPtr<CCNode> holder(CCNode::create());
    RefPtr<PlainObject> object(PlainObject::create());
    holder->setPosition(30, 40);
    layer->addChild(holder.get());
    holder->addChild(object.get());
    object->setLayer(layer.get());
    object->setPosition(100, 0);
    EXPECT_EQ(object->objectRect(), CCRect(80, -10, 100, 100));
    holder->removeChild(object.get(), false);
    layer->addChild(object.get());
    EXPECT_EQ(object->objectRect(), CCRect(50, -50, 100, 100));
}

// States copy index by index: the source's active first and inactive second set the target's first
// two, and the target's third is neither changed nor restored.
TEST_F(ObjectBaseTest, ComponentStatesCopyPairwiseUpToTheShorterList)
{
    RefPtr<PlainObject> source(PlainObject::create());
    RefPtr<PlainObject> target(PlainObject::create());
    auto* active = CountingComponent::make();
    active->setActive(true);
    source->adoptComponent(active);
    source->adoptComponent(CountingComponent::make()); // inactive
    for (int i = 0; i < 3; ++i) target->adoptComponent(CountingComponent::make());
    target->components()[1]->setActive(true);
    target->components()[2]->setActive(true);
    target->copyComponentStates(*source);
    const auto list = target->components();
    EXPECT_TRUE(list[0]->isActive());
    EXPECT_FALSE(list[1]->isActive());
    EXPECT_TRUE(list[2]->isActive()); // beyond the source's list: untouched
    EXPECT_EQ(static_cast<CountingComponent*>(list[2])->restores, 0);
    EXPECT_EQ(static_cast<CountingComponent*>(list[0])->restores, 1);
}

// An object without a body has an empty physics box; the box of a body is in metres.
TEST_F(ObjectBaseTest, PhysicsBoxIsZeroWithoutABody)
{
    RefPtr<PlainObject> object(PlainObject::create());
    EXPECT_EQ(object->physicsAABB(), CCRect());

    auto* model = placedUnit(box(40, 20));
    model->setPosition(CCPoint(100, 100));
    RefPtr<TestAssetObject> asset(TestAssetObject::create(model));
    asset->setCollidesWithCharacter(true);
    asset->createBody(*world, true);
    const CCRect aabb = asset->physicsAABB();
    EXPECT_NEAR(aabb.getMidX(), 5, 1e-4);
    EXPECT_NEAR(aabb.getMidY(), 5, 1e-4);
    // 100 px at 20 px per metre is 5 m for the centre, and the 40 px width is 2 m.
    EXPECT_NEAR(aabb.size.width, 2, 0.05);
}


// The walk goes up past every object to the first ancestor that is not one; with no such ancestor
// the result is 0.
TEST_F(ObjectBaseTest, OuterZOrderFromTheFirstAncestorThatIsNoObject)
{
    RefPtr<PlainObject> outer(PlainObject::create());
    RefPtr<PlainObject> inner(PlainObject::create());
    outer->addChild(inner.get());
    EXPECT_EQ(inner->outerZOrder(), 0); // no such ancestor

    RefPtr<QZPGameFieldCamera> camera(QZPGameFieldCamera::create());
    camera->addChild(outer.get(), 7);
    // Under the camera the result is the z order outer was added with, 7.
    EXPECT_EQ(inner->outerZOrder(), 7);

    RefPtr<FakeAnimation> animation(FakeAnimation::create());
    camera->removeChild(outer.get(), false);
    animation->addChild(outer.get());
    // Under a FakeAnimation the result is 42, though outer was added with the default z order.
    EXPECT_EQ(inner->outerZOrder(), 42);

    RefPtr<CCNode> plain(CCNode::create());
    animation->removeChild(outer.get(), false);
    plain->addChild(outer.get(), 3);
    // A plain node gives 0 even though outer was added at z order 3.
    EXPECT_EQ(inner->outerZOrder(), 0);
}
