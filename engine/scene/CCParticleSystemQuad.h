#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCTypes.h"

#include <vector>

namespace engine {

class CCTexture2D;

constexpr float kCCParticleDurationInfinity = -1.0f;
constexpr float kCCParticleStartSizeEqualToEndSize = -1.0f;
constexpr float kCCParticleStartRadiusEqualToEndRadius = -1.0f;
// The most particles one system holds; larger counts are refused or cut to it.
constexpr unsigned int kCCParticleMaxTotalParticles = 10000;

// Gravity mode: particles fly off at a speed and are pulled by gravity and
// radial and tangential accelerations. Radius mode: particles circle their
// emission point, their distance moving from the start to the end radius
// over their life while they turn at a fixed rate.
enum { kCCParticleModeGravity = 0, kCCParticleModeRadius = 1 };

// Where live particles are kept when the system moves: free particles stay
// where they were emitted in the world, relative ones follow the system's
// parent, grouped ones move with the system itself.
enum tCCPositionType {
    kCCPositionTypeFree,
    kCCPositionTypeRelative,
    kCCPositionTypeGrouped,
};

// A particle emitter in gravity or radius mode, each particle a textured quad. It
// emits `emissionRate` particles a second up to `totalParticles` alive at
// once, for `duration` seconds (-1: until stopped). Values with a variance
// are spread as value + variance * r, r uniform in [-1, 1] from the engine's
// random generator. The system is stepped by whoever owns it (`update`); it
// does not schedule itself when it enters the scene. A particle keeps the
// mode it was emitted in; a mode switch applies to the particles after it.
class CCParticleSystemQuad : public CCNode, public CCRGBAProtocol {
public:
    CCParticleSystemQuad();
    ~CCParticleSystemQuad() override;

    static CCParticleSystemQuad* create();
    // Null when the count is 0 or above kCCParticleMaxTotalParticles.
    static CCParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);
    bool initWithTotalParticles(unsigned int numberOfParticles);

    // Starts emitting again; the live particles die at the next update.
    void resetSystem();
    // Stops emitting; the live particles live on.
    void stopSystem();
    bool isActive() const { return m_active; }
    bool isFull() const { return m_particleCount == m_totalParticles; }
    unsigned int getParticleCount() const { return static_cast<unsigned int>(m_particleCount); }

    // One step: emit, age and move the particles, rebuild the quads.
    void update(float dt) override;
    void draw() override;

