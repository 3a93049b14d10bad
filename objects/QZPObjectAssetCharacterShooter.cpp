// A character with a bullet animation gets a shooter: a unit made at run
// time from that animation, spawning a shot every 0.25 s while the shoot
// action is held. Its models belong to the character and to the units made
// from them (the shots may outlive the character).
#include "objects/QZPObjectAssetCharacter.h"

#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelAssetObstacle.h"
#include "model/catalogue/QZModelComponentDamage.h"
#include "model/catalogue/QZModelComponentSpawner.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/framework/QZPAttributeAnimation.h"

namespace {
constexpr float kShotSpeed = 60.0f;
constexpr float kShotInterval = 0.25f;

// A new model with the one reference handed to `holder`.
template <class T> T* adopt(engine::RefPtr<QZModel>& holder, T* model)
{
    holder.reset(model);
    model->release();
    return model;
}
} // namespace

void QZPObjectAssetCharacter::createShooter(QZPPhysicsWorld& world)
{
    QZModelAssetCharacter* asset = m_characterModel->character();
    auto* bullet = dynamic_cast<QZModelAnimation*>(m_characterModel->bulletAnimation());
    if (!asset || !bullet || static_cast<int>(bullet->duration() * 30) < 1) return;

    auto* obstacle = adopt(m_shooterAsset, new QZModelAssetObstacle(bullet->name()));
    auto* bulletAttribute = asset->attributeNamed<QZPAttributeAnimation>("Bullet Animation");
    obstacle->setImageAndFitShape(bulletAttribute ? bulletAttribute->sprite() : nullptr);
    obstacle->setIdleAnimation(bullet);
    if (auto* damage = dynamic_cast<QZModelComponentDamage*>(asset->childByClass("QZModelComponentDamage"))) {
        auto* copy = adopt(m_shooterDamage, new QZModelComponentDamage());
        copy->setDamage(damage->damage());
        copy->setDamageDelay(damage->damageDelay());
        obstacle->addChild(copy);
    }

    auto* placed = adopt(m_shooterModel, new QZModelObjectAssetUnit());
    placed->setPosition(engine::CCPoint(0, 0));
    placed->setAsset(obstacle);
    placed->setZDepth(getZOrder() - 1);
    placed->setLinearVelocity(engine::CCPoint(kShotSpeed, 0));
    placed->setCollisionType("kNoCollision");
    placed->setDestroyType("kDestroyEnemyCollision");
    auto* spawner = adopt(m_shooterSpawner, new QZModelComponentSpawner());
    spawner->setSpawnAction("kShootingSpawning");
    spawner->setSpawnRate(kShotInterval);
    placed->addChild(spawner);

    QZPObjectAsset* unit = createObjectForModel(placed);
    if (!unit) return;
    m_shooter.reset(unit);
    unit->setSpawner(true);
    engine::CCNode* layerNode = layer();
    if (layerNode) layerNode->addChild(unit, getZOrder() - 1);
    unit->setLayer(layerNode);
    unit->createBody(world, true);
    unit->setTypeFlags(kObjectTypeCharacter);
    if (layerNode) layerNode->removeChild(unit, false);
    addChild(unit);
}
