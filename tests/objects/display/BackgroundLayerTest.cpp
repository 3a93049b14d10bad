/*
 * Tests QZPObjectBackgroundLayer, which turns a background model into a strip of sprite tiles
 * under a CCParallaxScrollNode. The layer sits at a start position worked out from its anchor, the
 * screen-edge distances on both sides and one scaled tile, and fills the scroll range with tiles
 * one scaled width apart less a one-pixel overlap. Tiles then move by speed times elapsed time and
 * by camera movement, wrap round the strip, and stay upright under Fixed Rotation. Degenerate tile
 * steps, a missing image and missing cached frames must all still leave a working layer.
 */
#include "objects/QZPObjectBackgroundLayer.h"
#include "objects/CCParallaxScrollNode.h"
#include "objects/CCParallaxScrollOffset.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCPoolManager.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectBackground.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSprite.h"
#include "tests/support/CachedSprites.h"

#include <gtest/gtest.h>

#include <memory>

using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;

namespace {

class BackgroundLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        store()->clean();
        // General settings loaded with a landscape orientation set the screen size used for the
        // edge distances.
        auto* settings = dynamic_cast<QZModelGeneralSettings*>(store()->createModel("QZModelGeneralSettings"));
        engine::CCDictionary* values = engine::CCDictionary::create();
        values->setObject(engine::CCString::create("QZPScreenOrientationLandscape"), "orientation");
        settings->loadAttributes(values); // landscape: 1136 x 640
        // CachedSprites keeps the picture's frames in the sprite cache; resetting it takes them
        // out again.
        sprites = std::make_unique<CachedSprites>();
    }

    void TearDown() override
    {
        // Releases each layer the helper collected before the autorelease pool is drained and the
        // sprite cache, store and director are cleared.
        for (QZPObjectBackgroundLayer* layer : layers) layer->release();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        sprites.reset();
        store()->clean();
        engine::CCDirector::purgeDirector();
    }

    static QZModelController* store() { return QZModelController::sharedInstance(); }

    // A background of a 200 x 100 picture at the screen centre, scale 2.
    QZModelObjectBackground* model(bool withImage = true)
    {
        auto* background = dynamic_cast<QZModelObjectBackground*>(store()->createModel("QZModelObjectBackground"));
        background->setPosition(CCPoint(568, 320));
        background->setScale(CCPoint(2, 2));
        if (withImage) {
            QZModelSpriteContainer* picture = sprites->container(1);
            // The first sprite gets a 200 x 100 source size, 400 x 200 at scale 2.
            picture->spriteAt(0)->setSourceSize(CCSize(200, 100));
            background->attributeNamed<QZPAttributeSprite>("Image")->setContainer(picture);
        }
        return background;
    }

    static void setFloat(QZModel* m, const char* name, float value)
    {
        m->attributeNamed<QZPAttributeFloat>(name)->setValue(value);
    }

    QZPObjectBackgroundLayer* layer(QZModelObjectBackground* background)
    {
        QZPObjectBackgroundLayer* made = QZPObjectBackgroundLayer::create(background);
        // Kept so TearDown can release it.
        layers.push_back(made);
        return made;
    }

    static CCNode* tile(QZPObjectBackgroundLayer* layer, unsigned int i)
    {
        // Tile i is the node held by the scroll node's i-th offset entry.
        return static_cast<CCParallaxScrollOffset*>(layer->scrollNode()->offsets()->objectAtIndex(i))->getTheChild();
    }

    std::unique_ptr<CachedSprites> sprites;
    std::vector<QZPObjectBackgroundLayer*> layers;
};

} // namespace

