/*
 * Tests that QZPObjectLoadingBar takes its transform from its model, keeps its own clock and draws
 * a grey outline plus a filled part sized by the current progress. SetUp installs a headless
 * renderer that records vertices as the current renderer. It also replaces the bar's progress
 * source with a lambda that reads the member `progress`, so each test sets the percentage
 * directly, and puts the model at (500, 300). TearDown undoes each of these global settings before
 * purging the director, models, pool and shader cache. drawFrame draws one frame, geometry() keeps
 * only its geometry calls, and minX and maxX give the horizontal extent of one call.
 */
#include "screens/ui/QZPObjectLoadingBar.h"

#include "screens/QZPScreen.h"
#include "screens/ScreenModelAccess.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/CCNode.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectLoadingBar.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributePoint.h"

#include <gtest/gtest.h>

using engine::HeadlessRenderer;
using engine::PrimitiveMode;

namespace {

class LoadingBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
        engine::Renderer::setCurrent(&renderer);
        engine::MatrixStack::reset();
        renderer.setRecordVertices(true);
        // The lambda captures `this`, so TearDown must clear the source before the fixture is
        // destroyed.
        QZPObjectLoadingBar::setProgressSource([this] { return progress; });
        model = dynamic_cast<QZModelObjectLoadingBar*>(
            QZModelController::sharedInstance()->createModel("QZModelObjectLoadingBar"));
        ASSERT_NE(model, nullptr);
        model->positionAttribute()->setValueAndDefault(engine::CCPoint(500, 300));
    }

    void TearDown() override
    {
        QZPObjectLoadingBar::setProgressSource(nullptr);
        ScreenModelAccess::setFramesReader(nullptr);
        engine::Renderer::setCurrent(nullptr);
        engine::CCDirector::purgeDirector();
        QZModelController::sharedInstance()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::MatrixStack::reset();
    }

    // Draws a parent holding the bar; the parent's offset moves the bar.
    void drawFrame(engine::CCNode* bar, float parentX = 0)
    {
        engine::CCNode* parent = engine::CCNode::create();
        // The parent's x offset shows up in the drawn vertices, proving the bar draws in its
        // parent's space.
        parent->setPosition(parentX, 0);
        parent->addChild(bar);
        // Calls from earlier draws are dropped so geometry() sees only this frame.
        renderer.clearCalls();
        renderer.beginFrame();
        parent->visit();
        renderer.endFrame();
        // The bar is detached without cleanup before the autoreleased parent goes, so each test
        // can keep using the bar after the draw.
        parent->removeChild(bar, false);
    }

    std::vector<HeadlessRenderer::DrawCall> geometry() const
    {
        std::vector<HeadlessRenderer::DrawCall> found;
        for (const auto& call : renderer.calls())
            if (call.kind == HeadlessRenderer::CallKind::Geometry) found.push_back(call);
        return found;
    }

    HeadlessRenderer renderer;
    QZModelObjectLoadingBar* model = nullptr;
    int progress = 0;
};

float minX(const HeadlessRenderer::DrawCall& call)
{
    // at(0) throws on a call with no vertices, which fails the test instead of reading out of
    // range.
    float x = call.vertices.at(0).vertices.x;
    for (const auto& v : call.vertices) x = std::min(x, v.vertices.x);
    return x;
}

float maxX(const HeadlessRenderer::DrawCall& call)
{
    float x = call.vertices.at(0).vertices.x;
    for (const auto& v : call.vertices) x = std::max(x, v.vertices.x);
    return x;
}

} // namespace

TEST_F(LoadingBarTest, TakesItsTransformFromTheModelAtTimeZero)
{
    model->scaleAttribute()->setValueAndDefault(engine::CCPoint(2, 3));
    QZPObjectLoadingBar* bar = QZPObjectLoadingBar::create(model);
    EXPECT_EQ(bar->model(), model);
    EXPECT_EQ(bar->getUserData(), model);
    EXPECT_FLOAT_EQ(bar->getPositionX(), 500);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 300);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 2);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 3);
    // Only the width is compared; the bar copies the model's content size.
    EXPECT_EQ(bar->getContentSize().width, model->contentSize().width);
    EXPECT_FLOAT_EQ(bar->time(), 0);
}

