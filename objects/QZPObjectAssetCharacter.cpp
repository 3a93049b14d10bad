// The character's construction, states, animations by state, contacts and
// the operations the input hub calls.
#include "objects/QZPObjectAssetCharacter.h"

#include "engine/base/Log.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "model/catalogue/QZModelSound.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPFieldServices.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/gameplay/QZPInputTargets.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_mouse_joint.h>

#include <cmath>

using engine::CCPoint;
using engine::CCRect;
using engine::RefPtr;

namespace {
// Node positions are in pixels and body positions in metres: 100 pixels become 5 metres, so one
// metre is 20 pixels.
constexpr float kMetresPerPixel = 0.05f;
// The joint's force while interaction is enabled; disabling interaction sets it to zero so the
// joint stops holding.
constexpr float kMaxJointForce = 10000.0f;

// The spawners among the node's descendants (a shooter, a spawner linked to
// it) stop what an action drives.
void stopSpawnersBelow(const engine::CCNode* node, QZPInputController& hub)
{
    if (!node->getChildren()) return;
    for (engine::CCObject* element : *node->getChildren()) {
        auto* child = static_cast<engine::CCNode*>(element);
        if (auto* spawner = dynamic_cast<QZPSpawnerHandle*>(child)) hub.stopSpawner(spawner);
        stopSpawnersBelow(child, hub);
    }
}
} // namespace

QZPObjectAsset* QZPObjectAssetCharacter::make(QZModelObjectAsset* model, bool ownsModel)
{
    // Any model that is not a placed character yields null rather than a miscast object.
    auto* placed = dynamic_cast<QZModelObjectAssetCharacter*>(model);
    if (!placed) return nullptr;
    auto* character = new QZPObjectAssetCharacter(placed, ownsModel);
    character->autorelease();
    return character;
}

QZPObjectAssetCharacter::QZPObjectAssetCharacter(QZModelObjectAssetCharacter* model, bool ownsModel)
    : QZPObjectAsset(model, ownsModel), m_characterModel(model), m_keepModel(model), m_keepAsset(model->asset()),
      m_jumpSound(model->jumpSound()), m_shootSound(model->shootSound())
{
    setCollidesWithCharacter(true);
    setDestroyType(kDestroyEnemyCollision);
    setTypeFlags(kObjectTypeCharacter);
    // Gameplay settings come from the character asset's settings component, looked up by class
    // name; without a character asset they keep what they already hold.
    if (QZModelAssetCharacter* asset = model->character())
        settings()->loadFromCharacter(asset->childByClass("QZModelComponentCharacterGameplaySettings"));

    m_idle = makeAnimation(model->defaultAnimation(), false, false);
    m_shooting = makeAnimation(model->shootingAnimation(), true, false);
    // Without frames there is no jump animation at all.
    m_jump = makeAnimation(model->jumpAnimation(), true, true);
    m_move = makeAnimation(model->moveAnimation(), true, false);
    // Only characters that may jump in the air get the callback that hides the jump animation and
    // shows idle again when it ends.
    if (m_jump && !settings()->upForceFromGround())
        m_jump->setFinishCallback(this, callfunc_selector(QZPObjectAssetCharacter::jumpAnimationDidEnd));
    m_lastBounceForce = settings()->bounceForce();
}

QZPObjectAssetCharacter::~QZPObjectAssetCharacter()
{
    if (m_shootSoundId != -1)
        if (auto* sound = dynamic_cast<QZModelSound*>(m_shootSound.get())) sound->stop(m_shootSoundId);
    if (m_jumpSoundId != -1)
        if (auto* sound = dynamic_cast<QZModelSound*>(m_jumpSound.get())) sound->stop(m_jumpSoundId);
    // The anchor body (and the joint with it) goes with the character, before its own body.
    m_mouse.destroy();
    tearDown();
}

