// The unit's construction from its model, its states, looks and spawner role.
#include "objects/QZPObjectAssetUnit.h"

#include "engine/base/Random.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZModelCompound.h"
#include "objects/QZPAnimationObject.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputController.h"

#include <cmath>

using engine::CCPoint;
using engine::CCRect;
using engine::RefPtr;

namespace {

// Uniform in [-1, 1] from the game's generator.
float spread()
{
    // Random::unit() times two minus one: 0 gives -1, 0.5 gives 0, 1 gives 1.
    return engine::Random::unit() * 2 - 1;
}

// Answers the index of `key` in `keys`: "kDestroyCollision" in the destroy list gives 1. A key not
// in the list gives `fallback`. The order of each list therefore fixes the numbers the setters
// receive.
int keyOf(const std::string& key, std::initializer_list<const char*> keys, int fallback)
{
    int value = 0;
    for (const char* k : keys) {
        if (key == k) return value;
        ++value;
    }
    return fallback;
}

// A null model adds nothing. A compound also adds a reference to each child that children()
// yields. Repeated models are kept as separate references.
void keep(std::vector<RefPtr<QZModel>>& list, QZModel* model)
{
    if (!model) return;
    list.emplace_back(model);
    if (auto* compound = dynamic_cast<QZModelCompound*>(model))
        for (QZModel* child : compound->children()) list.emplace_back(child);
}

} // namespace

// Answers null when the model is not a unit model. Otherwise it answers an autoreleased new unit,
// which the caller must retain to keep.
QZPObjectAsset* QZPObjectAssetUnit::make(QZModelObjectAsset* model, bool ownsModel)
{
    (void)ownsModel; // a unit always keeps its model alive
    auto* placed = dynamic_cast<QZModelObjectAssetUnit*>(model);
    if (!placed) return nullptr;
    auto* unit = new QZPObjectAssetUnit(placed);
    unit->autorelease();
    return unit;
}

QZPObjectAssetUnit::QZPObjectAssetUnit(QZModelObjectAssetUnit* model) : QZPObjectAsset(model), m_unitModel(model)
{
    // The unit holds its model and asset in m_keep whatever `ownsModel` says, so both outlive
    // nothing that still uses them.
    keep(m_keep, model);
    keep(m_keep, model->asset());
    setTypeFlags(kObjectTypeUnit);

    const CCPoint variance = model->linearVelocityVariance();
    const CCPoint base = model->linearVelocity();
    // Each axis is the base plus a random offset up to its variance: base (100, 0) with variance
    // (20, 5) gives x in [80, 120] and y in [-5, 5].
    const float vx = base.x + spread() * variance.x;
    const float vy = base.y + spread() * variance.y;
    setVelocity(CCPoint(vx, vy));
    const bool linear = model->movementType() == "kMovementLinear";
    setMovesLinearly(linear);
    // Only linear movers get an angular speed here; physics movers get theirs when applyWakeUp
    // turns them dynamic.
    setAngularSpeed(linear ? model->angularVelocity() + spread() * model->angularVelocityVariance() : 0.0f);

    const std::string type = model->objectType();
    // A type string that matches none of these leaves the object type as the base set it.
    if (type == "kPlatformObjectType") setObjectType(kPlatformObjectType);
    if (type == "kDecorationObjectType") setObjectType(kDecorationObjectType);
    if (type == "kEnemyObjectType") setObjectType(kEnemyObjectType);
    // Any other collision string leaves the base's setting unchanged.
    if (model->collisionType() == "kNoCollision") setCollidesWithCharacter(false);
    if (model->collisionType() == "kCharacterCollision") setCollidesWithCharacter(true);
    // Strings not in a list fall back to 0, the first entry of that list.
    setDestroyType(keyOf(model->destroyType(),
                         {"kDestroyNo", "kDestroyCollision", "kDestroyEnemyCollision", "kDestroyAllCollision"}, 0));
    setWakeUpType(keyOf(model->wakeUpType(), {"kNoWakeup", "kTimeBasedWakeup", "kCollisionBasedWakeup"}, 0));
    setSleepType(keyOf(model->sleepType(), {"kNoSleep", "kDistanceBasedSleep"}, 0));

    // m_main is null when the model has no usable idle animation; the unit then gets no body and
    // an empty rect.
    m_main = makeAnimation(model->idleAnimation());
    if (m_main) addChild(m_main.get(), model->zDepth());
    m_destroy = makeAnimation(model->defeatedAnimation());
    // The callback is bound to this unit's address, so the destructor clears it.
    if (m_destroy)
        m_destroy->setFinishCallback(this, callfunc_selector(QZPObjectAssetUnit::destroyAnimationDidEnd));
    // Runs after m_main is set, since the rect is measured from it.
    updateObjectRect();
}

