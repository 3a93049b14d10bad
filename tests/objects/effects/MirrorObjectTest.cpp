// The mirror's render texture: sized from the model's scale, clamped to the
// texture limit with the reflection fitted into it, refused without pixels
// (the mirror then stays off the field's mirror list), and the render pass
// bracket that hides the mirror and redirects drawing.
#include "engine/render/CCTexture2D.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/CCRenderTexture.h"
#include "model/catalogue/QZModelObjectAssetMirror.h"
#include "model/framework/QZPAttributePoint.h"
#include "objects/QZPObjectAssetMirror.h"
#include "tests/objects/support/CaseName.h"
#include "tests/objects/support/ObjectFixture.h"

#include <cmath>
#include <limits>
#include <optional>

using engine::CCPoint;

namespace {

class MirrorObjectTest : public ObjectFixture {
protected:
    engine::RefPtr<QZPObjectAssetMirror> makeMirror(const CCPoint& scale)
    {
        auto* model = create<QZModelObjectAssetMirror>("QZModelObjectAssetMirror");
        model->scaleAttribute()->setValue(scale);
        return QZPObjectAssetMirror::create(model);
    }
};

TEST_F(MirrorObjectTest, TheTextureIsAHundredPixelsPerUnitOfScale)
{
    engine::RefPtr<QZPObjectAssetMirror> mirror = makeMirror(CCPoint(3, 2));
    ASSERT_NE(mirror->renderTexture(), nullptr);
    EXPECT_EQ(mirror->typeFlags(), kObjectTypeMirror);
    EXPECT_EQ(mirror->renderTexture()->getTexture()->getPixelsWide(), 300u);
    EXPECT_EQ(mirror->renderTexture()->getTexture()->getPixelsHigh(), 200u);
}

TEST_F(MirrorObjectTest, AScaleWithoutPixelsOrWithoutAFiniteNumberMakesNoMirror)
{
    const float inf = std::numeric_limits<float>::infinity();
    const CCPoint scales[] = {{0, 1}, {1, 0}, {-1, 1}, {0.001f, 1}, {inf, 1}, {1, -inf}, {std::nanf(""), 1}};
    for (const CCPoint& scale : scales) {
        engine::RefPtr<QZPObjectAssetMirror> mirror = makeMirror(scale);
        EXPECT_EQ(mirror->renderTexture(), nullptr) << scale.x << " x " << scale.y;
        // Off the field's mirror list: the field keeps exactly the mirror type.
        EXPECT_NE(mirror->typeFlags(), kObjectTypeMirror) << scale.x << " x " << scale.y;
        mirror->beginRender();
        mirror->endRender();
        EXPECT_TRUE(mirror->isVisible());
    }
}

// A side beyond the texture limit is clamped; the reflection is drawn scaled
// down into the texture and shown scaled up to the mirror's full size. The
// fit scales the pass's placement translations too: for the mirror at
// (1000, 0) on a layer at the origin, without rotation, the pass moves the
// world by fit x (50 s.x - 1000) across and fit x (-50 s.y) = -pixelsHigh / 2 up.
struct ClampCase {
    const char* name;
    CCPoint scale;
    unsigned int pixelsWide;
    unsigned int pixelsHigh;
    // Left out where the mirror's height makes the tilt term of the
    // placement (100 s.y times the float cosine of 90 degrees) outweigh it.
    std::optional<float> translationX;
};

class MirrorClampTest : public MirrorObjectTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(MirrorClampTest, ALargeMirrorKeepsItsReflectionInAClampedTexture)
{
    const ClampCase& c = GetParam();
    engine::HeadlessRenderer renderer;
    engine::Renderer::setCurrent(&renderer);
    engine::RefPtr<QZPObjectAssetMirror> mirror = makeMirror(c.scale);
    ASSERT_NE(mirror->renderTexture(), nullptr);
    EXPECT_EQ(mirror->typeFlags(), kObjectTypeMirror);
    EXPECT_EQ(mirror->renderTexture()->getTexture()->getPixelsWide(), c.pixelsWide);
    EXPECT_EQ(mirror->renderTexture()->getTexture()->getPixelsHigh(), c.pixelsHigh);
    const float fitX = static_cast<float>(c.pixelsWide) / (c.scale.x * 100);
    const float fitY = static_cast<float>(c.pixelsHigh) / (c.scale.y * 100);

    mirror->setPosition(CCPoint(1000, 0));
    engine::MatrixStack::push();
    engine::MatrixStack::loadIdentity();
    mirror->beginRender();
    // No rotation: the pass maps design points to texture pixels by the fit.
    EXPECT_FLOAT_EQ(engine::MatrixStack::top().m[0], fitX);
    EXPECT_FLOAT_EQ(engine::MatrixStack::top().m[5], fitY);
    if (c.translationX) {
        EXPECT_NEAR(engine::MatrixStack::top().m[12], *c.translationX, 1e-3f);
    }
    EXPECT_NEAR(engine::MatrixStack::top().m[13], -0.5f * static_cast<float>(c.pixelsHigh), 1e-3f);
    mirror->endRender();
    engine::MatrixStack::pop();

    mirror->visit();
    EXPECT_FLOAT_EQ(mirror->renderTexture()->getScaleX(), 1 / fitX);
    EXPECT_FLOAT_EQ(mirror->renderTexture()->getScaleY(), -1 / fitY);
    engine::Renderer::setCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, MirrorClampTest,
                         ::testing::Values(ClampCase{"WithinTheLimit", CCPoint(3, 2), 300, 200, 150.0f - 1000},
                                           ClampCase{"TooWide", CCPoint(21, 1), 2048, 100, 2048.0f / 2100 * 50},
                                           ClampCase{"TooTall", CCPoint(1, 1e9f), 100, 2048, std::nullopt},
                                           ClampCase{"TooLargeBothWays", CCPoint(40.96f, 30), 2048, 2048,
                                                     0.5f * (2048 - 1000)}),
                         CaseName());

TEST_F(MirrorObjectTest, TheRenderPassHidesTheMirrorAndDrawsIntoItsTexture)
{
    engine::HeadlessRenderer renderer;
    engine::Renderer::setCurrent(&renderer);
    engine::RefPtr<QZPObjectAssetMirror> mirror = makeMirror(CCPoint(2, 1));
    mirror->beginRender();
    EXPECT_FALSE(mirror->isVisible());
    EXPECT_EQ(renderer.renderTarget(), mirror->renderTexture()->getTexture());
    mirror->endRender();
    EXPECT_TRUE(mirror->isVisible());
    EXPECT_EQ(renderer.renderTarget(), nullptr);
    ASSERT_FALSE(renderer.calls().empty());
    EXPECT_EQ(renderer.calls()[0].kind, engine::HeadlessRenderer::CallKind::Clear);
    EXPECT_EQ(renderer.calls()[0].target, mirror->renderTexture()->getTexture());

    // Shown flipped at the mirror's place.
    mirror->setPosition(CCPoint(50, 60));
    mirror->setRotation(10);
    mirror->visit();
    EXPECT_FLOAT_EQ(mirror->renderTexture()->getScaleY(), -1);
    EXPECT_FLOAT_EQ(mirror->renderTexture()->getPositionX(), 50);
    EXPECT_FLOAT_EQ(mirror->renderTexture()->getRotation(), 10);
    engine::Renderer::setCurrent(nullptr);
}

} // namespace