RefPtr<QZPAnimationObject> QZPObjectAssetCharacter::makeAnimation(QZModel* animation, bool hidden, bool needsFrames)
{
    RefPtr<QZPAnimationObject> made(
        QZPAnimationObject::create(dynamic_cast<QZModelAnimation*>(animation), this, false));
    // An empty reference means no animation: creation failed, or frames were required and there
    // are none.
    if (!made || (needsFrames && !hasFrames(made.get()))) return RefPtr<QZPAnimationObject>();
    made->setOpacityFactor(m_characterModel->opacityAt(0, 0));
    if (hidden) made->setVisible(false);
    addChild(made.get(), m_characterModel->zDepth());
    return made;
}

bool QZPObjectAssetCharacter::hasFrames(const QZPAnimationObject* animation)
{
    return animation && animation->frameCount() > 0;
}

void QZPObjectAssetCharacter::play(QZModel* sound, bool loop, int& soundId)
{
    // soundId is written only when the model is a sound; otherwise it keeps its previous value, so
    // -1 stays -1.
    if (auto* s = dynamic_cast<QZModelSound*>(sound)) soundId = s->playEffect(loop);
}

QZModel* QZPObjectAssetCharacter::characterAssetModel() const
{
    return m_characterModel->asset();
}

bool QZPObjectAssetCharacter::isFixedPosition() const
{
    return settings()->fixedPosition();
}

// --- body

void QZPObjectAssetCharacter::makeCharacterFixture(b2Fixture* fixture)
{
    // Category 0x0002 with mask 0x0001 lets the character collide only with fixtures in category
    // 0x0001 whose mask admits 0x0002; the shared negative group keeps two characters from ever
    // colliding with each other.
    b2Filter filter;
    filter.categoryBits = 0x0002;
    filter.maskBits = 0x0001;
    filter.groupIndex = -1;
    fixture->SetFilterData(filter);
    fixture->SetSensor(false);
}

void QZPObjectAssetCharacter::createBody(QZPPhysicsWorld& world, bool placed)
{
    // A dynamic body instead of the base's static one; null means the asset gave no body, and
    // nothing else is set up.
    b2Body* b = createAssetBody(world, placed, b2_dynamicBody);
    if (!b) return;
    if (b2Fixture* fixture = b->GetFixtureList()) makeCharacterFixture(fixture);
    b->SetFixedRotation(settings()->fixedRotation());
    m_anchor = getPosition();
    if (settings()->fixedPosition()) {
        // The anchor in metres: a character placed at (200, 100) pixels is held by a joint at (10,
        // 5).
        m_mouse.create(world, b, m_anchor.x * kMetresPerPixel, m_anchor.y * kMetresPerPixel, QZPMouseJoint::Def());
    }
    createShooter(world);
}

void QZPObjectAssetCharacter::forgetBody()
{
    // Both callers (the field releasing the body, the world before it goes)
    // still have a live world: the anchor is destroyed through it, or every
    // release would leave a static body behind.
    m_mouse.destroy();
    QZPObjectAsset::forgetBody();
}

CCRect QZPObjectAssetCharacter::physicsAABB() const
{
    CCRect box = QZPObjectAsset::physicsAABB();
    // An empty box is returned as it is, without the joint shift.
    if (box.size.width == 0 && box.size.height == 0) return box;
    if (const b2MouseJoint* joint = m_mouse.joint()) {
        // The box moves by the distance from the body's centre to the joint target, so it shows
        // where the joint holds the character rather than where the body has drifted.
        const b2Vec2 shift = joint->GetTarget() - body()->GetWorldCenter();
        box.origin = box.origin + CCPoint(shift.x, shift.y);
    }
    return box;
}

bool QZPObjectAssetCharacter::physicsAABB(CCPoint& lower, CCPoint& upper) const
{
    if (!body()) return false;
    const CCRect box = physicsAABB();
    lower = box.origin;
    upper = box.origin + CCPoint(box.size.width, box.size.height);
    return true;
}

void QZPObjectAssetCharacter::setBodyPosition(float x, float y)
{
    b2Body* b = body();
    QZPPhysicsWorld* world = physicsWorld();
    // A missing body or world, or non-finite coordinates, leave everything unchanged.
    if (!b || !world || !std::isfinite(x) || !std::isfinite(y)) return;
    const b2Vec2 target(x * kMetresPerPixel, y * kMetresPerPixel);
    const b2Vec2 offset = target - b->GetPosition();
    world->setTransform(b, target, b->GetAngle());
    // Each jointed body moves by the same offset: moving from (5, 5) to (15, 5) metres moves the
    // anchor 10 metres right as well.
    for (b2JointEdge* edge = b->GetJointList(); edge; edge = edge->next) {
        b2Body* other = edge->other;
        if (other && other != b) world->setTransform(other, other->GetPosition() + offset, other->GetAngle());
    }
}

