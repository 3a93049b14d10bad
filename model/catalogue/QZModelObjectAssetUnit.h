/*
 * Declares the obstacle unit model. Public getters and setters wrap its attributes, the
 * asset-backed media and the optional wake-up and spawner components. Private helpers resolve the
 * obstacle asset and cache adopted children. isSpawner tests only whether the spawner cache is
 * non-null, so it relies on addChild, removeChild, loadConnections and setSpawnerEnabled keeping
 * that cache current.
 */
#pragma once

#include "model/catalogue/QZModelObjectAsset.h"

class QZModelAssetObstacle;
class QZModelComponentSpawner;
class QZModelComponentWakeup;
class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributePoint;

// A placed obstacle in one of its roles (platform, physics object, enemy,
// bullet, decoration, wheel), with optional wake-up and spawner models.
class QZModelObjectAssetUnit : public QZModelObjectAsset {
public:
    QZModelObjectAssetUnit();

    void addChild(QZModel* child) override;
    void removeChild(QZModel* child) override;
    void loadConnections(engine::PropertyListView dictionary) override;
    QZModel* duplicate() override;
    bool isSpawner() const override { return m_spawner != nullptr; }
    // A sample of the spawner's rate; 1 without a spawner.
    float spawnInterval() const override;
    QZModel* idleSound() const override;

    std::string objectType() const;
    std::string movementType() const;
    std::string collisionType() const;
    void setCollisionType(const std::string& key);
    std::string destroyType() const;
    void setDestroyType(const std::string& key);
    engine::CCPoint linearVelocity() const;
    void setLinearVelocity(const engine::CCPoint& velocity);
    engine::CCPoint linearVelocityVariance() const;
    float angularVelocity() const;
    float angularVelocityVariance() const;
    QZModel* idleAnimation() const;
    QZModel* defeatedAnimation() const;
    QZModel* deathSound() const;
    QZModel* wakeUpSound() const;
    std::string wakeUpType() const;
    float wakeupDistance() const;
    std::string sleepType() const;
    float sleepDistance() const;
    std::string spawnAction() const;
    void setSpawnAction(const std::string& key);
    // Takes seconds and passes them to the spawner; ignored when no spawner exists.
    void setSpawnRate(float seconds);
    void setSpawnerEnabled(bool enabled);

    // Return the cached child pointers, null when no such child is attached.
    QZModelComponentWakeup* wakeup() const { return m_wakeup; }
    QZModelComponentSpawner* spawner() const { return m_spawner; }

private:
    QZModelAssetObstacle* obstacle() const;
    void adoptChild(QZModel* child);

    QZPAttributeEnum* m_collisionType;
    QZPAttributeEnum* m_destroyType;
    QZPAttributeEnum* m_objectType;
    QZPAttributePoint* m_linearVelocity;
    QZPAttributeFloat* m_angularVelocity;
    QZPAttributeEnum* m_movementType;
    // Both start null, so a unit without components reports the fallback values.
    QZModelComponentWakeup* m_wakeup = nullptr;
    QZModelComponentSpawner* m_spawner = nullptr;
};
