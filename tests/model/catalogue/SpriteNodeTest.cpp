/*
 * Builds sprite containers whose frames are registered in the shared sprite-frame cache under each
 * sprite's frame name, all cut from one 16×16 white texture, and checks the node that createNode
 * returns. The fixture records every frame name it adds, so TearDown removes those frames from the
 * cache before releasing the texture, and later tests never find frames left over. The tests cover
 * the animation action under tag 76, the cases that give a still node instead, and the logged
 * failures for a container with no sprites or with frames missing from the cache.
 */
#include "CatalogueFixture.h"

#include "engine/actions/CCAnimate.h"
#include "engine/actions/CCAnimation.h"
#include "engine/actions/CCRepeatForever.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "tests/support/LogCapture.h"

#include <limits>
#include <vector>

namespace {

// Containers whose frames sit in the sprite-frame cache (on a small headless texture).
class SpriteNodeTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        m_texture = new engine::CCTexture2D();
        // 16 × 16 pixels × 4 RGBA bytes gives 1024 bytes, all 255, for an opaque white texture.
        const std::vector<uint8_t> pixels(16 * 16 * 4, 255);
        m_texture->initWithStraightRGBA(pixels.data(), 16, 16);
    }
    void TearDown() override
    {
        for (const std::string& name : m_names) engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName(name);
        m_texture->release();
        CatalogueTest::TearDown();
    }

    QZModelSpriteContainer* container(int frames)
    {
        auto* model = create<QZModelSpriteContainer>("QZModelSpriteContainer");
        for (int i = 0; i < frames; ++i) {
            auto* sprite = create<QZModelSprite>("QZModelSprite");
            engine::CCSpriteFrame* frame =
                engine::CCSpriteFrame::createWithTexture(m_texture, engine::CCRect(0, 0, 8, 8));
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, sprite->frameName());
            m_names.push_back(sprite->frameName());
            model->addSprite(sprite);
        }
        return model;
    }

    engine::CCTexture2D* m_texture = nullptr;
    std::vector<std::string> m_names;
};

TEST_F(SpriteNodeTest, AnimatesEveryFrameUnderTag76)
{
    QZModelSpriteContainer* model = container(3);
    // A looping node at speed 2 is expected to carry a repeat-forever action under tag 76 and a
    // centred anchor.
    engine::RefPtr<engine::CCSprite> node = model->createNode(2, true);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getAnchorPoint().x, 0.5f);
    auto* forever = dynamic_cast<engine::CCRepeatForever*>(node->getActionByTag(76));
    ASSERT_NE(forever, nullptr);
    // A non-looping node at speed 1 runs a plain animate under tag 76 over all three frames, 1/30
    // s per frame.
    engine::RefPtr<engine::CCSprite> once = model->createNode(1, false);
    auto* animate = dynamic_cast<engine::CCAnimate*>(once->getActionByTag(76));
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(animate->getAnimation()->getFrames()->count(), 3u);
    EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), 1.0f / 30.0f);
}

TEST_F(SpriteNodeTest, OneFrameOrNoPaceShowsTheFirstFrameStill)
{
    // A container with one frame gives a node with no running action at all.
    engine::RefPtr<engine::CCSprite> single = container(1)->createNode(1, true);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->numberOfRunningActions(), 0u);
    QZModelSpriteContainer* model = container(3);
    // Zero, negative and NaN speeds each give a still node with no tag-76 action.
    for (float speed : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        engine::RefPtr<engine::CCSprite> still = model->createNode(speed, true);
        ASSERT_TRUE(still);
        EXPECT_EQ(still->getActionByTag(76), nullptr) << speed;
    }
}

TEST_F(SpriteNodeTest, NoNodeWithoutSpritesOrFrames)
{
    testing_support::LogCapture log;
    // A container with no sprites gives no node and logs the empty count.
    EXPECT_FALSE(create<QZModelSpriteContainer>("QZModelSpriteContainer")->createNode(1, true));
    EXPECT_TRUE(log.contains("null sprite or sprites count"));
    auto* model = create<QZModelSpriteContainer>("QZModelSpriteContainer");
    model->addSprite(create<QZModelSprite>("QZModelSprite"));
    // A sprite whose frame name is missing from the cache also gives no node. The log names the
    // container id, its empty name in quotes, the sprite id and the frame name it looked for.
    EXPECT_FALSE(model->createNode(1, true));
    EXPECT_TRUE(log.contains("null sprite model"));
    EXPECT_TRUE(log.contains("[QZModelSpriteContainer] " + std::to_string(model->id()) + " \"\": sprite " +
                             std::to_string(model->spriteAt(0)->id()) + " has no frame \"QZModelSprite_ID" +
                             std::to_string(model->spriteAt(0)->id()) + "\" in the loaded atlases"));
}

} // namespace
