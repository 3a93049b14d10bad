/*
 * Checks sprite and sprite-container attribute round trips, the container's timing rules, frame
 * lookup by time, passing the effects flag down, duplication, and atlas packing. The sprite helper
 * sets a size of w×h and a source size of twice that. spritesConnection builds the connections
 * dictionary that loadConnections reads: an array of decimal id strings under "sprites".
 * AtlasPackTest runs one packing layout at two atlas heights.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelAtlas.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZPAttributeFloat.h"
#include "tests/support/LogCapture.h"

#include <vector>

using engine::CCArray;
using engine::CCDictionary;
using engine::CCSize;
using engine::CCString;

namespace {

class SpriteTest : public CatalogueTest {
protected:
    QZModelSprite* sprite(float w, float h)
    {
        auto* model = create<QZModelSprite>("QZModelSprite");
        model->setSize(CCSize(w, h));
        model->setSourceSize(CCSize(w * 2, h * 2));
        return model;
    }

    static CCDictionary* spritesConnection(const std::vector<QZModel*>& models)
    {
        CCDictionary* connections = CCDictionary::create();
        CCArray* ids = CCArray::create();
        for (QZModel* model : models) ids->addObject(CCString::createWithFormat("%u", model->id()));
        connections->setObject(ids, "sprites");
        return connections;
    }
};

TEST_F(SpriteTest, SpriteKeysRoundTrip)
{
    QZModelSprite* original = sprite(12.5f, 7);
    CCDictionary* values = original->attributesDictionary();
    // Sizes are written with two decimals; the source rect is never set by the helper and so comes
    // out all zeros.
    EXPECT_EQ(values->valueForKey("size")->m_sString, "{12.50,7.00}");
    EXPECT_EQ(values->valueForKey("sourceRect")->m_sString, "{{0.00,0.00},{0.00,0.00}}");
    auto* copy = create<QZModelSprite>("QZModelSprite");
    // The id key is replaced with the copy's own id, so loading keeps that id and the frame name
    // follows it. The source height comes back as 7 × 2 = 14.
    values->setObject(CCString::createWithFormat("%u", copy->id()), "id");
    copy->loadAttributes(values);
    EXPECT_EQ(copy->size().width, 12.5f);
    EXPECT_EQ(copy->sourceSize().height, 14);
    EXPECT_EQ(copy->frameName(), "QZModelSprite_ID" + std::to_string(copy->id()));
}

TEST_F(SpriteTest, ContainerDurationAndSpeedRules)
{
    std::vector<QZModel*> sprites;
    for (int i = 0; i < 12; ++i) sprites.push_back(sprite(10, 10));
    auto* container = create<QZModelSpriteContainer>("QZModelSpriteContainer");
    CCDictionary* values = container->attributesDictionary();
    // A loaded duration and speed of 0 are replaced: 12 sprites at 1/30 s each give 0.4 s, and the
    // speed falls back to 1.
    values->setObject(CCString::create("0"), "duration");
    values->setObject(CCString::create("0"), "animationSpeed");
    container->loadAttributes(values);
    container->loadConnections(spritesConnection(sprites));
    EXPECT_EQ(container->spriteCount(), 12);
    EXPECT_FLOAT_EQ(container->duration(), 0.4f);
    EXPECT_EQ(container->animationSpeed(), 1);
}

TEST_F(SpriteTest, ContainerSkipsLinksToOtherClasses)
{
    QZModelSprite* good = sprite(1, 1);
    QZModel* sound = store()->createModel("QZModelSound");
    auto* container = create<QZModelSpriteContainer>("QZModelSpriteContainer");
    testing_support::LogCapture log;
    // The sound model in the list is skipped with a log line, so only the real sprite is added.
    container->loadConnections(spritesConnection({good, sound}));
    EXPECT_EQ(container->spriteCount(), 1);
    EXPECT_TRUE(log.contains("not a QZModelSprite"));
}

TEST_F(SpriteTest, FrameIndexWrapsWithAFloorModulo)
{
    auto* container = create<QZModelSpriteContainer>("QZModelSpriteContainer");
    // An empty container has no frame index (-1), a zero frame size and no frame at any index.
    EXPECT_EQ(container->frameIndexAtTime(), -1);
    EXPECT_EQ(container->frameSize().width, 0);
    EXPECT_EQ(container->spriteFrameAt(3), nullptr);
    for (int i = 1; i <= 4; ++i) container->addSprite(sprite(static_cast<float>(i), 1));
    struct Case {
        float time;
        int index;
    };
    // With 4 frames the time is turned into a frame count at 30 per second, truncated toward zero,
    // then wrapped with a floor modulo. 0.5 gives 15, and 15 mod 4 is 3. -0.5 gives -15, which
    // wraps to 1. -0.01 gives -0.3, which truncates to 0. A time too large for a 64-bit count
    // lands where the largest long long does: 9223372036854775807 % 4 = 3.
    for (const Case& c : {Case{0.5f, 3}, Case{0, 0}, Case{0.04f, 1}, Case{-0.5f, 1}, Case{-0.01f, 0},
                          Case{1e30f, static_cast<int>(9223372036854775807LL % 4)}}) {
        container->setTime(c.time);
        EXPECT_EQ(container->frameIndexAtTime(), c.index) << c.time;
    }
    container->setTime(0.5f);
    // Frame 3 is the sprite made with width 4, so its source width is 8 and its atlas width 4.
    EXPECT_EQ(container->frameSize().width, 8); // source size of frame 3 (15 modulo 4)
    EXPECT_EQ(container->frameAtlasSize().width, 4);
    // The animation time is scaled by the speed, so time 1 at speed 2 gives 2.
    container->setAnimationSpeed(2);
    container->setAnimationTime(1);
    EXPECT_EQ(container->time(), 2);
}

TEST_F(SpriteTest, EffectsFlagReachesTheSpritesAndTextureNeedsIt)
{
    auto* container = create<QZModelSpriteContainer>("QZModelSpriteContainer");
    // An empty container has no texture, even with effects turned on.
    EXPECT_EQ(container->texture(), nullptr);
    container->setUseEffects(true);
    EXPECT_EQ(container->texture(), nullptr); // empty: no texture, no crash
    QZModelSprite* frame = sprite(1, 1);
    container->addSprite(frame);
    // Turning effects on or off sets the flag on every sprite the container holds, and with
    // effects off there is still no texture.
    container->setUseEffects(true);
    EXPECT_TRUE(frame->useEffects());
    container->setUseEffects(false);
    EXPECT_FALSE(frame->useEffects());
    EXPECT_EQ(container->texture(), nullptr);
}

TEST_F(SpriteTest, ContainerDuplicateCopiesSprites)
{
    auto* container = create<QZModelSpriteContainer>("QZModelSpriteContainer");
    container->addSprite(sprite(3, 4));
    container->addSprite(sprite(5, 6));
    container->setAnimationSpeed(3);
    // duplicate makes new sprite models rather than sharing them, so the store holds 2 originals
    // and 2 copies. The copy's speed reads 1, not 3, and its duration is 2 frames at 1/30 s.
    auto* copy = dynamic_cast<QZModelSpriteContainer*>(container->duplicate());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->spriteCount(), 2);
    EXPECT_NE(copy->spriteAt(0), container->spriteAt(0));
    EXPECT_EQ(copy->spriteAt(1)->size().height, 6);
    EXPECT_FLOAT_EQ(copy->duration(), 2.0f / 30.0f);
    EXPECT_EQ(copy->animationSpeed(), 1);
    EXPECT_EQ(store()->modelsOfClass("QZModelSprite").size(), 4u);
}

// expected holds the x and y of sprites 1, 2 and 3 after packing.
struct PackCase {
    float atlasHeight;
    float expected[3][2]; // positions of ids 1, 2, 3
};

class AtlasPackTest : public SpriteTest, public ::testing::WithParamInterface<PackCase> {};

// The atlas is 128 wide and every sprite 60 wide, so two fit in a row. s2, the tallest at 80, goes
// first at (0,0), and s3 beside it at (60,0). With height 140, s1 starts a second row at y 80,
// since 80 + 50 = 130 still fits. With height 128 it does not fit and is expected at (0,0).
TEST_P(AtlasPackTest, PacksTallestFirstRowByRow)
{
    QZModelSprite* s1 = sprite(60, 50);
    QZModelSprite* s2 = sprite(60, 80);
    QZModelSprite* s3 = sprite(60, 50);
    auto* atlas = create<QZModelAtlas>("QZModelAtlas");
    atlas->widthAttribute()->setValue(128);
    atlas->heightAttribute()->setValue(GetParam().atlasHeight);
    atlas->loadConnections(spritesConnection({s1, s2, s3}));
    atlas->packSprites();
    const QZModelSprite* order[] = {s1, s2, s3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(order[i]->pos().x, GetParam().expected[i][0]) << "sprite " << i + 1;
        EXPECT_EQ(order[i]->pos().y, GetParam().expected[i][1]) << "sprite " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, AtlasPackTest,
                         ::testing::Values(PackCase{140, {{0, 80}, {0, 0}, {60, 0}}},
                                           PackCase{128, {{0, 0}, {0, 0}, {60, 0}}}));

// s2 is taller, so it packs first at x 0 and pushes s1 to x 60. Unregistering s2 drops it from the
// atlas and the store, and the repack moves s1 back to x 0.
TEST_F(SpriteTest, UnregisteringASpriteRepacksItsAtlas)
{
    QZModelSprite* s1 = sprite(60, 50);
    QZModelSprite* s2 = sprite(60, 80);
    auto* atlas = create<QZModelAtlas>("QZModelAtlas");
    atlas->widthAttribute()->setValue(128);
    atlas->heightAttribute()->setValue(128);
    atlas->addSprite(s1);
    atlas->addSprite(s2);
    atlas->packSprites();
    EXPECT_EQ(s1->pos().x, 60);
    s2->unregister();
    EXPECT_EQ(atlas->spriteCount(), 1);
    EXPECT_EQ(s1->pos().x, 0);
    EXPECT_EQ(store()->modelById(s2->id()), nullptr);
    s2->release(); // the store's reference, which unregistering hands back
}

} // namespace
