/*
 * Checks the parallax scroll node: its defaults, how repeated children are laid out as a centred
 * strip, and how scroll moves each tile by velocity × ratio × 32 × dt. It also checks that a tile
 * leaving one side of the range jumps by the strip length to the other side. strip builds three
 * 100 × 50 tiles with ratio (speed, 0) and a range 250 wide. tile reads the child behind each
 * offset record, in the order the records were added.
 */
#include "objects/CCParallaxScrollNode.h"
#include "objects/CCParallaxScrollOffset.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;

namespace {

class ParallaxScrollNodeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Frees the autoreleased nodes, then purges the shared director that the default range is
        // read from.
        engine::CCPoolManager::sharedPoolManager()->finalize();
        engine::CCDirector::purgeDirector();
    }

    // Three 100 x 50 tiles laid along x with no gap, moved by the speed.
    CCParallaxScrollNode* strip(float speed, float padding = 0)
    {
        CCParallaxScrollNode* node = CCParallaxScrollNode::create();
        std::vector<CCNode*> tiles;
        for (int i = 0; i < 3; ++i) {
            CCNode* tile = CCNode::create();
            tile->setContentSize(CCSize(100, 50));
            tiles.push_back(tile);
        }
        // Tile anchors end up at their centres, so the position y of -25 plus half the height of
        // 25 puts every centre at y 0.
        node->addRepeatedChildren(tiles, 0, CCPoint(speed, 0), CCPoint(0, -25), CCPoint(1, 0), CCPoint(), CCPoint(padding, 0));
        // Past this width on the right, or below 0 on the left, a tile wraps.
        node->setRange(CCSize(250, 0));
        return node;
    }

    static CCNode* tile(CCParallaxScrollNode* node, unsigned int i)
    {
        return static_cast<CCParallaxScrollOffset*>(node->offsets()->objectAtIndex(i))->getTheChild();
    }
};

} // namespace

TEST_F(ParallaxScrollNodeTest, InitTakesTheWindowSizeAsRange)
{
    CCParallaxScrollNode* node = CCParallaxScrollNode::create();
    // With no explicit range, the node takes the director's window size.
    EXPECT_EQ(node->range(), engine::CCDirector::sharedDirector()->getWinSize());
    EXPECT_EQ(node->getAnchorPoint(), CCPoint(0, 0));
    EXPECT_EQ(node->childRotation(), 0);
    EXPECT_EQ(node->offsets()->count(), 0u);
}

