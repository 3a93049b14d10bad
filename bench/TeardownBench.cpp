// Costs that must grow linearly with the count: the clean-up of a running
// tree of animated nodes, removing every child of one parent one by one, and
// registering touch delegates. Each size is measured against the same work
// at 1,000 items in the same run; the ratio compares the cost per item, so
// 1.0 means the cost of one item does not depend on how many there are.
#include "FloorComparison.h"

#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCRepeatForever.h"
#include "engine/base/Base.h"
#include "engine/input/CCTouchDelegate.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCScene.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr int kFloorItems = 1000;

// A node with `count` children, each running an endless action, on the running scene.
RefPtr<CCNode> animatedTree(CCScene* scene, int count)
{
    RefPtr<CCNode> holder(CCNode::create());
    for (int i = 0; i < count; ++i) {
        CCNode* node = CCNode::create();
        holder->addChild(node);
        node->runAction(CCRepeatForever::create(CCDelayTime::create(1.0f)));
    }
    scene->addChild(holder.get());
    return holder;
}

void BM_CleanupAnimatedTree(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* scene = CCScene::create();
    director->runWithScene(scene);
    director->stepFrame(1.0f / 60);
    bench::FloorComparison comparison(state);
    const auto cleanUp = [&](int items) {
        RefPtr<CCNode> tree = animatedTree(scene, items);
        director->stepFrame(1.0f / 60);
        return tree;
    };
    for (auto _ : state) {
        RefPtr<CCNode> tree = cleanUp(count);
        comparison.subject([&] { tree->removeFromParentAndCleanup(true); });
        RefPtr<CCNode> small = cleanUp(kFloorItems);
        comparison.floor([&] { small->removeFromParentAndCleanup(true); });
        tree.reset();
        small.reset();
        CCPoolManager::sharedPoolManager()->finalize();
    }
    comparison.reportPerItem(count, kFloorItems);
    CCDirector::purgeDirector();
    CCPoolManager::sharedPoolManager()->finalize();
}
BENCHMARK(BM_CleanupAnimatedTree)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

RefPtr<CCNode> parentOf(int count, std::vector<CCNode*>& children)
{
    RefPtr<CCNode> parent(CCNode::create());
    children.clear();
    for (int i = 0; i < count; ++i) {
        CCNode* child = CCNode::create();
        parent->addChild(child, i * 3 / count); // three z orders, each added after the last
        children.push_back(child);
    }
    return parent;
}

// In the order they were added, as a game removes what it spawned.
void BM_RemoveEachChild(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    bench::FloorComparison comparison(state);
    std::vector<CCNode*> children;
    for (auto _ : state) {
        RefPtr<CCNode> parent = parentOf(count, children);
        comparison.subject([&] {
            for (CCNode* child : children) child->removeFromParent();
        });
        RefPtr<CCNode> small = parentOf(kFloorItems, children);
        comparison.floor([&] {
            for (CCNode* child : children) child->removeFromParent();
        });
        CCPoolManager::sharedPoolManager()->finalize();
    }
    comparison.reportPerItem(count, kFloorItems);
    CCDirector::purgeDirector();
    CCPoolManager::sharedPoolManager()->finalize();
}
BENCHMARK(BM_RemoveEachChild)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMicrosecond);

class Delegate : public CCTouchDelegate {};

// Buttons of a menu: the same priority, each swallowing its touches.
void BM_AddTargetedDelegate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<Delegate> delegates(static_cast<size_t>(count));
    bench::FloorComparison comparison(state);
    CCTouchDispatcher* dispatcher = new CCTouchDispatcher();
    const auto registerFirst = [&](int items) {
        for (int i = 0; i < items; ++i) dispatcher->addTargetedDelegate(&delegates[static_cast<size_t>(i)], 0, true);
    };
    for (auto _ : state) {
        comparison.subject([&] { registerFirst(count); });
        dispatcher->removeAllDelegates();
        comparison.floor([&] { registerFirst(kFloorItems); });
        dispatcher->removeAllDelegates();
    }
    comparison.reportPerItem(count, kFloorItems);
    dispatcher->release();
}
BENCHMARK(BM_AddTargetedDelegate)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
