// Frame cost of the scheduler and the node tree: 10,000 nodes (and 1,000,
// which stay in the core's cache), each with a per-frame update, walked and
// drawn (headless) once per frame, against the same transforms worked out
// over flat arrays.
#include "engine/base/Base.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCScheduler.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCScene.h"

#include "FloorComparison.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <vector>

namespace {

using namespace engine;

class SpinningNode : public CCNode {
public:
    // The node turns 90 degrees a second: at dt = 1/60 each frame adds 1.5 degrees, the same step
    // FlatTree::frame takes.
    void update(float dt) override { setRotation(getRotation() + dt * 90.0f); }
};

// `groups` parents of `perGroup` children each, every node updated each frame.
CCScene* buildScene(int groups, int perGroup, bool scheduleUpdates)
{
    CCScene* scene = CCScene::create();
    for (int g = 0; g < groups; ++g) {
        CCNode* group = CCNode::create();
        // Groups sit on a 40-wide grid, 28 apart across and 20 down, so g = 41 lands at (28, 20);
        // FlatTree repeats this formula, so the two must change together.
        group->setPosition(static_cast<float>(g % 40) * 28.0f, static_cast<float>(g / 40) * 20.0f);
        // The groups' z orders cycle through -1, 0 and 1.
        scene->addChild(group, g % 3 - 1);
        for (int i = 0; i < perGroup; ++i) {
            SpinningNode* node = new SpinningNode();
            node->autorelease();
            node->setContentSize(CCSize(16, 16));
            node->setAnchorPoint(CCPoint(0.5f, 0.5f));
            // Leaves sit on a 10-wide grid 2 apart (i = 23 at (6, 4)), with z orders cycling from
            // -2 to 2; FlatTree uses the same positions.
            node->setPosition(static_cast<float>(i % 10) * 2.0f, static_cast<float>(i / 10) * 2.0f);
            group->addChild(node, i % 5 - 2);
            // Without this the tree is still walked and drawn, but no node gets update calls.
            if (scheduleUpdates) node->scheduleUpdate();
        }
    }
    return scene;
}

// The floor: the same tree as flat arrays, each frame turning every leaf (with
// updates), building its affine transform and joining it to its parent's
// (cached), or only joining the cached transforms (walk only).
class FlatTree {
public:
    FlatTree(int groups, int perGroup)
    {
        for (int g = 0; g < groups; ++g) {
            m_groups.push_back(translation(static_cast<float>(g % 40) * 28.0f, static_cast<float>(g / 40) * 20.0f));
            for (int i = 0; i < perGroup; ++i) {
                Leaf leaf;
                leaf.x = static_cast<float>(i % 10) * 2.0f;
                leaf.y = static_cast<float>(i / 10) * 2.0f;
                leaf.group = g;
                leaf.local = local(leaf);
                m_leaves.push_back(leaf);
            }
        }
        // Both vectors are sized once here, so frame() writes in place without allocating.
        m_groupWorld.resize(m_groups.size());
        m_world.resize(m_leaves.size());
    }

    void frame(float dt, bool updates)
    {
        // The scene root adds only identity, yet the join is kept so each group pays one concat,
        // as a node would.
        for (size_t g = 0; g < m_groups.size(); ++g) m_groupWorld[g] = concat(m_groups[g], identity());
        for (size_t i = 0; i < m_leaves.size(); ++i) {
            Leaf& leaf = m_leaves[i];
            if (updates) {
                leaf.rotation += dt * 90.0f;
                leaf.local = local(leaf);
            }
            // The leaf comes first, then its group: concat(t1, t2) applies t1 before t2.
            m_world[i] = concat(leaf.local, m_groupWorld[static_cast<size_t>(leaf.group)]);
        }
        // Nothing reads m_world, so these calls keep the compiler from dropping the work.
        benchmark::DoNotOptimize(m_world.data());
        benchmark::ClobberMemory();
    }

private:
    struct Leaf {
        float x = 0, y = 0, rotation = 0;
        int group = 0;
        CCAffineTransform local;
    };