// --- input

void QZPObjectAssetCharacter::jump()
{
    QZPGameplaySettings* s = settings();
    // With ground jumps the first jump needs ground contact; once one has counted, further jumps
    // in the air are allowed up to the counter.
    if (s->upForceFromGround() && !isOnGround() && m_jumpCount == 0) return;
    // A counter of 0 means no limit; with 2, a third press before landing is refused, since only
    // setOnGround resets the count.
    if (s->upForceCounter() > 0 && m_jumpCount >= s->upForceCounter()) return;
    if (s->upForce().getLength() == 0) return;
    ++m_jumpCount;
    m_flags |= kFlagJumpImpulse;
    m_jumpTimer = 0;
    play(m_characterModel->jumpSound(), false, m_jumpSoundId);
    if (isInteractionEnabled()) setState(kObjectStateJumping);
    // When the bounce force has both components non-zero, the character counts as off the ground
    // at once.
    if (s->bounceForce().x != 0 && s->bounceForce().y != 0) m_flags &= ~kFlagOnGround;
}

void QZPObjectAssetCharacter::setShooting(bool shooting)
{
    if (shooting) {
        m_flags |= kFlagShooting;
        setState(kObjectStateShooting);
    } else {
        m_flags &= ~kFlagShooting;
        setState(kObjectStateNormal);
    }
}

void QZPObjectAssetCharacter::setMovementDirection(float x, float y)
{
    // Unlike the base, this stores the input direction and sets no velocity; drive reads it back.
    m_inputDirection = CCPoint(x, y);
    if (m_inputDirection.getLength() > 0) {
        m_flags |= kFlagMoving;
        setState(kObjectStateActive);
        if (settings()->autoImageDirection()) {
            // The image flips only past a dead zone of 0.1: x = 0.05 keeps the facing, while x =
            // 0.5 turns a character with negative scale to positive.
            if ((x > 0.1f && getScaleX() < 0) || (x < -0.1f && getScaleX() > 0)) setScaleX(-getScaleX());
        }
    } else {
        m_flags &= ~kFlagMoving;
        setState(kObjectStateNormal);
    }
}

void QZPObjectAssetCharacter::drive(float dx, float dy)
{
    const CCPoint m = settings()->moveSpeed();
    if (!isFixedPosition()) {
        // Free characters add the scaled delta to the current direction: move speed (3, 0), dx = 1
        // and no earlier input give the direction (3, 0).
        setMovementDirection(m.x * dx + m_inputDirection.x, m.y * dy + m_inputDirection.y);
        return;
    }
    // A defeated character's anchor follows the forced movement alone.
    if (isDriven()) m_anchor = m_anchor + CCPoint(m.x * dx, m.y * dy);
    if (dx != 0 || dy != 0) {
        m_flags |= kFlagMoving;
        setState(kObjectStateActive);
    } else {
        m_flags &= ~kFlagMoving;
        setState(kObjectStateNormal);
    }
}

void QZPObjectAssetCharacter::setVelocity(float vx, float vy)
{
    if (isFixedPosition()) {
        // For a fixed-position character the values are taken as drive deltas scaled by the move
        // speed, not set as a velocity.
        drive(vx, vy);
        return;
    }
    b2Body* b = body();
    const b2Vec2 v(vx, vy);
    if (!b || !v.IsValid()) return;
    b->SetLinearVelocity(v);
    if (vx != 0 || vy != 0) b->SetAwake(true);
}

