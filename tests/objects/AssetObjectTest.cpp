// The asset object's state animations, overlays, listeners and states.
#include "tests/objects/support/FakeAnimation.h"
#include "tests/objects/support/CaseName.h"
#include "tests/objects/support/ObjectFixture.h"

using engine::CCObject;
using engine::RefPtr;

namespace {

// Each test gets a fresh asset object built on a placed 40 by 40 unit.
class AssetObjectTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        object = TestAssetObject::create(placedUnit(box(40, 40)));
    }
    RefPtr<TestAssetObject> object;
};

// One add or remove of a (key, animation) pair, followed by the animation expected to be current.
// Both animation fields index the test's three FakeAnimations.
struct AnimationStep {
    bool add;
    int key;
    int animation; // index into the test's animations
    int expectCurrent; // index, -1 none
};

struct AnimationCase {
    const char* name;
    std::vector<AnimationStep> steps;
};

// Rules read from the rows. The lowest key plays, and among equal keys the newest plays. Removing
// the current pair starts the next one, except that a remaining pair with key 0 or a key above 4
// is not brought back. The same pair added twice is undone by one removal. Removing a pair that
// was never stored leaves the current one playing.
const AnimationCase kAnimationCases[] = {
    {"lower key plays", {{true, 2, 0, 0}, {true, 1, 1, 1}}},
    {"removing the playing one starts the other", {{true, 2, 0, 0}, {true, 1, 1, 1}, {false, 1, 1, 0}}},
    {"higher key waits", {{true, 1, 0, 0}, {true, 3, 1, 0}}},
    {"equal keys: the newest plays", {{true, 2, 0, 0}, {true, 2, 1, 1}}},
    {"equal keys: removal takes the last stored", {{true, 2, 0, 0}, {true, 2, 1, 1}, {true, 2, 2, 2}, {false, 2, 2, 1}}},
    {"key 0 is not taken over", {{true, 0, 0, 0}, {true, 0, 1, 1}, {false, 0, 1, -1}}},
    {"keys above 4 are not taken over", {{true, 5, 0, 0}, {true, 1, 1, 1}, {false, 1, 1, -1}}},
    {"the same pair twice is stored once", {{true, 1, 0, 0}, {true, 1, 0, 0}, {false, 1, 0, -1}}},
    {"removing a pair never stored changes nothing", {{true, 1, 0, 0}, {false, 2, 0, 0}, {false, 1, 1, 0}}},
};

class StateAnimationTest : public AssetObjectTest, public ::testing::WithParamInterface<AnimationCase> {};

} // namespace

