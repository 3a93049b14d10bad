/*
 * Runs one engine particle system per emitter model of a particle asset and keeps each system
 * placed, stepped, coloured and emitting to match the object. The constructor builds the systems,
 * and attachEmitter puts each into the layer (or under the object when there is none). The pending
 * z-order flag set there is used up by the next update. While the object is shown and on the
 * running scene, update moves each system to the emitter's place in the layer and steps it.
 * Visibility, enter and exit go through holdOrLetGo, which switches between that mode and one
 * where the systems only let their live particles finish.
 */
#include "objects/QZPObjectAssetParticles.h"

#include "engine/base/Log.h"
#include "model/catalogue/QZModelObjectAssetParticles.h"
#include "model/catalogue/QZModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/QZModelSpriteContainer.h"

using engine::CCPoint;
using engine::ccColor4F;

namespace {

// Multiplies every channel, alpha included, so the opacity factor also darkens the colour: factor
// 0.5 on (1, 0.5, 0, 1) gives (0.5, 0.25, 0, 0.5).
ccColor4F scaled(const QZPColor& c, float factor)
{
    return ccColor4F{c.r * factor, c.g * factor, c.b * factor, c.a * factor};
}

// Maps the model's number to an engine position type: 1 relative, 2 grouped, any other value free.
engine::tCCPositionType positionTypeOf(int type)
{
    if (type == 1) return engine::kCCPositionTypeRelative;
    if (type == 2) return engine::kCCPositionTypeGrouped;
    return engine::kCCPositionTypeFree;
}

} // namespace

QZPObjectAssetParticles* QZPObjectAssetParticles::create(QZModelObjectAsset* model, bool ownsModel)
{
    // Any non-null model makes an object; one that is not a particle model gets no emitters.
    if (!model) return nullptr;
    auto* object = new QZPObjectAssetParticles(model, ownsModel);
    object->autorelease();
    return object;
}

QZPObjectAssetParticles::QZPObjectAssetParticles(QZModelObjectAsset* model, bool ownsModel)
    : QZPObjectAsset(model, ownsModel), m_particlesModel(dynamic_cast<QZModelObjectAssetParticles*>(model))
{
    setTypeFlags(kObjectTypeEffect);
    setCollidesWithCharacter(false);
    // Without a particle model the object stays an effect with no systems.
    if (!m_particlesModel) return;
    for (QZModel* emitter : m_particlesModel->emitters()) {
        // Entries of the emitter list that are not emitter models are skipped, so m_emitters can
        // be shorter than the list.
        if (auto* e = dynamic_cast<QZModelObjectAssetParticlesEmitter*>(emitter)) createEmitter(e);
    }
}

QZPObjectAssetParticles::~QZPObjectAssetParticles()
{
    // Systems may sit in the layer rather than under this object, so each is taken off its parent
    // here; otherwise it would stay there and go on being drawn after the object is gone.
    for (Emitter& emitter : m_emitters) emitter.system->removeFromParentAndCleanup(true);
    m_emitters.clear();
    tearDown();
}

void QZPObjectAssetParticles::createBody(QZPPhysicsWorld& /*world*/, bool /*placed*/) {}

void QZPObjectAssetParticles::createEmitter(QZModelObjectAssetParticlesEmitter* e)
{
    // An emitter whose texture is not a sprite container, or has no texture, makes no system.
    auto* container = dynamic_cast<QZModelSpriteContainer*>(e->texture());
    engine::CCTexture2D* texture = container ? container->texture() : nullptr;
    if (!texture) return;
    engine::RefPtr<OwnerSteppedParticleSystem> system(new OwnerSteppedParticleSystem());
    system->release(); // the RefPtr holds the one reference
    // A count of zero or less, or a failed init, drops the emitter after logging, before it is
    // attached or stored.
    if (e->totalParticles() <= 0 || !system->initWithTotalParticles(static_cast<unsigned int>(e->totalParticles()))) {
        debugLog("QZPObjectAssetParticles::createEmitter - unable to init emitter");
        return;
    }
    system->setEmitterMode(engine::kCCParticleModeGravity);
    system->setDuration(engine::kCCParticleDurationInfinity);
    // Attached before its properties are set, so it is already in its layer or under this object
    // when it is configured.
    attachEmitter(system.get());

    system->setTexture(texture);
    // The count is set again only when the system reports a different total than the model asks
    // for.
    if (system->getTotalParticles() != static_cast<unsigned int>(e->totalParticles())) {
        system->setTotalParticles(static_cast<unsigned int>(e->totalParticles()));
    }
    system->setEmissionRate(e->emissionRate());
    system->setBlendAdditive(e->blendAdditive());
    system->setPosition(e->positionAt(0, 0));
    system->setPosVar(e->positionVariance());
    system->setRotation(e->rotationAt(0, 0));
    system->setZOrder(e->zDepth());
    const CCPoint scale = e->scaleAt(0, 0);
    system->setScaleX(scale.x);
    system->setScaleY(scale.y);
    system->setStartSize(e->startSize());
    system->setStartSizeVar(e->startSizeVariance());
    system->setEndSize(e->endSize());
    system->setEndSizeVar(e->endSizeVariance());
    system->setStartSpin(e->startSpin());
    system->setStartSpinVar(e->startSpinVariance());
    system->setEndSpin(e->endSpin());
    system->setEndSpinVar(e->endSpinVariance());
    system->setGravity(e->gravity());
    system->setRadialAccel(e->radialAcceleration());
    system->setRadialAccelVar(e->radialAccelerationVariance());
    system->setSpeed(e->speed());
    system->setSpeedVar(e->speedVariance());
    system->setAngle(e->angle());
    system->setAngleVar(e->angleVariance());
    system->setLife(e->life());
    system->setLifeVar(e->lifeVariance());
    system->setPositionType(positionTypeOf(e->positionType()));
    system->setVisible(!e->isHidden());
    m_emitters.push_back(Emitter{e, system});
    // Colours take the object's current opacity factor so a new system matches those already made.
    applyColours(m_emitters.back(), opacityFactor());
}

