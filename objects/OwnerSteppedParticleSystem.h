#pragma once
// A quad particle system that its owner steps while it shows the effect. It
// sits among nodes whose update walks call every child (the field's world
// node, or the particles object itself when it has no layer); while the
// owner steps it those calls pass it by, so the owner's one step a frame is
// the only one, wherever the system lives. Once the owner lets it go (the
// effect hidden, or its animation taken off) the walks step it instead, so
// its live particles finish rather than stay on screen, still.

#include "engine/scene/CCParticleSystemQuad.h"

class OwnerSteppedParticleSystem : public engine::CCParticleSystemQuad {
public:
    void update(float dt) override
    {
        if (!m_ownerSteps) CCParticleSystemQuad::update(dt);
    }
    void step(float dt) { CCParticleSystemQuad::update(dt); }

    bool ownerSteps() const { return m_ownerSteps; }
    void setOwnerSteps(bool ownerSteps) { m_ownerSteps = ownerSteps; }

private:
    bool m_ownerSteps = true;
};
