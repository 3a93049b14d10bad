// The scene walk's cached world matrices and its list of children: every
// change shows in the next walk, and changes made during a walk are safe.
#include "engine/base/Base.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/MatrixStack.h"
#include "engine/scene/CCNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Probe names in draw order, cleared in SetUp.
std::vector<std::string> g_drawn;

// Keeps the matrix it was drawn with; `onDraw` may change the tree.
class Probe : public CCNode {
public:
    static Probe* make(const std::string& name)
    {
        Probe* probe = new Probe();
        probe->m_name = name;
        // Autoreleased; the tree's holds keep each probe once added.
        probe->autorelease();
        return probe;
    }
    void draw() override
    {
        g_drawn.push_back(m_name);
        drawn = MatrixStack::top();
        // The name and matrix are kept before onDraw runs, so a hook that changes the tree acts
        // after this node's draw is recorded.
        if (onDraw) onDraw();
    }
    Mat4 drawn = Mat4::identity();
    std::function<void()> onDraw;

private:
    std::string m_name;
};

class NodeWalkTest : public ::testing::Test {
protected:
    void SetUp() override { g_drawn.clear(); }
    void TearDown() override
    {
        CCDirector::purgeDirector();
        CCPoolManager::sharedPoolManager()->finalize();
        // Several cases translate or load the stack without undoing it, so the stack is reset
        // after each test.
        MatrixStack::reset();
    }
};

void expectMatrix(const Mat4& actual, const Mat4& expected)
{
    // All 16 elements are compared within 1e-3, reporting the index of any mismatch.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-3f) << "element " << i;
}

// A turned parent under a plain root, holding a child placed by its centre.
struct TurnedPair {
    CCNode* root;
    Probe* parent;
    Probe* child;

    // The child's anchor (5, 3), the centre of its 10 x 6 content, lands on (5, 7) in a parent
    // turned 15 degrees. Each of its matrices therefore mixes anchor, position and the parent's
    // turn.
    static TurnedPair make()
    {
        TurnedPair pair{CCNode::create(), Probe::make("parent"), Probe::make("child")};
        pair.root->addChild(pair.parent);
        pair.parent->addChild(pair.child);
        pair.parent->setPosition(30, 20);
        pair.parent->setRotation(15);
        pair.child->setContentSize(CCSize(10, 6));
        pair.child->setAnchorPoint(CCPoint(0.5f, 0.5f));
        pair.child->setPosition(5, 7);
        return pair;
    }
};

std::vector<int> tags(CCNode* parent)
{
    std::vector<int> found;
    if (parent->getChildren())
        for (CCObject* child : *parent->getChildren()) found.push_back(static_cast<CCNode*>(child)->getTag());
    return found;
}

struct Change {
    const char* name;
    // Receives root, parent and child; each case changes one input to the child's world matrix.
    std::function<void(CCNode* root, CCNode* parent, CCNode* child)> apply;
};

class WorldMatrixTest : public NodeWalkTest, public ::testing::WithParamInterface<Change> {};

} // namespace

TEST_P(WorldMatrixTest, TheNextWalkShowsTheChange)
{
    const auto [root, parent, child] = TurnedPair::make();
    root->visit();
    root->visit(); // a walk over the cached matrices first

    // The change lands after the matrices are cached, so a walk that reused stale ones would draw
    // with the old transform.
    GetParam().apply(root, parent, child);
    root->visit();
    // The walk leaves the stack at its starting level, so its top is the matrix below the root,
    // which the matrix cases change.
    const Mat4 base = MatrixStack::top();
    // Drawn matrix = base times the node's whole affine world transform, checked for child and
    // parent alike.
    expectMatrix(child->drawn, base * Mat4::fromAffine(child->nodeToWorldTransform()));
    expectMatrix(parent->drawn, base * Mat4::fromAffine(parent->nodeToWorldTransform()));
}