    static CCAffineTransform identity() { return CCAffineTransform{}; }
    static CCAffineTransform translation(float x, float y)
    {
        CCAffineTransform t;
        t.tx = x;
        t.ty = y;
        return t;
    }
    // 16 x 16, anchored at its centre, turned clockwise.
    static CCAffineTransform local(const Leaf& leaf)
    {
        // Degrees become radians, negated so a positive rotation turns clockwise.
        const float radians = -leaf.rotation * 0.01745329252f;
        const float c = std::cos(radians), s = std::sin(radians);
        CCAffineTransform t;
        t.a = c;
        t.b = s;
        t.c = -s;
        t.d = c;
        // Taking off the rotated anchor offset (8, 8) puts the centre at (x, y): with rotation 0,
        // tx = x - 8, so local (8, 8) maps to x.
        t.tx = leaf.x - c * 8.0f + s * 8.0f;
        t.ty = leaf.y - s * 8.0f - c * 8.0f;
        return t;
    }
    static CCAffineTransform concat(const CCAffineTransform& t1, const CCAffineTransform& t2)
    {
        CCAffineTransform t;
        t.a = t1.a * t2.a + t1.b * t2.c;
        t.b = t1.a * t2.b + t1.b * t2.d;
        t.c = t1.c * t2.a + t1.d * t2.c;
        t.d = t1.c * t2.b + t1.d * t2.d;
        // t1's translation passes through t2's linear part before t2's own translation is added.
        t.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
        t.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
        return t;
    }

    std::vector<CCAffineTransform> m_groups;
    std::vector<CCAffineTransform> m_groupWorld;
    std::vector<Leaf> m_leaves;
    std::vector<CCAffineTransform> m_world;
};

void runFrames(benchmark::State& state, bool scheduleUpdates)
{
    // 1,000 nodes give 10 groups of 100 and 10,000 give 100 groups; a count that is not a multiple
    // of 100 is cut down.
    const int nodes = static_cast<int>(state.range(0));
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(buildScene(nodes / 100, 100, scheduleUpdates));
    // One frame runs before the loop, so the measured frames are never the scene's first.
    director->stepFrame(1.0f / 60);
    FlatTree flat(nodes / 100, 100);
    bench::FloorComparison comparison(state);
    for (auto _ : state) {
        // Each iteration runs one engine frame and then one floor frame.
        comparison.subject([&] { director->stepFrame(1.0f / 60); });
        comparison.floor([&] { flat.frame(1.0f / 60, scheduleUpdates); });
    }
    comparison.report();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * nodes);
    // Purging the director and draining the pool leave nothing of this scene for the next
    // argument.
    CCDirector::purgeDirector();
    CCPoolManager::sharedPoolManager()->finalize();
}

void BM_SceneFrameWithUpdates(benchmark::State& state)
{
    runFrames(state, true);
}
// With UseManualTime the reported time is the one set through the state, not the wall time of the
// loop body.
BENCHMARK(BM_SceneFrameWithUpdates)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SceneFrameWalkOnly(benchmark::State& state)
{
    runFrames(state, false);
}
BENCHMARK(BM_SceneFrameWalkOnly)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Scheduling and unscheduling the updates of 10,000 targets.
void BM_SchedulerChurn(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // The nodes stay held here for the whole run and are cleared only after the scheduler is
    // released.
    std::vector<RefPtr<CCNode>> nodes;
    for (int i = 0; i < count; ++i) nodes.emplace_back(CCNode::create());
    CCScheduler* scheduler = new CCScheduler();
    for (auto _ : state) {
        for (auto& node : nodes) scheduler->scheduleUpdateForTarget(node.get(), 0, false);
        // Each round ticks once with all targets scheduled and once after they are removed, so
        // both ticks count in the churn's cost.
        scheduler->update(1.0f / 60);
        for (auto& node : nodes) scheduler->unscheduleUpdateForTarget(node.get());
        scheduler->update(1.0f / 60);
    }
    scheduler->release();
    nodes.clear();
    CCDirector::purgeDirector();
    CCPoolManager::sharedPoolManager()->finalize();
}
BENCHMARK(BM_SchedulerChurn)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
