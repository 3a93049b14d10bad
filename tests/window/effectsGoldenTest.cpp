// Golden image of the self-drawn effect objects through the OpenGL backend in
// a real X11 window: a light with the shadow of a box, a trail that has
// followed a curve, a waving flag and a mirror showing a small picture.
// QZ_UPDATE_GOLDEN=1 rewrites tests/golden/objects/effects.png.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/CCPoolManager.h"
#include "engine/base/Random.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/CCSprite.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/SDLDirectorBackend.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectAssetFlag.h"
#include "model/catalogue/QZModelObjectAssetLight.h"
#include "model/catalogue/QZModelObjectAssetMirror.h"
#include "model/catalogue/QZModelObjectAssetTrail.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeColor.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "objects/QZPFieldGeometry.h"
#include "objects/QZPObjectAssetFlag.h"
#include "objects/QZPObjectAssetLight.h"
#include "objects/QZPObjectAssetMirror.h"
#include "objects/QZPObjectAssetTrail.h"
#include "objects/physics/QZPBodyUserData.h"
#include "objects/physics/QZPPhysicsWorld.h"
#include "tests/engine/render/RenderTestImages.h"
#include "tests/support/TempDir.h"
#include "tests/window/GoldenImage.h"
#include "tests/window/GoldenWindowTest.h"

#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

using namespace engine;
using render_test::Rgba;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Its only behaviour is castsShadow returning true; the test puts its address into the box body's
// user data.
class Caster : public QZPObject {
public:
    bool castsShadow() const override { return true; }
};

class EffectsGoldenTest : public GoldenWindowTest {
protected:
    // The window size is also the size that renderFrame reads back from the origin and the size
    // the golden comparison uses, so all three always agree.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWindow("effects golden", kWidth, kHeight, dir.path()));
        Random::seed(7);
        resetNoise1D();
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
        writeEffectImages();
    }

    void TearDown() override
    {
        // The base class tears down first, then the noise is reset again so the next test starts
        // from the same state.
        GoldenWindowTest::TearDown();
        resetNoise1D();
    }

    // A radial light map, a trail fading along its length and a striped flag.
    void writeEffectImages()
    {
        dir.write("data/fx/.keep", ""); // makes the folder
        ASSERT_TRUE(render_test::writePng(dir.file("data/fx/lightMap.png"), 64, 64, [](int x, int y) -> Rgba {
            // The distance from the centre 31.5 (halfway between pixels 31 and 32) is divided by
            // 32. Pixel (31,31) gives d ≈ 0.022 and alpha 249. Corner (0,0) gives d ≈ 1.39, which
            // is clamped to alpha 0, so the light fades to nothing at a radius of 32 px.
            const float d = std::sqrt((x - 31.5f) * (x - 31.5f) + (y - 31.5f) * (y - 31.5f)) / 32.0f;
            const float a = d >= 1 ? 0 : 1 - d;
            return {255, 240, 200, static_cast<uint8_t>(a * 255)};
        }));
        ASSERT_TRUE(render_test::writePng(dir.file("data/fx/trailMap.png"), 32, 8, [](int x, int) -> Rgba {
            // Alpha drops by 8 per column: 255 at x 0 and 7 at x 31, so the trail fades along the
            // texture's width.
            return {80, 200, 255, static_cast<uint8_t>(255 - x * 8)};
        }));
        ASSERT_TRUE(render_test::writePng(dir.file("data/fx/flagMap.png"), 32, 16, [](int, int y) -> Rgba {
            // Rows 0 to 7 are red and rows 8 to 15 are white, giving two equal stripes.
            return y < 8 ? Rgba{220, 40, 40, 255} : Rgba{250, 250, 250, 255};
        }));
    }

    template <class T> T* model(const char* className)
    {
        // The pointer dynamic_cast yields null when the created model is not a T.
        return dynamic_cast<T*>(QZModelController::sharedInstance()->createModel(className));
    }

    static void setFloat(QZModel* m, const char* name, float value)
    {
        // The attribute is dereferenced directly, so a name the model lacks is not handled here.
        m->attributeNamed<QZPAttributeFloat>(name)->setValue(value);
    }

    std::vector<uint8_t> renderFrame(CCNode* root, const std::function<void()>& beforeScene)
    {
        // beforeScene runs after the clear and before root is visited, so the mirror's texture is
        // filled before the mirror itself is drawn. flush sends any batched draws before
        // readPixels, and the pixels are taken before endFrame.
        SDLDirectorBackend backend(view);
        backend.pollEvents();
        backend.beginFrame();
        Renderer::current()->clear(0.1f, 0.1f, 0.15f, 1);
        beforeScene();
        root->visit();
        Renderer::current()->flush();
        std::vector<uint8_t> pixels = view->renderer()->readPixels(0, 0, kWidth, kHeight);
        backend.endFrame();
        return pixels;
    }

    testing_support::TempDir dir;

