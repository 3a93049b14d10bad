/*
 * Tests CCNode's tree, transforms and lifecycle, mostly against a running director. TraceNode
 * writes update, draw, enter and exit events into the shared g_journal, so most tests compare the
 * journal after a change or a stepFrame. Its draw also keeps the matrix-stack top it was drawn
 * with. Coverage includes child order by z then arrival, draw order, hidden subtrees, tags, single
 * parenthood and retained user objects. It also covers node/world conversions, bounding boxes,
 * enter and exit across a subtree, removals during update or onExit, pausing, and removal without
 * cleanup.
 */
#include "engine/base/Base.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/MatrixStack.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Cleared in SetUp; entries are name.update, name.enter, name.exit, or the bare name for a draw.
std::vector<std::string> g_journal;

// A node that writes what happens to it into the journal.
class TraceNode : public CCNode {
public:
    // destroyed, when given, must outlive the node; the destructor sets it, which is how tests see
    // when a node is freed.
    explicit TraceNode(std::string name, bool* destroyed = nullptr) : m_name(std::move(name)), m_destroyed(destroyed) {}
    ~TraceNode() override
    {
        if (m_destroyed) *m_destroyed = true;
    }
    static TraceNode* make(const std::string& name, bool* destroyed = nullptr)
    {
        TraceNode* node = new TraceNode(name, destroyed);
        // Autoreleased, so the node lives until the pool drains unless a parent or other owner
        // holds it.
        node->autorelease();
        return node;
    }

    void update(float) override
    {
        g_journal.push_back(m_name + ".update");
        if (onUpdate) onUpdate();
    }
    void draw() override
    {
        g_journal.push_back(m_name);
        drawMatrix = MatrixStack::top();
    }
    void onEnter() override
    {
        // Logged before the base call, so a parent's entry comes before its children's.
        g_journal.push_back(m_name + ".enter");
        CCNode::onEnter();
    }
    void onExit() override
    {
        g_journal.push_back(m_name + ".exit");
        // Logged and hooked before CCNode::onExit reaches the children, so parent.exit precedes
        // child.exit and a hook can change siblings before they exit.
        if (onExitHook) onExitHook();
        CCNode::onExit();
    }

    std::function<void()> onUpdate;
    std::function<void()> onExitHook;
    Mat4 drawMatrix = Mat4::identity();

private:
    std::string m_name;
    bool* m_destroyed;
};

using Names = std::vector<std::string>;

Names childNames(const CCNode* parent)
{
    Names names;
    // getChildren() can be null for a node that never had children, so an empty list comes back.
    if (!parent->getChildren()) return names;
    // Children's tags as strings, in the parent's child order.
    for (CCObject* child : *parent->getChildren()) names.push_back(std::to_string(static_cast<CCNode*>(child)->getTag()));
    return names;
}

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { g_journal.clear(); }
    void TearDown() override
    {
        CCDirector::purgeDirector();
        CCPoolManager::sharedPoolManager()->finalize();
        MatrixStack::reset();
    }
    // Makes `root` the running scene's child and runs one frame.
    CCScene* runScene()
    {
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        // One frame makes the new scene running; nodes added to it afterwards enter at once.
        CCDirector::sharedDirector()->stepFrame(1.0f / 60);
        return scene;
    }
};

