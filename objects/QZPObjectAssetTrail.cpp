/*
 * A ribbon effect that follows its node. Each update records the head position into a fixed-slot
 * history, adds a noise wave across the path and drifts the history along the node's facing. Draw
 * turns that history into a textured triangle strip. Points are kept in layer coordinates, so draw
 * undoes the node-to-layer transform first. There is no physics body: createBody only resets the
 * history to the head. A trail driven by its parent copies the parent's state on each update.
 */
#include "objects/QZPObjectAssetTrail.h"

#include "engine/base/CCAffineTransform.h"
#include "engine/base/Random.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/MatrixStack.h"
#include "model/catalogue/QZModelObjectAssetTrail.h"
#include "objects/QZPFieldGeometry.h"
#include "objects/StripEffectDrawing.h"

#include <cmath>

using engine::CCPoint;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kHalfPi = 1.5707963f;
// A fixed step used instead of dt, so the drift per update is speed times 0.0166 however long the
// frame was.
constexpr float kFrameStep = 0.0166f;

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
    : QZPObjectAsset(model, ownsModel), m_trailModel(model)
{
    setTypeFlags(kObjectTypeEffect);
    setCollidesWithCharacter(false);
    m_program = StripEffectDrawing::program();
    // A random start phase, scaled by 100, so that trails made together do not wave in step.
    m_phase = engine::Random::unit() * 100.0f;
    // Retained here and released in the destructor; a null texture makes draw return early.
    m_texture = StripEffectDrawing::retainTexture(model, "data/fx/trailMap.png");
}

QZPObjectAssetTrail::~QZPObjectAssetTrail()
{
    if (m_texture) m_texture->release();
}

void QZPObjectAssetTrail::createBody(QZPPhysicsWorld& /*world*/, bool /*placed*/)
{
    resetPoints();
}

void QZPObjectAssetTrail::resetPoints()
{
    m_history.reset(headPosition());
}

engine::CCRect QZPObjectAssetTrail::objectRect() const
{
    const CCPoint at = positionInLayer();
    // A fixed 100 by 100 box centred on the layer position: at (200, 300) it spans x 150 to 250
    // and y 250 to 350.
    return engine::CCRect(at.x - 50, at.y - 50, 100, 100);
}

float QZPObjectAssetTrail::segmentLength() const
{
    // The model's whole length is split evenly over the history's slots.
    return m_trailModel->length() / TrailHistory::kSlots;
}

void QZPObjectAssetTrail::update(float dt)
{
    QZPObject::update(dt);
    // The wave runs at half of real time.
    m_time += dt * 0.5f;

    // Both wave settings are divided by 50: a wave length of 100 becomes 2.
    const float waveLength = m_trailModel->waveLength() / 50.0f;
    const float waveHeight = m_trailModel->waveHeight() / 50.0f;
    // The sideways offset is 1D noise taken at waveLength times (phase + time), scaled by
    // waveHeight.
    m_history.insert(segmentLength(),
                     [&] { return noise1D(waveLength * (m_phase + m_time)) * waveHeight; });

    // Degrees become radians plus a quarter turn. With rotation 0, r is pi/2, so direction is (1,
    // 0) and side is (0, 1).
    const float r = getRotation() * kDegreesToRadians + kHalfPi;
    const CCPoint direction(std::sin(r), std::cos(r));
    const CCPoint side(std::sin(r - kHalfPi), std::cos(r - kHalfPi));
    m_history.drift(direction * (m_trailModel->speed() * kFrameStep), side);

    // The head in the same coordinates as the rest of the history, however deep the node sits.
    m_history.points[0] = headPosition();

    auto* parent = dynamic_cast<QZPObject*>(getParent());
    // A driven trail takes its parent's state through the base setState on each update.
    if (isDrivenByParent() && parent) QZPObject::setState(parent->state());
}

int QZPObjectAssetTrail::buildStrip(const TrailHistory& history, float startWidth, float endWidth, float fade,
                                    engine::ccVertex2F* positions, engine::ccTex2F* texCoords)
{
    int written = 0;
    CCPoint normal(0, 0);
    // Emits two vertices for each history point except the last, and stops before passing
    // kMaxVertices.
    for (int i = 0; i + 1 < history.count && written + 2 <= kMaxVertices; ++i) {
        const CCPoint a = history.points[static_cast<size_t>(i)];
        const CCPoint b = history.points[static_cast<size_t>(i + 1)];
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Two points on one spot have no direction: keep the last one.
        if (len > 0 && std::isfinite(len)) normal = CCPoint(-dy / len, dx / len);
        // v is both the blend from start width to end width and the texture's u. For example, with
        // i = 0 and fade 0, v is 0 and the width is startWidth.
        const float v = static_cast<float>(i) / TrailHistory::kMaxInUse - fade;
        const float w = startWidth * (1 - v) + endWidth * v;
        positions[written] = {a.x + normal.x * w, a.y + normal.y * w};
        texCoords[written++] = {v, 0};
        positions[written] = {a.x - normal.x * w, a.y - normal.y * w};
        texCoords[written++] = {v, 1};
    }
    return written;
}

void QZPObjectAssetTrail::draw()
{
    // A dying or removed trail, or one without a texture, draws nothing; fewer than two points
    // make no segment.
    if (state() == kObjectStateDying || state() == kObjectStateRemoved || !m_texture) return;
    if (m_history.count < 2) return;

    // The points are in layer coordinates: undo the whole node-to-layer
    // transform, so moved or turned parents do not move the ribbon again.
    engine::CCAffineTransform toLayer = nodeToWorldTransform();
    // With no layer, only the parent transform is used; with neither a layer nor a parent, the
    // full node-to-world transform stays.
    if (layer()) toLayer = engine::CCAffineTransformConcat(toLayer, layer()->worldToNodeTransform());
    else if (getParent()) toLayer = nodeToParentTransform();

    const float segment = segmentLength();
    const CCPoint gap = m_history.points[0] - m_history.points[1];
    const float d = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    // The fade shrinks as the head moves away from the previous point. With segment 10, a gap of 0
    // gives 0.025, a gap of 5 gives 0.0125 and a gap of 10 gives 0. A zero or non-finite segment
    // gives 0.
    const float fade = segment > 0 && std::isfinite(segment) ? (segment - d) / segment * 0.025f : 0.0f;

    engine::ccVertex2F positions[kMaxVertices];
    engine::ccTex2F texCoords[kMaxVertices];
    const int count = buildStrip(m_history, m_trailModel->startWidth(), m_trailModel->endWidth(), fade, positions,
                                 texCoords);
    // The model's opacity at (0, 0) is scaled by the object's opacity factor.
    const float k = m_trailModel->opacityAt(0, 0) * opacityFactor();

    engine::MatrixStack::push();
    // The inverse is pushed onto the matrix stack and popped after drawing, so the rest of the
    // scene keeps its own matrix.
    engine::MatrixStack::multiply(engine::Mat4::fromAffine(engine::CCAffineTransformInvert(toLayer)));
    StripEffectDrawing::drawStrip(m_program, m_texture, k, positions, texCoords, count);
    engine::MatrixStack::pop();
}
