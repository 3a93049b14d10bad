/*
 * Describes a move that changes an object's velocities on an event. It has its own collision
 * shape, animation and sound, a replace, add or multiply operation, a timeout and a hidden
 * affected-asset choice. Loading turns an older Activate On Start flag into the start event.
 * refreshOptions rebuilds both enum lists and keeps their selections. The getters read the
 * attributes, and the empty getters report whether parts of the velocity are still marked empty.
 */
#include "model/catalogue/QZModelComponentMove.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeShape.h"
#include "model/framework/QZPAttributeSound.h"

using engine::CCPoint;

QZModelComponentMove::QZModelComponentMove() : QZModelComponent("QZModelComponentMove")
{
    m_collisionShape = addAttributeOf<QZPAttributeShape>("Collision Shape", kQZPAttributeShape);
    m_collisionShape->setShape(QZPAttributeShape::createShape(1));
    m_animation = addAttributeOf<QZPAttributeAnimation>("Animation", kQZPAttributeAnimation);
    m_sound = addAttributeOf<QZPAttributeSound>("Sound", kQZPAttributeSound);
    m_activateOnRelease = addAttributeOf<QZPAttributeBoolean>("Activate On Release", kQZPAttributeBoolean);
    m_forcedSwitchButton = addAttributeOf<QZPAttributeBoolean>("Forced Switch Button", kQZPAttributeBoolean);
    // Both axes and the angular velocity start marked empty, and the is...Empty getters expose
    // these marks next to the values.
    m_linearVelocity = addAttributeOf<QZPAttributePoint>("Linear Velocity", kQZPAttributePoint);
    m_linearVelocity->setXEmpty(true);
    m_linearVelocity->setYEmpty(true);
    m_angularVelocity = addAttributeOf<QZPAttributeFloat>("Angular Velocity", kQZPAttributeFloat);
    m_angularVelocity->setEmpty(true);
    // The operation keys are kReplace, kAdd and kMultiply, and mathematicalOperation() returns the
    // key, not the label.
    m_mathematicalOperation = addAttributeOf<QZPAttributeEnum>("Mathematical Operation", kQZPAttributeEnum);
    m_mathematicalOperation->addItem("Replace", "kReplace");
    m_mathematicalOperation->addItem("Add", "kAdd");
    m_mathematicalOperation->addItem("Multiply", "kMultiply");
    // Only None is listed here; refreshOptions adds the start, collision and control events.
    m_event = addAttributeOf<QZPAttributeEnum>("Event", kQZPAttributeEnum);
    m_event->addItem("None", "kEventNone");
    // Defaults to the key "-1", which is the All item, and is hidden from editing.
    m_affectedAsset = addAttributeOf<QZPAttributeEnum>("Affected asset", kQZPAttributeEnum);
    m_affectedAsset->addItem("None", "None");
    m_affectedAsset->addItem("All", "-1");
    m_affectedAsset->setValue("-1");
    m_affectedAsset->setVisible(false);
    m_timeout = addAttributeOf<QZPAttributeFloat>("Timeout", kQZPAttributeFloat);
}

void QZModelComponentMove::loadAttributes(engine::PropertyListView dictionary)
{
    QZModelComponent::loadAttributes(dictionary);
    // The base load runs first so that the event check sees the loaded Event value. Without a
    // dictionary, nothing more is read.
    if (!dictionary) return;
    const engine::PropertyListView start = dictionary.dictionaryForKey("Activate On Start");
    // Only an event still at kEventNone is changed. For example, a flag value of 1 with Event None
    // gives kEventStart, while a flag of 1 with Event kEventButton keeps the button. kEventStart
    // is among the keys that refreshOptions lists.
    if (start && start.valueForKey("value").intValue() != 0 && m_event->valueRef() == "kEventNone") {
        m_event->setValue("kEventStart");
    }
}

// The image is the Animation attribute's sprite.
QZModel* QZModelComponentMove::image() const
{
    return m_animation->sprite();
}

void QZModelComponentMove::refreshOptions()
{
    // The key is copied before the value is cleared so that it can be set back after the items are
    // added.
    const std::string event = m_event->value();
    m_event->setValue(std::string());
    m_event->addItem("None", "kEventNone");
    m_event->addItem("On Start", "kEventStart");
    m_event->addItem("Collision", "kEventCollision");
    // controlEventItems gives key and label pairs, and addItem takes the label first.
    for (const auto& [key, label] : controlEventItems()) m_event->addItem(label, key);
    m_event->setValue(event);

    const std::string asset = m_affectedAsset->value();
    m_affectedAsset->setValue(std::string());
    // None and All (key "-1") come before the obstacles. Each obstacle is keyed by its id in
    // unsigned decimal; for example, id 7 becomes "7".
    m_affectedAsset->addItem("None", "None");
    m_affectedAsset->addItem("All", "-1");
    for (QZModel* obstacle : QZModelController::sharedInstance()->modelsOfClass("QZModelAssetObstacle")) {
        m_affectedAsset->addItem(obstacle->name(), engine::formatC("%u", obstacle->id()));
    }
    m_affectedAsset->setValue(asset);
}

CCPoint QZModelComponentMove::linearVelocity() const { return m_linearVelocity->value(); }
float QZModelComponentMove::angularVelocity() const { return m_angularVelocity->value(); }
bool QZModelComponentMove::isLinearVelocityXEmpty() const { return m_linearVelocity->isXEmpty(); }
bool QZModelComponentMove::isLinearVelocityYEmpty() const { return m_linearVelocity->isYEmpty(); }
bool QZModelComponentMove::isAngularVelocityEmpty() const { return m_angularVelocity->isEmpty(); }
// The enum getters return keys such as kAdd or "-1", not labels.
std::string QZModelComponentMove::mathematicalOperation() const { return m_mathematicalOperation->value(); }
std::string QZModelComponentMove::event() const { return m_event->value(); }
std::string QZModelComponentMove::affectedAsset() const { return m_affectedAsset->value(); }
// Timeout has no default set in the constructor.
float QZModelComponentMove::timeout() const { return m_timeout->value(); }
bool QZModelComponentMove::activateOnRelease() const { return m_activateOnRelease->value(); }
bool QZModelComponentMove::forcedSwitchButton() const { return m_forcedSwitchButton->value(); }
QZModel* QZModelComponentMove::collisionShape() const { return m_collisionShape->shape(); }
QZModel* QZModelComponentMove::animation() const { return m_animation->animation(); }
QZModel* QZModelComponentMove::sound() const { return m_sound->sound(); }