    // --- emitter
    int getEmitterMode() const { return m_emitterMode; }
    // An unknown mode is refused with a log line; the mode stays.
    void setEmitterMode(int mode);
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    unsigned int getTotalParticles() const { return m_totalParticles; }
    // Cut to kCCParticleMaxTotalParticles; fewer than alive drops the newest.
    void setTotalParticles(unsigned int total);
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float rate) { m_emissionRate = rate; }
    tCCPositionType getPositionType() const { return m_positionType; }
    void setPositionType(tCCPositionType type) { m_positionType = type; }
    const CCPoint& getSourcePosition() const { return m_sourcePosition; }
    void setSourcePosition(const CCPoint& position) { m_sourcePosition = position; }
    const CCPoint& getPosVar() const { return m_posVar; }
    void setPosVar(const CCPoint& variance) { m_posVar = variance; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }

    // --- particles (gravity mode)
    const CCPoint& getGravity() const { return m_gravity; }
    void setGravity(const CCPoint& gravity) { m_gravity = gravity; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    float getSpeedVar() const { return m_speedVar; }
    void setSpeedVar(float variance) { m_speedVar = variance; }
    float getTangentialAccel() const { return m_tangentialAccel; }
    void setTangentialAccel(float accel) { m_tangentialAccel = accel; }
    float getTangentialAccelVar() const { return m_tangentialAccelVar; }
    void setTangentialAccelVar(float variance) { m_tangentialAccelVar = variance; }
    float getRadialAccel() const { return m_radialAccel; }
    void setRadialAccel(float accel) { m_radialAccel = accel; }
    float getRadialAccelVar() const { return m_radialAccelVar; }
    void setRadialAccelVar(float variance) { m_radialAccelVar = variance; }
    // Degrees, counter-clockwise from the x axis.
    float getAngle() const { return m_angle; }
    void setAngle(float angle) { m_angle = angle; }
    float getAngleVar() const { return m_angleVar; }
    void setAngleVar(float variance) { m_angleVar = variance; }
    float getLife() const { return m_life; }
    void setLife(float life) { m_life = life; }
    float getLifeVar() const { return m_lifeVar; }
    void setLifeVar(float variance) { m_lifeVar = variance; }
    float getStartSize() const { return m_startSize; }
    void setStartSize(float size) { m_startSize = size; }
    float getStartSizeVar() const { return m_startSizeVar; }
    void setStartSizeVar(float variance) { m_startSizeVar = variance; }
    // kCCParticleStartSizeEqualToEndSize keeps the start size.
    float getEndSize() const { return m_endSize; }
    void setEndSize(float size) { m_endSize = size; }
    float getEndSizeVar() const { return m_endSizeVar; }
    void setEndSizeVar(float variance) { m_endSizeVar = variance; }
    // Degrees, clockwise.
    float getStartSpin() const { return m_startSpin; }
    void setStartSpin(float spin) { m_startSpin = spin; }
    float getStartSpinVar() const { return m_startSpinVar; }
    void setStartSpinVar(float variance) { m_startSpinVar = variance; }
    float getEndSpin() const { return m_endSpin; }
    void setEndSpin(float spin) { m_endSpin = spin; }
    float getEndSpinVar() const { return m_endSpinVar; }
    void setEndSpinVar(float variance) { m_endSpinVar = variance; }
    // --- particles (radius mode); distances in points, angles in degrees
    // counter-clockwise: a particle starts at `angle` from its emission point.
    float getStartRadius() const { return m_startRadius; }
    void setStartRadius(float radius) { m_startRadius = radius; }
    float getStartRadiusVar() const { return m_startRadiusVar; }
    void setStartRadiusVar(float variance) { m_startRadiusVar = variance; }
    // kCCParticleStartRadiusEqualToEndRadius keeps the start radius.
    float getEndRadius() const { return m_endRadius; }
    void setEndRadius(float radius) { m_endRadius = radius; }
    float getEndRadiusVar() const { return m_endRadiusVar; }
    void setEndRadiusVar(float variance) { m_endRadiusVar = variance; }
    float getRotatePerSecond() const { return m_rotatePerSecond; }
    void setRotatePerSecond(float degrees) { m_rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return m_rotatePerSecondVar; }
    void setRotatePerSecondVar(float variance) { m_rotatePerSecondVar = variance; }

    const ccColor4F& getStartColor() const { return m_startColor; }
    void setStartColor(const ccColor4F& color) { m_startColor = color; }
    const ccColor4F& getStartColorVar() const { return m_startColorVar; }
    void setStartColorVar(const ccColor4F& color) { m_startColorVar = color; }
    const ccColor4F& getEndColor() const { return m_endColor; }
    void setEndColor(const ccColor4F& color) { m_endColor = color; }
    const ccColor4F& getEndColorVar() const { return m_endColorVar; }
    void setEndColorVar(const ccColor4F& color) { m_endColorVar = color; }

    // --- drawing
    CCTexture2D* getTexture() const { return m_texture; }
    void setTexture(CCTexture2D* texture);
    const ccBlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const ccBlendFunc& blend) { m_blendFunc = blend; }
    // Additive: the premultiplied colours are added to what lies below.
    bool isBlendAdditive() const { return m_blendFunc == kCCBlendFuncAdditive; }
    void setBlendAdditive(bool additive);

    // The system's own colour is not used: particles carry theirs. Opacity
    // and colour calls are kept for callers that treat every node alike.
    void setColor(const ccColor3B& color) override { m_color = color; }
    const ccColor3B& getColor() const override { return m_color; }
    void setOpacity(GLubyte opacity) override { m_opacity = opacity; }
    GLubyte getOpacity() const override { return m_opacity; }
    // On (the default): particle colours are premultiplied by their alpha.
    void setOpacityModifyRGB(bool modify) override { m_opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

    // The quads of the live particles, in node space, as the last update left them.
    const std::vector<ccV3F_C4B_T2F_Quad>& quads() const { return m_quads; }

private:
    struct Particle {
        CCPoint pos;
        CCPoint startPos;
        ccColor4F color;
        ccColor4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        float timeToLive = 0;
        CCPoint dir;
        float radialAccel = 0;
        float tangentialAccel = 0;
        // Radius mode: the circle's centre, the angle (radians) and distance
        // from it, and their changes per second.
        bool orbits = false;
        CCPoint centre;
        float angle = 0;
        float deltaAngle = 0;
        float radius = 0;
        float deltaRadius = 0;
    };

    void addParticle();
    void initParticle(Particle& particle);
    void initGravity(Particle& particle, float angle);
    void initRadius(Particle& particle, float angle);
    void moveGravity(Particle& particle, float dt) const;
    static void moveRadius(Particle& particle, float dt);
    CCPoint currentPosition() const;
    void writeQuad(const Particle& particle, const CCPoint& position, ccV3F_C4B_T2F_Quad& quad) const;

    std::vector<Particle> m_particles;
    size_t m_particleCount = 0;
    std::vector<ccV3F_C4B_T2F_Quad> m_quads;
    unsigned int m_totalParticles = 0;
    bool m_active = true;
    float m_elapsed = 0;
    float m_emitCounter = 0;

    int m_emitterMode = kCCParticleModeGravity;
    float m_duration = kCCParticleDurationInfinity;
    float m_emissionRate = 0;
    tCCPositionType m_positionType = kCCPositionTypeFree;
    CCPoint m_sourcePosition;
    CCPoint m_posVar;
    bool m_autoRemoveOnFinish = false;

    CCPoint m_gravity;
    float m_speed = 0, m_speedVar = 0;
    float m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0;
    float m_angle = 0, m_angleVar = 0;
    float m_life = 0, m_lifeVar = 0;
    float m_startSize = 0, m_startSizeVar = 0;
    float m_endSize = 0, m_endSizeVar = 0;
    float m_startSpin = 0, m_startSpinVar = 0;
    float m_endSpin = 0, m_endSpinVar = 0;
    float m_startRadius = 0, m_startRadiusVar = 0;
    float m_endRadius = 0, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;
    ccColor4F m_startColor, m_startColorVar, m_endColor, m_endColorVar;

    CCTexture2D* m_texture = nullptr;
    ccBlendFunc m_blendFunc = kCCBlendFuncPremultiplied;
    ccColor3B m_color = ccWHITE;
    GLubyte m_opacity = 255;
    bool m_opacityModifyRGB = true;
};

} // namespace engine