// Each case changes one thing: a child property, an ancestor, the child's parent, or the stack
// matrix under the root. The last two stack cases are not flat 2D, one through a z translation and
// one through a projective m[11].
INSTANTIATE_TEST_SUITE_P(
    Changes, WorldMatrixTest,
    ::testing::Values(Change{"position", [](CCNode*, CCNode*, CCNode* c) { c->setPosition(-4, 9); }},
                      Change{"position_x", [](CCNode*, CCNode*, CCNode* c) { c->setPositionX(12); }},
                      Change{"rotation", [](CCNode*, CCNode*, CCNode* c) { c->setRotation(-40); }},
                      Change{"scale", [](CCNode*, CCNode*, CCNode* c) { c->setScale(2); }},
                      Change{"scale_x", [](CCNode*, CCNode*, CCNode* c) { c->setScaleX(3); }},
                      Change{"scale_y", [](CCNode*, CCNode*, CCNode* c) { c->setScaleY(0.5f); }},
                      Change{"anchor", [](CCNode*, CCNode*, CCNode* c) { c->setAnchorPoint(CCPoint(1, 0)); }},
                      Change{"content_size", [](CCNode*, CCNode*, CCNode* c) { c->setContentSize(CCSize(40, 2)); }},
                      Change{"ignore_anchor", [](CCNode*, CCNode*, CCNode* c) { c->ignoreAnchorPointForPosition(true); }},
                      Change{"parent_moves", [](CCNode*, CCNode* p, CCNode*) { p->setPosition(-50, 3); }},
                      Change{"parent_turns", [](CCNode*, CCNode* p, CCNode*) { p->setRotation(100); }},
                      Change{"grandparent_scales", [](CCNode* r, CCNode*, CCNode*) { r->setScale(0.25f); }},
                      Change{"new_parent",
                             [](CCNode* r, CCNode*, CCNode* c) {
                                 CCNode* other = CCNode::create();
                                 other->setPosition(200, 100);
                                 r->addChild(other);
                                 // hold keeps the child referenced while it has no parent, between
                                 // the removal and the new add.
                                 const RefPtr<CCNode> hold(c);
                                 c->removeFromParent();
                                 other->addChild(c);
                             }},
                      Change{"matrix_below_the_root", [](CCNode*, CCNode*, CCNode*) { MatrixStack::translate(7, -3, 0); }},
                      Change{"matrix_loaded", [](CCNode*, CCNode*, CCNode*) {
                                 // Replaces the top matrix with a scale of 2 plus an offset of (1,
                                 // 1).
                                 MatrixStack::load(Mat4::fromAffine(CCAffineTransformMake(2, 0, 0, 2, 1, 1)));
                             }},
                      Change{"matrix_with_depth", [](CCNode*, CCNode*, CCNode*) { MatrixStack::translate(4, 2, -9); }},
                      Change{"matrix_with_perspective", [](CCNode*, CCNode*, CCNode*) {
                                 Mat4 perspective = Mat4::identity();
                                 // A non-zero m[11] makes w depend on z, so the product is no
                                 // longer a flat 2D affine.
                                 perspective.m[11] = -0.01f;
                                 MatrixStack::multiply(perspective);
                             }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(NodeWalkTest, ChildrenRemovedAndAddedDuringAWalkAreSafe)
{
    CCNode* root = CCNode::create();
    Probe* nodes[5];
    for (int i = 0; i < 5; ++i) {
        nodes[i] = Probe::make(std::to_string(i));
        root->addChild(nodes[i], 0, i);
    }
    // While node 1 draws, it removes an already drawn node, itself and one not yet drawn, and adds
    // a child; only the removal of 3 changes this walk.
    nodes[1]->onDraw = [&] {
        nodes[0]->removeFromParent(); // already drawn
        nodes[1]->removeFromParent(); // itself
        nodes[3]->removeFromParent(); // not drawn yet
        root->addChild(Probe::make("new"), 0, 9);
        nodes[1]->onDraw = nullptr;
    };
    root->visit();
    // 3 is skipped; the new child waits for the next walk.
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"0", "1", "2", "4"}));
    EXPECT_EQ(tags(root), (std::vector<int>{2, 4, 9}));
    EXPECT_EQ(root->getChildrenCount(), 3u);
    g_drawn.clear();
    root->visit();
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"2", "4", "new"}));
}

