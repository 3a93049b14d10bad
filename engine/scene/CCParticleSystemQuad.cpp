/*
 * Emits particles into the front of m_particles, ages and moves each one by the mode it was
 * emitted in, and rewrites m_quads in the same slot order so that draw only hands them to the
 * current Renderer. The live particles always fill slots [0, m_particleCount). initParticle draws
 * each attribute as value + variance * r and turns each start/end pair into a change per second
 * over the particle's life, so each update step only adds. Radius-mode values are passed through
 * finiteOr and clamps, so a NaN or negative input cannot reach the drawn positions.
 */
#include "engine/scene/CCParticleSystemQuad.h"

#include "engine/base/CCGeometry.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Uniform in [-1, 1].
float randomMinus1To1() { return Random::unit() * 2.0f - 1.0f; }

// Returns the fallback for NaN and for both infinities, e.g. finiteOr(INFINITY, 0) gives 0.
float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

ccColor4F spread(const ccColor4F& value, const ccColor4F& variance)
{
    return ccColor4F{std::clamp(value.r + variance.r * randomMinus1To1(), 0.0f, 1.0f),
                     std::clamp(value.g + variance.g * randomMinus1To1(), 0.0f, 1.0f),
                     std::clamp(value.b + variance.b * randomMinus1To1(), 0.0f, 1.0f),
                     std::clamp(value.a + variance.a * randomMinus1To1(), 0.0f, 1.0f)};
}

// Keeps long-lived orbits precise and never lets the angle run off to infinity.
float wrapAngle(float radians) { return std::remainder(radians, 6.2831853f); }

// Clamps, scales and truncates, so 0.5 becomes 127.5 and then 127.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255.0f); }

} // namespace

CCParticleSystemQuad::CCParticleSystemQuad() = default;

CCParticleSystemQuad::~CCParticleSystemQuad() { CC_SAFE_RELEASE(m_texture); }

