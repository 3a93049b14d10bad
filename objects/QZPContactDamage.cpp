// The contact-damage rule characters and units share: how much the attacker
// deals (its damage component, a character's invulnerability, else 1) and
// whom it hits, by the attacker's destroy type.
#include "model/catalogue/QZModelAsset.h"
#include "model/catalogue/QZModelComponentDamage.h"
#include "model/catalogue/QZModelObjectAsset.h"
#include "objects/QZPObjectAsset.h"
#include "objects/components/QZComponent.h"

namespace {

bool isUnit(const QZPObject* o)
{
    return (o->typeFlags() & kObjectTypeUnit) != 0;
}

bool isCharacter(const QZPObject* o)
{
    return (o->typeFlags() & kObjectTypeCharacter) != 0;
}

bool hits(const QZPObjectAsset* attacker, const QZPObjectAsset* victim)
{
    const bool dying = attacker->state() == kObjectStateDying;
    switch (attacker->destroyType()) {
    case kDestroyCollision:
        return !dying && (isCharacter(victim) || (isUnit(victim) && victim->destroyType() == kDestroyEnemyCollision));
    case kDestroyEnemyCollision:
        return isUnit(victim) && victim->destroyType() == kDestroyCollision;
    case kDestroyAllCollision:
        return !dying && (isUnit(victim) || isCharacter(victim));
    default:
        return false;
    }
}

} // namespace

void QZPObjectAsset::applyContactDamage(QZPObjectAsset* attacker, QZPObjectAsset* victim)
{
    if (!attacker || !victim || attacker->isSpawner() || victim->isSpawner()) return;
    // A victim already dying or removed is not hit again (no second kill, sound or death animation).
    if (victim->state() == kObjectStateDying || victim->state() == kObjectStateRemoved) return;
    auto* placed = dynamic_cast<QZModelObjectAsset*>(attacker->model());
    auto* asset = placed ? dynamic_cast<QZModelAsset*>(placed->asset()) : nullptr;
    if (!asset) return;

    int amount = 1;
    float delay = 0;
    if (auto* damage = dynamic_cast<QZModelComponentDamage*>(asset->childByClass("QZModelComponentDamage"))) {
        amount = damage->damage();
        delay = damage->damageDelay();
    } else if (asset->isClass("QZModelAssetCharacter")) {
        amount = attacker->isInvulnerable() ? 99 : 0;
    }
    if (amount <= 0 || !hits(attacker, victim)) return;

    QZComponent* health = victim->healthComponent();
    if (QZPHealthTarget* target = health ? health->healthTarget() : nullptr) {
        target->damage(amount, delay);
        if (target->health() <= 0) target->startDeathTimer();
    } else {
        victim->requestKill();
    }
}
