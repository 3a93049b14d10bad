// The contact-damage rule: the amount from the attacker's asset, and whom
// its destroy type hits.
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelComponentDamage.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "tests/objects/support/FakeComponents.h"
#include "tests/objects/support/CaseName.h"
#include "tests/objects/support/ObjectFixture.h"

using engine::RefPtr;

namespace {

// The four attacker kinds makeAttacker can build; the two character kinds share a character asset
// and differ only in the invulnerable flag.
enum class Attacker { Obstacle, ObstacleWithDamage, Character, InvulnerableCharacter };
enum class Victim { Character, Unit, Other };

// One row of the rule table: the attacker's kind, destroy type and whether it is dying or a
// spawner, then the victims' kind and destroy type, and the damage a victim with health should
// take.
struct DamageCase {
    const char* name;
    Attacker attacker;
    int destroyType;
    bool attackerDying;
    Victim victim;
    int victimDestroyType;
    int expectAmount; // 0: no hit
    // Defaults to false, so only the row that names it builds a spawner attacker.
    bool attackerSpawner = false;
};

// Read across, the rows expect kDestroyCollision to hit characters and enemy-collision units,
// kDestroyEnemyCollision to hit collision units even while dying but spare characters, and
// kDestroyAllCollision to hit units and characters but not other kinds; a dying attacker of the
// other two types, kDestroyNo and a spawner hit nobody.
const DamageCase kDamageCases[] = {
    {"collision hits a character", Attacker::Obstacle, kDestroyCollision, false, Victim::Character, 0, 1},
    {"collision hits an enemy-collision unit", Attacker::Obstacle, kDestroyCollision, false, Victim::Unit, kDestroyEnemyCollision, 1},
    {"collision spares another collision unit", Attacker::Obstacle, kDestroyCollision, false, Victim::Unit, kDestroyCollision, 0},
    {"collision while dying hurts nobody", Attacker::Obstacle, kDestroyCollision, true, Victim::Character, 0, 0},
    {"enemy collision hits a collision unit", Attacker::Obstacle, kDestroyEnemyCollision, false, Victim::Unit, kDestroyCollision, 1},
    {"enemy collision even while dying", Attacker::Obstacle, kDestroyEnemyCollision, true, Victim::Unit, kDestroyCollision, 1},
    {"enemy collision spares characters", Attacker::Obstacle, kDestroyEnemyCollision, false, Victim::Character, 0, 0},
    {"all collision hits a unit", Attacker::Obstacle, kDestroyAllCollision, false, Victim::Unit, kDestroyNo, 1},
    {"all collision hits a character", Attacker::Obstacle, kDestroyAllCollision, false, Victim::Character, 0, 1},
    {"all collision spares other kinds", Attacker::Obstacle, kDestroyAllCollision, false, Victim::Other, 0, 0},
    {"all collision while dying hurts nobody", Attacker::Obstacle, kDestroyAllCollision, true, Victim::Unit, 0, 0},
    {"no destroy type never hits", Attacker::Obstacle, kDestroyNo, false, Victim::Character, 0, 0},
    {"damage component sets the amount", Attacker::ObstacleWithDamage, kDestroyCollision, false, Victim::Character, 0, 3},
    {"a character hits for nothing", Attacker::Character, kDestroyCollision, false, Victim::Unit, kDestroyEnemyCollision, 0},
    {"an invulnerable character hits for 99", Attacker::InvulnerableCharacter, kDestroyCollision, false, Victim::Unit, kDestroyEnemyCollision, 99},
    {"a spawner hurts nobody", Attacker::Obstacle, kDestroyAllCollision, false, Victim::Unit, 0, 0, true},
};

class ContactDamageTest : public ObjectFixture, public ::testing::WithParamInterface<DamageCase> {
protected:
    // Obstacles are 20 by 20 placed units, which the table expects to hit for 1 unless a damage
    // component is added; characters hit for 0 unless invulnerable, then for 99.
    RefPtr<TestAssetObject> makeAttacker(Attacker kind)
    {
        QZModelObjectAsset* placed = nullptr;
        if (kind == Attacker::Character || kind == Attacker::InvulnerableCharacter) {
            auto* asset = create<QZModelAssetCharacter>("QZModelAssetCharacter");
            placed = create<QZModelObjectAsset>("QZModelObjectAssetCharacter");
            placed->setAsset(asset);
        } else {
            placed = placedUnit(box(20, 20));
            // The damage of 3 is the amount the damage-component row expects; the component is
            // added as a child of the unit's asset, which this cast takes to be a compound.
            if (kind == Attacker::ObstacleWithDamage) {
                auto* damage = create<QZModelComponentDamage>("QZModelComponentDamage");
                damage->setDamage(3);
                damage->setDamageDelay(0.5f);
                dynamic_cast<QZModelCompound*>(placed->asset())->addChild(damage);
            }
        }
        RefPtr<TestAssetObject> attacker(TestAssetObject::create(placed));
        // Only the invulnerable character sets this flag, and the table pairs it with a hit of 99.
        attacker->invulnerable = kind == Attacker::InvulnerableCharacter;
        return attacker;
    }
};

} // namespace

