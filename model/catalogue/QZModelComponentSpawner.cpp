/*
 * Keeps how often a unit spawns as a float attribute, read through randomValue. When it spawns is
 * an enum of four spawning keys.
 */
#include "model/catalogue/QZModelComponentSpawner.h"

#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"

QZModelComponentSpawner::QZModelComponentSpawner() : QZModelComponent("QZModelComponentSpawner")
{
    m_spawnRate = addAttributeOf<QZPAttributeFloat>("Spawn Rate", kQZPAttributeFloat, 1);
    m_spawnRate->setValueAndDefault(1);
    m_spawnAction = addAttributeOf<QZPAttributeEnum>("Spawn Action", kQZPAttributeEnum);
    // The keys include kNonResetShootingSpawning, labelled Single Shooting. spawnAction and
    // setSpawnAction work with keys, not labels.
    m_spawnAction->addItem("Permanent", "kPermanentSpawning");
    m_spawnAction->addItem("Shooting", "kShootingSpawning");
    m_spawnAction->addItem("Single Shooting", "kNonResetShootingSpawning");
    m_spawnAction->addItem("Jumping", "kJumpingSpawning");
}

// Each call samples, so two calls may return different numbers. setSpawnRate sets only the base
// value through setValue.
float QZModelComponentSpawner::spawnRate() const { return m_spawnRate->randomValue(); }
std::string QZModelComponentSpawner::spawnAction() const { return m_spawnAction->value(); }
void QZModelComponentSpawner::setSpawnRate(float seconds) { m_spawnRate->setValue(seconds); }
void QZModelComponentSpawner::setSpawnAction(const std::string& key) { m_spawnAction->setValue(key); }