TEST_F(ParallaxScrollNodeTest, RepeatedChildrenAreCentredOneAfterTheOther)
{
    CCParallaxScrollNode* node = strip(1, 10);
    ASSERT_EQ(node->offsets()->count(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        auto* record = static_cast<CCParallaxScrollOffset*>(node->offsets()->objectAtIndex(i));
        // Each tile 100 wide plus a padding of 10: the strip is 330 long.
        EXPECT_EQ(record->getScrollOffset(), CCPoint(330, 150));
        // Centre at 50 (half of 100), then one step of 110 (width plus padding) per tile: 50, 160,
        // 270.
        EXPECT_EQ(record->getOrigPosition(), CCPoint(50 + 110.0f * i, 0));
        EXPECT_EQ(record->getTheChild()->getPosition(), record->getOrigPosition());
        EXPECT_EQ(record->getTheChild()->getAnchorPoint(), CCPoint(0.5f, 0.5f));
        EXPECT_EQ(record->getTheChild()->getParent(), node);
    }
}

TEST_F(ParallaxScrollNodeTest, ScrollMovesByVelocityTimesRatioTimes32)
{
    CCParallaxScrollNode* node = strip(0.5f);
    // -1 × 32 × 0.25 × 0.5 = -4 px along x.
    node->scroll(CCPoint(-1, -1), 0.25f);
    // -1 x 32 x 0.25 x 0.5 along x; the ratio's y of 0 keeps y.
    EXPECT_FLOAT_EQ(tile(node, 0)->getPositionX(), 50 - 4);
    EXPECT_FLOAT_EQ(tile(node, 0)->getPositionY(), 0);
    EXPECT_FLOAT_EQ(tile(node, 2)->getPositionX(), 250 - 4);
}

TEST_F(ParallaxScrollNodeTest, SpeedZeroNeverMovesNorWraps)
{
    CCParallaxScrollNode* node = strip(0);
    // A speed of 0 makes every step 0, so after 100 large scrolls the tiles are still at 50, 150
    // and 250 and none wrap.
    for (int i = 0; i < 100; ++i) node->scroll(CCPoint(-50, -50), 1);
    EXPECT_FLOAT_EQ(tile(node, 0)->getPositionX(), 50);
    EXPECT_FLOAT_EQ(tile(node, 1)->getPositionX(), 150);
    EXPECT_FLOAT_EQ(tile(node, 2)->getPositionX(), 250);
}

TEST_F(ParallaxScrollNodeTest, TileLeavingOnOneSideComesBackAtTheOther)
{
    struct Case {
        float velocity;
        float expectedFirst;
    };
    // Left: the first tile (centre 50) moves 160 to -110, whose right side is
    // below 0, and jumps a strip (300) forward. Right: the last tile (centre
    // 250) passes the range of 250 and jumps back; the first only moves.
    for (const Case& c : {Case{-5, -110 + 300}, Case{5, 50 + 160}}) {
        CCParallaxScrollNode* node = strip(1);
        // ±5 × 32 × 1 × ratio 1 = ±160 px in one step.
        node->scroll(CCPoint(c.velocity, 0), 1);
        EXPECT_FLOAT_EQ(tile(node, 0)->getPositionX(), c.expectedFirst) << c.velocity;
        if (c.velocity > 0) {
            // 250 + 160 = 410 is past the range of 250, so the tile moves back by the strip length
            // of 300 to 110.
            EXPECT_FLOAT_EQ(tile(node, 2)->getPositionX(), 250 + 160 - 300);
        }
    }
}

TEST_F(ParallaxScrollNodeTest, ScrollingAllTheWayRoundKeepsTheStripCovered)
{
    CCParallaxScrollNode* node = strip(1);
    // 300 px of strip at 3.2 px a step: many wraps, tiles stay 100 apart.
    for (int i = 0; i < 500; ++i) node->scroll(CCPoint(-0.1f, 0), 1);
    std::vector<float> xs;
    for (unsigned int i = 0; i < 3; ++i) xs.push_back(tile(node, i)->getPositionX());
    // Wrapping changes which record is leftmost, so the positions are sorted before checking
    // spacing and coverage.
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[1] - xs[0], 100, 0.01);
    EXPECT_NEAR(xs[2] - xs[1], 100, 0.01);
    // The leftmost tile's right edge has not fallen below 0.
    EXPECT_GE(xs[0] + 100, 0);
}

TEST_F(ParallaxScrollNodeTest, RecordCreationPlacesTheNode)
{
    CCNode* node = CCNode::create();
    CCParallaxScrollOffset* record =
        CCParallaxScrollOffset::create(node, CCPoint(2, 3), CCPoint(10, 20), CCPoint(400, 0), CCPoint(1, 0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getRatio(), CCPoint(2, 3));
    EXPECT_EQ(record->getOrigPosition(), CCPoint(10, 20));
    EXPECT_EQ(record->getRelVelocity(), CCPoint(1, 0));
    EXPECT_EQ(node->getPosition(), CCPoint(10, 20));
    // Unlike repeated children, which are centred, a single record sets the anchor to (0, 0).
    EXPECT_EQ(node->getAnchorPoint(), CCPoint(0, 0));
    // A null node gives no record.
    EXPECT_EQ(CCParallaxScrollOffset::create(nullptr, CCPoint(), CCPoint(), CCPoint(), CCPoint()), nullptr);
}
