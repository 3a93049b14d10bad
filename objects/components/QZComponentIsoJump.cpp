/*
 * Drives a pseudo-3-D jump. Control presses set a request, and update turns each request into
 * startJump. While airborne, update moves the owner's current state animation and its overlay
 * animations by the jump velocity and bends that velocity down by gravity once the rise time is
 * over. It ends the jump when the duration runs out or the height reaches zero. setActive mirrors
 * the jumping flag every frame, so that move components can check it. startJump swaps the main
 * fixture, endJump restores it, and stateChanged cuts a jump short for a dying owner.
 */
#include "objects/components/QZComponentIsoJump.h"

#include "model/catalogue/QZModelComponentIsoJump.h"
#include "model/catalogue/QZModelObjectAsset.h"
#include "model/catalogue/QZModelPolygon.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPObjectAsset.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "objects/components/ComponentParts.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>

namespace {

// The jump animation goes in and out as a state animation under this key.
constexpr int kJumpAnimationKey = 2;
constexpr int kJumpAnimationZ = 500;
constexpr float kMetresPerPixel = 0.05f;

// Null for a shape that is not a polygon and for an empty polygon, so that no empty fixture is
// swapped in.
QZModelPolygon* pointsOf(QZModel* shape)
{
    auto* polygon = dynamic_cast<QZModelPolygon*>(shape);
    return polygon && !polygon->isEmpty() ? polygon : nullptr;
}

} // namespace

QZComponentIsoJump::~QZComponentIsoJump()
{
    // The subscriptions were made in initWithModel with this component as their target.
    ComponentParts::unsubscribeAll(this);
}

void QZComponentIsoJump::initWithModel(QZModel* model)
{
    m_model = dynamic_cast<QZModelComponentIsoJump*>(model);
    if (!m_model) return;
    m_event = ControlEvent(m_model->event());
    // The subscription happens before any owner is set. The handlers then check the sender and the
    // model on every call.
    m_event.subscribe(this, qzp_input_selector(QZComponentIsoJump::onControlPressed),
                      qzp_input_selector(QZComponentIsoJump::onControlReleased));
}

void QZComponentIsoJump::setObject(QZPObject* object)
{
    QZComponent::setObject(object);
    if (!m_model) return;
    m_groundAnimation = ComponentParts::makeAnimation(m_model->groundAnimation(), object);
    // The ground animation is a child of the owner at the owner's z order, and it stays hidden
    // until a jump shows it.
    if (m_groundAnimation && object) object->addChild(m_groundAnimation.get(), m_groundAnimation->getZOrder());
    // Added as a state animation when a jump starts.
    m_jumpAnimation = ComponentParts::makeAnimation(m_model->animation(), object, kJumpAnimationZ);
    // With synchronisation on, the jump animation does not play on its own; syncFrame picks its
    // frame from the height velocity.
    if (m_jumpAnimation && m_model->syncronizeAnimation()) m_jumpAnimation->stop();
}

void QZComponentIsoJump::onControlPressed(engine::CCObject* sender)
{
    if (!m_model || !m_event.isSentBy(sender)) return;
    m_held = true;
    // Only a request is set here; update consumes it, so several presses between two frames make
    // one jump.
    if (!m_model->activateOnRelease()) m_jumpRequested = true;
}

void QZComponentIsoJump::onControlReleased(engine::CCObject* sender)
{
    if (!m_model || !m_event.isSentBy(sender)) return;
    m_held = false;
    if (m_model->activateOnRelease()) m_jumpRequested = true;
}