QZPObjectAssetUnit::~QZPObjectAssetUnit()
{
    // The hub keeps raw pointers to its spawners.
    if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->unregisterObject(this);
    // Removes the removal listeners added by addPartner, so no partner calls forgetPartner on a
    // destroyed unit.
    for (QZPObjectAsset* partner : m_oneWayPartners) partner->removeListener(this);
    m_oneWayPartners.clear();
    if (m_destroy) m_destroy->setFinishCallback(nullptr, nullptr);
    tearDown();
}

RefPtr<QZPAnimationObject> QZPObjectAssetUnit::makeAnimation(QZModel* animation)
{
    // Spawner parts keep their role (a gun on an enemy fires); a spawned copy
    // takes it from them again (setTypeFlags).
    RefPtr<QZPAnimationObject> made(QZPAnimationObject::create(dynamic_cast<QZModelAnimation*>(animation), this, true));
    // Same opacity rule as setOpacityFactor: the model's opacity at (0, 0) times the unit's
    // factor.
    if (made) made->setOpacityFactor(m_unitModel->opacityAt(0, 0) * opacityFactor());
    return made;
}

void QZPObjectAssetUnit::updateObjectRect()
{
    if (!m_main) {
        m_localRect = CCRect();
        return;
    }
    // The rect is centred on the node. A 40×20 animation at scale (-2, 1) gives (-40, -10, 80,
    // 20). fabs keeps mirrored units from getting negative sizes.
    const engine::CCSize size = m_main->boundingRect().size;
    const float w = size.width * std::fabs(getScaleX());
    const float h = size.height * std::fabs(getScaleY());
    m_localRect = CCRect(-w / 2, -h / 2, w, h);
}

CCRect QZPObjectAssetUnit::objectRect() const
{
    // Only position is added here, so the cached local rect needs updating only when size or scale
    // changes.
    const CCPoint at = positionInLayer();
    return CCRect(m_localRect.origin.x + at.x, m_localRect.origin.y + at.y, m_localRect.size.width,
                  m_localRect.size.height);
}

void QZPObjectAssetUnit::setOpacityFactor(float factor)
{
    QZPObjectAsset::setOpacityFactor(factor);
    const float opacity = m_unitModel->opacityAt(0, 0) * factor;
    if (m_main) m_main->setOpacityFactor(opacity);
    if (m_destroy) m_destroy->setOpacityFactor(opacity);
}

void QZPObjectAssetUnit::setTypeFlags(int flags)
{
    QZPObjectAsset::setTypeFlags(flags);
    // Parts are touched only when the spawned flag is set and the idle animation has children.
    if (!(flags & kObjectTypeSpawned) || !m_main || !m_main->getChildren()) return;
    // The unit parts are gathered first, each with a reference held, and only then changed. No
    // child is altered while the child list is being walked.
    std::vector<RefPtr<QZPObjectAssetUnit>> parts;
    for (engine::CCObject* element : *m_main->getChildren())
        if (auto* unit = dynamic_cast<QZPObjectAssetUnit*>(element)) parts.emplace_back(unit);
    for (const RefPtr<QZPObjectAssetUnit>& unit : parts) unit->setSpawner(false);
}

