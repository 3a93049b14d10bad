/*
 * Gathers small helpers that components share. They build hidden animation children z-ordered
 * relative to their owner, and play or stop a model only when it is a sound. Box2D velocity
 * setters drop non-finite values. The rest subscribe a target to input actions or drop all its
 * subscriptions, parse an asset id from a key, and match an object's asset by id.
 */
#include "objects/components/ComponentParts.h"

#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelObjectAsset.h"
#include "model/catalogue/QZModelSound.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPObjectAsset.h"

#include <box2d/b2_body.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ComponentParts {

engine::RefPtr<QZPAnimationObject> makeAnimation(QZModel* animationModel, QZPObject* owner, int zOffset)
{
    auto* model = dynamic_cast<QZModelAnimation*>(animationModel);
    engine::RefPtr<QZPAnimationObject> animation(model ? QZPAnimationObject::create(model, owner, true) : nullptr);
    if (!animation) return animation;
    // The animation's z order is the owner's plus zOffset, or zOffset alone without an owner; it
    // starts hidden.
    animation->setZOrder((owner ? owner->getZOrder() : 0) + zOffset);
    animation->setVisible(false);
    return animation;
}

bool hasParts(const QZPAnimationObject* animation)
{
    return animation && animation->childCount() > 0;
}

void playOnce(QZModel* sound)
{
    if (auto* s = dynamic_cast<QZModelSound*>(sound)) s->playEffect(false);
}

void stop(QZModel* sound)
{
    if (auto* s = dynamic_cast<QZModelSound*>(sound)) s->stop(-1);
}

QZPObjectAsset* asAsset(QZPObject* owner)
{
    return dynamic_cast<QZPObjectAsset*>(owner);
}

bool isGoing(const QZPObject* owner)
{
    // Both dying and removed count as going; a null owner does not.
    return owner && (owner->state() == kObjectStateDying || owner->state() == kObjectStateRemoved);
}

void setLinearVelocity(b2Body* body, float x, float y)
{
    // Non-finite values are dropped so that NaN or infinity never reaches the physics body.
    if (body && std::isfinite(x) && std::isfinite(y)) body->SetLinearVelocity(b2Vec2(x, y));
}

void setAngularVelocity(b2Body* body, float velocity)
{
    if (body && std::isfinite(velocity)) body->SetAngularVelocity(velocity);
}

void subscribe(engine::CCObject* target, int action, QZPInputSelector selector)
{
    QZPInputSubscription s;
    s.action = action;
    s.target = target;
    s.selector = selector;
    s.filterModelId = 0;
    // Uses shared(), unlike unsubscribeAll, which never creates a hub.
    QZPInputController::shared()->subscribe(s);
}

void unsubscribeAll(const engine::CCObject* target)
{
    // Never makes a hub: without one nothing holds the target.
    if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->unsubscribeTarget(target);
}

bool affectedAssetId(const std::string& key, long long& id)
{
    if (key.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(key.c_str(), &end, 10);
    // The whole key must parse as a decimal number: "42" gives 42, while "42a" fails. An
    // out-of-range value sets errno and fails too, and id is left unchanged on every failure.
    if (errno != 0 || !end || *end != '\0') return false;
    id = value;
    return true;
}

bool hasAssetId(const QZPObject* object, long long id)
{
    const auto* placed = object ? dynamic_cast<const QZModelObjectAsset*>(object->model()) : nullptr;
    const QZModel* asset = placed ? placed->asset() : nullptr;
    // Objects without a placed-asset model, or whose model has no asset, never match.
    return asset && static_cast<long long>(asset->id()) == id;
}

} // namespace ComponentParts