TEST_P(StateAnimationTest, LowestKeyPlaysNewestAmongEqualKeys)
{
    std::vector<RefPtr<FakeAnimation>> animations;
    for (int i = 0; i < 3; ++i) animations.emplace_back(FakeAnimation::create());
    int step = 0;
    for (const AnimationStep& s : GetParam().steps) {
        FakeAnimation* a = animations[static_cast<size_t>(s.animation)].get();
        if (s.add) object->addStateAnimation(s.key, a);
        else object->removeStateAnimation(s.key, a);
        // An expectCurrent of -1 means no animation may be current.
        FakeAnimation* expected = s.expectCurrent < 0 ? nullptr : animations[static_cast<size_t>(s.expectCurrent)].get();
        EXPECT_EQ(object->currentStateAnimation(), expected) << "step " << step;
        if (expected) {
            EXPECT_TRUE(expected->isVisible()) << "step " << step;
            EXPECT_EQ(expected->getParent(), object.get());
        }
        // Only animations still parented to the object must be hidden; removed ones have no parent
        // and are not checked.
        for (const auto& other : animations)
            if (other.get() != expected && other->getParent() == object.get()) {
                EXPECT_FALSE(other->isVisible()) << "step " << step;
            }
        ++step;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, StateAnimationTest, ::testing::ValuesIn(kAnimationCases),
                         CaseName());

TEST_F(AssetObjectTest, StateAnimationStartsWhenItBecomesCurrentAndFollowsVisibility)
{
    RefPtr<FakeAnimation> two(FakeAnimation::create());
    RefPtr<FakeAnimation> one(FakeAnimation::create());
    RefPtr<engine::CCNode> elsewhere(engine::CCNode::create());
    elsewhere->addChild(two.get());
    object->addStateAnimation(2, two.get());
    EXPECT_EQ(two->getParent(), object.get()); // taken from its parent
    object->addStateAnimation(1, one.get());
    // two was started when it was added, because it was the only state animation then; adding one
    // with the lower key started one.
    EXPECT_EQ(two->starts, 1);
    EXPECT_EQ(one->starts, 1);
    object->setVisible(false);
    EXPECT_FALSE(one->isVisible());
    object->removeStateAnimation(1, one.get());
    // Removing one makes two current again, which starts it a second time.
    EXPECT_EQ(two->starts, 2);
    EXPECT_FALSE(two->isVisible()); // takes the object's visibility
    EXPECT_EQ(one->getParent(), nullptr);
}

TEST_F(AssetObjectTest, OverlaysStartVisibleOnceAndLeave)
{
    RefPtr<FakeAnimation> overlay(FakeAnimation::create());
    overlay->setVisible(false);
    // The overlay was hidden beforehand, yet it is expected to end up visible.
    object->addOverlayAnimation(overlay.get());
    object->addOverlayAnimation(overlay.get());
    object->addOverlayAnimation(nullptr);
    // The second add of the same overlay and the null add must not start anything again.
    EXPECT_EQ(overlay->starts, 1);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(object->hasOverlayAnimation(overlay.get()));
    object->removeOverlayAnimation(overlay.get());
    EXPECT_FALSE(object->hasOverlayAnimation(overlay.get()));
    EXPECT_EQ(overlay->getParent(), nullptr);
}

TEST_F(AssetObjectTest, ListenersRemovedInsideACallbackAreSkipped)
{
    RefPtr<CCObject> a(new CCObject());
    RefPtr<CCObject> b(new CCObject());
    RefPtr<CCObject> c(new CCObject());
    a->release();
    b->release();
    c->release();
    std::vector<std::string> calls;
    // While running, a's callback removes itself and b, and adds a contact listener for c.
    object->addListener(QZPObjectAsset::kListenerBeginContact, a.get(), [&](CCObject* target, QZPObjectAsset* self, QZPObjectAsset*) {
        calls.push_back("a");
        self->removeListener(target); // itself
        self->removeListener(b.get()); // a later one
        self->addListener(QZPObjectAsset::kListenerBeginContact, c.get(),
                          [&](CCObject*, QZPObjectAsset*, QZPObjectAsset*) { calls.push_back("late"); });
    });
    object->addListener(QZPObjectAsset::kListenerBeginContact, b.get(),
                        [&](CCObject*, QZPObjectAsset*, QZPObjectAsset*) { calls.push_back("b"); });
    object->addListener(QZPObjectAsset::kListenerRemoved, c.get(),
                        [&](CCObject*, QZPObjectAsset*, QZPObjectAsset*) { calls.push_back("removed"); });
    object->beginContact(nullptr, nullptr, true);
    // b was removed during the same dispatch and is skipped. The listener added for c does not run
    // until the next contact.
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    object->beginContact(nullptr, nullptr, true);
    // Only c's late contact listener is left to fire on the second contact.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
    object.reset(); // the removal listener fires while `calls` still lives
    // The pool is finalized so that the object's destruction, and its removal listener, happen
    // before the check.
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(calls.back(), "removed");
}

TEST_F(AssetObjectTest, RemovalListenersFireOnceWithNoOtherObject)
{
    RefPtr<CCObject> target(new CCObject());
    target->release();
    int fired = 0;
    object->addListener(QZPObjectAsset::kListenerRemoved, target.get(),
                        [&](CCObject* t, QZPObjectAsset* self, QZPObjectAsset* other) {
                            ++fired;
                            EXPECT_EQ(t, target.get());
                            EXPECT_EQ(self, object.get());
                            EXPECT_EQ(other, nullptr);
                        });
    object->beginContact(nullptr, nullptr, true); // not a contact listener
    object->setState(kObjectStateRemoved);
    // Setting the removed state a second time must not fire the listener again.
    object->setState(kObjectStateRemoved);
    EXPECT_EQ(fired, 1);
    // The listener is gone after it fires, so the object holds no listeners.
    EXPECT_EQ(object->listenerCount(), 0u);
}

TEST_F(AssetObjectTest, RemovalListenerFiresWhenTheObjectIsDestroyed)
{
    int fired = 0;
    RefPtr<CCObject> target(new CCObject());
    target->release();
    object->addListener(QZPObjectAsset::kListenerRemoved, target.get(),
                        [&](CCObject*, QZPObjectAsset*, QZPObjectAsset*) { ++fired; });
    object.reset();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(fired, 1);
}

TEST_F(AssetObjectTest, DyingReachesEveryChildObject)
{
    // The plain CCNode child sits next to an asset child, so dying must pass over non-asset
    // children without trouble.
    RefPtr<TestAssetObject> child(TestAssetObject::create(placedUnit(box(10, 10))));
    RefPtr<engine::CCNode> plain(engine::CCNode::create());
    object->addChild(child.get());
    object->addChild(plain.get());
    object->setState(kObjectStateDying);
    EXPECT_EQ(child->state(), kObjectStateDying);
}

TEST_F(AssetObjectTest, MovementDirectionKeepsTheSpeed)
{
    object->setVelocity(engine::CCPoint(3, 4));
    // The speed of (3, 4) is 5, and the direction (0, -2) normalised is (0, -1), so the new
    // velocity is (0, -5).
    object->setMovementDirection(0, -2);
    EXPECT_FLOAT_EQ(object->velocity().x, 0);
    EXPECT_FLOAT_EQ(object->velocity().y, -5);
}

// After setSpawning(true), the spawn cooldown reads 0.
TEST_F(AssetObjectTest, SpawningZeroesTheCooldownWhenAsked)
{
    object->setSpawning(true);
    EXPECT_TRUE(object->isSpawning());
    EXPECT_FLOAT_EQ(object->spawnCooldown(), 0);
}