void QZComponentIsoJump::startJump()
{
    QZPObject* owner = object();
    if (!m_model || !m_jumpAnimation || ComponentParts::isGoing(owner)) return;
    // With "Jump Count" 2, the first press raises the count from 0 to 1 and a press in the air
    // raises it from 1 to 2. A third press is refused until endJump resets the count.
    if (static_cast<float>(m_jumpCount) >= m_model->jumpCount()) return;

    // A press while already airborne plays the double-jump sound.
    ComponentParts::playOnce(m_jumping ? m_model->doubleJumpSound() : m_model->jumpSound());
    m_linearVelocity = m_model->jumpVelocity();
    ++m_jumpCount;
    m_jumping = true;
    m_rising = true;
    // Only the rise time restarts on each jump. The elapsed time keeps running, so the jump
    // duration caps the whole stay in the air, double jumps included.
    m_riseTime = 0;

    QZPObjectAsset* asset = ComponentParts::asAsset(owner);
    const int ownerZ = owner ? owner->getZOrder() : 0;
    // The z order is taken again on each jump, because the owner's z order may have changed since
    // setObject.
    m_jumpAnimation->setZOrder(ownerZ + kJumpAnimationZ);
    m_jumpAnimation->start();
    if (asset) asset->addStateAnimation(kJumpAnimationKey, m_jumpAnimation.get());
    if (m_groundAnimation) {
        m_groundAnimation->setZOrder(ownerZ);
        m_groundAnimation->start();
        m_groundAnimation->setVisible(true);
    }
    if (owner) owner->setInteractionEnabled(false);

    QZModelPolygon* shape = pointsOf(m_model->collisionShape());
    if (shape && asset && asset->body()) {
        const QZFixtureDefinition definition = shape->createFixtureDef(asset->getScaleX(), asset->getScaleY());
        // The flag is set only when the swap succeeds, so endJump restores only a shape that
        // really went in.
        if (asset->swapMainFixture(definition, this)) m_swappedFixture = true;
    }
}

int QZComponentIsoJump::syncedFrame(float jumpVelocityY, float velocityY, int frameCount)
{
    // A jump that never rises has nothing to map its height velocity onto.
    if (!(jumpVelocityY > 0) || !std::isfinite(jumpVelocityY) || !std::isfinite(velocityY) || frameCount <= 0)
        return -1;
    const float c = std::clamp(velocityY, -jumpVelocityY, jumpVelocityY);
    // With a jump velocity of 10 and 8 frames: a velocity of 10 gives a share of 0, so frame 0. A
    // velocity of 0 gives 0.5, so frame 4. A velocity of -10 gives 1, so 8, which is capped to
    // frame 7. A velocity of 15 is first clamped to 10.
    const float share = 1.0f - (jumpVelocityY + c) / (2.0f * jumpVelocityY);
    // Falling at full speed gives the frame count itself: that is the last frame.
    return std::min(static_cast<int>(share * static_cast<float>(frameCount)), frameCount - 1);
}

void QZComponentIsoJump::syncFrame()
{
    if (!m_jumpAnimation || !m_model->syncronizeAnimation()) return;
    auto* asset = ComponentParts::asAsset(object());
    // Frames are set only while the jump animation is the state animation being shown.
    if (!asset || asset->currentStateAnimation() != m_jumpAnimation.get()) return;
    const int frame = syncedFrame(m_model->jumpVelocity().y, m_linearVelocity.y, m_jumpAnimation->frameCount());
    if (frame >= 0) m_jumpAnimation->showFrame(frame);
}

