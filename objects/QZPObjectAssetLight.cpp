#include "objects/QZPObjectAssetLight.h"

#include "engine/render/CCTexture2D.h"
#include "model/catalogue/QZModelObjectAssetLight.h"
#include "objects/EffectDrawing.h"
#include "objects/physics/QZLightFixtures.h"
#include "objects/physics/QZPPhysicsWorld.h"
#include "services/QZPSettingsController.h"

#include <algorithm>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <cmath>

using engine::CCPoint;

namespace {

constexpr float kMetresPerPixel = 0.05f;
constexpr float kPixelsPerMetre = 20.0f;
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kNudge = 0.005f;
constexpr float kPassMargin = 0.05f;

b2Vec2 normalisedOrSame(const b2Vec2& v)
{
    const float length = v.Length();
    return length < kEpsilon ? v : b2Vec2(v.x / length, v.y / length);
}

CCPoint pixels(const b2Vec2& metres)
{
    return CCPoint(metres.x * kPixelsPerMetre, metres.y * kPixelsPerMetre);
}

} // namespace

QZPObjectAssetLight* QZPObjectAssetLight::create(QZModelObjectAsset* model, bool ownsModel)
{
    auto* light = dynamic_cast<QZModelObjectAssetLight*>(model);
    if (!light) return nullptr;
    auto* object = new QZPObjectAssetLight(light, ownsModel);
    object->autorelease();
    return object;
}

QZPObjectAssetLight::QZPObjectAssetLight(QZModelObjectAssetLight* model, bool ownsModel)
    : QZPObjectAsset(model, ownsModel), m_lightModel(model), m_program(effect_drawing::texturedColourProgram())
{
    setTypeFlags(kObjectTypeEffect);
    setCollidesWithCharacter(false);
    setMovesLinearly(true);
    m_texture = effect_drawing::effectTexture(nullptr, "fx/lightMap.png");
    if (m_texture) m_texture->retain();
}

QZPObjectAssetLight::~QZPObjectAssetLight()
{
    if (m_texture) m_texture->release();
    tearDown();
}

void QZPObjectAssetLight::createBody(QZPPhysicsWorld& world, bool /*placed*/)
{
    m_world = &world.world();
}

void QZPObjectAssetLight::setState(int state)
{
    setStateValue(state);
    if (state == kObjectStateRemoved) m_lightModel = nullptr;
}

engine::CCRect QZPObjectAssetLight::objectRect() const
{
    if (!m_lightModel) return engine::CCRect();
    const float half = m_lightModel->radius() * kPixelsPerMetre;
    const CCPoint p = positionInLayer();
    return engine::CCRect(p.x - half, p.y - half, 2 * half, 2 * half);
}

void QZPObjectAssetLight::appendFan(const CCPoint& p)
{
    // One slot stays free for the copy that closes the fan.
    if (m_fanCount < kCapacity - 1) m_fan[static_cast<size_t>(m_fanCount++)] = p;
}

void QZPObjectAssetLight::addCandidate(const b2Vec2& point, const b2Vec2& nudge)
{
    if (m_candidateCount >= kCapacity) return;
    m_candidates[static_cast<size_t>(m_candidateCount)] = point;
    m_nudges[static_cast<size_t>(m_candidateCount)] = nudge;
    ++m_candidateCount;
}

bool QZPObjectAssetLight::centreInsideCaster() const
{
    QZLightFixturesQueryCallback query(kMaxFixtures);
    b2AABB near;
    near.lowerBound = m_centre - b2Vec2(kMetresPerPixel, kMetresPerPixel);
    near.upperBound = m_centre + b2Vec2(kMetresPerPixel, kMetresPerPixel);
    m_world->QueryAABB(&query, near);
    for (b2Fixture* fixture : query.fixtures()) {
        if (fixture->TestPoint(m_centre)) return true;
    }
    return false;
}

void QZPObjectAssetLight::collectCandidatePoints(const std::vector<b2Fixture*>& fixtures, float /*radius*/)
{
    if (m_candidateCount > kCapacity - 6 || fixtures.empty()) return;
    for (b2Fixture* fixture : fixtures) {
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            const int n = polygon->m_count;
            for (int j = 0; j < n; ++j) {
                const b2Vec2 d = normalisedOrSame(polygon->m_normals[j] - polygon->m_normals[(j + 1) % n]);
                const b2Vec2 nudge = b2Mul(xf.q, kNudge * d);
                addCandidate(b2Mul(xf, polygon->m_vertices[j]) + nudge - m_centre, nudge);
            }
        } else if (shape->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            const b2Vec2 m = b2Mul(xf, circle->m_p);
            const float r = circle->m_radius;
            const b2Vec2 toCentre = m_centre - m;
            const float dist = toCentre.Length();
            if (!(dist > r) || r <= 0) continue; // inside the circle: no tangents
            const float base = std::atan2(toCentre.y, toCentre.x);
            const float spread = std::acos(r / dist);
            const b2Vec2 t1 = m + r * b2Vec2(std::cos(base + spread), std::sin(base + spread));
            const b2Vec2 t2 = m + r * b2Vec2(std::cos(base - spread), std::sin(base - spread));
            const b2Vec2 e = kNudge * normalisedOrSame(t1 - m);
            addCandidate(t1 - m_centre + e, e);
            addCandidate(t2 - m_centre - e, -e);
        }
    }
}