void expectNear(const CCPoint& actual, float x, float y)
{
    // Transformed points are compared within 1e-3 on each axis.
    EXPECT_NEAR(actual.x, x, 1e-3f);
    EXPECT_NEAR(actual.y, y, 1e-3f);
}

} // namespace

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival)
{
    CCNode* parent = CCNode::create();
    // Tags 0..4 with z 0, -1, 0, 2, -1 sort to 1, 4 (z -1), then 0, 2 (z 0), then 3 (z 2).
    const int zs[] = {0, -1, 0, 2, -1};
    for (int i = 0; i < 5; ++i) parent->addChild(CCNode::create(), zs[i], i);
    EXPECT_EQ(childNames(parent), (Names{"1", "4", "0", "2", "3"}));

    parent->reorderChild(parent->getChildByTag(2), -1); // after the others at -1
    EXPECT_EQ(childNames(parent), (Names{"1", "4", "2", "0", "3"}));
    // Tag 3 moving from z 2 to z 0 goes after the z 0 children, where it already was, so the order
    // holds.
    parent->getChildByTag(3)->setZOrder(0);
    EXPECT_EQ(childNames(parent), (Names{"1", "4", "2", "0", "3"}));
    // Tag 1 moving to z 0 counts as the newest arrival there, so it goes after 0 and 3.
    parent->getChildByTag(1)->setZOrder(0);
    EXPECT_EQ(childNames(parent), (Names{"4", "2", "0", "3", "1"}));
    EXPECT_EQ(parent->getChildByTag(1)->getZOrder(), 0);
}

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirstAndSkipsInvisibleSubtrees)
{
    TraceNode* root = TraceNode::make("root");
    TraceNode* back = TraceNode::make("back");
    TraceNode* front = TraceNode::make("front");
    TraceNode* hidden = TraceNode::make("hidden");
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(hidden, 0);
    back->addChild(TraceNode::make("back.child"), 0);
    hidden->addChild(TraceNode::make("hidden.child"));
    hidden->setVisible(false);
    root->visit();
    // back at z -1 draws with its child before root's own draw, and front at z 1 after; the hidden
    // node's whole subtree, child included, is skipped.
    EXPECT_EQ(g_journal, (Names{"back", "back.child", "root", "front"}));
    // The walk pops every level it pushes, leaving depth 1.
    EXPECT_EQ(MatrixStack::depth(), 1u);
}

TEST_F(NodeTest, VisitHandsTheModelViewMatrixToDraw)
{
    TraceNode* parent = TraceNode::make("parent");
    TraceNode* child = TraceNode::make("child");
    parent->setPosition(100, 50);
    parent->setScale(2);
    child->setPosition(10, 5);
    parent->addChild(child);
    parent->visit();
    const Mat4& m = child->drawMatrix;
    // Column-major: scale 2 on the diagonal, and translation 100 + 2 * 10 = 120 and 50 + 2 * 5 =
    // 60 in elements 12 and 13.
    EXPECT_FLOAT_EQ(m.m[0], 2);
    EXPECT_FLOAT_EQ(m.m[5], 2);
    EXPECT_FLOAT_EQ(m.m[12], 120);
    EXPECT_FLOAT_EQ(m.m[13], 60);
}