TEST_F(NodeWalkTest, ASiblingRemovedByOnExitGetsOnExitOnce)
{
    CCNode* scene = CCNode::create();
    CCNode* parent = CCNode::create();
    scene->addChild(parent);
    // Calling onEnter by hand makes the subtree running without a director, so the removal below
    // sends onExit.
    scene->onEnter();
    std::vector<int> exits;
    class Leaving : public CCNode {
    public:
        std::function<void()> hook;
        void onExit() override
        {
            // The hook runs before the base exit reaches any children.
            if (hook) hook();
            CCNode::onExit();
        }
    };
    std::vector<Leaving*> children;
    for (int i = 0; i < 4; ++i) {
        auto* child = new Leaving();
        child->autorelease();
        child->hook = [&exits, i] { exits.push_back(i); };
        parent->addChild(child, 0, i);
        children.push_back(child);
    }
    // Child 1's exit removes child 2 mid-walk; 2 must exit exactly once and 3 must still be
    // reached.
    children[1]->hook = [&] {
        exits.push_back(1);
        children[2]->removeFromParent();
    };
    parent->removeFromParent();
    EXPECT_EQ(exits, (std::vector<int>{0, 1, 2, 3}));
    // parent left the scene with its children; only 2 was removed from it.
    EXPECT_EQ(tags(parent), (std::vector<int>{0, 1, 3}));
    for (Leaving* child : children) EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeWalkTest, RemovingManyChildrenKeepsTheRestInOrder)
{
    std::vector<bool> destroyed(100, false); // outlives the children
    // held keeps the parent alive through the pool finalize below.
    const RefPtr<CCNode> held(CCNode::create());
    CCNode* parent = held.get();
    class Watched : public CCNode {
    public:
        explicit Watched(std::vector<bool>& flags, size_t index) : m_flags(flags), m_index(index) {}
        ~Watched() override { m_flags[m_index] = true; }

    private:
        std::vector<bool>& m_flags;
        size_t m_index;
    };
    for (int i = 0; i < 100; ++i) {
        auto* child = new Watched(destroyed, static_cast<size_t>(i));
        // z = i % 2: even tags at z 0 come before odd tags at z 1, each group in arrival order.
        parent->addChild(child, i % 2, i); // odd tags behind the even ones
        // After this release the parent's hold is the only one.
        child->release();
    }
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i) {
        // Multiples of 3 and everything from 90 up go: 30 evens and 30 odds below 90 remain, 60 in
        // all.
        if (i % 3 == 0 || i >= 90) parent->removeChildByTag(i);
    }
    for (int i = 0; i < 90; i += 2)
        if (i % 3) expected.push_back(i);
    for (int i = 1; i < 90; i += 2)
        if (i % 3) expected.push_back(i);
    EXPECT_EQ(parent->getChildrenCount(), expected.size());
    EXPECT_EQ(parent->getChildByTag(3), nullptr);
    ASSERT_NE(parent->getChildByTag(4), nullptr);
    EXPECT_EQ(tags(parent), expected);
    // Removed children go when the frame's pool drains, as before.
    EXPECT_FALSE(destroyed[0]);
    CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_TRUE(destroyed[0]);
    EXPECT_TRUE(destroyed[99]);
    // 4 is still a child, so it survives the drain.
    EXPECT_FALSE(destroyed[4]);

    // Added and reordered after the removals: still by z order, then arrival.
    parent->addChild(CCNode::create(), 0, 1000);
    parent->reorderChild(parent->getChildByTag(4), 1);
    expected.erase(std::find(expected.begin(), expected.end(), 4));
    // With 4 gone, 29 evens remain, so the new z 0 child goes at index 29; 4, now at z 1, is the
    // newest there and goes last.
    expected.insert(expected.begin() + 29, 1000);
    expected.push_back(4);
    EXPECT_EQ(tags(parent), expected);
}

// A pass that walks part of the tree again from inside a draw (as a mirror
// does), under another matrix, leaves the matrices of the outer walk alone.
TEST_F(NodeWalkTest, AWalkAgainInsideADrawKeepsTheOuterMatrices)
{
    CCNode* root = CCNode::create();
    Probe* parent = Probe::make("parent");
    Probe* child = Probe::make("child");
    Probe* after = Probe::make("after");
    root->addChild(parent);
    parent->addChild(child);
    parent->addChild(after);
    parent->setPosition(30, 20);
    parent->setRotation(15);
    child->setPosition(5, 7);
    after->setPosition(-3, 2);
    root->visit();

    Mat4 moved = Mat4::identity();
    moved.m[12] = 100;
    Mat4 innerParent = Mat4::identity();
    // again limits the inner walk to once; otherwise child's draw inside the inner walk would
    // start yet another.
    bool again = true;
    child->onDraw = [&] {
        if (!again) return;
        again = false;
        // Push and load give the inner walk its own base, a translation of 100 in x; pop restores
        // the outer one.
        MatrixStack::push();
        MatrixStack::load(moved);
        parent->visit();
        innerParent = parent->drawn;
        MatrixStack::pop();
    };
    g_drawn.clear();
    root->visit();
    const Mat4 base = MatrixStack::top();
    // Outer parent and child, then the inner parent, child and after, then the outer after.
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"parent", "child", "parent", "child", "after", "after"}));
    // The inner walk starts at parent, so its matrix is moved times parent's transform relative to
    // the untransformed root.
    expectMatrix(innerParent, moved * Mat4::fromAffine(parent->nodeToParentTransform()));
    // after, drawn by the outer walk once the inner one has returned, still uses the outer base.
    expectMatrix(after->drawn, base * Mat4::fromAffine(after->nodeToWorldTransform()));
    root->visit();
    // A further walk shows no probe kept a matrix from the inner walk.
    for (Probe* probe : {parent, child, after})
        expectMatrix(probe->drawn, base * Mat4::fromAffine(probe->nodeToWorldTransform()));
}

