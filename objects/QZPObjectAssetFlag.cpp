#include "objects/QZPObjectAssetFlag.h"

#include "engine/base/Random.h"
#include "engine/render/CCTexture2D.h"
#include "model/catalogue/QZModelObjectAssetFlag.h"
#include "objects/EffectDrawing.h"
#include "objects/QZPFieldGeometry.h"

using engine::CCPoint;

QZPObjectAssetFlag* QZPObjectAssetFlag::create(QZModelObjectAsset* model, bool ownsModel)
{
    auto* flag = dynamic_cast<QZModelObjectAssetFlag*>(model);
    if (!flag) return nullptr;
    auto* object = new QZPObjectAssetFlag(flag, ownsModel);
    object->autorelease();
    return object;
}

QZPObjectAssetFlag::QZPObjectAssetFlag(QZModelObjectAssetFlag* model, bool ownsModel)
    : QZPObjectAsset(model, ownsModel), m_program(effect_drawing::texturedColourProgram()), m_flagModel(model),
      m_phase(engine::Random::unit() * 2.0f - 1.0f)
{
    setTypeFlags(kObjectTypeEffect);
    setCollidesWithCharacter(false);
    m_texture = effect_drawing::effectTexture(model->texture(), "fx/flagMap.png");
    if (m_texture) m_texture->retain();
}

QZPObjectAssetFlag::~QZPObjectAssetFlag()
{
    if (m_texture) m_texture->release();
    tearDown();
}

void QZPObjectAssetFlag::createBody(QZPPhysicsWorld& /*world*/, bool /*placed*/) {}

engine::CCRect QZPObjectAssetFlag::objectRect() const
{
    const CCPoint p = positionInLayer();
    return engine::CCRect(p.x - 50, p.y - 50, 100, 100);
}

void QZPObjectAssetFlag::update(float dt)
{
    QZPObjectAsset::update(dt);
    m_phase -= m_flagModel->speed() * dt * 0.001f;
}

void QZPObjectAssetFlag::strip(const Shape& shape, float phase, engine::ccVertex2F* positions,
                               engine::ccTex2F* texCoords)
{
    for (int k = 0; k < kColumns; ++k) {
        const float u = static_cast<float>(k) / kColumns;
        const float wave = noise1D(shape.waveLength / 50.0f * (phase * 10.0f + u)) * shape.waveHeight * u;
        const float half = shape.startWidth * (1 - u) + shape.endWidth * u;
        const float x = shape.length * u;
        positions[2 * k] = engine::ccVertex2F{x, wave + half};
        positions[2 * k + 1] = engine::ccVertex2F{x, wave - half};
        texCoords[2 * k] = engine::ccTex2F{u, 0};
        texCoords[2 * k + 1] = engine::ccTex2F{u, 1};
    }
}

void QZPObjectAssetFlag::draw()
{
    if (!m_texture) return;
    const Shape shape{m_flagModel->startWidth(), m_flagModel->endWidth(), m_flagModel->length(),
                      m_flagModel->waveHeight(), m_flagModel->waveLength()};
    engine::ccVertex2F positions[kVertices];
    engine::ccTex2F texCoords[kVertices];
    strip(shape, m_phase, positions, texCoords);
    const float k = m_flagModel->opacityAt(0, 0) * opacityFactor();
    effect_drawing::draw(engine::PrimitiveMode::TriangleStrip, m_texture, m_program, {k, k, k, k}, positions, texCoords,
                         kVertices);
}
