/*
 * A component holding a damage amount and a delay, both stored as float attributes.
 */
#include "model/catalogue/QZModelComponentDamage.h"

#include "model/framework/QZPAttributeFloat.h"

QZModelComponentDamage::QZModelComponentDamage() : QZModelComponent("QZModelComponentDamage")
{
    m_damage = addAttributeOf<QZPAttributeFloat>("Damage", kQZPAttributeFloat);
    // Damage starts at 1; the delay keeps whatever default the float attribute starts with.
    m_damage->setValueAndDefault(1);
    m_damageDelay = addAttributeOf<QZPAttributeFloat>("Damage delay", kQZPAttributeFloat);
}

// Damage is stored as a float but read and written as an int through intValue and setIntValue.
int QZModelComponentDamage::damage() const { return m_damage->intValue(); }
float QZModelComponentDamage::damageDelay() const { return m_damageDelay->value(); }
void QZModelComponentDamage::setDamage(int damage) { m_damage->setIntValue(damage); }
void QZModelComponentDamage::setDamageDelay(float seconds) { m_damageDelay->setValue(seconds); }