void QZComponentIsoJump::update(float dt)
{
    if (!m_model) return;
    // Keeps this component referenced until the call returns, whatever the steps below do to the
    // owner.
    const engine::RefPtr<QZComponentIsoJump> self(this);
    if (m_jumpRequested) {
        m_jumpRequested = false;
        startJump();
    }
    // This is the flag that QZComponentMove::anyIsoJumpActive reads.
    QZComponent::setActive(m_jumping);
    if (!m_jumping) {
        if (m_jumpAnimation) m_jumpAnimation->setVisible(false);
        // A held control on a continuous jump starts the next jump as soon as one has ended.
        if (m_model->continuousJump() && m_held) startJump();
        return;
    }
    QZPObjectAsset* asset = ComponentParts::asAsset(object());
    engine::CCNode* current = asset ? asset->currentStateAnimation() : nullptr;
    // If another piece of code took the state animation away, the jump ends at once.
    if (!current) {
        endJump();
        return;
    }
    // With a jump speed of 1 and a frame time of 0.5, a velocity of (0, 10) moves the nodes up by
    // 5 pixels in that frame.
    const float step = m_model->jumpSpeed() * dt;
    m_elapsed += dt;
    m_riseTime += dt;
    std::vector<engine::CCNode*> moved = asset->overlayAnimations();
    moved.insert(moved.begin(), current);
    // The state animation and every overlay rise together, so they stay in line with one another.
    for (engine::CCNode* node : moved) node->setPosition(node->getPosition() + m_linearVelocity * step);

    if (!(m_elapsed > m_model->jumpDuration()) && current->getPositionY() > 0) {
        // The test on m_rising comes before the timeout check, so gravity starts on the frame
        // after the rise time is over.
        if (!m_rising) m_linearVelocity = m_linearVelocity - m_model->jumpGravity() * step;
        if (m_riseTime > m_model->jumpTimeout()) m_rising = false;
        syncFrame();
    } else {
        for (engine::CCNode* node : moved) node->setPosition(engine::CCPoint());
        endJump();
    }
}

void QZComponentIsoJump::endJump()
{
    // The jump count goes back to zero here, which lets a new series of jumps begin.
    m_jumpCount = 0;
    m_elapsed = 0;
    m_jumping = false;
    m_rising = false;
    QZPObject* owner = object();
    QZPObjectAsset* asset = ComponentParts::asAsset(owner);
    if (m_jumpAnimation) {
        m_jumpAnimation->showFrame(0);
        m_jumpAnimation->setPosition(engine::CCPoint());
        if (asset) asset->removeStateAnimation(kJumpAnimationKey, m_jumpAnimation.get());
    }
    if (owner) owner->setInteractionEnabled(true);
    if (auto* character = dynamic_cast<QZPObjectAssetCharacter*>(owner)) {
        // Off the ground and back on: the character's own landing runs.
        character->setOnGround(false);
        character->setOnGround(true);
    } else if (owner) {
        // An owner that is not a character is set back to the normal state.
        owner->setState(kObjectStateNormal);
    }
    if (m_groundAnimation) m_groundAnimation->setVisible(false);
    if (m_model) {
        ComponentParts::stop(m_model->doubleJumpSound());
        ComponentParts::stop(m_model->jumpSound());
    }
    // The owner's shape comes back only when the jump shape went in.
    if (m_swappedFixture) {
        m_swappedFixture = false;
        if (asset) asset->restoreMainFixture(this);
    }
}

void QZComponentIsoJump::stateChanged()
{
    QZPObject* owner = object();
    // This runs only for a jump in progress whose owner is dying or removed.
    if (!m_jumping || !ComponentParts::isGoing(owner)) return;
    m_jumping = false;
    const float h = m_jumpAnimation ? m_jumpAnimation->getPositionY() : 0;
    // Dies where it was seen: the node always, the body when there is one.
    if (b2Body* body = owner->body()) {
        const b2Vec2 p = body->GetPosition();
        // The height is in pixels and the body is in metres: a height of 40 pixels raises the body
        // by 2 metres.
        const b2Vec2 raised(p.x, p.y + h * kMetresPerPixel);
        if (QZPPhysicsWorld* world = owner->physicsWorld()) {
            // An invalid position, such as one with a NaN height, leaves the body where it is.
            if (raised.IsValid()) world->setTransform(body, raised, body->GetAngle());
        }
    }
    // Unlike endJump, this path does not reset the count or the elapsed time, does not re-enable
    // interaction, and does not touch the owner's state or the sounds.
    owner->setPositionY(owner->getPositionY() + h);
    QZPObjectAsset* asset = ComponentParts::asAsset(owner);
    if (m_jumpAnimation) {
        if (asset) asset->removeStateAnimation(kJumpAnimationKey, m_jumpAnimation.get());
        m_jumpAnimation->setPosition(engine::CCPoint());
        m_jumpAnimation->setVisible(false);
    }
    if (m_groundAnimation) m_groundAnimation->setVisible(false);
}
