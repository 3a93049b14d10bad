/*
 * Checks that an animate action picks the sprite frame from elapsed time, restores or keeps the
 * last frame on stop, and plays correctly inside repeat wrappers and under the director's main
 * loop. AnimateTest builds animations from the fixture's one-pixel frames and keeps a reference to
 * each in m_frames, so shownFrame can map whatever the sprite displays back to an index. Every
 * test calls start, which starts the action and takes its time-0 step, before stepping on by
 * chosen amounts.
 */
#include "ActionTestSupport.h"

#include "engine/actions/CCAnimate.h"
#include "engine/actions/CCAnimation.h"
#include "engine/actions/CCAnimationFrame.h"
#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCRepeatForever.h"
#include "engine/scene/CCScene.h"

using namespace engine;
using action_test::ConcreteActionTest;

namespace {

class AnimateTest : public ConcreteActionTest {
protected:
    // Four frames of 0.25 s each.
    CCAnimation* fourFrames(bool restore = false)
    {
        // Frames are appended to m_frames in creation order, so frame i of this animation is index
        // i in shownFrame, and the vector's references keep them alive for the whole test.
        CCArray* frames = CCArray::create();
        for (int i = 0; i < 4; ++i) {
            m_frames.push_back(frame(i));
            frames->addObject(m_frames.back().get());
        }
        // Four frames at 0.25 s per delay unit give a 1.0 s animation, as the duration check in
        // the first test confirms.
        CCAnimation* animation = CCAnimation::createWithSpriteFrames(frames, 0.25f);
        animation->setRestoreOriginalFrame(restore);
        return animation;
    }

    // Index of the frame the sprite shows, -1 for none of ours.
    int shownFrame(CCSprite* target) const
    {
        // Linear search; the first matching frame wins.
        for (size_t i = 0; i < m_frames.size(); ++i)
            if (target->isFrameDisplayed(m_frames[i].get())) return static_cast<int>(i);
        return -1;
    }

    std::vector<RefPtr<CCSpriteFrame>> m_frames;
};

} // namespace

TEST_F(AnimateTest, FrameIndexFollowsTheDelayPerFrame)
{
    CCSprite* target = sprite();
    CCAnimate* animate = CCAnimate::create(fourFrames());
    EXPECT_FLOAT_EQ(1.0f, animate->getDuration());
    start(animate, target);
    EXPECT_EQ(0, shownFrame(target));
    // Frame i covers [0.25 i, 0.25 (i + 1)), so at exactly 0.25 s the index switches to 1, while
    // at the full 1.0 s it stays on 3 rather than wrapping to 0.
    const std::vector<std::pair<float, int>> table = {
        {0.125f, 0}, {0.25f, 1}, {0.375f, 1}, {0.5f, 2}, {0.875f, 3}, {1.0f, 3}};
    float elapsed = 0;
    for (const auto& [at, index] : table) {
        // Steps by the difference so the total time stepped equals `at`.
        animate->step(at - elapsed);
        elapsed = at;
        EXPECT_EQ(index, shownFrame(target)) << "at " << at << " s";
        EXPECT_EQ(index, animate->getCurrentFrameIndex());
    }
    EXPECT_TRUE(animate->isDone());
}

TEST_F(AnimateTest, UnequalDelayUnitsSplitThePass)
{
    CCArray* frames = CCArray::create();
    for (int i = 0; i < 2; ++i) m_frames.push_back(frame(i));
    // Delay units scale the 0.25 s unit: frame 0 lasts 3 x 0.25 = 0.75 s and frame 1 lasts 0.25 s,
    // so at 0.5 s frame 0 still shows and at 0.75 s frame 1 takes over.
    frames->addObject(CCAnimationFrame::create(m_frames[0].get(), 3.0f)); // 0.75 s
    frames->addObject(CCAnimationFrame::create(m_frames[1].get(), 1.0f)); // 0.25 s
    CCAnimate* animate = CCAnimate::create(CCAnimation::create(frames, 0.25f));
    CCSprite* target = sprite();
    start(animate, target);
    animate->step(0.5f);
    EXPECT_EQ(0, shownFrame(target));
    animate->step(0.25f);
    EXPECT_EQ(1, shownFrame(target));
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked)
{
    CCSprite* target = sprite();
    // Holds its own reference so the comparison after stop still has a live frame to check.
    RefPtr<CCSpriteFrame> original(target->displayFrame());
    CCAnimate* animate = CCAnimate::create(fourFrames(true));
    start(animate, target);
    // 0.6 s falls in [0.5, 0.75), the third frame.
    animate->step(0.6f);
    EXPECT_EQ(2, shownFrame(target));
    animate->stop();
    EXPECT_TRUE(target->isFrameDisplayed(original.get()));
}

TEST_F(AnimateTest, KeepsTheLastFrameWithoutRestore)
{
    CCSprite* target = sprite();
    CCAnimate* animate = CCAnimate::create(fourFrames(false));
    start(animate, target);
    animate->step(1.0f);
    animate->stop();
    EXPECT_EQ(3, shownFrame(target));
}

TEST_F(AnimateTest, RepeatForeverStartsOverAndCarriesTheOvershoot)
{
    CCSprite* target = sprite();
    CCRepeatForever* loop = CCRepeatForever::create(CCAnimate::create(fourFrames()));
    start(loop, target);
    loop->step(0.75f);
    EXPECT_EQ(3, shownFrame(target));
    loop->step(0.5f); // 1.25 s: 0.25 s into the second pass
    EXPECT_EQ(1, shownFrame(target));
    EXPECT_FALSE(loop->isDone());
}

TEST_F(AnimateTest, RepeatTwicePlaysEveryFrameTwiceThenStops)
{
    CCSprite* target = sprite();
    CCRepeat* twice = CCRepeat::create(CCAnimate::create(fourFrames()), 2);
    EXPECT_FLOAT_EQ(2.0f, twice->getDuration());
    start(twice, target);
    std::vector<int> seen;
    // Eight 0.25 s steps: the first pass ends at 1.0 s with the second pass already on frame 0,
    // while at 2.0 s the last pass ends and frame 3 stays, giving 1 2 3 0 1 2 3 3.
    for (int i = 0; i < 8; ++i) {
        twice->step(0.25f);
        seen.push_back(shownFrame(target));
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 0, 1, 2, 3, 3}), seen);
    EXPECT_TRUE(twice->isDone());
    EXPECT_EQ(2u, twice->getCompletedCount());
}

TEST_F(AnimateTest, TaggedAnimationRunsOnALiveNodeAndStopsByTag)
{
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* scene = CCScene::create();
    CCSprite* target = sprite();
    scene->addChild(target);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f); // the scene enters

    CCAction* action = CCRepeatForever::create(CCAnimate::create(fourFrames()));
    action->setTag(76);
    target->runAction(action);
    director->mainLoop(0.25f); // first step: time 0
    EXPECT_EQ(0, shownFrame(target));
    director->mainLoop(0.25f);
    EXPECT_EQ(1, shownFrame(target));
    EXPECT_EQ(action, target->getActionByTag(76));

    target->stopActionByTag(76);
    EXPECT_EQ(nullptr, target->getActionByTag(76));
    // With the action removed, another frame no longer advances the sprite from frame 1.
    director->mainLoop(0.25f);
    EXPECT_EQ(1, shownFrame(target));
}