// Under a matrix that is not a flat 2D transform each level is the whole
// product; back under a flat one, the kept transforms follow every change
// made meanwhile.
TEST_F(NodeWalkTest, AWalkUnderAMatrixWithDepthAndBackAgain)
{
    const auto [root, parent, child] = TurnedPair::make();
    root->visit();

    Mat4 deep = Mat4::identity();
    // A z scale, a non-zero m[11] and a z offset make deep something other than a flat 2D matrix.
    deep.m[10] = 3;
    deep.m[11] = -0.02f;
    deep.m[14] = 6;
    MatrixStack::push();
    MatrixStack::load(deep);
    // Changed under the deep base and checked against it, so the full product must be used.
    child->setRotation(-70);
    root->visit();
    expectMatrix(child->drawn, deep * Mat4::fromAffine(child->nodeToWorldTransform()));
    expectMatrix(parent->drawn, deep * Mat4::fromAffine(parent->nodeToWorldTransform()));
    // The push left two levels; the walk itself leaves none.
    EXPECT_EQ(MatrixStack::depth(), 2u);
    MatrixStack::pop();

    // Changed after popping back to a flat base; the next walk must pick this up as well.
    parent->setScale(2);
    root->visit();
    const Mat4 base = MatrixStack::top();
    expectMatrix(child->drawn, base * Mat4::fromAffine(child->nodeToWorldTransform()));
    expectMatrix(parent->drawn, base * Mat4::fromAffine(parent->nodeToWorldTransform()));
}

// Removals outside a walk leave empty slots until the list is next changed or
// handed out; a walk over them draws the rest in order.
TEST_F(NodeWalkTest, AWalkOverEmptySlotsDrawsTheRest)
{
    CCNode* root = CCNode::create();
    std::vector<Probe*> children;
    for (int i = 0; i < 12; ++i) {
        children.push_back(Probe::make(std::to_string(i)));
        // Children 0..5 at z -1, 6..11 at z 1.
        root->addChild(children.back(), i < 6 ? -1 : 1);
    }
    // Five removals outside a walk; the walk must draw the other seven in order.
    for (int i : {1, 4, 5, 6, 9}) children[static_cast<size_t>(i)]->removeFromParent();
    root->visit();
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"0", "2", "3", "7", "8", "10", "11"}));
}

namespace {

// Overrides visit: the walk must call it, whatever shortcut it takes for plain nodes.
class OwnVisit : public CCNode {
public:
    static OwnVisit* make(bool visitChildren)
    {
        OwnVisit* node = new OwnVisit();
        node->m_visitChildren = visitChildren;
        node->autorelease();
        return node;
    }
    // Counts each call; with m_visitChildren false the walk stops here, so nothing beneath this
    // node draws.
    void visit() override
    {
        ++visits;
        if (m_visitChildren) CCNode::visit();
    }
    int visits = 0;

private:
    bool m_visitChildren = true;
};

struct Placement {
    const char* name;
    std::function<void(CCNode* node)> apply;
};

class PlacementTest : public NodeWalkTest, public ::testing::WithParamInterface<Placement> {};

} // namespace

