/*
 * Builds the loading-bar node from its model and drives its rotation, scale, position and child
 * opacity from the model's animation clock. After the normal visit, it draws an outlined bar whose
 * fill follows the load progress. The progress comes from an installable function kept in a
 * function-local static. When none is installed, it falls back to the model controller's
 * loadProgress. draw calls update(0), so each draw re-applies the model's values at the current
 * time without moving the clock forward.
 */
#include "screens/ui/QZPObjectLoadingBar.h"

#include "engine/base/CCGeometry.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/CCTypes.h"
#include "model/catalogue/QZModelObjectLoadingBar.h"
#include "model/framework/QZModelController.h"
#include "screens/ui/LoadingBarGeometry.h"

#include <utility>

namespace {

// A function-local static is built on its first call. It stays empty until setProgressSource
// installs a function.
std::function<int()>& progressSource()
{
    static std::function<int()> source;
    return source;
}

int loadProgressPercent()
{
    // An installed source wins. An empty std::function falls through to the controller's own
    // progress.
    if (progressSource()) return progressSource()();
    return QZModelController::sharedInstance()->loadProgress();
}

} // namespace

void QZPObjectLoadingBar::setProgressSource(std::function<int()> source)
{
    progressSource() = std::move(source);
}

QZPObjectLoadingBar* QZPObjectLoadingBar::create(QZModelObjectLoadingBar* model)
{
    auto* bar = new QZPObjectLoadingBar();
    bar->init();
    bar->autorelease();
    bar->m_model = model;
    // With a null model the node stays bare, and update returns at once because m_model stays
    // null.
    if (!model) return bar;
    // Time 0 and state 0 give the starting transform, the same values a fresh node's first
    // update(0) would apply.
    bar->setPosition(model->positionAt(0, 0));
    bar->setRotation(model->rotationAt(0, 0));
    const engine::CCPoint scale = model->scaleAt(0, 0);
    bar->setScaleX(scale.x);
    bar->setScaleY(scale.y);
    bar->setUserData(model);
    bar->setContentSize(model->contentSize());
    return bar;
}

void QZPObjectLoadingBar::update(float dt)
{
    if (!m_model) return;
    m_time += dt;
    // The model's lookups take the animation state as unsigned, so it is converted once here for
    // all four of them.
    const auto state = static_cast<unsigned int>(m_animationState);
    setRotation(m_model->rotationAt(m_time, state));
    const engine::CCPoint scale = m_model->scaleAt(m_time, state);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setPosition(m_model->positionAt(m_time, state));

    // Opacity is clamped to 0..1 before it is scaled to a byte. For example, 1.0 gives 255, and
    // 0.5 gives 127.5, which the cast truncates to 127.
    const float opacity = engine::clampf(m_model->opacityAt(m_time, state), 0.0f, 1.0f);
    // With no children array there is nothing to fade. Children that do not implement the RGBA
    // protocol keep their own opacity.
    if (!getChildren()) return;
    for (engine::CCObject* child : *getChildren()) {
        if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(child))
            rgba->setOpacity(static_cast<unsigned char>(255.0f * opacity));
    }
}

void QZPObjectLoadingBar::draw()
{
    // Re-applies the model at the current time each frame without advancing it.
    update(0);
}

void QZPObjectLoadingBar::visit()
{
    // The base visit draws the node and its children first, so the bar lands on top of them. A
    // hidden node gets no bar.
    engine::CCNode::visit();
    if (!isVisible()) return;
    // The percent becomes a fraction, so 40 becomes 0.4.
    drawBar(static_cast<float>(loadProgressPercent()) / 100.0f);
}

void QZPObjectLoadingBar::drawBar(float fraction) const
{
    engine::CCGLProgram* program =
        engine::CCShaderCache::sharedShaderCache()->programForKey(engine::kCCShader_Position_uColor);
    // Without the uniform-colour shader, nothing is drawn.
    if (!program) return;
    // The outline and the fill share this single grey at 0.75 alpha.
    program->setUniformLocationWith4f(program->getUniformLocationForName("u_color"), 0.75f, 0.75f, 0.75f, 0.75f);

    // The node's visit has popped its own transform: this draws in the parent's space.
    const LoadingBarGeometry::Bar bar = LoadingBarGeometry::barAt(getPosition(), fraction);
    const engine::ccVertex2F outline[4] = {{bar.outlineFrom.x, bar.outlineFrom.y},
                                           {bar.outlineTo.x, bar.outlineFrom.y},
                                           {bar.outlineTo.x, bar.outlineTo.y},
                                           {bar.outlineFrom.x, bar.outlineTo.y}};
    // The fill lists the fillFrom.y row and then the fillTo.y row, the zigzag order a triangle
    // strip needs. The outline above instead walks around the rectangle for the line loop.
    const engine::ccVertex2F fill[4] = {{bar.fillFrom.x, bar.fillFrom.y},
                                        {bar.fillTo.x, bar.fillFrom.y},
                                        {bar.fillFrom.x, bar.fillTo.y},
                                        {bar.fillTo.x, bar.fillTo.y}};
    engine::Renderer* renderer = engine::Renderer::current();
    renderer->drawPrimitives(engine::PrimitiveMode::LineLoop, nullptr, program, engine::kCCBlendFuncPremultiplied,
                             outline, nullptr, 4);
    renderer->drawPrimitives(engine::PrimitiveMode::TriangleStrip, nullptr, program,
                             engine::kCCBlendFuncPremultiplied, fill, nullptr, 4);
}
