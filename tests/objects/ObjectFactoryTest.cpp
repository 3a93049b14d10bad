// The object factory: kinds by exact class name, instances (and loops of
// them), the selected character and the power-up's appearance chance.
#include "engine/base/Random.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/catalogue/QZModelObjectInstance.h"
#include "model/framework/QZPAttributeFloat.h"
#include "services/QZPSettingsController.h"
#include "tests/objects/support/ObjectFixture.h"
#include "tests/support/LogCapture.h"

using engine::CCPoint;
using engine::RefPtr;
using testing_support::LogCapture;

namespace {

// The four class names whose makers this fixture replaces.
const char* const kKinds[] = {"QZModelObjectAssetUnit", "QZModelObjectAssetCharacter", "QZModelObjectAssetPowerup",
                              "QZModelObjectAssetLight"};

class ObjectFactoryTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        for (const char* kind : kKinds) {
            // Each maker records the model and the ownership flag it was given and returns a plain
            // asset object, so tests can see what the factory passed on.
            QZPObjectAsset::registerKind(kind, [this](QZModelObjectAsset* model, bool owns) -> QZPObjectAsset* {
                made.push_back({model, owns});
                auto* object = new QZPObjectAsset(model, owns);
                object->autorelease();
                return object;
            });
        }
    }
    void TearDown() override
    {
        // The makers are taken out and the settings purged so neither the kinds nor the selected
        // character carry into later tests.
        for (const char* kind : kKinds) QZPObjectAsset::unregisterKind(kind);
        QZPSettingsController::purge();
        ObjectFixture::TearDown();
    }
    QZModelObjectAssetPowerup* placedPowerup(float chance)
    {
        auto* asset = create<QZModelAssetPowerup>("QZModelAssetPowerup");
        // The chance is compared with a draw of 0 to 99.
        asset->attributeNamed<QZPAttributeFloat>(QZModelAssetPowerup::kAppearanceChanceKey)->setValue(chance);
        auto* placed = create<QZModelObjectAssetPowerup>("QZModelObjectAssetPowerup");
        placed->setAsset(asset);
        return placed;
    }
    QZModelAssetCharacter* characterAsset(const std::vector<CCPoint>& outline)
    {
        auto* asset = create<QZModelAssetCharacter>("QZModelAssetCharacter");
        // Each point is added to the asset's collision outline in order.
        for (const CCPoint& p : outline) asset->collisionShape()->addPoint(p);
        return asset;
    }
    struct Made {
        QZModelObjectAsset* model;
        bool owns;
    };
    std::vector<Made> made;
};

} // namespace

// The kind is found by the model's exact class name; a null model, a unit without an asset, an
// unregistered class and a model that is no asset kind all give null, while a light needs no
// asset.
TEST_F(ObjectFactoryTest, KindsByExactClassName)
{
    EXPECT_EQ(QZPObjectAsset::createObjectForModel(nullptr), nullptr);
    auto* unit = placedUnit(box(20, 20));
    QZPObjectAsset* object = QZPObjectAsset::createObjectForModel(unit);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->model(), unit);
    EXPECT_EQ(QZPObjectAsset::createObjectForModel(create<QZModel>("QZModelObjectAssetUnit")), nullptr); // no asset
    EXPECT_NE(QZPObjectAsset::createObjectForModel(create<QZModel>("QZModelObjectAssetLight")), nullptr);
    // Other tests install every kind: take this one out to see an unregistered class.
    QZPObjectAsset::unregisterKind("QZModelObjectAssetTrail");
    EXPECT_EQ(QZPObjectAsset::createObjectForModel(create<QZModel>("QZModelObjectAssetTrail")), nullptr); // not registered
    EXPECT_EQ(QZPObjectAsset::createObjectForModel(create<QZModel>("QZModelObjectImage")), nullptr);
}

// The referenced unit's model is used, but the position, rotation and scale come from the
// instance, not the unit's own (5, 5).
TEST_F(ObjectFactoryTest, InstanceTakesItsOwnTransform)
{
    auto* unit = placedUnit(box(20, 20));
    unit->setPosition(CCPoint(5, 5));
    auto* instance = create<QZModelObjectInstance>("QZModelObjectInstance");
    instance->setReference(unit);
    instance->setPosition(CCPoint(300, 40));
    instance->setRotation(45);
    instance->setScale(CCPoint(2, 0.5f));
    QZPObjectAsset* object = QZPObjectAsset::createObjectForModel(instance);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->model(), unit);
    EXPECT_EQ(object->getPosition(), CCPoint(300, 40));
    EXPECT_FLOAT_EQ(object->getRotation(), 45);
    EXPECT_FLOAT_EQ(object->getScaleX(), 2);
    EXPECT_FLOAT_EQ(object->getScaleY(), 0.5f);
}

