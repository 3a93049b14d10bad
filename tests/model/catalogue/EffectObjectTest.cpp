/*
 * Tests for effect-style catalogue assets, each built through the CatalogueTest store. A
 * parameterised suite creates nine asset classes by class name and checks each one's display name,
 * shape type, collision shape, content width and duplicate. The other tests feed dictionaries
 * shaped like saved data to loadAttributes or loadConnections and read the results back. They
 * cover path points, emitter defaults and clamping of the particle total, emitters surviving a
 * duplicate of their particles asset, and logic modifiers.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelCircle.h"
#include "model/catalogue/QZModelObjectAssetEffect.h"
#include "model/catalogue/QZModelObjectAssetLogic.h"
#include "model/catalogue/QZModelObjectAssetParticles.h"
#include "model/catalogue/QZModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/QZModelObjectAssetPath.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"

#include <string>

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;

namespace {

using EffectObjectTest = CatalogueTest;

// One row per asset class; firstX is compared with point 1 of the collision shape when shapeType
// is 2 and with point 0 otherwise.
struct EffectCase {
    const char* className;
    const char* name;
    int shapeType;
    float firstX; // x of the own shape's first point
    int pointCount;
};

// Runs OwnShapeNameAndSize once for each EffectCase listed in INSTANTIATE_TEST_SUITE_P below.
class EffectShapeTest : public CatalogueTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectShapeTest, OwnShapeNameAndSize)
{
    const EffectCase& c = GetParam();
    // createModel returns a QZModel*, so the cast fails for a class that is not a
    // QZModelObjectAsset, and the ASSERT stops the case there.
    auto* model = dynamic_cast<QZModelObjectAsset*>(store()->createModel(c.className));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), c.name);
    EXPECT_EQ(model->shapeType(), c.shapeType);
    ASSERT_NE(model->collisionShape(), nullptr);
    EXPECT_EQ(model->collisionShape()->pointCount(), c.pointCount);
    // The point index follows the shape type: the Gatekeeper row (type 2, two points) expects x 24
    // at point 1, and every other row expects x -5 or -30 at point 0.
    EXPECT_EQ(model->collisionShape()->pointAt(c.shapeType == 2 ? 1 : 0).x, c.firstX);
    // Every row in the table expects the same width of 60, whatever its shape.
    EXPECT_EQ(model->contentSize().width, 60);
    // Only the class name and display name of the duplicate are checked here.
    QZModel* copy = model->duplicate();
    EXPECT_EQ(copy->className(), c.className);
    EXPECT_EQ(copy->name(), c.name);
}

// Test names are the first four characters of the display name plus the row index, e.g. "Menu
// Jump" at index 6 gives "Menu6". The index keeps each name distinct, and the four-character
// prefixes in this table contain only letters, as gtest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(
    Classes, EffectShapeTest,
    ::testing::Values(EffectCase{"QZModelObjectAssetFlag", "Flag", 1, -5, 4},
                      EffectCase{"QZModelObjectAssetGatekeeper", "Gatekeeper", 2, 24, 2},
                      EffectCase{"QZModelObjectAssetLight", "Light", 1, -5, 4},
                      EffectCase{"QZModelObjectAssetLogic", "Transform", 1, -30, 4},
                      EffectCase{"QZModelObjectAssetMirror", "Mirror", 1, -5, 4},
                      EffectCase{"QZModelObjectAssetParticles", "Particle", 1, -5, 4},
                      EffectCase{"QZModelObjectAssetScreenJump", "Menu Jump", 1, -30, 4},
                      EffectCase{"QZModelObjectAssetTeleport", "Portal", 1, -30, 4},
                      EffectCase{"QZModelObjectAssetTrail", "Trail", 1, -5, 4}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name).substr(0, 4) + std::to_string(info.index); });

// A path has no collision shape and a width of 30. Its points are read from "{x,y}" strings and
// written back with three decimals.
TEST_F(EffectObjectTest, PathPointsRoundTripWithThreeDecimals)
{
    auto* path = create<QZModelObjectAssetPath>("QZModelObjectAssetPath");
    EXPECT_EQ(path->collisionShape(), nullptr);
    EXPECT_EQ(path->contentSize().width, 30);
    // attributesDictionary gives the current values; adding a "points" array and loading it back
    // is how a saved path is read.
    CCDictionary* values = path->attributesDictionary();
    CCArray* points = CCArray::create();
    points->addObject(CCString::create("{10,20}"));
    points->addObject(CCString::create("{30,-5.5}"));
    values->setObject(points, "points");
    path->loadAttributes(values);
    ASSERT_EQ(path->points().size(), 2u);
    EXPECT_EQ(path->points()[1].y, -5.5f);
    CCArray* written = path->attributesDictionary()->arrayForKey("points");
    ASSERT_NE(written, nullptr);
    // The point {30,-5.5} comes back as "{30.000,-5.500}": every coordinate is written with three
    // decimals.
    EXPECT_EQ(static_cast<CCString*>(written->objectAtIndex(1))->m_sString, "{30.000,-5.500}");

    auto* other = create<QZModelObjectAssetPath>("QZModelObjectAssetPath");
    // other starts with one point, so the expected size of 2 shows that copyAttributes replaces
    // the point list rather than appending to it.
    other->addPoint(engine::CCPoint(1, 1));
    other->copyAttributes(path);
    EXPECT_EQ(other->points().size(), 2u);
    // Disabled transform attributes write no "visible" key although hidden.
    EXPECT_EQ(path->attributesDictionary()->dictionaryForKey("Scale")->objectForKey("visible"), nullptr);
}

TEST_F(EffectObjectTest, EmitterDefaultsAndBounds)
{
    auto* emitter = create<QZModelObjectAssetParticlesEmitter>("QZModelObjectAssetParticlesEmitter");
    EXPECT_EQ(emitter->name(), "Untitled");
    EXPECT_EQ(emitter->emissionRate(), 50);
    EXPECT_EQ(emitter->totalParticles(), 150);
    EXPECT_EQ(emitter->speedVariance(), 20);
    EXPECT_EQ(emitter->positionType(), 1);
    // Midway the colour of a new emitter reads r 0 with alpha 1, while at 0 it reads r 1.
    const QZPColor missing = emitter->colorAt(0.5f);
    EXPECT_EQ(missing.r, 0);
    EXPECT_EQ(missing.a, 1);
    EXPECT_EQ(emitter->colorAt(0).r, 1);
    EXPECT_EQ(emitter->positionAttribute()->option(), 1);

    // Each value set on the "Total Particles" attribute reaches totalParticles: 1e12 is capped at
    // kMaxTotalParticles, -40 is raised to 0, and 3.9 is cut to 3.
    auto* total = emitter->attributeNamed<QZPAttributeFloat>("Total Particles");
    for (const auto& [value, expected] : {std::pair<float, int>{1e12f, QZModelObjectAssetParticlesEmitter::kMaxTotalParticles},
                                          {-40, 0}, {3.9f, 3}}) {
        total->setValue(value);
        EXPECT_EQ(emitter->totalParticles(), expected) << value;
    }
    EXPECT_EQ(emitter->emissionRate(), 50); // not recomputed
}

// A particles asset's connections hold an "Emitters" dictionary with an "emitters" array of
// emitter ids written as unsigned decimal strings.
TEST_F(EffectObjectTest, EmittersAreRegisteredAndCopiedWithTheirParticles)
{
    auto* particles = create<QZModelObjectAssetParticles>("QZModelObjectAssetParticles");
    auto* emitter = create<QZModelObjectAssetParticlesEmitter>("QZModelObjectAssetParticlesEmitter");
    CCDictionary* connections = particles->connectionsDictionary();
    CCDictionary* entry = CCDictionary::create();
    CCArray* ids = CCArray::create();
    ids->addObject(CCString::createWithFormat("%u", emitter->id()));
    entry->setObject(ids, "emitters");
    connections->setObject(entry, "Emitters");
    particles->loadConnections(connections);
    ASSERT_EQ(particles->emitters().size(), 1u);
    auto* copy = dynamic_cast<QZModelObjectAssetParticles*>(particles->duplicate());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->emitters().size(), 1u);
    // The copy's emitter is a different object from the original emitter, and it is registered in
    // the store.
    EXPECT_NE(copy->emitters()[0], emitter);
    EXPECT_TRUE(store()->isRegistered(copy->emitters()[0]));
}

TEST_F(EffectObjectTest, LogicModifiersStartEmpty)
{
    auto* logic = create<QZModelObjectAssetLogic>("QZModelObjectAssetLogic");
    EXPECT_TRUE(logic->positionModifierAttribute()->isXEmpty());
    EXPECT_TRUE(logic->rotationModifierAttribute()->isEmpty());
    EXPECT_EQ(logic->affectOperation(), "kAdd");
    CCDictionary* values = logic->attributesDictionary();
    // An empty dictionary under "Rotation Modifier" is enough to make the modifier non-empty after
    // loading.
    values->setObject(CCDictionary::create(), "Rotation Modifier");
    logic->loadAttributes(values);
    EXPECT_FALSE(logic->rotationModifierAttribute()->isEmpty());
}

} // namespace
