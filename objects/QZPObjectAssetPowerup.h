#pragma once
// The runtime object of a placed power-up. A live character that touches it
// collects it (through the pending state 1, outside the physics step); it
// then plays its start animation and sound, flashes and shakes the camera,
// pays its reward into the score records with rising labels, and applies
// the effect of its kind: magnet, strike, invincibility, kill all enemies,
// checkpoints, a gameplay change or the end of the game. Timed effects end
// after the duration; a newer power-up of the same type replaces a running
// one. The field it acts on is the one it was made in, and only while that
// field is current.
//
// States, contacts and the per-frame work (QZPObjectAssetPowerup.cpp), the
// effects (QZPObjectAssetPowerupEffect.cpp).

#include "engine/base/RefPtr.h"
#include "objects/QZPObjectAsset.h"

#include <string>

namespace engine {
class CCLabelBMFont;
}
class QZModelObjectAssetPowerup;
class QZPAnimationObject;
class QZPFieldServices;

class QZPObjectAssetPowerup : public QZPObjectAsset {
public:
    // The object factory's maker for "QZModelObjectAssetPowerup".
    static QZPObjectAsset* make(QZModelObjectAsset* model, bool ownsModel);
    // The rectangle all power-ups share is worked out again (a new project).
    static void resetSharedRect();

    QZPObjectAssetPowerup(QZModelObjectAssetPowerup* model, bool ownsModel);
    ~QZPObjectAssetPowerup() override;

    void setState(int state) override;
    engine::CCRect objectRect() const override;
    void wakeUp() override;
    bool castsShadow() const override;
    void setInteractionEnabled(bool enabled) override;
    void createBody(QZPPhysicsWorld& world, bool placed) override;
    void beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener) override;
    void update(float dt) override;

    // The "Powerup Type" key.
    std::string powerupType() const;
    bool isEffectActive() const { return m_effectActive; }
    void applyEffect();
    void endEffect();
    void startAnimationDidEnd();

    QZModelObjectAssetPowerup* powerupModel() const { return m_powerupModel; }
    QZPObjectAsset* collector() const { return m_collector; }
    float effectTime() const { return m_effectTime; }
    QZPAnimationObject* idleAnimation() const { return m_idle.get(); }
    QZPAnimationObject* startAnimation() const { return m_start.get(); }
    engine::CCLabelBMFont* coinLabel() const { return m_coinLabel.label.get(); }
    engine::CCLabelBMFont* pointsLabel() const { return m_pointsLabel.label.get(); }
    bool isNextCheckpointPending() const { return m_nextCheckpointPending; }
    bool isEndGamePending() const { return m_endGamePending; }

private:
    struct RewardLabel {
        bool running = false;
        float time = 0;
        engine::RefPtr<engine::CCLabelBMFont> label;
    };

    // The field of this power-up while it is the current one, else null.
    QZPFieldServices* field() const;
    void makeLabel(RewardLabel& label, int amount, bool shown);
    void startLabel(RewardLabel& label, int amount);
    void updateLabel(RewardLabel& label, float dt);
    void payRewards();
    void applyKind();
    void endKind();
    void setCollector(QZPObjectAsset* collector);
    void forgetCollector();
    // Takes the start animation back from the collector.
    void takeBackStartAnimation();
    void removeIdleAnimation();
    void followCollector();
    void sitAtScreenCentre();
    void fadeStartSound(float dt);

    QZModelObjectAssetPowerup* m_powerupModel;
    // The destructor still reads them; the power-up may outlive the model
    // store's references (it goes with the last autorelease pool).
    engine::RefPtr<QZModel> m_keepModel;
    engine::RefPtr<QZModel> m_keepAsset;
    engine::RefPtr<QZPAnimationObject> m_idle;
    engine::RefPtr<QZPAnimationObject> m_start;
    RewardLabel m_coinLabel;
    RewardLabel m_pointsLabel;
    bool m_characterConstraint = false;
    bool m_screenConstraint = false;
    bool m_nextCheckpointPending = false;
    bool m_endGamePending = false;
    float m_effectTime = 0;
    int m_startSoundId = -1;
    int m_endSoundId = -1;
    bool m_hasEffect = false;
    bool m_effectActive = false;
    QZPObjectAsset* m_collector = nullptr; // holds a removal listener of ours
    QZPFieldServices* m_field = nullptr;   // the field current when it was made
};
