/*
 * Makes a mirror that renders the world into a render texture and shows it flipped. The
 * constructor sizes the texture at 100 points per unit of the model's scale, capped at kMaxSide
 * per side, and keeps the fit ratio. Without a texture the mirror is only an effect. beginRender
 * and endRender bracket the drawing of the world into the texture and hide the mirror meanwhile.
 * visit then draws the texture at the mirror's place, scaled back by the fit and flipped
 * vertically.
 */
#include "objects/QZPObjectAssetMirror.h"

#include "engine/base/Log.h"
#include "engine/render/MatrixStack.h"
#include "engine/scene/CCRenderTexture.h"
#include "model/catalogue/QZModelObjectAssetMirror.h"

#include <algorithm>
#include <cmath>

namespace {

// π/180 as a float.
constexpr float kDegreesToRadians = 0.01745329238474369f;

bool usableSide(float pixels)
{
    // Sides below one pixel, NaN or infinite give no texture.
    return std::isfinite(pixels) && pixels >= 1.0f;
}

} // namespace

QZPObjectAssetMirror* QZPObjectAssetMirror::create(QZModelObjectAsset* model, bool ownsModel)
{
    auto* mirror = dynamic_cast<QZModelObjectAssetMirror*>(model);
    if (!mirror) return nullptr;
    auto* object = new QZPObjectAssetMirror(mirror, ownsModel);
    object->autorelease();
    return object;
}

QZPObjectAssetMirror::QZPObjectAssetMirror(QZModelObjectAssetMirror* model, bool ownsModel)
    : QZPObjectAsset(model, ownsModel), m_mirrorModel(model)
{
    setCollidesWithCharacter(false);
    setMovesLinearly(true);
    const engine::CCPoint scale = model->scaleAt(0, 0);
    const float width = scale.x * 100.0f;
    const float height = scale.y * 100.0f;
    if (usableSide(width) && usableSide(height)) {
        const float textureWidth = std::min(width, kMaxSide);
        const float textureHeight = std::min(height, kMaxSide);
        // Ratio of texture to design size per axis. Example: a width of twice kMaxSide gives 0.5.
        m_fit = engine::CCPoint(textureWidth / width, textureHeight / height);
        m_renderTexture =
            engine::CCRenderTexture::create(static_cast<int>(textureWidth), static_cast<int>(textureHeight));
    }
    if (!m_renderTexture) {
        // Without a texture the field must not draw the world again for it.
        debugLog("[QZPObjectAssetMirror] no mirror for a scale of %g x %g", scale.x, scale.y);
        setTypeFlags(kObjectTypeEffect);
        return;
    }
    setTypeFlags(kObjectTypeMirror);
}

QZPObjectAssetMirror::~QZPObjectAssetMirror() = default;

void QZPObjectAssetMirror::beginRender()
{
    // A second begin without an end is ignored.
    if (!m_renderTexture || m_rendering) return;
    m_rendering = true;
    setVisible(false);
    m_renderTexture->beginWithClear(0, 0, 0, 0);
    // The reflection is worked out in design points, then fitted to the texture.
    engine::MatrixStack::scale(m_fit.x, m_fit.y, 1);
    const engine::CCPoint s = m_mirrorModel->scaleAt(0, 0);
    const float rotation = getRotation();
    // These three steps turn the texture contents by the mirror's rotation about the mirror's
    // middle, which is half of 100 times the scale.
    engine::MatrixStack::translate(50 * s.x, 50 * s.y, 0);
    engine::MatrixStack::rotate(rotation);
    engine::MatrixStack::translate(-50 * s.x, -50 * s.y, 0);
    const float angle = (90.0f - rotation) * kDegreesToRadians;
    // d is the unit vector at 90° minus the rotation.
    const engine::CCPoint d(std::cos(angle), std::sin(angle));
    const engine::CCPoint p = getPosition();
    const engine::CCPoint l = layer() ? layer()->getPosition() : engine::CCPoint(0, 0);
    // Moves the world by minus the mirror's and layer's positions, offset by half the size and by
    // the mirror's height along d.
    engine::MatrixStack::translate(50 * s.x - 100 * s.y * d.x - p.x - l.x, 50 * s.y - 100 * s.y * d.y - p.y - l.y, 0);
}

void QZPObjectAssetMirror::endRender()
{
    // Ends only a render that beginRender started.
    if (!m_renderTexture || !m_rendering) return;
    m_renderTexture->end();
    m_rendering = false;
    setVisible(true);
}

void QZPObjectAssetMirror::visit()
{
    QZPObjectAsset::visit();
    if (!isVisible() || !m_renderTexture) return;
    m_renderTexture->setPosition(getPosition());
    m_renderTexture->setRotation(getRotation());
    m_renderTexture->setScaleX(1 / m_fit.x);
    // 1/fit restores design size, and the minus sign flips the image vertically.
    m_renderTexture->setScaleY(-1 / m_fit.y);
    m_renderTexture->visit();
}
