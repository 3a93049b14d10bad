/*
 * Declares the Particle effect. Its emitter models live in one Emitters attribute, reached either
 * as a list through emitters() or as the attribute itself through emittersAttribute().
 */
#pragma once

#include "model/catalogue/QZModelObjectAssetEffect.h"

#include <vector>

class QZPAttributeParticlesEmitters;

// A particle effect made of emitter models.
class QZModelObjectAssetParticles : public QZModelObjectAssetEffect {
public:
    QZModelObjectAssetParticles();

    const std::vector<QZModel*>& emitters() const;
    QZPAttributeParticlesEmitters* emittersAttribute() const { return m_emitters; }

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetParticles(); }

private:
    QZPAttributeParticlesEmitters* m_emitters;
};