private:
};

TEST_F(EffectsGoldenTest, LightWithAShadowTrailFlagAndMirror)
{
    // With zero gravity the box body stays where it is placed.
    QZPPhysicsWorld world(b2Vec2(0, 0));
    RefPtr<CCNode> root = CCNode::create();

    // A box of 20 px at (120, 150) in the light's reach casts its shadow to the right.
    Caster caster;
    b2BodyDef def;
    // Pixels are scaled by 0.05 into world units, so (120, 150) becomes (6, 7.5). The half-extent
    // of 0.5 then spans 20 px, which matches the sprite.
    def.position.Set(120 * 0.05f, 150 * 0.05f);
    def.userData.pointer = QZPBodyUserData::encode(&caster);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    world.world().CreateBody(&def)->CreateFixture(&box, 0);
    CCSprite* boxSprite = createSolidColorSprite(20, 20, 120, 120, 140, 255);
    boxSprite->setPosition(120, 150);
    root->addChild(boxSprite);

    auto* lightModel = model<QZModelObjectAssetLight>("QZModelObjectAssetLight");
    setFloat(lightModel, "Radius", 5);
    lightModel->attributeNamed<QZPAttributeBoolean>("Cast Shadow")->setValue(true);
    lightModel->attributeNamed<QZPAttributeColor>("Color")->setValue({255, 220, 160, 255});
    RefPtr<QZPObjectAssetLight> light = QZPObjectAssetLight::create(lightModel);
    light->setPosition(80, 140);
    light->createBody(world, true);
    root->addChild(light.get());
    // One update before the check gives the light its fan of triangles; more than five fans shows
    // the shape was built.
    light->update(1 / 60.0f);
    ASSERT_GT(light->fanCount(), 5);

    // A trail whose head ran along a wave to (290, 60).
    auto* trailModel = model<QZModelObjectAssetTrail>("QZModelObjectAssetTrail");
    setFloat(trailModel, "Start Width", 10);
    setFloat(trailModel, "End Width", 2);
    setFloat(trailModel, "Speed", 0);
    setFloat(trailModel, "Wave Height", 0);
    RefPtr<QZPObjectAssetTrail> trail = QZPObjectAssetTrail::create(trailModel);
    trail->setPosition(170, 60);
    root->addChild(trail.get());
    trail->createBody(world, true);
    // There are 25 steps with x running from 170 to 290. y is 60 + 25·sin(0.3·frame), so at frame
    // 24 sin(7.2) ≈ 0.794 and the head ends near (290, 79.8).
    for (int frame = 0; frame <= 24; ++frame) {
        trail->setPosition(170 + frame * 5.0f, 60 + 25 * std::sin(frame * 0.3f));
        trail->update(1 / 60.0f);
    }

    // A flag on a pole at (30, 40).
    auto* flagModel = model<QZModelObjectAssetFlag>("QZModelObjectAssetFlag");
    setFloat(flagModel, "Length", 100);
    setFloat(flagModel, "Start Width", 18);
    setFloat(flagModel, "End Width", 10);
    setFloat(flagModel, "Wave Height", 12);
    setFloat(flagModel, "Wave Length", 60);
    RefPtr<QZPObjectAssetFlag> flag = QZPObjectAssetFlag::create(flagModel);
    flag->setPosition(30, 40);
    root->addChild(flag.get());
    flag->update(1 / 60.0f);

    // A 100 x 60 mirror at (250, 190) that shows a small picture upside down.
    auto* mirrorModel = model<QZModelObjectAssetMirror>("QZModelObjectAssetMirror");
    // Only the height is scaled, by 0.6.
    mirrorModel->scaleAttribute()->setValue(CCPoint(1, 0.6f));
    RefPtr<QZPObjectAssetMirror> mirror = QZPObjectAssetMirror::create(mirrorModel);
    // The render texture must exist because beginRender draws into it during the frame.
    ASSERT_NE(mirror->renderTexture(), nullptr);
    mirror->setPosition(250, 190);
    root->addChild(mirror.get());
    // picture is never added to root. It is drawn only between beginRender and endRender, so it
    // appears only inside the mirror.
    RefPtr<CCNode> picture = CCNode::create();
    CCSprite* top = createSolidColorSprite(60, 15, 60, 220, 90, 255);
    top->setPosition(250, 235);
    CCSprite* bottom = createSolidColorSprite(60, 15, 230, 200, 40, 255);
    bottom->setPosition(250, 215);
    picture->addChild(top);
    picture->addChild(bottom);

    const std::vector<uint8_t> pixels = renderFrame(root.get(), [&] {
        mirror->beginRender();
        picture->visit();
        mirror->endRender();
    });
    golden_image::expectMatchesGolden("objects/effects", kWidth, kHeight, pixels);
    // The sprites and effect nodes are detached from root before the test's locals go out of
    // scope.
    root->removeAllChildren();
}

} // namespace