void QZPObjectAssetParticles::attachEmitter(OwnerSteppedParticleSystem* system)
{
    // Holds a reference across the removal, so taking the system off its old parent cannot free it
    // before it is added again.
    const engine::RefPtr<OwnerSteppedParticleSystem> keep(system);
    if (system->getParent()) system->removeFromParentAndCleanup(false);
    // In a layer the system goes in at the object's outer z order, and the flag makes the next
    // update re-sort it; without a layer it is a child at the object's own z order.
    if (layer()) {
        m_zOrderPending = true;
        layer()->addChild(system, outerZOrder());
    } else {
        addChild(system, getZOrder());
    }
}

void QZPObjectAssetParticles::setLayer(engine::CCNode* newLayer)
{
    QZPObjectAsset::setLayer(newLayer);
    // Every system moves to the new layer, or back under this object when the new layer is null.
    for (const Emitter& emitter : m_emitters) attachEmitter(emitter.system.get());
}

CCPoint QZPObjectAssetParticles::systemPosition(const QZModelObjectAssetParticlesEmitter* emitter) const
{
    const CCPoint position = emitter->positionAt(0, 0);
    if (!layer()) return position; // a child of this object: already in its space
    // The emitter position is in this object's space; it goes through world space into the layer's
    // space.
    return layer()->convertToNodeSpace(convertToWorldSpace(position));
}

void QZPObjectAssetParticles::update(float dt)
{
    if (m_zOrderPending) {
        m_zOrderPending = false;
        // The systems go one below the outer z order when the object's own z order is 0, else at
        // it: outer 5 and own 0 give 4; outer 5 and own 3 give 5.
        const int z = outerZOrder() - (getZOrder() == 0 ? 1 : 0);
        for (const Emitter& emitter : m_emitters) {
            if (emitter.system->getParent()) emitter.system->getParent()->reorderChild(emitter.system.get(), z);
        }
    }
    QZPObjectAsset::update(dt);
    // While the object holds its systems, the child walks of the layer (and
    // of this object, whose children the systems are without a layer) pass
    // them by: this is their one step. Systems let go are the walks' own.
    for (const Emitter& emitter : m_emitters) {
        // Only systems the object still holds are moved and stepped; the others are left to their
        // parent's walk.
        if (!emitter.system->ownerSteps()) continue;
        emitter.system->setPosition(systemPosition(emitter.model));
        emitter.system->step(dt);
    }
}

void QZPObjectAssetParticles::setVisible(bool visible)
{
    QZPObjectAsset::setVisible(visible);
    for (const Emitter& emitter : m_emitters) {
        emitter.system->setPosition(systemPosition(emitter.model));
        // A zero step puts each system at its current place without advancing its particles before
        // the hold or let-go switch.
        emitter.system->step(0);
    }
    holdOrLetGo();
}

void QZPObjectAssetParticles::onEnter()
{
    QZPObjectAsset::onEnter();
    // Cleared before holdOrLetGo, so an object put back on the running scene shows and emits
    // again.
    m_takenOff = false;
    holdOrLetGo();
}

void QZPObjectAssetParticles::onExit()
{
    QZPObjectAsset::onExit();
    // The systems stay in the layer, where they are still drawn; whoever
    // took this object off (an animation stopped and removed) no longer
    // updates it.
    m_takenOff = true;
    holdOrLetGo();
}

void QZPObjectAssetParticles::holdOrLetGo()
{
    // Shown means visible and not taken off; either one missing lets every system go.
    const bool shown = isVisible() && !m_takenOff;
    for (const Emitter& emitter : m_emitters) {
        // The live particles fly on; only new ones stop.
        emitter.system->setEmissionRate(shown ? emitter.model->emissionRate() : 0.0f);
        emitter.system->setOwnerSteps(shown);
    }
}

void QZPObjectAssetParticles::applyColours(const Emitter& emitter, float factor)
{
    const QZModelObjectAssetParticlesEmitter* e = emitter.model;
    // Colour index 0 gives the start colour and its variance, index 1 the end colour and its
    // variance.
    emitter.system->setStartColor(scaled(e->colorAt(0), factor));
    emitter.system->setStartColorVar(scaled(e->colorVariationAt(0), factor));
    emitter.system->setEndColor(scaled(e->colorAt(1), factor));
    emitter.system->setEndColorVar(scaled(e->colorVariationAt(1), factor));
}

void QZPObjectAssetParticles::setOpacityFactor(float factor)
{
    QZPObjectAsset::setOpacityFactor(factor);
    // The colours are premultiplied, so every system is set again from the model's colours at the
    // new factor.
    for (const Emitter& emitter : m_emitters) applyColours(emitter, factor);
}

void QZPObjectAssetParticles::resetEmitters()
{
    // Called by an animation object that holds this effect to restart every system.
    for (const Emitter& emitter : m_emitters) emitter.system->resetSystem();
}

void QZPObjectAssetParticles::stopEmitters()
{
    // Called by an animation object to stop every system from emitting.
    for (const Emitter& emitter : m_emitters) emitter.system->stopSystem();
}
