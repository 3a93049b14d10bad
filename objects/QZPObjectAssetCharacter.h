#pragma once
// The player's character: a dynamic body driven by the input hub (jump,
// lean, shoot, move, drive) and by its own update (jump impulse, landing
// bounce, lean and rotation damping, movement with speed limits and air
// drag, a ground test by two ray casts, and in fixed-position mode a mouse
// joint pulling the body toward an anchor). It shows its animations by
// state, dies through a death animation and an optional fall through
// everything, and can own a generated shooter unit.
//
// Construction (QZPObjectAssetCharacter.cpp), per-frame motion
// (QZPObjectAssetCharacterMotion.cpp), the ground test
// (QZPObjectAssetCharacterGround.cpp) and the shooter
// (QZPObjectAssetCharacterShooter.cpp).

#include "engine/base/RefPtr.h"
#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/physics/QZPMouseJoint.h"

class QZModelObjectAssetCharacter;
class QZModelSound;
class QZPAnimationObject;
struct b2Vec2;

class QZPObjectAssetCharacter : public QZPObjectAsset, public QZPCharacterHandle {
public:
    enum Flag : unsigned {
        kFlagJumpImpulse = 0x1,
        kFlagMoving = 0x2,
        kFlagLeanLeft = 0x4,
        kFlagLeanRight = 0x8,
        kFlagOnGround = 0x10,
        kFlagShooting = 0x20,
        kFlagBounce = 0x40,
    };

    // The object factory's maker for "QZModelObjectAssetCharacter".
    static QZPObjectAsset* make(QZModelObjectAsset* model, bool ownsModel);
    // Gives a character's body fixture its collision role: a solid that
    // meets the level, never another character.
    static void makeCharacterFixture(b2Fixture* fixture);

    QZPObjectAssetCharacter(QZModelObjectAssetCharacter* model, bool ownsModel);
    ~QZPObjectAssetCharacter() override;