TEST_F(BackgroundLayerTest, CentredLayerCoversTheScreenWithSixTiles)
{
    QZModelObjectBackground* background = model();
    background->setOpacity(0.5f);
    QZPObjectBackgroundLayer* strip = layer(background);
    EXPECT_EQ(strip->typeFlags(), kObjectTypeBackground);
    EXPECT_EQ(strip->model(), background);
    EXPECT_FLOAT_EQ(strip->edgeDistance(-1), 568);
    EXPECT_FLOAT_EQ(strip->edgeDistance(1), 568);
    // One scaled tile (400) and the left distance before the anchor.
    EXPECT_EQ(strip->startPosition(), CCPoint(568 - 968, 320));
    EXPECT_EQ(strip->getPosition(), strip->startPosition());

    CCParallaxScrollNode* node = strip->scrollNode();
    ASSERT_EQ(node->getParent(), strip);
    EXPECT_EQ(node->range(), CCSize(2336, 0));
    ASSERT_EQ(node->getChildrenCount(), 6u);
    auto* first = dynamic_cast<engine::CCSprite*>(tile(strip, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize(), CCSize(200, 100));
    EXPECT_FLOAT_EQ(first->getScaleX(), 2);
    // Opacity 0.5 of 255 is 127.5, kept as 127.
    EXPECT_EQ(first->getOpacity(), 127);
    // Tiles 400 apart less the one-pixel overlap, centred on the strip's axis.
    EXPECT_FLOAT_EQ(tile(strip, 0)->getPositionX(), 200);
    EXPECT_FLOAT_EQ(tile(strip, 0)->getPositionY(), 0);
    EXPECT_FLOAT_EQ(tile(strip, 1)->getPositionX(), 599);
}

TEST_F(BackgroundLayerTest, OwnScrollMovesBySpeedTimesTimeAndCameraScrollByTheMovement)
{
    QZModelObjectBackground* background = model();
    setFloat(background, "Speed", 0.5f);
    QZPObjectBackgroundLayer* strip = layer(background);
    // Speed 0.5 for 2 s moves the tiles 1 to the left.
    strip->update(2);
    EXPECT_FLOAT_EQ(tile(strip, 0)->getPositionX(), 200 - 1);
    // Camera movement adds a further 1.5 to the left.
    strip->scrollBy(3, 1.0f / 32);
    EXPECT_FLOAT_EQ(tile(strip, 0)->getPositionX(), 200 - 1 - 1.5f);
}

TEST_F(BackgroundLayerTest, SpeedZeroStandsStill)
{
    QZModelObjectBackground* background = model();
    setFloat(background, "Speed", 0);
    QZPObjectBackgroundLayer* strip = layer(background);
    for (int i = 0; i < 100; ++i) {
        // Neither the layer's own scroll nor the camera moves a strip of speed 0; the first and
        // last tiles stay at 200 and 200 + 5 x 399.
        strip->update(1.0f / 60);
        strip->scrollBy(25, 1.0f / 60);
    }
    EXPECT_FLOAT_EQ(tile(strip, 0)->getPositionX(), 200);
    EXPECT_FLOAT_EQ(tile(strip, 5)->getPositionX(), 200 + 5 * 399);
}

TEST_F(BackgroundLayerTest, TilesWrapRoundTheStrip)
{
    QZPObjectBackgroundLayer* strip = layer(model());
    // Half a strip (1197) to the left: the first tiles jump to the far end.
    for (int i = 0; i < 1197; ++i) strip->scrollBy(1.0f / 32, 1);
    // Six tiles 399 apart make a strip of 2394; tile 0 crossed the start and moved one strip
    // length on, while tile 5 only shifted by 1197.
    EXPECT_FLOAT_EQ(tile(strip, 0)->getPositionX(), 200 - 1197 + 6 * 399);
    EXPECT_FLOAT_EQ(tile(strip, 5)->getPositionX(), 200 + 5 * 399 - 1197);
}

TEST_F(BackgroundLayerTest, TileLoopEndsWhateverTheStep)
{
    struct Case {
        float scaleX;
        float tilingOffset;
        unsigned int tiles;
    };
    // A scale of 0.0001 gives a near-zero step, so the count stops at a cap of 512; a scale of 2
    // with offset 400 spaces tiles 800 apart.
    const Case cases[] = {
        {0, 0, 1},      // a tile scaled to nothing does not advance
        {2, -400, 1},   // an overlap of a whole tile
        {2, -1000, 1},  // more than a whole tile
        {0.0001f, 0, 512},
        {2, 400, 3},    // wide gaps: fewer tiles
    };
    for (const Case& c : cases) {
        QZModelObjectBackground* background = model();
        background->setScale(CCPoint(c.scaleX, 2));
        setFloat(background, "Tiling Offset", c.tilingOffset);
        QZPObjectBackgroundLayer* strip = layer(background);
        EXPECT_EQ(strip->scrollNode()->getChildrenCount(), c.tiles) << c.scaleX << " " << c.tilingOffset;
        // Each case is also updated and scrolled, so moving tiles with a zero or negative step
        // must end too.
        strip->update(1);
        strip->scrollBy(10, 1);
    }
}

TEST_F(BackgroundLayerTest, WithoutAnImageTheLayerStaysEmpty)
{
    QZPObjectBackgroundLayer* strip = layer(model(false));
    // With no image the scroll node is never added to the layer and holds no tiles, yet update and
    // scrollBy still run; a null model gives no layer.
    EXPECT_EQ(strip->getChildrenCount(), 0u);
    EXPECT_EQ(strip->scrollNode()->getChildrenCount(), 0u);
    strip->update(1);
    strip->scrollBy(5, 1);
    EXPECT_EQ(QZPObjectBackgroundLayer::create(nullptr), nullptr);
}

TEST_F(BackgroundLayerTest, PictureWithoutFramesInTheCacheShowsNothing)
{
    QZModelObjectBackground* background = model();
    // Dropping the cache before the layer is built leaves a picture with no frames to make tiles
    // from.
    sprites.reset(); // the frames leave the cache
    QZPObjectBackgroundLayer* strip = layer(background);
    EXPECT_EQ(strip->scrollNode()->getChildrenCount(), 0u);
    EXPECT_EQ(strip->scrollNode()->getParent(), nullptr);
}

TEST_F(BackgroundLayerTest, RestartReturnsToTheStartAndFixedRotationKeepsTilesUpright)
{
    QZModelObjectBackground* background = model();
    background->setRotation(30);
    background->attributeNamed<QZPAttributeBoolean>("Fixed Rotation")->setValue(true);
    QZPObjectBackgroundLayer* strip = layer(background);
    EXPECT_FLOAT_EQ(strip->getRotation(), 30);
    // Fixed Rotation turns the scroll node's children back by the layer's 30 degrees, so each tile
    // stays upright on screen.
    EXPECT_FLOAT_EQ(strip->scrollNode()->childRotation(), -30);
    EXPECT_FLOAT_EQ(tile(strip, 0)->getRotation(), -30);
    const CCPoint start = strip->startPosition();
    strip->setPosition(CCPoint(5, 5));
    // restart puts the layer back at its start position after it was moved.
    strip->restart();
    EXPECT_EQ(strip->getPosition(), start);
}
