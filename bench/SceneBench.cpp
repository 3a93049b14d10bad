// Frame cost of the scheduler and the node tree: 10,000 nodes, each with a
// per-frame update, walked and drawn (headless) once per frame.
#include "engine/base/Base.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCScheduler.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCScene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

class SpinningNode : public CCNode {
public:
    void update(float dt) override { setRotation(getRotation() + dt * 90.0f); }
};

// `groups` parents of `perGroup` children each, every node updated each frame.
CCScene* buildScene(int groups, int perGroup, bool scheduleUpdates)
{
    CCScene* scene = CCScene::create();
    for (int g = 0; g < groups; ++g) {
        CCNode* group = CCNode::create();
        group->setPosition(static_cast<float>(g % 40) * 28.0f, static_cast<float>(g / 40) * 20.0f);
        scene->addChild(group, g % 3 - 1);
        for (int i = 0; i < perGroup; ++i) {
            SpinningNode* node = new SpinningNode();
            node->autorelease();
            node->setContentSize(CCSize(16, 16));
            node->setAnchorPoint(CCPoint(0.5f, 0.5f));
            node->setPosition(static_cast<float>(i % 10) * 2.0f, static_cast<float>(i / 10) * 2.0f);
            group->addChild(node, i % 5 - 2);
            if (scheduleUpdates) node->scheduleUpdate();
        }
    }
    return scene;
}

void runFrames(benchmark::State& state, bool scheduleUpdates)
{
    const int nodes = static_cast<int>(state.range(0));
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(buildScene(nodes / 100, 100, scheduleUpdates));
    director->stepFrame(1.0f / 60);
    for (auto _ : state) director->stepFrame(1.0f / 60);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * nodes);
    CCDirector::purgeDirector();
    CCPoolManager::sharedPoolManager()->finalize();
}

void BM_SceneFrameWithUpdates(benchmark::State& state)
{
    runFrames(state, true);
}
BENCHMARK(BM_SceneFrameWithUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameWalkOnly(benchmark::State& state)
{
    runFrames(state, false);
}
BENCHMARK(BM_SceneFrameWalkOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Scheduling and unscheduling the updates of 10,000 targets.
void BM_SchedulerChurn(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<RefPtr<CCNode>> nodes;
    for (int i = 0; i < count; ++i) nodes.emplace_back(CCNode::create());
    CCScheduler* scheduler = new CCScheduler();
    for (auto _ : state) {
        for (auto& node : nodes) scheduler->scheduleUpdateForTarget(node.get(), 0, false);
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
