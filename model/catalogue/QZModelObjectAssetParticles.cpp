/*
 * Builds the Particle effect with a polygon shape on a 10 box and an Emitters attribute under
 * Properties. emitters() hands back the emitter list as that attribute holds it.
 */
#include "model/catalogue/QZModelObjectAssetParticles.h"

#include "model/framework/QZPAttributeParticlesEmitters.h"

QZModelObjectAssetParticles::QZModelObjectAssetParticles()
    : QZModelObjectAssetEffect("QZModelObjectAssetParticles", "Particle", OwnShape::Polygon, 10)
{
    addAttribute("Properties", kQZPAttributeGroup);
    m_emitters = addAttributeOf<QZPAttributeParticlesEmitters>("Emitters", kQZPAttributeParticlesEmitters);
}

const std::vector<QZModel*>& QZModelObjectAssetParticles::emitters() const
{
    return m_emitters->emitters();
}
