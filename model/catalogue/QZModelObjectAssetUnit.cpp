/*
 * Models a placed obstacle unit. The constructor builds enum, point and float attributes for
 * object type, movement, collision and destroy behaviour. Wake-up and spawner child models are
 * tracked through two cached pointers, which addChild, removeChild, loadConnections and
 * setSpawnerEnabled keep in step. Getters that depend on a component fall back to fixed defaults
 * when it is absent. Animations and sounds come from the linked asset, and are null when that
 * asset is not an obstacle.
 */
#include "model/catalogue/QZModelObjectAssetUnit.h"

#include "model/catalogue/QZModelAssetObstacle.h"
#include "model/catalogue/QZModelComponentSpawner.h"
#include "model/catalogue/QZModelComponentWakeup.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributePoint.h"

using engine::CCPoint;

QZModelObjectAssetUnit::QZModelObjectAssetUnit() : QZModelObjectAsset("QZModelObjectAssetUnit")
{
    // Moved to index 0 below, so the object type is listed ahead of the attributes the base added.
    m_objectType = addAttributeOf<QZPAttributeEnum>("Object Type", kQZPAttributeEnum);
    m_objectType->addItem("Platform", "kPlatformObjectType");
    m_objectType->addItem("Physics Object", "kPhysicsObjectType");
    m_objectType->addItem("Enemy", "kEnemyObjectType");
    m_objectType->addItem("Enemy Bullet", "kBulletObjectType");
    m_objectType->addItem("Character Bullet", "kBulletCharacterObjectType");
    m_objectType->addItem("Decoration", "kDecorationObjectType");
    m_objectType->addItem("Wheel", "kWheelObjectType");
    moveAttribute(m_objectType, 0);

    auto* movement = addAttributeOf<QZPAttributeGroup>("Movement", kQZPAttributeGroup);
    m_movementType = addAttributeOf<QZPAttributeEnum>("Movement Type", kQZPAttributeEnum, 0, movement);
    m_movementType->addItem("Fixed", "kMovementLinear");
    m_movementType->addItem("Physics", "kMovementPhysics");
    // Placed at index 1, right after the object type.
    moveAttribute(m_movementType, 1);
    m_linearVelocity = addAttributeOf<QZPAttributePoint>("Linear Velocity", kQZPAttributePoint, 1, movement);
    m_angularVelocity = addAttributeOf<QZPAttributeFloat>("Angular Velocity", kQZPAttributeFloat, 1, movement);

    auto* properties = addAttributeOf<QZPAttributeGroup>("Properties", kQZPAttributeGroup);
    m_collisionType = addAttributeOf<QZPAttributeEnum>("Collision Type", kQZPAttributeEnum, 0, properties);
    m_collisionType->addItem("No Collide", "kNoCollision");
    m_collisionType->addItem("Collide", "kCharacterCollision");
    // New units start with the Collide choice selected.
    m_collisionType->setValue("kCharacterCollision");
    m_destroyType = addAttributeOf<QZPAttributeEnum>("Destroy Type", kQZPAttributeEnum, 0, properties);
    m_destroyType->addItem("No Destroy", "kDestroyNo");
    m_destroyType->addItem("Destroy Character", "kDestroyCollision");
    m_destroyType->addItem("Destroy Enemy", "kDestroyEnemyCollision");
    m_destroyType->addItem("Destroy All", "kDestroyAllCollision");
}

// Caches the child as the wake-up or spawner by class name. A child of any other class leaves both
// caches as they were. A second child of the same class replaces the earlier cache.
void QZModelObjectAssetUnit::adoptChild(QZModel* child)
{
    if (!child) return;
    if (child->isClass("QZModelComponentWakeup")) m_wakeup = dynamic_cast<QZModelComponentWakeup*>(child);
    if (child->isClass("QZModelComponentSpawner")) m_spawner = dynamic_cast<QZModelComponentSpawner*>(child);
}

void QZModelObjectAssetUnit::addChild(QZModel* child)
{
    QZModelObjectAsset::addChild(child);
    // The child is adopted only if the base actually attached it, so a child the base rejected is
    // never cached.
    if (child && hasChild(child)) adoptChild(child);
}

void QZModelObjectAssetUnit::removeChild(QZModel* child)
{
    QZModelObjectAsset::removeChild(child);
    // A cache is cleared only when the removed child is the one it holds. Removing some other
    // spawner or wake-up keeps the current pointer.
    if (!child) return;
    if (child->isClass("QZModelComponentWakeup") && child == m_wakeup) m_wakeup = nullptr;
    if (child->isClass("QZModelComponentSpawner") && child == m_spawner) m_spawner = nullptr;
}

