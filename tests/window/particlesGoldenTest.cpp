// Particle effects as the OpenGL backend draws them in a real X11 window: an
// effect of two emitters, and rings of radius-mode systems. Compared with
// tests/golden/particles/*.png (QZ_UPDATE_GOLDEN=1 rewrites them).
#include "engine/base/CCPoolManager.h"
#include "engine/base/Random.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/SDLDirectorBackend.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectAssetParticles.h"
#include "model/catalogue/QZModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGradient.h"
#include "model/framework/QZPAttributeParticlesEmitters.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeSprite.h"
#include "engine/scene/CCParticleSystemQuad.h"
#include "objects/QZPObjectAssetParticles.h"
#include "tests/engine/render/RenderTestImages.h"
#include "tests/support/TempDir.h"
#include "tests/window/GoldenImage.h"
#include "tests/window/GoldenWindowTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using render_test::Rgba;

namespace {

// The window and the read-back frame are both this size, so each golden picture is 320 by 240
// pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

class ParticlesGoldenTest : public GoldenWindowTest {
protected:
    void SetUp() override
    {
        // The window is opened with the temporary directory, and the tests write their pictures
        // there and load them by relative names such as dot.png.
        ASSERT_NO_FATAL_FAILURE(openWindow("particles golden", kWidth, kHeight, dir.path()));
        QZCatalogue::install();
        store()->clean();
        // A fixed seed makes every random variance (angle, radius, turn) give the same particles
        // on each run, which the golden comparison needs.
        Random::seed(7);
    }

    void TearDown() override
    {
        GoldenWindowTest::TearDown();
    }

    static QZModelController* store() { return QZModelController::sharedInstance(); }
    // The result is null when the created model is not a T; the callers use it without a check.
    template <class T> T* create(const char* className) { return dynamic_cast<T*>(store()->createModel(className)); }

    // An effects sprite container whose image is a small soft dot.
    QZModel* dotContainer()
    {
        auto* container = create<QZModelSpriteContainer>("QZModelSpriteContainer");
        auto* sprite = create<QZModelSprite>("QZModelSprite");
        container->addSprite(sprite);
        container->setUseEffects(true);
        // The picture's name comes from the sprite's id, so a sprite with id 3 gives
        // data/effects/QZModelSprite_ID3.png.
        const std::string name = "data/effects/QZModelSprite_ID" + std::to_string(sprite->id()) + ".png";
        // This creates the file under the directory first; writePng then writes the picture to the
        // same path.
        dir.write(name, "");
        EXPECT_TRUE(render_test::writePng(dir.file(name), 16, 16, [](int x, int y) -> Rgba {
            // The brightness falls off with the distance from the centre (7.5, 7.5) over 8 pixels:
            // pixel (7, 7) has d ≈ 0.09 and v = 232, and corner (0, 0) has d ≈ 1.33, which clamps
            // to 0. Alpha equals grey, so the dot fades at its edge.
            const float d = std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f) / 8.0f;
            const auto v = static_cast<uint8_t>(255 * std::max(0.0f, 1.0f - d));
            return {v, v, v, v};
        }));
        return container;
    }

    // One frame of `root` drawn the way the director does, read back.
    std::vector<uint8_t> renderFrame(CCNode* root, const std::function<void()>& beforeScene = {})
    {
        // A new backend is built for each frame and wraps the fixture's view; events are polled
        // before the frame begins.
        SDLDirectorBackend backend(view);
        backend.pollEvents();
        backend.beginFrame();
        Renderer::current()->clear(0.1f, 0.1f, 0.15f, 1);
        if (beforeScene) beforeScene();
        root->visit();
        // The flush comes before readPixels, so queued draws are in the framebuffer when it is
        // read.
        Renderer::current()->flush();
        std::vector<uint8_t> pixels = view->renderer()->readPixels(0, 0, kWidth, kHeight);
        // The frame ends only after the read, so the pixels are taken before the buffers are
        // swapped.
        backend.endFrame();
        return pixels;
    }

    static void expectMatchesGolden(const std::string& name, const std::vector<uint8_t>& pixels)
    {
        // All names go under particles/, so "radius" is compared with particles/radius.
        golden_image::expectMatchesGolden("particles/" + name, kWidth, kHeight, pixels);
    }

    testing_support::TempDir dir;

private:
};

} // namespace