// A self-reference and a two-instance loop both give null with a log line, and no maker is ever
// called.
TEST_F(ObjectFactoryTest, InstanceLoopsMakeNothing)
{
    auto* self = create<QZModelObjectInstance>("QZModelObjectInstance");
    self->setReference(self);
    auto* a = create<QZModelObjectInstance>("QZModelObjectInstance");
    auto* b = create<QZModelObjectInstance>("QZModelObjectInstance");
    a->setReference(b);
    b->setReference(a);
    LogCapture log;
    EXPECT_EQ(QZPObjectAsset::createObjectForModel(self), nullptr);
    EXPECT_EQ(QZPObjectAsset::createObjectForModel(a), nullptr);
    EXPECT_TRUE(log.contains("refers to itself through its references"));
    EXPECT_TRUE(made.empty());
    // The guard is released: a sound instance still works afterwards.
    auto* good = create<QZModelObjectInstance>("QZModelObjectInstance");
    good->setReference(placedUnit(box(20, 20)));
    EXPECT_NE(QZPObjectAsset::createObjectForModel(good), nullptr);
}

// The index counts character assets in the order they were made, so 1 picks the second. A new
// model is made with that asset, keeping the placed position and z depth, and the object owns it.
TEST_F(ObjectFactoryTest, SelectedCharacterReplacesThePlacedOne)
{
    characterAsset(box(30, 30));
    QZModelAssetCharacter* second = characterAsset(box(40, 40));
    auto* placed = create<QZModelObjectAssetCharacter>("QZModelObjectAssetCharacter");
    placed->setAsset(characterAsset(box(50, 50)));
    placed->setPosition(CCPoint(70, 80));
    placed->setZDepth(4);
    const unsigned int placedRefs = placed->retainCount();
    QZPSettingsController::shared()->setSelectedCharacter(1);

    LogCapture log;
    RefPtr<QZPObjectAsset> character(QZPObjectAsset::createObjectForModel(placed));
    ASSERT_NE(character.get(), nullptr);
    EXPECT_TRUE(log.contains("character created"));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].owns);
    auto* model = dynamic_cast<QZModelObjectAssetCharacter*>(character->model());
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model, placed);
    EXPECT_EQ(model->asset(), second);
    EXPECT_EQ(model->positionAt(0, 0), CCPoint(70, 80));
    EXPECT_EQ(model->zDepth(), 4);
    // The placed model's retain count is unchanged, so nothing made keeps hold of it.
    EXPECT_EQ(placed->retainCount(), placedRefs);
    // The made model lives exactly as long as the character (the leak check sees the rest).
}

// Only three character assets exist, so 7 falls back to the placed model, which the object does
// not own.
TEST_F(ObjectFactoryTest, SelectionBeyondTheListFallsBackToThePlacedCharacter)
{
    characterAsset(box(30, 30));
    auto* placed = create<QZModelObjectAssetCharacter>("QZModelObjectAssetCharacter");
    placed->setAsset(characterAsset(box(50, 50)));
    QZPSettingsController::shared()->setSelectedCharacter(7);
    QZPObjectAsset* character = QZPObjectAsset::createObjectForModel(placed);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->model(), placed);
    EXPECT_FALSE(made[0].owns);
}

// A selected asset with a collinear outline gives null, and when the fallback is used, an empty
// outline does too.
TEST_F(ObjectFactoryTest, CharacterWithoutAValidShapeIsNotMade)
{
    characterAsset({{0, 0}, {10, 0}, {20, 0}}); // collinear
    auto* placed = create<QZModelObjectAssetCharacter>("QZModelObjectAssetCharacter");
    placed->setAsset(characterAsset(box(50, 50)));
    QZPSettingsController::shared()->setSelectedCharacter(0);
    EXPECT_EQ(QZPObjectAsset::createObjectForModel(placed), nullptr);
    QZPSettingsController::shared()->setSelectedCharacter(5);
    placed->setAsset(characterAsset({}));
    EXPECT_EQ(QZPObjectAsset::createObjectForModel(placed), nullptr);
}

// Each creation uses exactly one draw, so replaying the seed predicts every result: the power-up
// appears when the draw modulo 100 is at most the chance, and chance 0 still appears on a draw of
// 0.
TEST_F(ObjectFactoryTest, PowerupAppearsUnlessTheDrawIsAboveItsChance)
{
    for (int chance : {0, 30, 99}) {
        auto* powerup = placedPowerup(static_cast<float>(chance));
        engine::Random::seed(1234);
        std::vector<bool> appeared;
        for (int i = 0; i < 200; ++i) appeared.push_back(QZPObjectAsset::createObjectForModel(powerup) != nullptr);
        engine::Random::seed(1234);
        int count = 0;
        for (int i = 0; i < 200; ++i) {
            const bool expected = engine::Random::next() % 100 <= chance;
            EXPECT_EQ(appeared[static_cast<size_t>(i)], expected) << "chance " << chance << " draw " << i;
            count += expected;
        }
        EXPECT_GT(count, 0);
    }
}

// At chance 100 the creation takes no draw: after it, the next value is still the first one for
// that seed.
TEST_F(ObjectFactoryTest, CertainPowerupDrawsNothing)
{
    auto* powerup = placedPowerup(100);
    engine::Random::seed(99);
    const int first = engine::Random::next();
    engine::Random::seed(99);
    EXPECT_NE(QZPObjectAsset::createObjectForModel(powerup), nullptr);
    EXPECT_EQ(engine::Random::next(), first);
}