void QZPObjectAssetLight::update(float dt)
{
    QZPObject::update(dt);
    m_fanCount = 0;
    // A removed light has no model: it neither updates nor draws.
    if (!m_world || !isVisible() || !m_lightModel) return;
    m_fan[0] = CCPoint(0, 0);
    m_fanCount = 1;

    const CCPoint position = positionInLayer();
    m_centre = b2Vec2(position.x * kMetresPerPixel, position.y * kMetresPerPixel);
    const float r = m_lightModel->radius();
    // No radius lights nothing (and would cast rays of no length).
    if (!(r > 0) || !std::isfinite(r) || !m_centre.IsValid()) return;

    m_candidateCount = 0;
    addCandidate(b2Vec2(-r, -r), b2Vec2(0, 0));
    addCandidate(b2Vec2(-r, r), b2Vec2(0, 0));
    addCandidate(b2Vec2(r, r), b2Vec2(0, 0));
    addCandidate(b2Vec2(r, -r), b2Vec2(0, 0));

    if (!m_lightModel->castShadow() || QZPSettingsController::shared()->isSlowDevice()) {
        for (int i = 0; i < 4; ++i) appendFan(pixels(m_candidates[static_cast<size_t>(i)]));
        return;
    }
    if (centreInsideCaster()) return;

    QZLightFixturesQueryCallback query(kMaxFixtures);
    b2AABB box;
    box.lowerBound = m_centre - b2Vec2(r, r);
    box.upperBound = m_centre + b2Vec2(r, r);
    m_world->QueryAABB(&query, box);
    collectCandidatePoints(query.fixtures(), r);

    for (int i = 0; i < m_candidateCount; ++i) {
        const b2Vec2 p = m_candidates[static_cast<size_t>(i)];
        const b2Vec2 nudge = m_nudges[static_cast<size_t>(i)];
        const b2Vec2 u = normalisedOrSame(p);
        const b2Vec2 reach = r * u;
        if (!(reach.LengthSquared() > 0)) continue; // Box2D refuses a ray of no length
        QZLightFixturesRaycastCallback ray;
        m_world->RayCast(&ray, m_centre, m_centre + reach);
        if (ray.hit) {
            const b2Vec2 hit = ray.point - m_centre;
            if (hit.Length() > p.Length() + kPassMargin) appendFan(pixels(p - nudge));
            appendFan(pixels(hit));
        } else {
            appendFan(pixels(p));
            appendFan(pixels(reach + nudge));
        }
    }
}

void QZPObjectAssetLight::draw()
{
    if (!m_lightModel || m_fanCount < 2 || !m_texture) return;
    const float r = m_lightModel->radius();
    std::sort(m_fan.begin() + 1, m_fan.begin() + m_fanCount, [](const CCPoint& a, const CCPoint& b) {
        return std::atan2(a.y, a.x) > std::atan2(b.y, b.x);
    });
    const int count = m_fanCount + 1;
    m_fan[static_cast<size_t>(m_fanCount)] = m_fan[1];

    const CCPoint position = positionInLayer();
    std::array<engine::ccVertex2F, kCapacity> positions;
    for (int i = 0; i < count; ++i) {
        const CCPoint p = m_fan[static_cast<size_t>(i)];
        const CCPoint local = effect_drawing::layerToNode(this, layer(), position + p);
        positions[static_cast<size_t>(i)] = engine::ccVertex2F{local.x, local.y};
        m_texCoords[static_cast<size_t>(i)] =
            i == 0 ? engine::ccTex2F{0.5f, 0.5f} : engine::ccTex2F{p.x * 0.03f / r + 0.5f, p.y * 0.03f / r + 0.5f};
    }
    const QZPColor c = m_lightModel->color();
    const float a = c.a / 255.0f * opacityFactor();
    effect_drawing::draw(engine::PrimitiveMode::TriangleFan, m_texture, m_program,
                         {c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a}, positions.data(), m_texCoords.data(),
                         static_cast<size_t>(count));
}
