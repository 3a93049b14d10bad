#pragma once
// What the behaviour components share: their animation players, their
// sounds, their owner as an asset object, their input subscriptions and the
// asset ids their contact events name.

#include "engine/base/RefPtr.h"
#include "objects/QZPAnimationObject.h"
#include "objects/gameplay/QZPInputController.h"

#include <string>

class b2Body;
class QZModel;
class QZPObject;
class QZPObjectAsset;

namespace ComponentParts {

// An animation player for a component's animation model with the owner as
// its object and its parts' spawner flags copied, at the owner's z order plus
// `zOffset`, hidden. Null without an animation model.
engine::RefPtr<QZPAnimationObject> makeAnimation(QZModel* animationModel, QZPObject* owner, int zOffset = 0);
// Whether the animation exists and its model has at least one child.
bool hasParts(const QZPAnimationObject* animation);

// Plays the sound model once as an effect; nothing without one.
void playOnce(QZModel* sound);
// Stops the sound model's own effect; nothing without one.
void stop(QZModel* sound);

// The owner as an asset object, or null.
QZPObjectAsset* asAsset(QZPObject* owner);
// Dying or removed.
bool isGoing(const QZPObject* owner);

// Box2D's setters (static bodies ignore them, a non-zero velocity wakes
// the body); values that are not finite are not applied.
void setLinearVelocity(b2Body* body, float x, float y);
void setAngularVelocity(b2Body* body, float velocity);

// On the shared hub, filter 0: the component checks the sender itself.
void subscribe(engine::CCObject* target, int action, QZPInputSelector selector);
// Every subscription of the target in the shared hub.
void unsubscribeAll(const engine::CCObject* target);

// An "Affected asset" key as an asset id; false for a key that is not a
// whole decimal number ("None"), which names no asset.
bool affectedAssetId(const std::string& key, long long& id);
// Whether the object's placed model's asset has that id.
bool hasAssetId(const QZPObject* object, long long id);

} // namespace ComponentParts