TEST_P(ContactDamageTest, HitsByDestroyType)
{
    const DamageCase& c = GetParam();
    RefPtr<TestAssetObject> attacker = makeAttacker(c.attacker);
    attacker->setDestroyType(c.destroyType);
    attacker->setSpawner(c.attackerSpawner);
    if (c.attackerDying) attacker->setState(kObjectStateDying);

    // One victim with a health component, one without.
    RefPtr<TestAssetObject> withHealth(TestAssetObject::create(placedUnit(box(20, 20))));
    RefPtr<TestAssetObject> withoutHealth(TestAssetObject::create(placedUnit(box(20, 20))));
    // Health starts one point above the expected hit, so the right hit leaves exactly one point
    // and no death timer: for expectAmount 3 it starts at 4 and ends at 1. Rows with no hit use 5.
    FakeHealth* health = FakeHealth::make(c.expectAmount > 0 ? c.expectAmount + 1 : 5);
    withHealth->adoptComponent(health);
    // Both victims get the same kind and destroy type, so they differ only in having health; kind
    // Other is given the powerup flag.
    for (TestAssetObject* victim : {withHealth.get(), withoutHealth.get()}) {
        victim->setTypeFlags(c.victim == Victim::Character ? kObjectTypeCharacter
                             : c.victim == Victim::Unit    ? kObjectTypeUnit
                                                           : kObjectTypePowerup);
        victim->setDestroyType(c.victimDestroyType);
        QZPObjectAsset::applyContactDamage(attacker.get(), victim);
    }

    // With no hit expected, neither victim is touched: no recorded hit and no kill request on the
    // victim without health.
    if (c.expectAmount == 0) {
        EXPECT_TRUE(health->hits.empty());
        EXPECT_FALSE(withoutHealth->isKillRequested());
        return;
    }
    // ASSERT rather than EXPECT, so hits[0] is never read from an empty list.
    ASSERT_EQ(health->hits.size(), 1u);
    EXPECT_EQ(health->hits[0].amount, c.expectAmount);
    EXPECT_EQ(health->deathTimers, 0); // one point left
    // The victim with health takes the damage through that component, while the one without health
    // is asked to be killed instead.
    EXPECT_FALSE(withHealth->isKillRequested());
    EXPECT_TRUE(withoutHealth->isKillRequested());
}

INSTANTIATE_TEST_SUITE_P(Rules, ContactDamageTest, ::testing::ValuesIn(kDamageCases),
                         CaseName());

// An all-collision obstacle hits for 1 against a health of 1: the points reach 0 and the health
// starts its death timer, while the object itself gets no kill request.
TEST_F(ObjectFixture, DamageThatUsesUpTheHealthStartsTheDeathTimer)
{
    RefPtr<TestAssetObject> attacker(TestAssetObject::create(placedUnit(box(20, 20))));
    attacker->setDestroyType(kDestroyAllCollision);
    RefPtr<TestAssetObject> victim(TestAssetObject::create(placedUnit(box(20, 20))));
    victim->setTypeFlags(kObjectTypeUnit);
    FakeHealth* health = FakeHealth::make(1);
    victim->adoptComponent(health);
    QZPObjectAsset::applyContactDamage(attacker.get(), victim.get());
    EXPECT_EQ(health->points, 0);
    EXPECT_EQ(health->deathTimers, 1);
    EXPECT_FALSE(victim->isKillRequested());
}

TEST_F(ObjectFixture, AttackerWithoutAssetDoesNothing)
{
    // The placed unit is given no asset, so even an all-collision attacker leaves the victim
    // without a kill request.
    auto* placed = create<QZModelObjectAsset>("QZModelObjectAssetUnit");
    RefPtr<TestAssetObject> attacker(TestAssetObject::create(placed));
    attacker->setDestroyType(kDestroyAllCollision);
    RefPtr<TestAssetObject> victim(TestAssetObject::create(placedUnit(box(20, 20))));
    victim->setTypeFlags(kObjectTypeUnit);
    QZPObjectAsset::applyContactDamage(attacker.get(), victim.get());
    EXPECT_FALSE(victim->isKillRequested());
}
