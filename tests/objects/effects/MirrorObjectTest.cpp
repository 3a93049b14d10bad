// The mirror's render texture: sized from the model's scale, refused outside
// its bounds (the mirror then stays off the field's mirror list), and the
// render pass bracket that hides the mirror and redirects drawing.
#include "engine/render/CCTexture2D.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/CCRenderTexture.h"
#include "model/catalogue/QZModelObjectAssetMirror.h"
#include "model/framework/QZPAttributePoint.h"
#include "objects/QZPObjectAssetMirror.h"
#include "tests/objects/support/ObjectFixture.h"

#include <cmath>
#include <limits>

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

TEST_F(MirrorObjectTest, AScaleWithoutPixelsOrTooManyMakesNoMirror)
{
    const float inf = std::numeric_limits<float>::infinity();
    const CCPoint scales[] = {{0, 1}, {1, 0}, {-1, 1}, {0.001f, 1}, {21, 1}, {1, 1e9f}, {inf, 1}, {std::nanf(""), 1}};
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