    // --- overrides
    void update(float dt) override;
    void setVisible(bool visible) override;
    void setState(int state) override;
    engine::CCRect physicsAABB() const override;
    bool castsShadow() const override;
    void setInteractionEnabled(bool enabled) override;
    void createBody(QZPPhysicsWorld& world, bool placed) override;
    void beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener) override;
    void preSolve(QZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    void setMovementDirection(float x, float y) override;
    bool isInvulnerable() const override { return m_invulnerable; }
    // A defeated character lies where it was hit: from the hit on, physics
    // alone moves it.
    bool isDriven() const override { return state() != kObjectStateDying && state() != kObjectStateRemoved; }
    void forgetBody() override;

    // --- driven by the input hub and the game field
    void jump() override;
    void releaseJump() override { m_flags &= ~kFlagJumpImpulse; }
    void pressRotateLeft() override { m_flags |= kFlagLeanLeft; }
    void releaseRotateLeft() override { m_flags &= ~kFlagLeanLeft; }
    void pressRotateRight() override { m_flags |= kFlagLeanRight; }
    void releaseRotateRight() override { m_flags &= ~kFlagLeanRight; }
    void setShooting(bool shooting) override;
    void setMovementDirection(const engine::CCPoint& direction) override
    {
        setMovementDirection(direction.x, direction.y);
    }
    void setAnalogInputX(float x) override { m_inputDirection.x = x; }
    void setAnalogInputY(float y) override { m_inputDirection.y = y; }
    void drive(float dx, float dy) override;
    // Fixed-position mode drives the anchor; otherwise the body's velocity.
    void setVelocity(float vx, float vy);
    void setOnGround(bool onGround);
    void setInvulnerable(bool invulnerable) override { m_invulnerable = invulnerable; }
    bool isFixedPosition() const override;
    engine::CCPoint anchorPosition() const override { return m_anchor; }
    void setAnchorPosition(const engine::CCPoint& position) override { m_anchor = position; }
    // Moves the body (pixels) and every body joined to it by the same offset.
    void setBodyPosition(float x, float y);
    void setBodyPosition(const engine::CCPoint& position) override { setBodyPosition(position.x, position.y); }
    void deathAnimationDidEnd();
    void jumpAnimationDidEnd();
    // The two diagonal rays under the body; sets or clears the ground.
    void testGround();

    // --- QZPCharacterHandle
    engine::CCObject* characterObject() override { return this; }
    int characterState() const override { return state(); }
    void setCharacterState(int state) override { setState(state); }
    engine::CCPoint nodePosition() const override { return getPosition(); }
    void updateNow(float dt) override { update(dt); }
    int characterZOrder() const override { return getZOrder(); }
    bool physicsAABB(engine::CCPoint& lower, engine::CCPoint& upper) const override;
    QZModel* characterAssetModel() const override;

    unsigned flags() const { return m_flags; }
    bool isOnGround() const { return (m_flags & kFlagOnGround) != 0; }
    int jumpCount() const { return m_jumpCount; }
    float jumpTimer() const { return m_jumpTimer; }
    const engine::CCPoint& inputDirection() const { return m_inputDirection; }
    const engine::CCPoint& velocityAccumulator() const { return m_velocityAccumulator; }
    float tilt() const { return m_tilt; }
    bool isDeathFallDue() const { return m_deathFall; }
    const QZPMouseJoint& mouseJoint() const { return m_mouse; }
    QZPObjectAsset* shooter() const { return m_shooter.get(); }
    QZPAnimationObject* idleAnimation() const { return m_idle.get(); }
    QZPAnimationObject* shootingAnimation() const { return m_shooting.get(); }
    QZPAnimationObject* jumpAnimation() const { return m_jump.get(); }
    QZPAnimationObject* moveAnimation() const { return m_move.get(); }
    QZPAnimationObject* deathAnimation() const { return m_death.get(); }
    QZModelObjectAssetCharacter* characterModel() const { return m_characterModel; }

private:
    engine::RefPtr<QZPAnimationObject> makeAnimation(QZModel* animation, bool hidden, bool needsFrames);
    void createShooter(QZPPhysicsWorld& world);
    void applyDeathFall();
    void moveFixed(float dt);
    void moveFree();
    void lean();
    void startDeath();
    // A death ends this character's own actions, none of another's: its
    // lean, its shooting and its move, the button-driven motors on its body
    // and the spawners it carries (its shooter, a spawner linked to it).
    void endOwnActions();
    // At the hit its jump impulse and bounce end, and of its own motion (over
    // what carries it) only a fall along gravity goes on: the run stops, a
    // rise and a spin too. Physics moves it from there; a pinned one stays on
    // its anchor.
    void stopAtTheHit();
    // What it stands on passes to it (a moving platform): the velocity at the
    // contact, of which the part along the surface only through friction, and
    // the spin too only through friction. Zero in the air and without gravity.
    void carriedMotion(b2Vec2& velocity, float& spin) const;
    // Which animation state 0 to 4 shows (null: nothing changes).
    QZPAnimationObject* animationForState() const;
    static bool hasFrames(const QZPAnimationObject* animation);
    static void play(QZModel* sound, bool loop, int& soundId);

    QZModelObjectAssetCharacter* m_characterModel;
    // What the destructor still reaches: the character may outlive the
    // model store's references (it goes with the last autorelease pool).
    engine::RefPtr<QZModel> m_keepModel;
    engine::RefPtr<QZModel> m_keepAsset;
    engine::RefPtr<QZModel> m_jumpSound;
    engine::RefPtr<QZModel> m_shootSound;
    engine::RefPtr<QZPAnimationObject> m_idle;
    engine::RefPtr<QZPAnimationObject> m_shooting;
    engine::RefPtr<QZPAnimationObject> m_jump;
    engine::RefPtr<QZPAnimationObject> m_death;
    engine::RefPtr<QZPAnimationObject> m_move;
    int m_jumpSoundId = -1;
    int m_deathSoundId = -1;
    int m_shootSoundId = -1;
    engine::CCPoint m_anchor;
    QZPMouseJoint m_mouse;
    engine::CCPoint m_inputDirection;
    engine::CCPoint m_velocityAccumulator;
    unsigned m_flags = 0;
    float m_jumpTimer = 0;
    int m_jumpCount = 0;
    engine::CCPoint m_lastBounceForce;
    float m_tilt = 0;
    bool m_deathFall = false;
    bool m_invulnerable = false;
    engine::RefPtr<QZPObjectAsset> m_shooter;
    // The shooter's models, made at run time; the shots share them.
    engine::RefPtr<QZModel> m_shooterAsset;
    engine::RefPtr<QZModel> m_shooterModel;
    engine::RefPtr<QZModel> m_shooterDamage;
    engine::RefPtr<QZModel> m_shooterSpawner;
};
