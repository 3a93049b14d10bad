// A light in a level section of a running game field: the field makes it,
// gives it the world, and its fan leaves shadows behind the character and the
// unit the field made from their models; a power-up's sensor lets the light
// through.

#include "tests/screens/field/FieldFixture.h"

#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectAssetLight.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "objects/QZPObjectAssetLight.h"
#include "objects/QZPObjectAssetPowerup.h"
#include "objects/QZPObjectAssetUnit.h"

#include <cmath>
#include <functional>

using engine::CCPoint;

namespace {

const char* const kKinds[] = {"QZModelObjectAssetCharacter", "QZModelObjectAssetUnit", "QZModelObjectAssetPowerup",
                              "QZModelObjectAssetLight"};

class FieldLightShadows : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        // The game's own objects in place of the fixture's stand-ins.
        QZPObjectAsset::registerKind(kKinds[0], &QZPObjectAssetCharacter::make);
        QZPObjectAsset::registerKind(kKinds[1], &QZPObjectAssetUnit::make);
        QZPObjectAsset::registerKind(kKinds[2], &QZPObjectAssetPowerup::make);
        QZPObjectAsset::registerKind(kKinds[3], &QZPObjectAssetLight::create);
        QZPObjectAssetPowerup::resetSharedRect();
        characterAsset->attributeNamed<QZPAttributeAnimation>("Default Animation")->setAnimation(animation());
    }
    void TearDown() override
    {
        FieldFixture::TearDown();
        for (const char* kind : kKinds) QZPObjectAsset::unregisterKind(kind);
        QZPObjectAssetPowerup::resetSharedRect(); // measured from this test's power-up

    }

    QZModelAnimation* animation()
    {
        auto* model = create<QZModelAnimation>("QZModelAnimation");
        model->setDuration(1);
        model->setLooped(true);
        return model;
    }

    void placeLight(QZModelLevelSection* s, const CCPoint& at, float radius)
    {
        auto* light = create<QZModelObjectAssetLight>("QZModelObjectAssetLight");
        light->attributeNamed<QZPAttributeFloat>("Radius")->setValue(radius);
        light->attributeNamed<QZPAttributeBoolean>("Cast Shadow")->setValue(true);
        light->setPosition(at);
        s->addChildObject(light);
    }

    // A unit of a 50 x 50 obstacle with an idle animation (so it has a body).
    void placeUnit(QZModelLevelSection* s, const CCPoint& at)
    {
        QZModelObjectAssetUnit* unit = placeObstacle(s, at);
        if (auto* obstacle = dynamic_cast<QZModelAssetObstacle*>(unit->asset())) obstacle->setIdleAnimation(animation());
    }

    void placePowerup(QZModelLevelSection* s, const CCPoint& at)
    {
        auto* asset = create<QZModelAssetPowerup>("QZModelAssetPowerup");
        for (const CCPoint& p : box(40, 40)) asset->collisionShape()->addPoint(p);
        asset->attributeNamed<QZPAttributeAnimation>("Idle Animation")->setAnimation(animation());
        asset->attributeNamed<QZPAttributeEnum>("Powerup Type")->setValue("kPowerupMagnet");
        auto* placed = create<QZModelObjectAssetPowerup>("QZModelObjectAssetPowerup");
        placed->setAsset(asset);
        placed->setPosition(at);
        s->addChildObject(placed);
    }

    template <class T> static T* find(QZPScreenScene* field)
    {
        for (engine::CCNode* node : NodeChildren::list(field->worldNode()))
            if (auto* found = dynamic_cast<T*>(node)) return found;
        return nullptr;
    }

    // Fan points (metres from the light) for which `test` holds.
    static int count(const QZPObjectAssetLight* light, const std::function<bool(const CCPoint&)>& test)
    {
        int n = 0;
        for (int i = 1; i < light->fanCount(); ++i) n += test(light->fanPoint(i) * 0.05f) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(FieldLightShadows, TheCharacterAndTheUnitCastShadowsAndThePowerupLetsTheLightThrough)
{
    // The light at (400, 300) with 10 m of radius; 5 m to its right the
    // character, to its left a unit, above it a power-up.
    QZModelLevelSection* s = section(1200, true);
    placeLight(s, CCPoint(400, 300), 10);
    placeCharacter(s, CCPoint(500, 300));
    placeUnit(s, CCPoint(300, 300));
    placePowerup(s, CCPoint(400, 400));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    step(2);

    auto* light = find<QZPObjectAssetLight>(field);
    auto* character = find<QZPObjectAssetCharacter>(field);
    auto* unit = find<QZPObjectAssetUnit>(field);
    auto* powerup = find<QZPObjectAssetPowerup>(field);
    ASSERT_TRUE(light && character && unit && powerup);
    EXPECT_TRUE(character->castsShadow());
    EXPECT_TRUE(unit->castsShadow());
    EXPECT_TRUE(powerup->castsShadow());
    ASSERT_GT(light->fanCount(), 1);

    // Right: the character's front face is lit, nothing behind it (it has
    // run on a little by now).
    const float front = (character->getPositionX() - light->getPositionX()) * 0.05f - 1;
    ASSERT_NEAR(front, 4, 0.5f);
    EXPECT_GT(count(light, [front](const CCPoint& m) { return std::fabs(m.x - front) < 0.02f && std::fabs(m.y) < 1; }),
              0);
    EXPECT_EQ(count(light, [front](const CCPoint& m) { return m.x > front + 2.1f && std::fabs(m.y) < m.x * 0.2f; }),
              0);
    // Left: the same for the unit (2.5 m a side, its front face at -3.75 m).
    EXPECT_GT(count(light, [](const CCPoint& m) { return std::fabs(m.x + 3.75f) < 0.1f && std::fabs(m.y) < 1.25f; }),
              0);
    EXPECT_EQ(count(light, [](const CCPoint& m) { return m.x < -6.35f && std::fabs(m.y) < -m.x * 0.25f; }), 0);
    // Up: the rays aimed at the power-up's corners pass its sensor.
    EXPECT_GT(count(light, [](const CCPoint& m) { return m.y > 6.5f && std::fabs(m.x) < m.y * 0.3f; }), 0);
}
