/*
 * Chooses how a unit wakes up and goes back to sleep, each as an enum paired with a distance
 * attribute. A distance is shown only when its enum selects the matching key. Both distances start
 * hidden, and loadAttributes sets their visibility from the loaded keys.
 */
#include "model/catalogue/QZModelComponentWakeup.h"

#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"

QZModelComponentWakeup::QZModelComponentWakeup() : QZModelComponent("QZModelComponentWakeup")
{
    m_wakeUp = addAttributeOf<QZPAttributeEnum>("Wake Up", kQZPAttributeEnum);
    m_wakeUp->addItem("Disabled", "kNoWakeup");
    // The Distance Based wake-up item has the key kTimeBasedWakeup, and that key is the one that
    // shows Wakeup Distance.
    m_wakeUp->addItem("Distance Based", "kTimeBasedWakeup");
    m_wakeUp->addItem("Collision Based", "kCollisionBasedWakeup");
    m_wakeupDistance = addAttributeOf<QZPAttributeFloat>("Wakeup Distance", kQZPAttributeFloat);
    m_wakeupDistance->setVisible(false);
    m_sleep = addAttributeOf<QZPAttributeEnum>("Sleep", kQZPAttributeEnum);
    // The Sleep list's Disabled item uses the same key, kNoWakeup, as the wake-up list.
    m_sleep->addItem("Disabled", "kNoWakeup");
    m_sleep->addItem("Distance Based", "kDistanceBasedSleep");
    m_sleepDistance = addAttributeOf<QZPAttributeFloat>("Sleep Distance", kQZPAttributeFloat);
    m_sleepDistance->setVisible(false);
}

void QZModelComponentWakeup::loadAttributes(engine::PropertyListView dictionary)
{
    QZModelComponent::loadAttributes(dictionary);
    // Runs after the base load so that the loaded keys decide. For example, Sleep set to
    // kDistanceBasedSleep shows Sleep Distance, and any other key hides it.
    m_wakeupDistance->setVisible(m_wakeUp->valueRef() == "kTimeBasedWakeup");
    m_sleepDistance->setVisible(m_sleep->valueRef() == "kDistanceBasedSleep");
}

std::string QZModelComponentWakeup::wakeUpType() const { return m_wakeUp->value(); }
float QZModelComponentWakeup::wakeupDistance() const { return m_wakeupDistance->value(); }
std::string QZModelComponentWakeup::sleepType() const { return m_sleep->value(); }
float QZModelComponentWakeup::sleepDistance() const { return m_sleepDistance->value(); }