TEST_F(ParticlesGoldenTest, ParticlesRiseFromTwoEmitters)
{
    auto* fountain = create<QZModelObjectAssetParticlesEmitter>("QZModelObjectAssetParticlesEmitter");
    fountain->attributeNamed<QZPAttributeSprite>("Texture")->setContainer(dotContainer());
    fountain->attributeNamed<QZPAttributeFloat>("Start Size")->setValue(16);
    fountain->attributeNamed<QZPAttributeFloat>("End Size")->setValue(4);
    fountain->attributeNamed<QZPAttributeFloat>("Speed")->setValue(90);
    fountain->attributeNamed<QZPAttributeFloat>("Life")->setValue(1.5f);
    fountain->attributeNamed<QZPAttributePoint>("Gravity")->setValue(CCPoint(0, -40));
    // The colour gradient runs from an opaque yellow at stop 0 to a transparent red at stop 1, so
    // the fountain's particles fade as they age.
    fountain->attributeNamed<QZPAttributeGradient>("Color")->setStop(0, QZPColor{1, 0.8f, 0.2f, 1});
    fountain->attributeNamed<QZPAttributeGradient>("Color")->setStop(1, QZPColor{1, 0.1f, 0.1f, 0});
    auto* spark = create<QZModelObjectAssetParticlesEmitter>("QZModelObjectAssetParticlesEmitter");
    spark->attributeNamed<QZPAttributeSprite>("Texture")->setContainer(dotContainer());
    spark->attributeNamed<QZPAttributeFloat>("Start Size")->setValue(8);
    spark->attributeNamed<QZPAttributeFloat>("Angle")->setValue(0);
    // An angle of 0 with a variance of 180 lets the sparks leave in any direction.
    spark->attributeNamed<QZPAttributeFloat>("Angle")->setVariableValue(180);
    // The spark emitter sits 60 units to the right of the effect's position, so the two emitters
    // draw apart.
    spark->attributeNamed<QZPAttributePoint>("Position")->setValue(CCPoint(60, 0));
    spark->attributeNamed<QZPAttributeBoolean>("Blend Additive")->setValue(true);
    spark->attributeNamed<QZPAttributeGradient>("Color")->setStop(0, QZPColor{0.3f, 0.6f, 1, 1});
    auto* model = create<QZModelObjectAssetParticles>("QZModelObjectAssetParticles");
    model->emittersAttribute()->addEmitter(fountain);
    model->emittersAttribute()->addEmitter(spark);

    RefPtr<CCNode> layer(CCNode::create());
    RefPtr<QZPObjectAssetParticles> particles(QZPObjectAssetParticles::create(model));
    particles->setPosition(CCPoint(130, 70));
    layer->addChild(particles.get());
    // The effect is told which layer it sits in; the loop below updates every child of that layer.
    particles->setLayer(layer.get());
    ASSERT_EQ(particles->emitters().size(), 2u);
    // Stepped as the game field steps its world node: every child of the
    // layer, the systems among them, gets its update; the systems move once.
    for (int frame = 0; frame < 90; ++frame) {
        // The children are first copied into references, so an update that changes the layer's
        // children neither disturbs the walk nor frees a node during it.
        std::vector<RefPtr<CCNode>> walk;
        for (CCObject* child : *layer->getChildren()) walk.emplace_back(static_cast<CCNode*>(child));
        // 90 frames of 1/60 s make 1.5 s, the fountain's Life, so its first particles are just at
        // the end of their lives.
        for (const RefPtr<CCNode>& child : walk) child->update(1.0f / 60);
    }
    expectMatchesGolden("particles", renderFrame(layer.get()));
}


TEST_F(ParticlesGoldenTest, ARadiusEmitterCirclesItsCentre)
{
    // Two rings: one spirals in while turning one way, the other holds its
    // distance and turns the other way, additively blended.
    ASSERT_TRUE(render_test::writePng(dir.file("dot.png"), 16, 16, [](int x, int y) -> Rgba {
        const float d = std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f) / 8.0f;
        const auto v = static_cast<uint8_t>(255 * std::max(0.0f, 1.0f - d));
        return {v, v, v, v};
    }));
    // The name is relative, so it finds the dot just written into the temporary directory.
    CCTexture2D* dot = CCTextureCache::sharedTextureCache()->addImage("dot.png");
    ASSERT_NE(dot, nullptr);
    auto ring = [dot](float startRadius, float endRadius, float turn, const ccColor4F& colour) {
        // Room for 80 particles matches 40 per second times a 2 s life, so the pool is just full
        // once emission is steady.
        CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(80);
        s->setEmitterMode(kCCParticleModeRadius);
        s->setTexture(dot);
        s->setEmissionRate(40);
        s->setLife(2.0f);
        s->setAngle(0);
        s->setAngleVar(180);
        s->setStartRadius(startRadius);
        s->setStartRadiusVar(4);
        s->setEndRadius(endRadius);
        s->setRotatePerSecond(turn);
        s->setRotatePerSecondVar(10);
        s->setStartSize(14);
        s->setEndSize(6);
        s->setStartColor(colour);
        s->setEndColor(ccc4f(colour.r, colour.g, colour.b, 0.2f));
        s->setBlendAdditive(true);
        s->setPosition(160, 120);
        return s;
    };
    RefPtr<CCNode> root(CCNode::create());
    CCParticleSystemQuad* inward = ring(100, 10, 120, ccc4f(1.0f, 0.6f, 0.2f, 1.0f));
    // With this end radius the particles keep their start radius of about 60, varied by 4, and
    // only turn.
    CCParticleSystemQuad* steady = ring(60, kCCParticleStartRadiusEqualToEndRadius, -90, ccc4f(0.3f, 0.7f, 1.0f, 1.0f));
    root->addChild(inward);
    root->addChild(steady);
    // 120 frames make 2 s, one full life, so both rings are filled when the frame is drawn.
    for (int frame = 0; frame < 120; ++frame) {
        inward->update(1.0f / 60);
        steady->update(1.0f / 60);
    }
    expectMatchesGolden("radius", renderFrame(root.get()));
}