void QZPObjectAssetCharacter::setOnGround(bool onGround)
{
    // Leaving the ground only clears the flag; the landing effects below run only on the change
    // onto the ground.
    if (!onGround) {
        m_flags &= ~kFlagOnGround;
        return;
    }
    if (isOnGround()) return;
    m_jumpCount = 0;
    if (state() != kObjectStateDying) {
        int soundId = -1;
        play(m_characterModel->groundCollisionSound(), false, soundId);
        // A landing with any bounce force marks a bounce and cancels a jump impulse that has not
        // yet been applied.
        if (settings()->bounceForce().getLength() > 0) {
            m_flags |= kFlagBounce;
            m_flags &= ~kFlagJumpImpulse;
        }
        setState((m_flags & kFlagMoving) ? kObjectStateActive : kObjectStateNormal);
    }
    m_flags |= kFlagOnGround;
}

void QZPObjectAssetCharacter::setInteractionEnabled(bool enabled)
{
    QZPObjectAsset::setInteractionEnabled(enabled);
    if (!isFixedPosition() || !m_mouse.joint()) return;
    if (enabled) {
        // Re-anchoring at the current position keeps the joint from pulling the character back to
        // where it was held before interaction was disabled.
        m_anchor = getPosition();
        m_mouse.setMaxForce(kMaxJointForce);
    } else {
        m_mouse.setMaxForce(0);
    }
}

// --- contacts

void QZPObjectAssetCharacter::beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener)
{
    // Keeps this object alive through the listeners the base fires, which may drop the last other
    // reference.
    const RefPtr<QZPObjectAsset> self(this);
    QZPObjectAsset::beginContact(other, contact, fromListener);
    if (!other || state() == kObjectStateDying || state() == kObjectStateRemoved) return;
    // Damage runs when either side has a destroy type; in this call the character is always the
    // attacker.
    if (destroyType() != kDestroyNo || other->destroyType() != kDestroyNo) applyContactDamage(this, other);
}

void QZPObjectAssetCharacter::preSolve(QZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold)
{
    (void)oldManifold;
    if (!contact) return;
    // Contacts with spawners are switched off for this step only and are evaluated again in the
    // next.
    if (other && other->isSpawner()) contact->SetEnabled(false);
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const float nx = contact->GetManifold()->pointCount > 0 ? manifold.normal.x : 0.0f;
    // Friction fades with the normal's horizontal part: a floor (nx 0) gets the full platform
    // friction, a wall (nx 1) none, and friction 0.8 at nx 0.5 gives 0.4.
    contact->SetFriction(settings()->platformFriction() * (1 - std::fabs(nx)));
}

// --- states and looks

bool QZPObjectAssetCharacter::castsShadow() const
{
    if (state() == kObjectStateDying || state() == kObjectStateRemoved) return false;
    return m_characterModel->castShadow();
}

void QZPObjectAssetCharacter::setState(int s)
{
    const int current = state();
    // Invulnerability refuses death; dying may only lead to removal, and removal is final.
    if (s == kObjectStateDying && m_invulnerable) return;
    if (current == kObjectStateDying && s != kObjectStateRemoved) return;
    if (current == kObjectStateRemoved) return;
    const RefPtr<QZPObjectAsset> self(this); // the hub may hold the last reference
    QZPObjectAsset::setState(s);
    switch (s) {
    case kObjectStateShooting:
        if (m_shooting) m_shooting->start();
        play(m_characterModel->shootSound(), true, m_shootSoundId);
        break;
    case kObjectStateJumping:
        if (m_jump) m_jump->start();
        break;
    case kObjectStateDying:
        startDeath();
        [[fallthrough]];
    case kObjectStateNormal:
        if (auto* sound = dynamic_cast<QZModelSound*>(m_characterModel->shootSound())) sound->stopLooping();
        break;
    case kObjectStateRemoved: {
        if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->removeCharacter(this);
        // Children are collected with references first, because removing a child can change the
        // child list and free the child during the loop.
        std::vector<RefPtr<QZPObject>> children;
        if (getChildren())
            for (engine::CCObject* element : *getChildren())
                if (auto* child = dynamic_cast<QZPObject*>(element)) children.emplace_back(child);
        for (const RefPtr<QZPObject>& child : children) child->setState(kObjectStateRemoved);
        break;
    }
    default:
        break;
    }
}

