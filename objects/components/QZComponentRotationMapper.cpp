/*
 * Maps the owner body's angle to a frame of an animation that never plays on its own: each update
 * converts the angle to degrees, picks a frame with frameForAngle and shows it. While active, the
 * animation is a state animation of the owner under one fixed key, and it is removed when switched
 * off; a spawner owner or a dying owner turns it off.
 */
#include "objects/components/QZComponentRotationMapper.h"

#include "model/catalogue/QZModelComponentRotationMapper.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPObjectAsset.h"
#include "objects/components/ComponentParts.h"

#include <box2d/b2_body.h>

#include <cmath>

namespace {

constexpr int kMappedAnimationKey = 3;
constexpr float kDegreesPerRadian = 57.29578f;

} // namespace

QZComponentRotationMapper::QZComponentRotationMapper()
{
    // Only the base flag is set here, because the override has nothing to register until setObject
    // builds the animation.
    QZComponent::setActive(true);
}

void QZComponentRotationMapper::initWithModel(QZModel* model)
{
    m_model = dynamic_cast<QZModelComponentRotationMapper*>(model);
}

void QZComponentRotationMapper::setObject(QZPObject* object)
{
    QZComponent::setObject(object);
    if (!m_model) return;
    m_animation = ComponentParts::makeAnimation(m_model->animation(), object);
    if (!m_animation) return;
    m_animation->stop(); // its frame is set from the angle
    // Runs the override now that the animation exists, so the animation joins the owner's state
    // animations.
    setActive(true);
}

void QZComponentRotationMapper::setActive(bool active)
{
    QZComponent::setActive(active);
    QZPObjectAsset* asset = ComponentParts::asAsset(object());
    if (!asset || !m_animation) return;
    if (active) {
        asset->addStateAnimation(kMappedAnimationKey, m_animation.get());
    } else {
        asset->removeStateAnimation(kMappedAnimationKey, m_animation.get());
    }
}

int QZComponentRotationMapper::frameForAngle(float degrees, int frameCount)
{
    if (frameCount <= 0 || !std::isfinite(degrees)) return -1;
    const double n = frameCount;
    const double c = std::fabs(static_cast<double>(degrees)) / 360.0 * n;
    // With 8 frames, 45 degrees gives c = 1 and frame 1, and 400 degrees gives c ≈ 8.9, floor 8,
    // mod 8, so frame 0; -45 degrees gives k = 1 and returns (8 - 1) % 8 = 7.
    const int k = static_cast<int>(std::fmod(std::floor(c), n));
    // Backwards for negative angles: (n - k) mod n, so a whole turn back is frame 0.
    return degrees >= 0 ? k : (frameCount - k) % frameCount;
}

void QZComponentRotationMapper::update(float /*dt*/)
{
    if (!isActive()) return;
    QZPObject* owner = object();
    if (owner && owner->isSpawner()) {
        setActive(false); // spawners never show mapped frames
        return;
    }
    // Without an owner or a body the angle is taken as 0, which shows frame 0 whenever the
    // animation has frames.
    const b2Body* body = owner ? owner->body() : nullptr;
    const float degrees = body ? body->GetAngle() * kDegreesPerRadian : 0.0f;
    if (!m_animation) return;
    const int frame = frameForAngle(degrees, m_animation->frameCount());
    if (frame >= 0) m_animation->showFrame(frame);
}

void QZComponentRotationMapper::stateChanged()
{
    QZPObject* owner = object();
    if (!owner || owner->state() != kObjectStateDying) return;
    // Only the base flag is cleared here; the state animation is removed separately, and only when
    // hasParts holds for it.
    QZComponent::setActive(false);
    if (QZPObjectAsset* asset = ComponentParts::asAsset(owner))
        if (ComponentParts::hasParts(m_animation.get())) asset->removeStateAnimation(kMappedAnimationKey, m_animation.get());
}

void QZComponentRotationMapper::onTransformEdited()
{
    if (object()) object()->setRotation(0);
}