TEST_F(LoadingBarTest, UpdatesAddUpTimeAndRestartRewindsIt)
{
    QZPObjectLoadingBar* bar = QZPObjectLoadingBar::create(model);
    bar->update(0.5f);
    bar->update(0.25f);
    // Time stays at 0.5 + 0.25 = 0.75 after the draw.
    bar->draw(); // a draw applies the transform without advancing time
    EXPECT_FLOAT_EQ(bar->time(), 0.75f);
    bar->setAnimationState(2);
    EXPECT_EQ(bar->animationState(), 2);
    bar->restart();
    EXPECT_FLOAT_EQ(bar->time(), 0);
}

TEST_F(LoadingBarTest, DrawsAnOutlineAndTheLoadedPartInItsParentsSpace)
{
    struct Case {
        int percent;
        float fillRight; // relative to the bar's x
    };
    // The outline runs from 310 to 710: bar x 500 plus the parent's 10 gives 510, with 200 either
    // side. The fill starts at 310 and covers that percent of the 400 width; 37% gives 310 + 148 =
    // 458, which is 510 − 52.
    for (const Case c : {Case{0, -200}, Case{37, -52}, Case{100, 200}}) {
        progress = c.percent;
        QZPObjectLoadingBar* bar = QZPObjectLoadingBar::create(model);
        // Even at scale 3 the outline stays 400 wide, so the bar's own scale does not enter the
        // drawn size.
        bar->setScale(3); // the bar's own scale does not size the bar
        drawFrame(bar, 10);
        const auto calls = geometry();
        ASSERT_EQ(calls.size(), 2u) << c.percent;
        EXPECT_EQ(calls[0].mode, PrimitiveMode::LineLoop);
        EXPECT_FLOAT_EQ(minX(calls[0]), 310);
        EXPECT_FLOAT_EQ(maxX(calls[0]), 710);
        // Grey at three-quarter intensity, with the same value for alpha.
        EXPECT_EQ(calls[0].color, (std::array<float, 4>{0.75f, 0.75f, 0.75f, 0.75f}));
        EXPECT_FLOAT_EQ(minX(calls[1]), 310) << c.percent;
        EXPECT_NEAR(maxX(calls[1]), 510 + c.fillRight, 1e-3) << c.percent;
    }
}

TEST_F(LoadingBarTest, AHiddenBarDrawsNothing)
{
    progress = 50;
    QZPObjectLoadingBar* bar = QZPObjectLoadingBar::create(model);
    bar->setVisible(false);
    drawFrame(bar);
    // Not even the outline is drawn when the bar is hidden.
    EXPECT_TRUE(geometry().empty());
}

TEST_F(LoadingBarTest, AScreenBuildsTheBarForItsModelAndUpdatesIt)
{
    // The screen's frame reader is stubbed with a constant result; TearDown resets it.
    ScreenModelAccess::setFramesReader([](const QZModel*) { return ScreenClock::Frames{0, 0, 0, false}; });
    QZModelScreen* screenModel = QZModelScreen::findOrCreate("Loading");
    screenModel->addScreenChild(model);
    auto* screen = new QZPScreen();
    ASSERT_TRUE(screen->createObjectsFromModel("Loading"));
    ASSERT_EQ(screen->objects().size(), 1u);
    // Each entry of objects() pairs something with the created node, and the node is the second
    // member.
    auto* bar = dynamic_cast<QZPObjectLoadingBar*>(screen->objects()[0].second);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), screen->rootNode());
    screen->update(0.5f);
    // The screen's update reaches the bar, whose clock advances by the same 0.5.
    EXPECT_FLOAT_EQ(bar->time(), 0.5f);
    // The screen was made with new rather than create, so the test releases it itself.
    screen->release();
}