void QZPObjectAssetCharacter::startDeath()
{
    endOwnActions();
    stopAtTheHit();
    if (QZModel* defeated = m_characterModel->defeatedAnimation()) {
        if (m_death) removeChild(m_death.get(), true);
        m_death.reset(QZPAnimationObject::create(dynamic_cast<QZModelAnimation*>(defeated), this, false));
        if (m_death) {
            m_death->setOpacityFactor(m_characterModel->opacityAt(0, 0));
            m_death->setFinishCallback(this, callfunc_selector(QZPObjectAssetCharacter::deathAnimationDidEnd));
            m_death->start();
            addChild(m_death.get(), m_characterModel->zDepth());
            setVisible(true);
        }
    }
    // Without a defeated animation, or when it has no frames, the character is removed at once,
    // which setState allows after dying.
    if (!hasFrames(m_death.get())) deathAnimationDidEnd();
    if (QZPFieldServices* field = QZPFieldServices::current()) {
        field->flash(m_characterModel->cameraFlash());
        field->shake(m_characterModel->cameraShake());
    }
    if (m_characterModel->fallAttribute() > 0) m_deathFall = true;
    play(m_characterModel->defeatedSound(), false, m_deathSoundId);
}

void QZPObjectAssetCharacter::endOwnActions()
{
    // The input hub keeps its holders: another character still plays on
    // what they hold, and a release that comes later skips this one.
    m_flags &= ~(kFlagLeanLeft | kFlagLeanRight | kFlagShooting);
    // While the state is dying, setState refuses the normal state this requests, so only the
    // direction and the moving flag change.
    setMovementDirection(0, 0);
    QZPInputController* hub = QZPInputController::sharedIfExists();
    if (!hub) return;
    hub->stopMotorsOfBody(body());
    // The spawners it carries went down with it (a removed one stopped as it
    // went); one that shows its destroy animation still takes no action.
    stopSpawnersBelow(this, *hub);
}

void QZPObjectAssetCharacter::deathAnimationDidEnd()
{
    debugLog("deathAnimationDidEnd --- ");
    // Reached from the death animation's finish callback, or directly when there are no frames.
    setState(kObjectStateRemoved);
}

void QZPObjectAssetCharacter::jumpAnimationDidEnd()
{
    if (m_jump) m_jump->setVisible(false);
    if (m_idle) m_idle->setVisible(true);
}

QZPAnimationObject* QZPObjectAssetCharacter::animationForState() const
{
    QZPAnimationObject* idle = m_idle.get();
    switch (state()) {
    case kObjectStateNormal:
        // In the normal state a moving character shows its move animation ahead of shooting, then
        // idle; animations without frames are skipped.
        if ((m_flags & kFlagMoving) && hasFrames(m_move.get())) return m_move.get();
        if ((m_flags & kFlagShooting) && hasFrames(m_shooting.get())) return m_shooting.get();
        return idle;
    case kObjectStateActive:
        return hasFrames(m_move.get()) ? m_move.get() : idle;
    case kObjectStateShooting:
        if (m_move && m_move->isVisible()) return m_move.get();
        return hasFrames(m_shooting.get()) ? m_shooting.get() : idle;
    case kObjectStateJumping:
        return hasFrames(m_jump.get()) ? m_jump.get() : idle;
    case kObjectStateDying:
        return hasFrames(m_death.get()) ? m_death.get() : idle;
    default:
        return nullptr;
    }
}

void QZPObjectAssetCharacter::setVisible(bool visible)
{
    QZPObjectAsset::setVisible(visible);
    QZPAnimationObject* all[] = {m_idle.get(), m_shooting.get(), m_jump.get(), m_death.get(), m_move.get()};
    // When a keyed state animation of the asset part is current, it alone shows, so all of the
    // character's own animations are hidden.
    if (!visible || currentStateAnimation()) {
        for (QZPAnimationObject* a : all)
            if (a) a->setVisible(false);
        return;
    }
    if (state() == kObjectStateRemoved) return;
    QZPAnimationObject* shown = animationForState();
    // Only the animation chosen for the state stays visible; when none is chosen, all are hidden.
    for (QZPAnimationObject* a : all)
        if (a && a != shown) a->setVisible(false);
    if (shown) shown->setVisible(true);
}
