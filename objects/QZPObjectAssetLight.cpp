/*
 * Computes and draws a light's lit area. update clears the fan and, for a visible light with a
 * model and a world, buildFan fills it. The fan holds the centre, then either the four corners of
 * the radius square, or candidate points (corners, caster vertices, circle tangents) checked by
 * ray casts from the centre. draw sorts the fan by angle, closes it and renders it as a tinted
 * triangle fan. The world comes only from createBody, so no fan is built before that call.
 */
#include "objects/QZPObjectAssetLight.h"

#include "engine/render/CCGLProgram.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "model/catalogue/QZModelObjectAssetLight.h"
#include "objects/physics/QZPBodyUserData.h"
#include "objects/physics/QZPPhysicsWorld.h"
#include "services/QZPSettingsController.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>

using engine::CCPoint;

namespace {

constexpr float kMetresPerPixel = 0.05f;
// Inverse of kMetresPerPixel: positions go to metres for Box2D and results come back in pixels.
constexpr float kPixelsPerMetre = 20.0f;
// Float epsilon, used to skip normalising vectors of almost no length.
constexpr float kEpsilon = 1.1920929e-7f;
// Nudge of 0.005 metres, which is 0.1 pixel, used to push candidates just past a caster's edge.
constexpr float kNudge = 0.005f;
// Each fixture adds at most this many candidates (a Box2D polygon's vertex limit).
constexpr int kCandidateRoom = 1018;

bool castsShadow(b2Fixture* fixture)
{
    // Looks up the owning object on the fixture first, then on its body.
    QZPObject* object = QZPBodyUserData::objectOf(fixture);
    if (!object) object = QZPBodyUserData::objectOf(fixture->GetBody());
    return object && object->castsShadow();
}

// Collects the shadow-casting fixtures of an area, at most the light's limit.
class QZLightFixturesQueryCallback : public b2QueryCallback {
public:
    std::vector<b2Fixture*> fixtures;
    bool ReportFixture(b2Fixture* fixture) override
    {
        // Fixtures past the limit are dropped, but returning true keeps the query going.
        if (castsShadow(fixture) && fixtures.size() < static_cast<size_t>(QZPObjectAssetLight::kMaxFixtures))
            fixtures.push_back(fixture);
        return true;
    }
};

// Keeps the nearest hit of a shadow-casting, solid fixture.
class QZLightFixturesRaycastCallback : public b2RayCastCallback {
public:
    bool hit = false;
    b2Vec2 point{0, 0};
    float ReportFixture(b2Fixture* fixture, const b2Vec2& at, const b2Vec2& /*normal*/, float fraction) override
    {
        // Returning -1 ignores the fixture. Returning the fraction clips the ray there, so each
        // later report is closer and the last one kept is the nearest hit.
        if (fixture->IsSensor() || !castsShadow(fixture)) return -1.0f;
        hit = true;
        point = at;
        return fraction;
    }
};

float length(const CCPoint& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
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
    : QZPObjectAsset(model, ownsModel), m_lightModel(model)
{
    setTypeFlags(kObjectTypeEffect);
    setCollidesWithCharacter(false);
    setMovesLinearly(true);
    m_program = engine::CCShaderCache::sharedShaderCache()->programForKey(engine::kCCShader_PositionTexture_uColor);
    if (m_program) m_colorLocation = m_program->getUniformLocationForName(engine::kCCUniformColor);
    m_texture = engine::CCTextureCache::sharedTextureCache()->addImage("data/fx/lightMap.png");
    // Retained here and released in the destructor.
    if (m_texture) m_texture->retain();
}

QZPObjectAssetLight::~QZPObjectAssetLight()
{
    if (m_texture) m_texture->release();
}

void QZPObjectAssetLight::createBody(QZPPhysicsWorld& world, bool /*placed*/)
{
    m_world = &world.world();
}

void QZPObjectAssetLight::setState(int state)
{
    setStateValue(state);
    // Dropping the model makes objectRect, update and draw return early from now on.
    if (state == kObjectStateRemoved) m_lightModel = nullptr;
}

engine::CCRect QZPObjectAssetLight::objectRect() const
{
    if (!m_lightModel) return engine::CCRect(0, 0, 0, 0);
    // The radius is in metres. Example: radius 5 gives a half side of 100 pixels.
    const float half = m_lightModel->radius() * kPixelsPerMetre;
    const CCPoint at = positionInLayer();
    return engine::CCRect(at.x - half, at.y - half, 2 * half, 2 * half);
}

void QZPObjectAssetLight::update(float dt)
{
    QZPObject::update(dt);
    // Reset before the early return, so a hidden or removed light keeps fewer than two points and
    // draw skips it.
    m_fanCount = 0;
    // A removed light has no model left to read.
    if (!m_lightModel || !m_world || !isVisible()) return;
    buildFan();
}

void QZPObjectAssetLight::addFanPoint(const CCPoint& point)
{
    // One slot stays free for the copy that closes the fan.
    if (m_fanCount < kCapacity - 1) m_fan[static_cast<size_t>(m_fanCount++)] = point;
}

void QZPObjectAssetLight::addCandidate(float x, float y, float nudgeX, float nudgeY)
{
    // Candidates beyond kCapacity are dropped silently.
    if (m_candidateCount >= kCapacity) return;
    m_candidates[static_cast<size_t>(m_candidateCount)] = CCPoint(x, y);
    m_nudges[static_cast<size_t>(m_candidateCount)] = CCPoint(nudgeX, nudgeY);
    ++m_candidateCount;
}

void QZPObjectAssetLight::buildFan()
{
    // Entry 0 is the centre: fan points are pixels relative to the light.
    addFanPoint(CCPoint(0, 0));
    m_centre = positionInLayer() * kMetresPerPixel;
    const float radius = m_lightModel->radius();
    m_box[0] = m_centre.x - radius;
    m_box[1] = m_centre.y - radius;
    m_box[2] = m_centre.x + radius;
    m_box[3] = m_centre.y + radius;

    m_candidateCount = 0;
    // Corners relative to the centre, in metres: (-r,-r), (-r,r), (r,r), (r,-r).
    addCandidate(m_box[0] - m_centre.x, m_box[1] - m_centre.y, 0, 0);
    addCandidate(m_box[0] - m_centre.x, m_box[3] - m_centre.y, 0, 0);
    addCandidate(m_box[2] - m_centre.x, m_box[3] - m_centre.y, 0, 0);
    addCandidate(m_box[2] - m_centre.x, m_box[1] - m_centre.y, 0, 0);

    const QZPSettingsController* settings = QZPSettingsController::sharedIfExists();
    const bool slow = settings && settings->isSlowDevice();
    // Rays of no length abort Box2D: a light without a radius gets no shadow pass.
    if (!m_lightModel->castShadow() || slow || !(radius > 0) || !std::isfinite(radius)) {
        // Without shadows the fan is the bare square, 2·radius metres on a side, in pixels.
        for (int i = 0; i < 4; ++i) addFanPoint(m_candidates[static_cast<size_t>(i)] * kPixelsPerMetre);
        return;
    }

    const b2Vec2 centre(m_centre.x, m_centre.y);
    QZLightFixturesQueryCallback inside;
    b2AABB near;
    // A box of one pixel around the centre finds the casters that could contain it.
    near.lowerBound = centre - b2Vec2(kMetresPerPixel, kMetresPerPixel);
    near.upperBound = centre + b2Vec2(kMetresPerPixel, kMetresPerPixel);
    m_world->QueryAABB(&inside, near);
    for (b2Fixture* fixture : inside.fixtures)
        if (fixture->TestPoint(centre)) return; // inside a caster: nothing is lit

    QZLightFixturesQueryCallback area;
    b2AABB box;
    box.lowerBound.Set(m_box[0], m_box[1]);
    box.upperBound.Set(m_box[2], m_box[3]);
    m_world->QueryAABB(&area, box);
    collectCandidatePoints(area.fixtures);
    castCandidates(radius);
}

void QZPObjectAssetLight::castCandidates(float radius)
{
    const b2Vec2 centre(m_centre.x, m_centre.y);
    for (int i = 0; i < m_candidateCount; ++i) {
        const CCPoint p = m_candidates[static_cast<size_t>(i)];
        const CCPoint n = m_nudges[static_cast<size_t>(i)];
        CCPoint u = p;
        const float len = length(p);
        // A candidate too short to normalise keeps its own length as the direction.
        if (len >= kEpsilon) u = p * (1.0f / len);
        // Every ray is radius long. A corner at r√2 therefore ends at r/√2 on each axis.
        const b2Vec2 end(centre.x + u.x * radius, centre.y + u.y * radius);
        // A candidate on the centre gives a ray of no length, which Box2D refuses.
        if (!((end - centre).LengthSquared() > 0.0f) || !end.IsValid()) continue;
        QZLightFixturesRaycastCallback ray;
        m_world->RayCast(&ray, centre, end);
        if (ray.hit) {
            const CCPoint h(ray.point.x - centre.x, ray.point.y - centre.y);
            // A hit more than a pixel beyond the candidate means the ray grazed past a caster's
            // corner. The corner itself (nudge removed) goes in first, then the hit behind it,
            // forming the shadow edge.
            if (length(h) > len + kMetresPerPixel) addFanPoint((p - n) * kPixelsPerMetre);
            addFanPoint(h * kPixelsPerMetre);
        } else {
            // An unblocked candidate adds itself and the radius point in its direction, moved by
            // its nudge.
            addFanPoint(p * kPixelsPerMetre);
            addFanPoint((u * radius + n) * kPixelsPerMetre);
        }
    }
}

void QZPObjectAssetLight::collectCandidatePoints(const std::vector<b2Fixture*>& fixtures)
{
    if (fixtures.empty()) return;
    const b2Vec2 centre(m_centre.x, m_centre.y);
    for (b2Fixture* fixture : fixtures) {
        // Checked before each fixture, so the last fixture may still add points; addCandidate caps
        // the total at kCapacity.
        if (m_candidateCount > kCandidateRoom) return;
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            const int n = polygon->m_count;
            for (int j = 0; j < n; ++j) {
                // Nudge direction: the difference of the normals of edges j and j+1, normalised
                // unless nearly zero, then rotated into world space.
                b2Vec2 d = polygon->m_normals[j] - polygon->m_normals[(j + 1) % n];
                if (d.Length() >= kEpsilon) d.Normalize();
                const b2Vec2 nudge = b2Mul(xf.q, kNudge * d);
                const b2Vec2 v = b2Mul(xf, polygon->m_vertices[j]) + nudge - centre;
                addCandidate(v.x, v.y, nudge.x, nudge.y);
            }
        } else if (shape->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            const b2Vec2 m = b2Mul(xf, circle->m_p);
            const float r = circle->m_radius;
            const b2Vec2 toCentre = centre - m;
            const float dist = toCentre.Length();
            // Circles that contain the centre or have no radius give no tangents; acos also needs
            // r/dist ≤ 1.
            if (!(dist > r) || !(r > 0)) continue;
            const float base = std::atan2(toCentre.y, toCentre.x);
            // Tangent points seen from the circle's centre lie at base ± acos(r/dist). Example: r
            // 1 and dist 2 give ±60° around the direction toward the light.
            const float spread = std::acos(r / dist);
            const b2Vec2 t1 = m + r * b2Vec2(std::cos(base + spread), std::sin(base + spread));
            const b2Vec2 t2 = m + r * b2Vec2(std::cos(base - spread), std::sin(base - spread));
            // Both tangent candidates are pushed by kNudge along t1's radial direction: c1
            // outward, c2 the opposite way.
            b2Vec2 e = t1 - m;
            e.Normalize();
            e *= kNudge;
            const b2Vec2 c1 = t1 - centre + e;
            const b2Vec2 c2 = t2 - centre - e;
            addCandidate(c1.x, c1.y, e.x, e.y);
            addCandidate(c2.x, c2.y, -e.x, -e.y);
        }
    }
}

void QZPObjectAssetLight::draw()
{
    // The fan needs the centre plus at least one rim point.
    if (!m_lightModel || m_fanCount < 2 || !m_program) return;
    const float radius = m_lightModel->radius();
    // Texture coordinates divide by the radius.
    if (!(radius > 0) || !std::isfinite(radius)) return;

    engine::MatrixStack::push();
    if (getParent()) {
        // Around the light's position without its rotation or scale.
        engine::MatrixStack::multiply(engine::Mat4::fromAffine(parentToNodeTransform()));
        engine::MatrixStack::translate(getPositionX(), getPositionY(), 0);
    }

    // Rim points go in descending angle order; the centre stays at entry 0.
    std::sort(m_fan.begin() + 1, m_fan.begin() + m_fanCount, [](const CCPoint& a, const CCPoint& b) {
        return std::atan2(a.y, a.x) > std::atan2(b.y, b.x);
    });
    const int count = m_fanCount + 1;
    // The first rim point is repeated in the slot addFanPoint kept free, which closes the fan.
    m_fan[static_cast<size_t>(m_fanCount)] = m_fan[1];

    std::array<engine::ccVertex2F, kCapacity> positions;
    m_texCoords[0] = {0.5f, 0.5f};
    positions[0] = {0, 0};
    for (int i = 1; i < count; ++i) {
        const CCPoint& p = m_fan[static_cast<size_t>(i)];
        positions[static_cast<size_t>(i)] = {p.x, p.y};
        // Pixels map to texture space through 0.03/radius. Example: radius 5 and x 100 give 0.6 +
        // 0.5 = 1.1.
        m_texCoords[static_cast<size_t>(i)] = {p.x * 0.03f / radius + 0.5f, p.y * 0.03f / radius + 0.5f};
    }

    const QZPColor c = m_lightModel->color();
    const float s = opacityFactor();
    const float a = c.a / 255.0f * s;
    // Colour premultiplied by alpha to match the premultiplied blend below.
    m_program->setUniformLocationWith4f(m_colorLocation, c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a);
    engine::Renderer::current()->drawPrimitives(engine::PrimitiveMode::TriangleFan, m_texture, m_program,
                                                engine::kCCBlendFuncPremultiplied, positions.data(),
                                                m_texCoords.data(), static_cast<size_t>(count));
    engine::MatrixStack::pop();
}
