#include "objects/QZPObjectAssetTrail.h"

#include "engine/base/Random.h"
#include "engine/render/CCTexture2D.h"
#include "model/catalogue/QZModelObjectAssetTrail.h"
#include "objects/EffectDrawing.h"
#include "objects/QZPFieldGeometry.h"

#include <cmath>

using engine::CCPoint;

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kHalfPi = 1.5707963f;
} // namespace

QZPObjectAssetTrail* QZPObjectAssetTrail::create(QZModelObjectAsset* model, bool ownsModel)
{
    auto* trail = dynamic_cast<QZModelObjectAssetTrail*>(model);
    if (!trail) return nullptr;
    auto* object = new QZPObjectAssetTrail(trail, ownsModel);
    object->autorelease();
    return object;
}

QZPObjectAssetTrail::QZPObjectAssetTrail(QZModelObjectAssetTrail* model, bool ownsModel)
    : QZPObjectAsset(model, ownsModel), m_trailModel(model), m_program(effect_drawing::texturedColourProgram()),
      m_phase(engine::Random::unit() * 100.0f)
{
    setTypeFlags(kObjectTypeEffect);
    setCollidesWithCharacter(false);
    m_texture = effect_drawing::effectTexture(model->texture(), "fx/trailMap.png");
    if (m_texture) m_texture->retain();
}

QZPObjectAssetTrail::~QZPObjectAssetTrail()
{
    if (m_texture) m_texture->release();
    tearDown();
}

void QZPObjectAssetTrail::createBody(QZPPhysicsWorld& /*world*/, bool /*placed*/)
{
    resetPoints();
}

void QZPObjectAssetTrail::resetPoints()
{
    m_history.reset(headPosition());
}

CCPoint QZPObjectAssetTrail::headPosition() const
{
    return positionInLayer();
}

engine::CCRect QZPObjectAssetTrail::objectRect() const
{
    const CCPoint p = headPosition();
    return engine::CCRect(p.x - 50, p.y - 50, 100, 100);
}

float QZPObjectAssetTrail::segment() const
{
    return m_trailModel->length() / static_cast<float>(TrailHistory::kCapacity);
}

void QZPObjectAssetTrail::update(float dt)
{
    QZPObject::update(dt);
    m_time += dt * 0.5f;
    m_history.start();
    const float waveLength = m_trailModel->waveLength() / 50.0f;
    const float waveHeight = m_trailModel->waveHeight() / 50.0f;
    m_history.insert(segment(), [&] { return noise1D(waveLength * (m_phase + m_time)) * waveHeight; });

    const float r = getRotation() * kRadiansPerDegree + kHalfPi;
    const CCPoint direction(std::sin(r), std::cos(r));
    const CCPoint side(std::sin(r - kHalfPi), std::cos(r - kHalfPi));
    m_history.drift(direction * (m_trailModel->speed() * 0.0166f), side);
    m_history.setHead(headPosition());

    if (isDrivenByParent()) {
        if (auto* parent = dynamic_cast<QZPObject*>(getParent())) QZPObject::setState(parent->state());
    }
}

void QZPObjectAssetTrail::draw()
{
    if (state() == kObjectStateDying || state() == kObjectStateRemoved || !m_texture) return;
    if (m_history.count() < 2) return;
    const float seg = segment();
    const float d = m_history.point(0).getDistance(m_history.point(1));
    // No length: no shift along the strip (it would divide by zero).
    const float f = seg > 0 ? (seg - d) / seg * 0.025f : 0.0f;

    CCPoint points[TrailHistory::kMaxVertices];
    CCPoint coords[TrailHistory::kMaxVertices];
    const int n = m_history.strip(m_trailModel->startWidth(), m_trailModel->endWidth(), f, points, coords);
    if (n < 2) return;
    engine::ccVertex2F positions[TrailHistory::kMaxVertices];
    engine::ccTex2F texCoords[TrailHistory::kMaxVertices];
    for (int i = 0; i < n; ++i) {
        // The points are kept in the layer's coordinates; drawn in place
        // whatever the parents' transforms.
        const CCPoint p = effect_drawing::layerToNode(this, layer(), points[i]);
        positions[i] = engine::ccVertex2F{p.x, p.y};
        texCoords[i] = engine::ccTex2F{coords[i].x, coords[i].y};
    }
    const float k = m_trailModel->opacityAt(0, 0) * opacityFactor();
    effect_drawing::draw(engine::PrimitiveMode::TriangleStrip, m_texture, m_program, {k, k, k, k}, positions, texCoords,
                         static_cast<size_t>(n));
}