void QZPObjectAssetUnit::setSpawner(bool spawner)
{
    QZPObjectAsset::setSpawner(spawner);
    // Giving up the role unregisters from the input hub and shows the unit again.
    if (!spawner) {
        if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->unregisterObject(this);
        setVisible(true);
        return;
    }
    // A spawner itself stays hidden.
    setVisible(false);
    const std::string action = m_unitModel->spawnAction();
    int registerFor = 0;
    // Permanent spawning starts at once. Both shooting kinds wait for the shoot button and differ
    // only in resetting the cooldown on a trigger. Jumping waits for the jump button. Any other
    // action registers for nothing.
    if (action == "kPermanentSpawning") {
        QZPObjectAsset::setSpawning(true);
    } else if (action == "kShootingSpawning") {
        setResetCooldownOnTrigger(true);
        registerFor = kCharacterShootButton;
    } else if (action == "kNonResetShootingSpawning") {
        setResetCooldownOnTrigger(false);
        registerFor = kCharacterShootButton;
    } else if (action == "kJumpingSpawning") {
        registerFor = kCharacterJumpButton;
    }
    // shared() may create the hub here. The unregistering paths only use an existing one.
    if (registerFor != 0) QZPInputController::shared()->registerObjectForAction(this, registerFor);
}

void QZPObjectAssetUnit::setState(int s)
{
    const int current = state();
    // A dying unit may only be removed; a removed one stays removed.
    if (s == current || current == kObjectStateRemoved) return;
    if (current == kObjectStateDying && s != kObjectStateRemoved) return;
    // Holds a reference to itself, because removing children or reaching Removed may drop the last
    // outside reference during this call.
    const RefPtr<QZPObjectAsset> self(this);
    QZPObjectAsset::setState(s);
    if (s == kObjectStateDying) {
        // The idle animation is removed only while still attached to this unit.
        if (m_main && m_main->getParent() == this) removeChild(m_main.get(), true);
        if (!m_destroy) {
            // Without a defeat animation, dying goes straight on to Removed through this same
            // method. The nested call passes the dying guard because its target is Removed.
            setState(kObjectStateRemoved);
        } else {
            if (m_destroy->getParent() != this) addChild(m_destroy.get(), m_unitModel->zDepth());
            m_destroy->start();
        }
        // The death sound's id is stored, but no path here stops it.
        if (auto* sound = dynamic_cast<QZModelSound*>(m_unitModel->deathSound())) m_deathSoundId = sound->playEffect(false);
    } else if (s == kObjectStateRemoved) {
        if (isSpawner()) {
            if (QZPInputController* hub = QZPInputController::sharedIfExists()) hub->unregisterObject(this);
            // Removed, it spawns nothing more, not even in the update that takes it away.
            QZPObjectAsset::setSpawning(false);
        }
        if (m_destroy && m_destroy->getParent() == this) removeChild(m_destroy.get(), true);
        // The wake-up sound is stopped only when one was started, and its id is reset afterwards.
        if (m_wakeUpSoundId != -1)
            if (auto* sound = dynamic_cast<QZModelSound*>(m_unitModel->wakeUpSound())) sound->stop(m_wakeUpSoundId);
        m_wakeUpSoundId = -1;
    }
}

void QZPObjectAssetUnit::destroyAnimationDidEnd()
{
    // A finish outside Dying is ignored, for example when the unit was already removed.
    if (state() == kObjectStateDying) setState(kObjectStateRemoved);
}

void QZPObjectAssetUnit::setVisible(bool visible)
{
    QZPObjectAsset::setVisible(visible);
    // The removal happens inside setVisible; the rest of the method then hides the animations
    // because `visible` is false.
    if (!visible && (typeFlags() & kObjectTypeSpawned)) {
        // Spawned copies end when they leave the screen.
        setState(kObjectStateRemoved);
    }
    QZPAnimationObject* main = m_main.get();
    QZPAnimationObject* destroy = m_destroy.get();
    // While hidden or showing a state animation, both own animations are hidden.
    if (!visible || currentStateAnimation()) {
        if (main) main->setVisible(false);
        if (destroy) destroy->setVisible(false);
        return;
    }
    // A removed unit leaves its animations as they are.
    if (state() == kObjectStateRemoved) return;
    if (state() == kObjectStateDying) {
        if (main) main->setVisible(false);
        if (destroy) destroy->setVisible(true);
        return;
    }
    // A spawner never shows its idle animation. setSpawner(false) clears the role before calling
    // here, so the animation appears then.
    if (main && !isSpawner()) main->setVisible(true);
}
