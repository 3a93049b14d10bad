/*
 * Gives a character health, lives, a death delay, and a taking-damage animation and sound as
 * attributes. It also keeps a plain lives counter that is not an attribute. The counter starts at
 * 1 and is reset to the loaded Lives value on every load. After that it changes only through
 * setLivesLeft, so play can spend lives without touching the stored setting.
 */
#include "model/catalogue/QZModelComponentHealth.h"

#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSound.h"

QZModelComponentHealth::QZModelComponentHealth() : QZModelComponent("QZModelComponentHealth")
{
    m_takingDamageAnimation = addAttributeOf<QZPAttributeAnimation>("Taking Damage Anim.", kQZPAttributeAnimation);
    m_takingDamageSound = addAttributeOf<QZPAttributeSound>("Taking Damage Sound", kQZPAttributeSound);
    // Death Delay gets no explicit default here, while Health and Lives both start at 1.
    m_deathDelay = addAttributeOf<QZPAttributeFloat>("Death Delay", kQZPAttributeFloat);
    m_health = addAttributeOf<QZPAttributeFloat>("Health", kQZPAttributeFloat);
    m_health->setValueAndDefault(1);
    m_lives = addAttributeOf<QZPAttributeFloat>("Lives", kQZPAttributeFloat);
    m_lives->setValueAndDefault(1);
}

void QZModelComponentHealth::loadAttributes(engine::PropertyListView dictionary)
{
    QZModelComponent::loadAttributes(dictionary);
    // This must run after the base load so that lives() returns the loaded value. For example, a
    // file with Lives 3 leaves livesLeft at 3.
    m_livesLeft = lives();
}

// Health and lives are stored as floats and read back through intValue as whole numbers.
int QZModelComponentHealth::health() const { return m_health->intValue(); }
int QZModelComponentHealth::lives() const { return m_lives->intValue(); }
float QZModelComponentHealth::deathDelay() const { return m_deathDelay->value(); }
// The animation and sound getters return whatever model the attribute references at the time of
// the call.
QZModel* QZModelComponentHealth::takingDamageAnimation() const { return m_takingDamageAnimation->animation(); }
QZModel* QZModelComponentHealth::takingDamageSound() const { return m_takingDamageSound->sound(); }
