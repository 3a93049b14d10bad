/*
 * Sets up a slide's collision shape, animation, trigger event and sound as attributes. Each getter
 * reads one of them, and image() gives the animation's sprite as the component's picture.
 */
#include "model/catalogue/QZModelComponentSlide.h"

#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeShape.h"
#include "model/framework/QZPAttributeSound.h"

QZModelComponentSlide::QZModelComponentSlide() : QZModelComponent("QZModelComponentSlide")
{
    m_collisionShape = addAttributeOf<QZPAttributeShape>("Collision Shape", kQZPAttributeShape);
    // createShape runs in each constructor, so every slide starts with its own shape.
    m_collisionShape->setShape(QZPAttributeShape::createShape(1));
    m_animation = addAttributeOf<QZPAttributeAnimation>("Animation", kQZPAttributeAnimation);
    // There is no refreshOptions override, so the event stays limited to None and Button, returned
    // as their keys.
    m_event = addAttributeOf<QZPAttributeEnum>("Event", kQZPAttributeEnum);
    m_event->addItem("None", "kEventNone");
    m_event->addItem("Button", "kEventButton");
    m_slideSound = addAttributeOf<QZPAttributeSound>("Slide Sound", kQZPAttributeSound);
}

QZModel* QZModelComponentSlide::image() const { return m_animation->sprite(); }
QZModel* QZModelComponentSlide::collisionShape() const { return m_collisionShape->shape(); }
QZModel* QZModelComponentSlide::animation() const { return m_animation->animation(); }
std::string QZModelComponentSlide::event() const { return m_event->value(); }
QZModel* QZModelComponentSlide::slideSound() const { return m_slideSound->sound(); }
