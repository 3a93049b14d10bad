#pragma once
// A particle effect: one engine quad particle system per emitter model, in
// the order of the model's emitter list. The systems live in the game-field
// layer (or under the object itself when it has none, as inside a UI
// animation) and are stepped once a frame, so they follow the field's pause:
// by the object while it shows the effect, by the walk of the node they sit
// in once it is hidden or taken off the running scene (an animation hidden,
// or stopped and taken off): they stop emitting then, and their live
// particles finish. The opacity factor premultiplies their colours; an
// animation object holding the effect restarts and stops it.

#include "objects/OwnerSteppedParticleSystem.h"
#include "objects/QZPAnimationObjectEmitters.h"
#include "objects/QZPObjectAsset.h"

#include <vector>

class QZModelObjectAssetParticles;
class QZModelObjectAssetParticlesEmitter;

class QZPObjectAssetParticles : public QZPObjectAsset, public QZPAnimationObjectEmitters {
public:
    struct Emitter {
        QZModelObjectAssetParticlesEmitter* model;
        engine::RefPtr<OwnerSteppedParticleSystem> system;
    };

    static QZPObjectAssetParticles* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetParticles(QZModelObjectAsset* model, bool ownsModel);
    ~QZPObjectAssetParticles() override;

    void createBody(QZPPhysicsWorld& world, bool placed) override;
    void update(float dt) override;
    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;
    void setLayer(engine::CCNode* layer) override;
    bool isOnScreen() const override { return true; }
    void setOpacityFactor(float factor) override;

    void resetEmitters() override;
    void stopEmitters() override;

    const std::vector<Emitter>& emitters() const { return m_emitters; }
    // The system's place: the emitter's position carried into the layer.
    engine::CCPoint systemPosition(const QZModelObjectAssetParticlesEmitter* emitter) const;

private:
    void createEmitter(QZModelObjectAssetParticlesEmitter* emitter);
    void attachEmitter(OwnerSteppedParticleSystem* system);
    void applyColours(const Emitter& emitter, float factor);
    // Shown on the running scene, the object steps its systems and they
    // emit; otherwise they emit nothing more and the walks step them.
    void holdOrLetGo();

    QZModelObjectAssetParticles* m_particlesModel;
    std::vector<Emitter> m_emitters; // in the model's list order
    bool m_zOrderPending = false;
    bool m_takenOff = false; // left the running scene and not back yet
};
