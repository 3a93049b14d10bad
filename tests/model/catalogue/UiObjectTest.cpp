/*
 * Exercises catalogue UI objects made through the CatalogueTest fixture's create helper: instances
 * that forward queries to a referenced model, images that drive a sprite container, and observer
 * and accelerometer objects whose enum selection shows or hides other attributes. Enum choices are
 * applied by writing a selection into the attributes dictionary and loading it back, so these
 * tests go through the same save and load path as a file. The last group checks edgeStickPosition,
 * which moves a position toward whichever edge of the visible area it sits nearer to in the design
 * size.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelObjectAccelerometer.h"
#include "model/catalogue/QZModelObjectEventObserver.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelObjectInstance.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZPAttributeSprite.h"
#include "tests/support/LogCapture.h"

using engine::CCDictionary;
using engine::CCString;

namespace {

using UiObjectTest = CatalogueTest;

// Takes the model's own written attributes and replaces one attribute's entry with a dictionary
// holding only selectedStringValue, the key an enum attribute writes. The whole dictionary is
// returned, so loadAttributes reloads every attribute, not just the changed one.
CCDictionary* withSelection(QZModel* model, const char* attribute, const char* key)
{
    CCDictionary* values = model->attributesDictionary();
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::create(key), "selectedStringValue");
    values->setObject(entry, attribute);
    return values;
}

// Two instances that refer to each other, and one that refers to itself, form a cycle. The
// forwarded queries fall back to false, zero and null, and the loop is reported in the log.
TEST_F(UiObjectTest, InstancesInACycleStop)
{
    auto* a = create<QZModelObjectInstance>("QZModelObjectInstance");
    auto* b = create<QZModelObjectInstance>("QZModelObjectInstance");
    a->setReference(b);
    b->setReference(a);
    testing_support::LogCapture log;
    EXPECT_FALSE(a->isSpawner());
    EXPECT_EQ(a->spawnInterval(), 0.0f);
    EXPECT_EQ(a->image(), nullptr);
    EXPECT_TRUE(log.contains("refers to itself"));

    auto* self = create<QZModelObjectInstance>("QZModelObjectInstance");
    self->setReference(self);
    EXPECT_FALSE(self->isSpawner());
}

TEST_F(UiObjectTest, InstanceForwardsToItsReference)
{
    auto* unit = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
    unit->setSpawnerEnabled(true);
    auto* instance = create<QZModelObjectInstance>("QZModelObjectInstance");
    CCDictionary* connections = instance->connectionsDictionary();
    // The reference is stored as the unit's id in decimal text, which is how loadConnections finds
    // the model to link.
    connections->setObject(CCString::createWithFormat("%u", unit->id()), "reference");
    instance->loadConnections(connections);
    EXPECT_EQ(instance->reference(), unit);
    EXPECT_TRUE(instance->isSpawner());
    EXPECT_EQ(instance->connectionsDictionary()->valueForKey("reference")->intValue(), static_cast<int>(unit->id()));
    // A duplicate must share the same referenced unit rather than get a copy of it.
    auto* copy = dynamic_cast<QZModelObjectInstance*>(instance->duplicate());
    EXPECT_EQ(copy->reference(), unit);
}

TEST_F(UiObjectTest, ImageMovesItsContainerAndMeasuresItsFrame)
{
    auto* image = create<QZModelObjectImage>("QZModelObjectImage");
    EXPECT_EQ(image->contentSize().width, 100);
    auto* container = create<QZModelSpriteContainer>("QZModelSpriteContainer");
    for (int i = 1; i <= 2; ++i) {
        auto* sprite = create<QZModelSprite>("QZModelSprite");
        sprite->setSourceSize(engine::CCSize(10.0f * i, 5));
        container->addSprite(sprite);
    }
    // With speed 2, setTime(0.02) followed by update moves the container to 0.02 x 2 = 0.04. The
    // content width then matches the wider sprite, 10 x 2 = 20.
    container->setAnimationSpeed(2);
    image->imageAttribute()->setContainer(container);
    image->setTime(0.02f);
    image->update(0);
    EXPECT_FLOAT_EQ(container->time(), 0.04f);
    EXPECT_EQ(image->contentSize().width, 20);
    EXPECT_TRUE(image->stickToEdge());
}

TEST_F(UiObjectTest, ObserverShowsPlaysOnlyForTheReplayEvent)
{
    auto* observer = create<QZModelObjectEventObserver>("QZModelObjectEventObserver");
    EXPECT_EQ(observer->name(), "Event Observer");
    EXPECT_EQ(observer->eventType(), "kGameOver");
    // Before loading, the observer holds its default event kGameOver; choosing kSecondPlay is what
    // makes Plays Before Redirect visible.
    observer->loadAttributes(withSelection(observer, "Event Type", "kSecondPlay"));
    EXPECT_TRUE(observer->attributeByName("Plays Before Redirect")->isVisible());
    // A disabled, hidden attribute writes no "visible" key.
    EXPECT_EQ(observer->attributesDictionary()->dictionaryForKey("Scale")->objectForKey("visible"), nullptr);
}

TEST_F(UiObjectTest, AccelerometerRotateHidesStyleAndAxes)
{
    auto* tilt = create<QZModelObjectAccelerometer>("QZModelObjectAccelerometer");
    // Rotate hides both Control Style and Active Axes. Switching back to Move shows the axes
    // again, so visibility follows each reload, not just the first.
    tilt->loadAttributes(withSelection(tilt, "Control Type", "kControlTypeRotate"));
    EXPECT_FALSE(tilt->attributeByName("Control Style")->isVisible());
    EXPECT_FALSE(tilt->attributeByName("Active Axes")->isVisible());
    tilt->loadAttributes(withSelection(tilt, "Control Type", "kControlTypeMove"));
    EXPECT_TRUE(tilt->attributeByName("Active Axes")->isVisible());
    EXPECT_EQ(tilt->contentSize().width, 60);
}

} // namespace

namespace {

// One placement and the position expected after sticking. The design area is centred in a wider
// visible area, so 100 extra points show on each side horizontally.
struct EdgeCase {
    float x, y;           // placed position (landscape design 1136 x 640)
    float expectX, expectY; // on a visible area of 1336 x 640 from (-100, 0)
};

class EdgeStickTest : public CatalogueTest, public ::testing::WithParamInterface<EdgeCase> {};

// Worked cases: 1100 is 36 from the design's right edge at 1136, and the visible right edge is
// -100 + 1336 = 1236, so it lands at 1200. 50 is 50 from the left edge and lands at -100 + 50 =
// -50. 568, the centre, stays where it is.
TEST_P(EdgeStickTest, KeepsTheDistanceToTheNearerEdge)
{
    auto* object = create<QZModelObject>("QZModelObject");
    object->setPosition(engine::CCPoint(GetParam().x, GetParam().y));
    const engine::CCPoint p = object->edgeStickPosition(0, 0, engine::CCPoint(-100, 0), engine::CCSize(1336, 640),
                                                        engine::CCSize(1136, 640));
    EXPECT_FLOAT_EQ(p.x, GetParam().expectX);
    EXPECT_FLOAT_EQ(p.y, GetParam().expectY);
    // When the visible area equals the design area, every position keeps its x.
    const engine::CCPoint same = object->edgeStickPosition(0, 0, engine::CCPoint(0, 0), engine::CCSize(1136, 640),
                                                           engine::CCSize(1136, 640));
    EXPECT_FLOAT_EQ(same.x, GetParam().x);
}

INSTANTIATE_TEST_SUITE_P(Positions, EdgeStickTest,
                         ::testing::Values(EdgeCase{1100, 320, 1200, 320}, EdgeCase{50, 320, -50, 320},
                                           EdgeCase{568, 320, 568, 320}));

// 700 and 300 are exactly 70 and 30 percent of the 1000 design size. The test expects both to stay
// put, so these exact fractions are not treated as near an edge.
TEST_F(UiObjectTest, EdgeStickIgnoresExactlySeventyAndThirtyPercent)
{
    auto* object = create<QZModelObject>("QZModelObject");
    object->setPosition(engine::CCPoint(700, 300));
    const engine::CCPoint p = object->edgeStickPosition(0, 0, engine::CCPoint(-50, -50), engine::CCSize(1100, 1100),
                                                        engine::CCSize(1000, 1000));
    EXPECT_EQ(p.x, 700);
    EXPECT_EQ(p.y, 300);
}

} // namespace