TEST_F(NodeTest, TagsFindAndRemoveChildren)
{
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    parent->addChild(child, 0, 42);
    EXPECT_EQ(parent->getChildByTag(42), child);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, AChildHasOneParent)
{
    CCNode* first = CCNode::create();
    CCNode* second = CCNode::create();
    CCNode* child = CCNode::create();
    first->addChild(child);
    // The second add does not take the child: it stays with first, and second gets nothing.
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST_F(NodeTest, UserObjectIsRetained)
{
    bool destroyed = false;
    // owner is made with new and never autoreleased, so its release frees it at once, and that
    // drops its hold on the payload.
    CCNode* owner = new CCNode();
    CCNode* payload = new TraceNode("payload", &destroyed);
    owner->setUserObject(payload);
    // The creator's reference goes here; only owner's hold keeps payload alive.
    payload->release();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(owner->getUserObject(), payload);
    owner->release();
    EXPECT_TRUE(destroyed);
}

// One node setup and a pair of points: local in node space must map to world, and world must map
// back to local.
struct TransformCase {
    const char* name;
    CCPoint position;
    CCSize size;
    CCPoint anchor;
    bool ignoreAnchor;
    float scaleX, scaleY, rotation;
    CCPoint local;
    CCPoint world;
};

class NodeTransformTest : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, ConvertsBetweenSpaces)
{
    const TransformCase& c = GetParam();
    CCNode* node = CCNode::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->ignoreAnchorPointForPosition(c.ignoreAnchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    expectNear(node->convertToWorldSpace(c.local), c.world.x, c.world.y);
    expectNear(node->convertToNodeSpace(c.world), c.local.x, c.local.y);
}

// A 100 x 50 node centred on (200, 100) has its origin at (150, 75); at scale 2 the anchor stays
// put and the origin moves to (100, 50). Rotation is clockwise: 90 degrees sends (1, 0) to (0,
// -1). In a 20 x 20 node at (50, 50) turned about its centre (10, 10), local (20, 10) lies 10
// right of the anchor and ends 10 below it, at (50, 40).
INSTANTIATE_TEST_SUITE_P(
    Transforms, NodeTransformTest,
    ::testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, {0, 0}, false, 1, 1, 0, {1, 2}, {11, 22}},
        TransformCase{"anchor_centre", {200, 100}, {100, 50}, {0.5f, 0.5f}, false, 1, 1, 0, {0, 0}, {150, 75}},
        TransformCase{"anchor_ignored", {200, 100}, {100, 50}, {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {200, 100}},
        TransformCase{"scale_about_anchor", {200, 100}, {100, 50}, {0.5f, 0.5f}, false, 2, 2, 0, {0, 0}, {100, 50}},
        TransformCase{"scale_x_y", {0, 0}, {0, 0}, {0, 0}, false, 2, 3, 0, {1, 1}, {2, 3}},
        TransformCase{"rotation_is_clockwise", {0, 0}, {0, 0}, {0, 0}, false, 1, 1, 90, {1, 0}, {0, -1}},
        TransformCase{"rotation_about_anchor", {50, 50}, {20, 20}, {0.5f, 0.5f}, false, 1, 1, 90, {20, 10}, {50, 40}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST_F(NodeTest, NestedTransformsRoundTrip)
{
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    parent->setPosition(300, -40);
    parent->setRotation(33);
    parent->setScaleX(1.5f);
    parent->setScaleY(0.75f);
    child->setContentSize(CCSize(64, 32));
    child->setAnchorPoint(CCPoint(0.25f, 0.8f));
    child->setPosition(12, 7);
    child->setRotation(-71);
    child->setScale(2.5f);
    parent->addChild(child);
    // Points inside and well outside the content must come back from world space within 1e-2.
    const CCPoint samples[] = {{0, 0}, {64, 32}, {-5, 17.5f}, {1000, -300}};
    for (const CCPoint& p : samples) {
        const CCPoint back = child->convertToNodeSpace(child->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
    // The parent's transform composes with the child's.
    const CCPoint viaParent = parent->convertToWorldSpace(CCPointApplyAffineTransform(CCPoint(3, 4), child->nodeToParentTransform()));
    const CCPoint direct = child->convertToWorldSpace(CCPoint(3, 4));
    expectNear(direct, viaParent.x, viaParent.y);
}

// The transform follows each turn at once, read before or after a walk.
TEST_F(NodeTest, TheTransformFollowsEveryTurn)
{
    CCNode* node = CCNode::create();
    node->setContentSize(CCSize(10, 4));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setPosition(7, -3);
    node->setScaleY(2);
    // A walk follows every second turn, namely 30, -90 and 0, so a repeated angle, an overshoot
    // past a full turn and a return to 0 are each read with and without a visit in between.
    const float turns[] = {30, 30, 0, -90, 400, 0};
    bool walk = false;
    for (float degrees : turns) {
        node->setRotation(degrees);
        if (walk) node->visit();
        walk = !walk;
        // Negated because rotation is clockwise; scale Y 2 doubles the second column, hence the
        // factor 2 on c and d.
        const float radians = -degrees * 0.01745329252f;
        const CCAffineTransform t = node->nodeToParentTransform();
        EXPECT_NEAR(t.a, std::cos(radians), 1e-5f) << degrees;
        EXPECT_NEAR(t.b, std::sin(radians), 1e-5f) << degrees;
        EXPECT_NEAR(t.c, -2 * std::sin(radians), 1e-5f) << degrees;
        EXPECT_NEAR(t.d, 2 * std::cos(radians), 1e-5f) << degrees;
        // The anchor (5, 2) stays on the position.
        const CCPoint anchor = CCPointApplyAffineTransform(CCPoint(5, 2), t);
        expectNear(anchor, 7, -3);
    }
}

TEST_F(NodeTest, BoundingBoxIsInParentSpace)
{
    CCNode* node = CCNode::create();
    node->setContentSize(CCSize(100, 50));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setPosition(200, 100);
    node->setScale(2);
    // At scale 2 the 100 x 50 node is 200 x 100, centred on (200, 100), so its origin is (100,
    // 50).
    const CCRect box = node->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 100);
    EXPECT_FLOAT_EQ(box.origin.y, 50);
    EXPECT_FLOAT_EQ(box.size.width, 200);
    EXPECT_FLOAT_EQ(box.size.height, 100);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeTreeAndGateUpdates)
{
    CCScene* scene = runScene();
    TraceNode* parent = TraceNode::make("parent");
    TraceNode* child = TraceNode::make("child");
    parent->addChild(child);
    child->scheduleUpdate(); // not running yet: held
    g_journal.clear();
    scene->addChild(parent);
    // Adding to the running scene enters the whole subtree, parent first.
    EXPECT_EQ(g_journal, (Names{"parent.enter", "child.enter"}));
    EXPECT_TRUE(child->isRunning());
    g_journal.clear();
    CCDirector::sharedDirector()->stepFrame(1.0f / 60);
    // The held update runs now that the child is running, then the frame draws parent and child.
    EXPECT_EQ(g_journal, (Names{"child.update", "parent", "child"}));
    g_journal.clear();
    parent->removeFromParentAndCleanup(false);
    // Removal without cleanup still exits the subtree; afterwards the child is neither updated nor
    // drawn.
    EXPECT_EQ(g_journal, (Names{"parent.exit", "child.exit"}));
    EXPECT_FALSE(child->isRunning());
    g_journal.clear();
    CCDirector::sharedDirector()->stepFrame(1.0f / 60);
    EXPECT_EQ(g_journal, Names{});
}

TEST_F(NodeTest, ASiblingRemovedInUpdateStaysAliveUntilTheFrameEnds)
{
    CCScene* scene = runScene();
    bool siblingGone = false;
    TraceNode* remover = TraceNode::make("remover");
    TraceNode* sibling = TraceNode::make("sibling", &siblingGone);
    scene->addChild(remover);
    scene->addChild(sibling);
    remover->scheduleUpdate();
    sibling->scheduleUpdate();
    // Both nodes are removed with cleanup during the remover's update. The sibling's update,
    // scheduled later, never runs that frame, and neither node draws.
    remover->onUpdate = [&] {
        sibling->removeFromParentAndCleanup(true);
        // Still a whole object for the rest of this frame.
        EXPECT_EQ(sibling->getParent(), nullptr);
        EXPECT_FALSE(siblingGone);
        remover->removeFromParentAndCleanup(true);
        EXPECT_EQ(remover->getParent(), nullptr);
    };
    g_journal.clear();
    CCDirector::sharedDirector()->stepFrame(1.0f / 60);
    EXPECT_EQ(g_journal, (Names{"remover.update", "sibling.exit", "remover.exit"}));
    // The sibling is freed only once the frame is over.
    EXPECT_TRUE(siblingGone);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ANodeRemovingItsSiblingInOnExitIsSafe)
{
    CCScene* scene = runScene();
    bool siblingGone = false;
    TraceNode* parent = TraceNode::make("parent");
    TraceNode* first = TraceNode::make("first");
    TraceNode* second = TraceNode::make("second", &siblingGone);
    parent->addChild(first);
    parent->addChild(second);
    scene->addChild(parent);
    // first's exit hook removes second while parent's exit is still going through its children.
    first->onExitHook = [&] { second->removeFromParentAndCleanup(true); };
    g_journal.clear();
    parent->removeFromParentAndCleanup(true);
    // second exits once, when first removes it, and is not walked again.
    EXPECT_EQ(g_journal, (Names{"parent.exit", "first.exit", "second.exit"}));
    // second is still alive right after the removal, and is freed by the end of the next frame.
    EXPECT_FALSE(siblingGone);
    CCDirector::sharedDirector()->stepFrame(1.0f / 60);
    EXPECT_TRUE(siblingGone);
}

TEST_F(NodeTest, RemoveAllChildrenExitsAndCleansEveryChild)
{
    CCScene* scene = runScene();
    TraceNode* a = TraceNode::make("a");
    TraceNode* b = TraceNode::make("b");
    scene->addChild(a);
    scene->addChild(b);
    a->scheduleUpdate();
    // b runs on a selector with interval 0 rather than scheduleUpdate; cleanup must cancel both
    // kinds, so the next frame logs nothing.
    b->schedule(schedule_selector(TraceNode::update), 0);
    g_journal.clear();
    scene->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(g_journal, (Names{"a.exit", "b.exit"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    g_journal.clear();
    CCDirector::sharedDirector()->stepFrame(1.0f / 60);
    EXPECT_EQ(g_journal, Names{});
}

TEST_F(NodeTest, AChildAddedByAnUpdateEntersAtOnce)
{
    CCScene* scene = runScene();
    TraceNode* spawner = TraceNode::make("spawner");
    scene->addChild(spawner);
    spawner->scheduleUpdate();
    bool spawned = false;
    spawner->onUpdate = [&] {
        // Added only on the first update: the child enters during that update and is drawn in the
        // same frame, after its parent.
        if (!spawned) spawner->addChild(TraceNode::make("spawned"));
        spawned = true;
    };
    g_journal.clear();
    CCDirector::sharedDirector()->stepFrame(1.0f / 60);
    EXPECT_EQ(g_journal, (Names{"spawner.update", "spawned.enter", "spawner", "spawned"}));
}

TEST_F(NodeTest, PauseHoldsTheNodesCallbacks)
{
    CCScene* scene = runScene();
    TraceNode* node = TraceNode::make("node");
    scene->addChild(node);
    node->scheduleUpdate();
    node->pauseSchedulerAndActions();
    g_journal.clear();
    CCDirector::sharedDirector()->stepFrame(1.0f / 60);
    // Paused, the node is still drawn but its update is skipped; after resume, both happen again.
    EXPECT_EQ(g_journal, (Names{"node"}));
    node->resumeSchedulerAndActions();
    g_journal.clear();
    CCDirector::sharedDirector()->stepFrame(1.0f / 60);
    EXPECT_EQ(g_journal, (Names{"node.update", "node"}));
}

TEST_F(NodeTest, ANodeThatGoesWithoutCleanupIsNoLongerCalled)
{
    CCScene* scene = runScene();
    bool gone = false;
    TraceNode* node = new TraceNode("node", &gone);
    scene->addChild(node);
    node->scheduleUpdate();
    node->schedule(schedule_selector(TraceNode::update), 0.5f);
    // Made with new and released once the scene holds it, so the scene's hold is the one keeping
    // it.
    node->release();
    scene->removeChild(node, false); // no cleanup: its callbacks stay scheduled (paused)
    node->resumeSchedulerAndActions();
    g_journal.clear();
    CCDirector::sharedDirector()->stepFrame(1.0f / 60); // calls it once more, then the pool lets it go
    // Only the per-frame update runs; the 0.5 s selector is not due after 1/60 s.
    EXPECT_EQ(g_journal, (Names{"node.update"}));
    EXPECT_TRUE(gone);
    g_journal.clear();
    // A full second passes the 0.5 s interval, yet nothing is logged once the node is gone.
    CCDirector::sharedDirector()->stepFrame(1.0f);
    EXPECT_EQ(g_journal, Names{});
}