void QZModelObjectAssetUnit::loadConnections(engine::PropertyListView dictionary)
{
    QZModelObjectAsset::loadConnections(dictionary);
    // After connections load, both caches are rebuilt from the children: each holds what
    // childByClass finds, or null when no such child exists.
    m_wakeup = dynamic_cast<QZModelComponentWakeup*>(childByClass("QZModelComponentWakeup"));
    m_spawner = dynamic_cast<QZModelComponentSpawner*>(childByClass("QZModelComponentSpawner"));
}

QZModel* QZModelObjectAssetUnit::duplicate()
{
    return QZStoreAccess::registeredCopyWithChildren(new QZModelObjectAssetUnit(), this);
}

float QZModelObjectAssetUnit::spawnInterval() const
{
    return m_spawner ? m_spawner->spawnRate() : 1.0f;
}

QZModelAssetObstacle* QZModelObjectAssetUnit::obstacle() const
{
    // Null when there is no asset or it is not an obstacle; every asset-derived getter below
    // checks for this.
    return dynamic_cast<QZModelAssetObstacle*>(asset());
}

QZModel* QZModelObjectAssetUnit::idleSound() const
{
    QZModelAssetObstacle* a = obstacle();
    return a ? a->idleSound() : nullptr;
}

std::string QZModelObjectAssetUnit::objectType() const { return m_objectType->value(); }
std::string QZModelObjectAssetUnit::movementType() const { return m_movementType->value(); }
std::string QZModelObjectAssetUnit::collisionType() const { return m_collisionType->value(); }
void QZModelObjectAssetUnit::setCollisionType(const std::string& key) { m_collisionType->setValue(key); }
std::string QZModelObjectAssetUnit::destroyType() const { return m_destroyType->value(); }
void QZModelObjectAssetUnit::setDestroyType(const std::string& key) { m_destroyType->setValue(key); }
CCPoint QZModelObjectAssetUnit::linearVelocity() const { return m_linearVelocity->value(); }
void QZModelObjectAssetUnit::setLinearVelocity(const CCPoint& velocity) { m_linearVelocity->setValue(velocity); }
// The variance is the variable part of the same point attribute that holds the velocity.
CCPoint QZModelObjectAssetUnit::linearVelocityVariance() const { return m_linearVelocity->variableValue(); }
float QZModelObjectAssetUnit::angularVelocity() const { return m_angularVelocity->value(); }
float QZModelObjectAssetUnit::angularVelocityVariance() const { return m_angularVelocity->variableValue(); }

QZModel* QZModelObjectAssetUnit::idleAnimation() const
{
    QZModelAssetObstacle* a = obstacle();
    return a ? a->idleAnimation() : nullptr;
}

QZModel* QZModelObjectAssetUnit::defeatedAnimation() const
{
    QZModelAssetObstacle* a = obstacle();
    return a ? a->defeatedAnimation() : nullptr;
}

QZModel* QZModelObjectAssetUnit::deathSound() const
{
    QZModelAssetObstacle* a = obstacle();
    return a ? a->deathSound() : nullptr;
}

QZModel* QZModelObjectAssetUnit::wakeUpSound() const
{
    QZModelAssetObstacle* a = obstacle();
    return a ? a->wakeUpSound() : nullptr;
}

// Without a wake-up component, the unit reports no wake-up and no sleep, with zero distances.
std::string QZModelObjectAssetUnit::wakeUpType() const { return m_wakeup ? m_wakeup->wakeUpType() : "kNoWakeup"; }
float QZModelObjectAssetUnit::wakeupDistance() const { return m_wakeup ? m_wakeup->wakeupDistance() : 0.0f; }
std::string QZModelObjectAssetUnit::sleepType() const { return m_wakeup ? m_wakeup->sleepType() : "kNoSleep"; }
float QZModelObjectAssetUnit::sleepDistance() const { return m_wakeup ? m_wakeup->sleepDistance() : 0.0f; }
// Returns an empty key when no spawner is attached.
std::string QZModelObjectAssetUnit::spawnAction() const { return m_spawner ? m_spawner->spawnAction() : std::string(); }

// Spawner setters do nothing when no spawner is attached; call setSpawnerEnabled(true) first.
void QZModelObjectAssetUnit::setSpawnAction(const std::string& key)
{
    if (m_spawner) m_spawner->setSpawnAction(key);
}

void QZModelObjectAssetUnit::setSpawnRate(float seconds)
{
    if (m_spawner) m_spawner->setSpawnRate(seconds);
}

void QZModelObjectAssetUnit::setSpawnerEnabled(bool enabled)
{
    // Enabling creates a spawner model through the controller and returns without change if
    // creation fails. Disabling removes the cached spawner, if any, and clears the cache.
    if (enabled) {
        QZModel* spawner = QZModelController::sharedInstance()->createModel("QZModelComponentSpawner");
        if (!spawner) return;
        addChild(spawner);
        m_spawner = dynamic_cast<QZModelComponentSpawner*>(spawner);
    } else if (m_spawner) {
        removeChild(m_spawner);
        m_spawner = nullptr;
    }
}
