/*
 * Builds a flag object from a flag model and draws it as a textured triangle strip. update moves
 * the phase by the model's speed. buildStrip turns that phase into the strip geometry. draw hands
 * the geometry to StripEffectDrawing with the model's opacity times the object's opacity factor.
 * The flag has no physics body, counts as an effect and does not collide with characters.
 */
#include "objects/QZPObjectAssetFlag.h"

#include "engine/base/Random.h"
#include "engine/render/CCTexture2D.h"
#include "model/catalogue/QZModelObjectAssetFlag.h"
#include "objects/QZPFieldGeometry.h"
#include "objects/StripEffectDrawing.h"

QZPObjectAssetFlag* QZPObjectAssetFlag::create(QZModelObjectAsset* model, bool ownsModel)
{
    auto* flag = dynamic_cast<QZModelObjectAssetFlag*>(model);
    if (!flag) return nullptr;
    auto* object = new QZPObjectAssetFlag(flag, ownsModel);
    object->autorelease();
    return object;
}

QZPObjectAssetFlag::QZPObjectAssetFlag(QZModelObjectAssetFlag* model, bool ownsModel)
    : QZPObjectAsset(model, ownsModel), m_flagModel(model)
{
    setTypeFlags(kObjectTypeEffect);
    setCollidesWithCharacter(false);
    // Retained here and released in the destructor.
    m_texture = StripEffectDrawing::retainTexture(model, "data/fx/flagMap.png");
    m_program = StripEffectDrawing::program();
    // Each flag starts at its own phase, spread from -1 to 1.
    m_phase = engine::Random::unit() * 2.0f - 1.0f;
}

QZPObjectAssetFlag::~QZPObjectAssetFlag()
{
    if (m_texture) m_texture->release();
}

void QZPObjectAssetFlag::createBody(QZPPhysicsWorld& /*world*/, bool /*placed*/) {}

engine::CCRect QZPObjectAssetFlag::objectRect() const
{
    const engine::CCPoint at = positionInLayer();
    // A fixed 100 by 100 box around the position, whatever the flag's length.
    return engine::CCRect(at.x - 50, at.y - 50, 100, 100);
}

void QZPObjectAssetFlag::update(float dt)
{
    QZPObjectAsset::update(dt);
    // Example: speed 500 and dt 0.016 lower the phase by 0.008 in that frame.
    m_phase -= m_flagModel->speed() * dt * 0.001f;
}

void QZPObjectAssetFlag::buildStrip(engine::ccVertex2F* positions, engine::ccTex2F* texCoords) const
{
    const float waveLength = m_flagModel->waveLength() / 50.0f;
    const float waveHeight = m_flagModel->waveHeight();
    const float start = m_flagModel->startWidth();
    const float end = m_flagModel->endWidth();
    const float length = m_flagModel->length();
    for (int k = 0; k < kColumns; ++k) {
        // u runs from 0 to 19/20, so the last column stands at 0.95 of the length.
        const float u = static_cast<float>(k) / kColumns;
        // Multiplying by u keeps the pole column still and lets the wave grow toward the free end.
        const float wave = noise1D(waveLength * (m_phase * 10.0f + u)) * waveHeight * u;
        const float half = start * (1 - u) + end * u;
        const float x = length * u;
        // Each column gives a top vertex (even index, v 0) and a bottom vertex (odd index, v 1)
        // around the displaced centre line.
        positions[2 * k] = {x, wave + half};
        texCoords[2 * k] = {u, 0};
        positions[2 * k + 1] = {x, wave - half};
        texCoords[2 * k + 1] = {u, 1};
    }
}

void QZPObjectAssetFlag::draw()
{
    if (!m_texture) return;
    engine::ccVertex2F positions[kVertices];
    engine::ccTex2F texCoords[kVertices];
    buildStrip(positions, texCoords);
    const float k = m_flagModel->opacityAt(0, 0) * opacityFactor();
    StripEffectDrawing::drawStrip(m_program, m_texture, k, positions, texCoords, kVertices);
}
