#pragma once

#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>

#include <memory>

// A Box2D fixture definition together with the shape it points at. Box2D
// copies the shape when the fixture is created, so the definition only has
// to outlive that call; the shape is freed with the definition.
class QZFixtureDefinition {
public:
    QZFixtureDefinition() = default;
    explicit QZFixtureDefinition(std::unique_ptr<b2Shape> shape) : m_shape(std::move(shape))
    {
        def.shape = m_shape.get();
    }

    bool hasShape() const { return m_shape != nullptr; }
    const b2Shape* shape() const { return m_shape.get(); }

    // Box2D defaults (friction 0.2, no restitution, no density, not a sensor,
    // category 1, mask 0xFFFF); the caller sets its own values before use.
    b2FixtureDef def;

private:
    std::unique_ptr<b2Shape> m_shape;
};