TEST_F(NodeWalkTest, AClassThatOverridesVisitIsCalledByTheWalk)
{
    CCNode* root = CCNode::create();
    OwnVisit* walking = OwnVisit::make(true);
    OwnVisit* stopping = OwnVisit::make(false);
    CCNode* plain = CCNode::create();
    root->addChild(plain);
    // walking sits under a plain node, so the walk must reach its override from a plain parent;
    // stopping sits right under root.
    plain->addChild(walking);
    root->addChild(stopping);
    walking->addChild(Probe::make("below_walking"));
    stopping->addChild(Probe::make("below_stopping"));
    root->visit();
    root->visit();
    // Both walks call each override, including the second walk over cached state.
    EXPECT_EQ(walking->visits, 2);
    EXPECT_EQ(stopping->visits, 2);
    // Only the probe under walking draws, once per walk.
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"below_walking", "below_walking"}));
    EXPECT_EQ(MatrixStack::depth(), 1u);
}

// A leaf that draws nothing takes no level of the stack; its matrix still
// follows its transform for the children it gets later.
TEST_F(NodeWalkTest, ALeafThatDrawsNothingStillPlacesLaterChildren)
{
    CCNode* root = CCNode::create();
    CCNode* leaf = CCNode::create();
    root->addChild(leaf);
    leaf->setPosition(40, -8);
    root->visit();
    leaf->setRotation(30);
    root->setPosition(3, 4);
    root->visit();
    // leaf draws nothing and has no children, so the walk adds no stack level for it, even after
    // its turn and root's move.
    EXPECT_EQ(MatrixStack::depth(), 1u);
    Probe* child = Probe::make("child");
    child->setPosition(2, 1);
    // Added after both changes, the child must be drawn with leaf's current transform.
    leaf->addChild(child);
    root->visit();
    const Mat4 base = MatrixStack::top();
    expectMatrix(child->drawn, base * Mat4::fromAffine(child->nodeToWorldTransform()));
}

// The same transforms give the same matrices whether the parent is a plain
// node (walked without the virtual call) or one that overrides visit.
TEST_P(PlacementTest, PlainAndOverridingParentsDrawTheSame)
{
    CCNode* root = CCNode::create();
    root->setPosition(11, -6);
    root->setRotation(-20);
    CCNode* plainParent = CCNode::create();
    OwnVisit* ownParent = OwnVisit::make(true);
    Probe* underPlain = Probe::make("plain");
    Probe* underOwn = Probe::make("own");
    root->addChild(plainParent);
    root->addChild(ownParent);
    plainParent->addChild(underPlain);
    ownParent->addChild(underOwn);
    // The same content size and change go to both parents and both children, so the two branches
    // differ only in the parent's visit.
    for (CCNode* node : std::initializer_list<CCNode*>{plainParent, ownParent, underPlain, underOwn}) {
        node->setContentSize(CCSize(12, 8));
        GetParam().apply(node);
    }
    root->visit();
    // A second walk runs over cached state.
    root->visit();
    const Mat4 base = MatrixStack::top();
    // Both children drew the same matrix, and it equals base times the world transform.
    expectMatrix(underPlain->drawn, underOwn->drawn);
    expectMatrix(underPlain->drawn, base * Mat4::fromAffine(underPlain->nodeToWorldTransform()));
}

// The cases mix moves, turns, negative and unequal scales, off-centre anchors and an ignored
// anchor; hidden_then_shown turns visibility back on before moving, so the node draws and its move
// must show.
INSTANTIATE_TEST_SUITE_P(
    Transforms, PlacementTest,
    ::testing::Values(Placement{"identity", [](CCNode*) {}},
                      Placement{"moved", [](CCNode* n) { n->setPosition(-7, 13); }},
                      Placement{"turned", [](CCNode* n) { n->setRotation(123); }},
                      Placement{"scaled", [](CCNode* n) {
                                    n->setScaleX(1.5f);
                                    n->setScaleY(-0.5f);
                                }},
                      Placement{"anchored", [](CCNode* n) {
                                    n->setAnchorPoint(CCPoint(0.25f, 1));
                                    n->setRotation(45);
                                    n->setScale(2);
                                }},
                      Placement{"anchor_ignored", [](CCNode* n) {
                                    n->setAnchorPoint(CCPoint(0.5f, 0.5f));
                                    n->ignoreAnchorPointForPosition(true);
                                    n->setPosition(5, 5);
                                    n->setRotation(-90);
                                }},
                      Placement{"hidden_then_shown", [](CCNode* n) {
                                    n->setVisible(false);
                                    n->setVisible(true);
                                    n->setPosition(1, 2);
                                }}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });
