/*
 * Tests CCActionManager through nodes in a running scene: how elapsed time becomes progress,
 * instant actions, tags, pausing, waiting for onEnter, removal from inside a step, keeping targets
 * alive, and the manager's list of targets. ProbeInterval and ProbeInstant record each progress
 * value they receive; ProbeInterval also counts stops and can run a hook from inside its update.
 * Each frame steps the director by 0.25 s. TearDown drops the probes kept in g_kept, purges the
 * director and finalises the autorelease pool, so each test starts with a fresh director.
 */
#include "engine/actions/CCAction.h"
#include "engine/actions/CCActionManager.h"
#include "engine/base/Base.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

namespace {

// Tests look at their actions after the manager dropped them.
std::vector<RefPtr<CCAction>> g_kept;

// Records every progress value it is given.
class ProbeInterval : public CCActionInterval {
public:
    // The probe is autoreleased, and g_kept also holds a reference of its own, so it can still be
    // read after the manager lets it go.
    static ProbeInterval* make(float duration)
    {
        ProbeInterval* action = new ProbeInterval();
        action->initWithDuration(duration);
        action->autorelease();
        g_kept.emplace_back(action);
        return action;
    }
    void update(float t) override
    {
        progress.push_back(t);
        // The hook runs after the value is recorded, so a hook that stops actions still leaves
        // this step's progress in the list.
        if (onUpdate) onUpdate();
    }
    void stop() override
    {
        // Counted before the base stop so a finished action shows exactly one stop.
        ++stops;
        CCActionInterval::stop();
    }
    std::vector<float> progress;
    std::function<void()> onUpdate;
    int stops = 0;
};

class ProbeInstant : public CCActionInstant {
public:
    void update(float t) override { progress.push_back(t); }
    std::vector<float> progress;
};

class ActionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_kept.clear();
        CCDirector::purgeDirector();
        CCPoolManager::sharedPoolManager()->finalize();
    }
    // One frame is stepped before the node is added, so the scene is already running and the
    // node's actions step from the next frame on.
    CCNode* runningNode()
    {
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        CCDirector::sharedDirector()->stepFrame(0.25f);
        CCNode* node = CCNode::create();
        scene->addChild(node);
        return node;
    }
    void frame() { CCDirector::sharedDirector()->stepFrame(0.25f); }
};

} // namespace

TEST_F(ActionTest, IntervalMapsElapsedTimeToProgress)
{
    CCNode* node = runningNode();
    ProbeInterval* action = ProbeInterval::make(1.0f);
    node->runAction(action);
    // Progress is elapsed time over duration: 0, 0.25, 0.5, 0.75 and 1 over five frames, and the
    // sixth frame finds the action gone.
    for (int i = 0; i < 6; ++i) frame();
    // The first step counts as time 0; the action leaves once it reached 1.
    EXPECT_EQ(action->progress, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(action->stops, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // A finished action no longer points at its target.
    EXPECT_EQ(action->getTarget(), nullptr);
}

TEST_F(ActionTest, ZeroDurationCompletesOnItsFirstStep)
{
    CCNode* node = runningNode();
    ProbeInterval* action = ProbeInterval::make(0);
    node->runAction(action);
    frame();
    // With zero duration the first step jumps straight to 1 instead of recording 0 first.
    EXPECT_EQ(action->progress, (std::vector<float>{1}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantActionsRunOnce)
{
    CCNode* node = runningNode();
    ProbeInstant* action = new ProbeInstant();
    action->autorelease();
    g_kept.emplace_back(action);
    node->runAction(action);
    frame();
    frame();
    // An instant action sees progress 1 once and is removed, so the second frame steps nothing.
    EXPECT_EQ(action->progress, (std::vector<float>{1}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TagsFindAndStopActions)
{
    CCNode* node = runningNode();
    ProbeInterval* a = ProbeInterval::make(5);
    ProbeInterval* b = ProbeInterval::make(5);
    a->setTag(1);
    b->setTag(2);
    node->runAction(a);
    node->runAction(b);
    EXPECT_EQ(node->getActionByTag(2), b);
    // An unknown tag yields nullptr rather than another action.
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    node->stopActionByTag(1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    node->stopAction(b);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemovingActionsDuringTheirStepIsSafe)
{
    CCNode* node = runningNode();
    ProbeInterval* first = ProbeInterval::make(5);
    ProbeInterval* second = ProbeInterval::make(5);
    ProbeInterval* third = ProbeInterval::make(5);
    node->runAction(first);
    node->runAction(second);
    node->runAction(third);
    // From inside its own step, first stops second, which has not stepped yet this frame, and then
    // itself; third must still step, and only third remains.
    first->onUpdate = [&] {
        node->stopAction(second);
        node->stopAction(first); // itself, mid-step
    };
    frame();
    EXPECT_EQ(first->progress.size(), 1u);
    EXPECT_TRUE(second->progress.empty());
    EXPECT_EQ(third->progress.size(), 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, StopAllActionsFromAStepIsSafe)
{
    CCNode* node = runningNode();
    ProbeInterval* first = ProbeInterval::make(5);
    ProbeInterval* second = ProbeInterval::make(5);
    node->runAction(first);
    node->runAction(second);
    // Removing the node with cleanup stops all its actions from inside first's step; second never
    // steps, neither in this frame nor in the next.
    first->onUpdate = [&] { node->removeFromParentAndCleanup(true); };
    frame();
    frame();
    EXPECT_EQ(first->progress.size(), 1u);
    EXPECT_TRUE(second->progress.empty());
}

TEST_F(ActionTest, PausedTargetsHoldTheirActions)
{
    CCNode* node = runningNode();
    ProbeInterval* action = ProbeInterval::make(5);
    node->runAction(action);
    CCActionManager* manager = CCDirector::sharedDirector()->getActionManager();
    // While the target is paused a frame passes without stepping its action; after resuming, one
    // frame steps it once.
    manager->pauseTarget(node);
    EXPECT_TRUE(manager->isTargetPaused(node));
    frame();
    EXPECT_TRUE(action->progress.empty());
    manager->resumeTarget(node);
    frame();
    EXPECT_EQ(action->progress.size(), 1u);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitForOnEnter)
{
    CCNode* scene = runningNode()->getParent();
    CCNode* node = CCNode::create();
    ProbeInterval* action = ProbeInterval::make(5);
    // The action is registered on a node outside the scene but does not step until the node is
    // added and entered.
    node->runAction(action);
    frame();
    EXPECT_TRUE(action->progress.empty());
    scene->addChild(node);
    frame();
    EXPECT_EQ(action->progress.size(), 1u);
}

TEST_F(ActionTest, AManagerKeepsItsTargetAliveWhileActionsRun)
{
    bool gone = false;
    struct Witness : CCNode {
        explicit Witness(bool* flag) : flag(flag) {}
        ~Witness() override { *flag = true; }
        bool* flag;
    };
    Witness* node = new Witness(&gone);
    node->runAction(ProbeInterval::make(5));
    // Dropping the test's own reference leaves the manager's reference as the last one, so the
    // node dies only when removeAllActions lets it go.
    node->release();
    EXPECT_FALSE(gone);
    CCDirector::sharedDirector()->getActionManager()->removeAllActions();
    EXPECT_TRUE(gone);
}

TEST_F(ActionTest, TargetsLeaveTheBookOnceTheirLastActionGoesAndTheOthersKeepTheirOrder)
{
    CCNode* first = runningNode();
    CCActionManager* manager = first->getActionManager();
    std::vector<CCNode*> nodes{first};
    // Forty nodes in the scene, each running one long probe that logs its index when stepped.
    for (int i = 1; i < 40; ++i) {
        nodes.push_back(CCNode::create());
        first->getParent()->addChild(nodes.back());
    }
    std::vector<int> stepped;
    for (int i = 0; i < 40; ++i) {
        ProbeInterval* action = ProbeInterval::make(10.0f);
        action->onUpdate = [&stepped, i] { stepped.push_back(i); };
        nodes[static_cast<size_t>(i)]->runAction(action);
    }
    EXPECT_EQ(manager->targetCount(), 40u);
    // Every other one by stopAllActions, by its action or by tag.
    for (int i = 0; i < 40; i += 2) {
        CCNode* node = nodes[static_cast<size_t>(i)];
        if (i % 6 == 0) node->stopAllActions();
        else if (i % 6 == 2) node->stopAction(g_kept[static_cast<size_t>(i)].get());
        else node->stopActionByTag(kCCActionTagInvalid);
    }
    // Each emptied target leaves the manager's list, whichever way its action was removed.
    EXPECT_EQ(manager->targetCount(), 20u);
    frame();
    std::vector<int> odd;
    for (int i = 1; i < 40; i += 2) odd.push_back(i);
    // The surviving odd-numbered targets step in ascending order, so removals did not reorder the
    // rest.
    EXPECT_EQ(stepped, odd);
    for (int i = 0; i < 40; i += 2) EXPECT_EQ(nodes[static_cast<size_t>(i)]->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ATargetEmptiedDuringAFrameStaysBookedUntilTheFrameEnds)
{
    CCNode* node = runningNode();
    CCNode* other = CCNode::create();
    node->getParent()->addChild(other);
    CCActionManager* manager = node->getActionManager();
    ProbeInterval* action = ProbeInterval::make(10.0f);
    ProbeInterval* later = ProbeInterval::make(10.0f);
    unsigned int countDuringFrame = 0;
    // The node is emptied during its own step and then given a new first action within the same
    // frame.
    action->onUpdate = [&] {
        node->stopAllActions();
        countDuringFrame = manager->targetCount();
        node->runAction(later); // a new first action on the same target, in the same frame
    };
    node->runAction(action);
    other->runAction(ProbeInterval::make(10.0f));
    frame();
    // The emptied target still counts as booked during the frame, and after the frame it stays
    // booked because later was added to it.
    EXPECT_EQ(countDuringFrame, 2u);
    EXPECT_EQ(manager->targetCount(), 2u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frame();
    // The action added mid-frame first steps on the following frame.
    EXPECT_EQ(later->progress.size(), 1u);
}

TEST_F(ActionTest, AnActionMovedToAnotherTargetIsStillFoundForRemoval)
{
    CCNode* node = runningNode();
    CCNode* other = CCNode::create();
    ProbeInterval* action = ProbeInterval::make(10.0f);
    node->runAction(action);
    // The action is pointed at another node after being run; stopAction on the original node must
    // still remove it.
    action->setTarget(other);
    action->setOriginalTarget(other);
    node->stopAction(action);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Removing the only action also takes the original node off the manager's list.
    EXPECT_EQ(node->getActionManager()->targetCount(), 0u);
}
