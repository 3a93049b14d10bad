#pragma once
// The Box2D callbacks a light casts its shadows with: an area query that
// gathers the shadow-casting fixtures (at most a given number), and a ray
// cast that keeps the nearest shadow caster it meets (sensors and objects
// that cast no shadow let the ray through).

#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include <vector>

class QZLightFixturesQueryCallback : public b2QueryCallback {
public:
    explicit QZLightFixturesQueryCallback(size_t limit) : m_limit(limit) {}
    bool ReportFixture(b2Fixture* fixture) override;
    const std::vector<b2Fixture*>& fixtures() const { return m_fixtures; }

private:
    size_t m_limit;
    std::vector<b2Fixture*> m_fixtures;
};

class QZLightFixturesRaycastCallback : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;
    bool hit = false;
    b2Vec2 point{0, 0};
};