CCParticleSystemQuad* CCParticleSystemQuad::create()
{
    // Only the node is set up: m_totalParticles stays 0 and m_particles stays empty, so update
    // emits nothing until setTotalParticles makes room.
    auto* system = new CCParticleSystemQuad();
    system->CCNode::init();
    system->autorelease();
    return system;
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles)
{
    auto* system = new CCParticleSystemQuad();
    if (!system->initWithTotalParticles(numberOfParticles)) {
        // Drops the new object's only reference before the caller gets null.
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles)
{
    if (!CCNode::init()) return false;
    if (numberOfParticles == 0 || numberOfParticles > kCCParticleMaxTotalParticles) {
        debugLog("[CCParticleSystemQuad] - refused %u particles (1 to %u)", numberOfParticles,
                 kCCParticleMaxTotalParticles);
        return false;
    }
    m_totalParticles = numberOfParticles;
    // Sized once to the full count so addParticle writes into an existing slot; m_quads is sized
    // on each update instead.
    m_particles.assign(numberOfParticles, Particle());
    m_particleCount = 0;
    m_quads.clear();
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    // Only these emitter settings are reset; the rest keep what they held.
    m_duration = kCCParticleDurationInfinity;
    m_positionType = kCCPositionTypeFree;
    m_blendFunc = kCCBlendFuncPremultiplied;
    return true;
}

void CCParticleSystemQuad::setTotalParticles(unsigned int total)
{
    if (total > kCCParticleMaxTotalParticles) {
        debugLog("[CCParticleSystemQuad] - %u particles cut to %u", total, kCCParticleMaxTotalParticles);
        total = kCCParticleMaxTotalParticles;
    }
    m_totalParticles = total;
    // resize keeps the lowest slots, so when the total falls below the live count the particles in
    // the highest slots go.
    m_particles.resize(total);
    m_particleCount = std::min<size_t>(m_particleCount, total);
}

void CCParticleSystemQuad::setEmitterMode(int mode)
{
    if (mode != kCCParticleModeGravity && mode != kCCParticleModeRadius) {
        debugLog("[CCParticleSystemQuad] - unknown emitter mode %d ignored", mode);
        return;
    }
    m_emitterMode = mode;
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) { assignRetained(m_texture, texture); }

void CCParticleSystemQuad::setBlendAdditive(bool additive)
{
    m_blendFunc = additive ? kCCBlendFuncAdditive : kCCBlendFuncPremultiplied;
}

void CCParticleSystemQuad::resetSystem()
{
    m_active = true;
    m_elapsed = 0;
    // A life of 0 makes the next update's decrement reach <= 0, which removes them; m_emitCounter
    // is left as it was.
    for (size_t i = 0; i < m_particleCount; ++i) m_particles[i].timeToLive = 0;
}

void CCParticleSystemQuad::stopSystem()
{
    m_active = false;
    // With an infinite duration m_elapsed becomes -1; zeroing the counter means a later reset
    // starts building up from nothing.
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

CCPoint CCParticleSystemQuad::currentPosition() const
{
    // Read both at emission (startPos) and on each update; their difference is how far the system
    // moved since the particle was born. Grouped mode has no offset, hence zero.
    switch (m_positionType) {
    case kCCPositionTypeFree: return convertToWorldSpace(CCPoint(0, 0));
    case kCCPositionTypeRelative: return getPosition();
    default: return CCPoint(0, 0);
    }
}

void CCParticleSystemQuad::addParticle()
{
    if (m_particleCount >= m_totalParticles) return;
    initParticle(m_particles[m_particleCount]);
    ++m_particleCount;
}

void CCParticleSystemQuad::initParticle(Particle& p)
{
    // A life that is NaN, infinite or negative becomes 0; such a particle dies on the next update
    // even when dt is 0.
    p.timeToLive = std::max(0.0f, finiteOr(m_life + m_lifeVar * randomMinus1To1(), 0.0f));
    const float spreadX = m_posVar.x * randomMinus1To1();
    const float spreadY = m_posVar.y * randomMinus1To1();
    p.pos = CCPoint(m_sourcePosition.x + spreadX, m_sourcePosition.y + spreadY);

    const ccColor4F start = spread(m_startColor, m_startColorVar);
    const ccColor4F end = spread(m_endColor, m_endColorVar);
    const float life = p.timeToLive;
    // E.g. start alpha 1, end alpha 0 and a life of 2 give -0.5 a second; a life of 0 gives 0
    // rather than a division by zero.
    auto perSecond = [life](float from, float to) { return life > 0 ? (to - from) / life : 0.0f; };
    p.color = start;
    p.deltaColor = ccColor4F{perSecond(start.r, end.r), perSecond(start.g, end.g), perSecond(start.b, end.b),
                             perSecond(start.a, end.a)};

    const float startSize = std::max(0.0f, m_startSize + m_startSizeVar * randomMinus1To1());
    p.size = startSize;
    // Exact comparison with the sentinel -1; a drawn end size is clamped at 0 like the start size.
    if (m_endSize == kCCParticleStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * randomMinus1To1());
        p.deltaSize = perSecond(startSize, endSize);
    }

    const float startSpin = m_startSpin + m_startSpinVar * randomMinus1To1();
    const float endSpin = m_endSpin + m_endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = perSecond(startSpin, endSpin);

    p.startPos = currentPosition();

    const float angle = m_angle + m_angleVar * randomMinus1To1();
    if (m_emitterMode == kCCParticleModeRadius) {
        initRadius(p, angle);
    } else {
        initGravity(p, angle);
    }
}

void CCParticleSystemQuad::initGravity(Particle& p, float angle)
{
    p.orbits = false;
    // The velocity vector: an angle of 90 and a speed of 100 give dir (0, 100).
    const float radians = CC_DEGREES_TO_RADIANS(angle);
    const float speed = m_speed + m_speedVar * randomMinus1To1();
    p.dir = CCPoint(std::cos(radians) * speed, std::sin(radians) * speed);
    p.radialAccel = m_radialAccel + m_radialAccelVar * randomMinus1To1();
    p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * randomMinus1To1();
}

void CCParticleSystemQuad::initRadius(Particle& p, float angle)
{
    // Values from a file may be anything: a distance that is not a number
    // or below 0 counts as 0, a turn that is not a number as none.
    p.orbits = true;
    // The centre includes the posVar spread, so each particle circles its own spawn point.
    p.centre = p.pos;
    p.angle = wrapAngle(finiteOr(CC_DEGREES_TO_RADIANS(angle), 0.0f));
    const float startRadius = std::max(0.0f, finiteOr(m_startRadius + m_startRadiusVar * randomMinus1To1(), 0.0f));
    p.radius = startRadius;
    if (m_endRadius == kCCParticleStartRadiusEqualToEndRadius) {
        p.deltaRadius = 0;
    } else {
        const float endRadius = std::max(0.0f, finiteOr(m_endRadius + m_endRadiusVar * randomMinus1To1(), 0.0f));
        p.deltaRadius = p.timeToLive > 0 ? finiteOr((endRadius - startRadius) / p.timeToLive, 0.0f) : 0.0f;
    }
    const float turn = m_rotatePerSecond + m_rotatePerSecondVar * randomMinus1To1();
    p.deltaAngle = finiteOr(CC_DEGREES_TO_RADIANS(turn), 0.0f);
    // Places pos on the circle at the start angle and radius straight away rather than at the
    // centre.
    moveRadius(p, 0);
}

void CCParticleSystemQuad::moveGravity(Particle& p, float dt) const
{
    CCPoint radial;
    // The radial direction is measured from the origin of the particle's own coordinates, not from
    // the source position; at the origin it stays zero, so nothing is divided by zero.
    if (p.pos.x != 0 || p.pos.y != 0) {
        const float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
        radial = CCPoint(p.pos.x / length, p.pos.y / length);
    }
    // The radial unit vector turned 90 degrees counter-clockwise, scaled by the tangential
    // acceleration.
    const CCPoint tangential = CCPoint(-radial.y, radial.x) * p.tangentialAccel;
    const CCPoint acceleration = radial * p.radialAccel + tangential + m_gravity;
    // Velocity first, then position with the new velocity: gravity (0,-10), dir (0,0) and dt 0.1
    // give dir (0,-1) and a move of -0.1 in y.
    p.dir = p.dir + acceleration * dt;
    p.pos = p.pos + p.dir * dt;
}

void CCParticleSystemQuad::moveRadius(Particle& p, float dt)
{
    p.angle = wrapAngle(p.angle + p.deltaAngle * dt);
    p.radius = std::max(0.0f, finiteOr(p.radius + p.deltaRadius * dt, 0.0f));
    p.pos = CCPoint(p.centre.x + std::cos(p.angle) * p.radius, p.centre.y + std::sin(p.angle) * p.radius);
}

void CCParticleSystemQuad::update(float dt)
{
    // NaN fails dt >= 0 and infinity fails isfinite; both, like negative steps, count as 0.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    if (m_active && m_emissionRate > 0 && std::isfinite(m_emissionRate)) {
        const float interval = 1.0f / m_emissionRate;
        // The counter only builds up while there is room, so a full system does not store a burst
        // for later.
        if (m_particleCount < m_totalParticles) m_emitCounter += dt;
        // Rate 10 gives an interval of 0.1; dt 0.25 emits 2 particles and carries 0.05 into the
        // next update.
        while (m_particleCount < m_totalParticles && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
        }
        m_elapsed += dt;
        if (m_duration != kCCParticleDurationInfinity && m_duration < m_elapsed) stopSystem();
    }

    // Returns before aging, so the quads and the auto-removal check wait until the node is shown
    // again.
    if (!isVisible()) return; // hidden: particles keep still until shown again

    const CCPoint current = currentPosition();
    // Sized to the count before the loop so each index written is valid; deaths shrink the count,
    // and the second resize trims the tail.
    m_quads.resize(m_particleCount);
    size_t index = 0;
    while (index < m_particleCount) {
        Particle& p = m_particles[index];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle takes the dead one's place.
            if (index != m_particleCount - 1) p = m_particles[m_particleCount - 1];
            --m_particleCount;
            continue;
        }
        if (p.orbits) {
            moveRadius(p, dt);
        } else {
            moveGravity(p, dt);
        }

        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Size is clamped here; colour is not, because writeQuad clamps it.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;

        // Free and relative particles stay where they were emitted when the system moves.
        CCPoint position = p.pos;
        // E.g. free mode, emitted with startPos (100,0) and the system now at (150,0): 50 is taken
        // off x, so the particle holds still while the node moves.
        if (m_positionType != kCCPositionTypeGrouped) position = p.pos - (current - p.startPos);
        writeQuad(p, position, m_quads[index]);
        ++index;
    }
    m_quads.resize(m_particleCount);

    // Returns straight after the removal call, so no member is touched once the node has left its
    // parent.
    if (m_particleCount == 0 && m_autoRemoveOnFinish && !m_active && getParent()) removeFromParentAndCleanup(true);
}

