// Lights over the objects of a game: characters, units and power-ups made
// from their models, placed with their bodies in a real Box2D world as the
// field places them, decide themselves whether the light's fan leaves a
// shadow behind them.
#include "tests/objects/characters/PlayFixture.h"

#include "model/catalogue/QZModelObjectAssetLight.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "objects/QZPObjectAssetLight.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using engine::CCPoint;
using play_testing::PlayFixture;

namespace {

// What the fan shows behind the object to the light's right.
enum class Behind {
    Shadow,  // its front face is hit and nothing of the fan lies behind it
    Through, // its outline adds fan points, but the rays pass through it
    Nothing, // the fan is that of an empty world
};

class ShadowsInPlayTest : public PlayFixture {
public:
    // Each 100 pixels (5 m) right of the origin, a 40 x 40 box.
    QZPObjectAsset* character(bool castShadow, int state = kObjectStateNormal)
    {
        QZModelObjectAssetCharacter* model = characterModel(CCPoint(100, 0), 40, 40);
        model->asset()->attributeNamed<QZPAttributeBoolean>("Cast Shadow")->setValue(castShadow);
        QZPObjectAssetCharacter* made = place(model);
        if (state != kObjectStateNormal) made->setState(state);
        return made;
    }
    QZPObjectAsset* unit(const char* collisionType)
    {
        QZModelObjectAssetUnit* model = unitModel(CCPoint(100, 0), 40, 40);
        setKey(model, "Collision Type", collisionType);
        return place(model);
    }
    QZPObjectAsset* powerup(bool idle, bool collected)
    {
        QZModelObjectAssetPowerup* model = powerupModel("kPowerupMagnet", 10, CCPoint(100, 0), idle);
        QZPObjectAssetPowerup* made = place(model);
        if (collected) {
            QZPObjectAssetCharacter* by = place(characterModel(CCPoint(0, 400)));
            made->beginContact(by, nullptr, true);
            made->update(0);
        }
        return made;
    }

protected:
    // A light at the origin, 10 m of radius, shadows on, placed as the field does.
    QZPObjectAssetLight* placeLight()
    {
        auto* model = create<QZModelObjectAssetLight>("QZModelObjectAssetLight");
        setFloat(model, "Radius", 10);
        model->attributeNamed<QZPAttributeBoolean>("Cast Shadow")->setValue(true);
        auto* light = QZPObjectAssetLight::create(model);
        placeObject(light);
        return light;
    }

    static std::vector<CCPoint> fanInMetres(const QZPObjectAssetLight* light)
    {
        std::vector<CCPoint> points;
        for (int i = 1; i < light->fanCount(); ++i) points.push_back(light->fanPoint(i) * 0.05f);
        return points;
    }

    // Of a 2 m box centred 5 m to the right: its front face at 4 m (the
    // body's skin and the first step move it a little), and the wedge
    // behind it, which the box hides from the light.
    static bool onFrontFace(const CCPoint& m) { return std::fabs(m.x - 4) < 0.1f && std::fabs(m.y) < 1; }
    static bool inWedge(const CCPoint& m) { return m.x > 6.1f && std::fabs(m.y) < m.x * 0.2f; }
};

struct ShadowCase {
    const char* name;
    // Places the object 100 pixels (5 m) right of the light; answers it.
    std::function<QZPObjectAsset*(ShadowsInPlayTest&)> make;
    bool castsShadow;
    Behind behind;
};

class ShadowsOfObjectsTest : public ShadowsInPlayTest, public ::testing::WithParamInterface<ShadowCase> {};

} // namespace

TEST_P(ShadowsOfObjectsTest, TheFanShowsWhatTheObjectAnswers)
{
    const ShadowCase& c = GetParam();
    // The same light over an empty world first.
    QZPObjectAssetLight* alone = placeLight();
    frame();
    const std::vector<CCPoint> empty = fanInMetres(alone);
    alone->removeFromParentAndCleanup(true);

    QZPObjectAsset* object = c.make(*this);
    QZPObjectAssetLight* light = placeLight();
    frame();
    EXPECT_EQ(object->castsShadow(), c.castsShadow);

    const std::vector<CCPoint> fan = fanInMetres(light);
    bool frontHit = false, behind = false;
    for (const CCPoint& m : fan) {
        ASSERT_TRUE(std::isfinite(m.x) && std::isfinite(m.y));
        frontHit = frontHit || onFrontFace(m);
        behind = behind || inWedge(m);
    }
    switch (c.behind) {
    case Behind::Shadow:
        EXPECT_TRUE(frontHit);
        EXPECT_FALSE(behind);
        break;
    case Behind::Through:
        EXPECT_FALSE(frontHit);
        EXPECT_TRUE(behind);
        EXPECT_GT(fan.size(), empty.size());
        break;
    case Behind::Nothing:
        ASSERT_EQ(fan.size(), empty.size());
        for (size_t i = 0; i < fan.size(); ++i) {
            EXPECT_NEAR(fan[i].x, empty[i].x, 1e-4) << i;
            EXPECT_NEAR(fan[i].y, empty[i].y, 1e-4) << i;
        }
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Objects, ShadowsOfObjectsTest,
    ::testing::Values(
        ShadowCase{"character", [](ShadowsInPlayTest& t) { return t.character(true); },
                   true, Behind::Shadow},
        ShadowCase{"characterWithoutCastShadow",
                   [](ShadowsInPlayTest& t) { return t.character(false); }, false,
                   Behind::Nothing},
        ShadowCase{"dyingCharacter",
                   [](ShadowsInPlayTest& t) {
                       return t.character(true, kObjectStateDying);
                   },
                   false, Behind::Nothing},
        ShadowCase{"unit",
                   [](ShadowsInPlayTest& t) { return t.unit("kCharacterCollision"); },
                   true, Behind::Shadow},
        ShadowCase{"unitThatLetsCharactersThrough",
                   [](ShadowsInPlayTest& t) { return t.unit("kNoCollision"); },
                   false, Behind::Nothing},
        // A power-up's one fixture is a sensor, and the light's rays pass sensors.
        ShadowCase{"powerup",
                   [](ShadowsInPlayTest& t) { return t.powerup(true, false); },
                   true, Behind::Through},
        ShadowCase{"powerupWithoutIdleAnimation",
                   [](ShadowsInPlayTest& t) { return t.powerup(false, false); },
                   false, Behind::Nothing},
        ShadowCase{"collectedPowerup",
                   [](ShadowsInPlayTest& t) { return t.powerup(true, true); },
                   false, Behind::Nothing}),
    [](const ::testing::TestParamInfo<ShadowCase>& info) { return std::string(info.param.name); });
