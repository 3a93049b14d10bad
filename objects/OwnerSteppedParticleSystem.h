#pragma once
// A quad particle system that only its owner steps. It sits among nodes whose
// update walks call every child (the field's world node, or the particles
// object itself when it has no layer); those calls pass it by, so the owner's
// one step a frame is the only one, wherever the system lives.

#include "engine/scene/CCParticleSystemQuad.h"

class OwnerSteppedParticleSystem : public engine::CCParticleSystemQuad {
public:
    void update(float /*dt*/) override {}
    void step(float dt) { CCParticleSystemQuad::update(dt); }
};