void CCParticleSystemQuad::writeQuad(const Particle& p, const CCPoint& position, ccV3F_C4B_T2F_Quad& quad) const
{
    ccVertexColor4B color;
    const float alpha = std::clamp(p.color.a, 0.0f, 1.0f);
    // Premultiplied: colour (1, 0.5, 0) at alpha 0.5 gives bytes (127, 63, 0, 127).
    const float factor = m_opacityModifyRGB ? alpha : 1.0f;
    color.r = toByte(p.color.r * factor);
    color.g = toByte(p.color.g * factor);
    color.b = toByte(p.color.b * factor);
    color.a = toByte(alpha);
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;

    const float half = p.size / 2;
    const float x = position.x;
    const float y = position.y;
    if (p.rotation != 0) {
        // Negated because spin is clockwise while the corner formula turns counter-clockwise.
        const float r = -CC_DEGREES_TO_RADIANS(p.rotation);
        const float cr = std::cos(r);
        const float sr = std::sin(r);
        auto corner = [&](float cx, float cy) { return ccVertex3F{cx * cr - cy * sr + x, cx * sr + cy * cr + y, 0}; };
        quad.bl.vertices = corner(-half, -half);
        quad.br.vertices = corner(half, -half);
        quad.tr.vertices = corner(half, half);
        quad.tl.vertices = corner(-half, half);
    } else {
        quad.bl.vertices = {x - half, y - half, 0};
        quad.br.vertices = {x + half, y - half, 0};
        quad.tl.vertices = {x - half, y + half, 0};
        quad.tr.vertices = {x + half, y + half, 0};
    }
    // The whole texture on every particle.
    quad.bl.texCoords = {0, 1};
    // v runs downward: the top corners take v = 0, the bottom ones v = 1.
    quad.br.texCoords = {1, 1};
    quad.tl.texCoords = {0, 0};
    quad.tr.texCoords = {1, 0};
}

void CCParticleSystemQuad::draw()
{
    if (m_quads.empty()) return;
    // The quads are in node space; the matrix that visit pushed before draw places them.
    Renderer::current()->drawQuads(m_texture, nullptr, m_blendFunc, m_quads.data(), m_quads.size());
}

} // namespace engine
