/*
 * Holds one animation attribute, and animation() returns the model it references.
 */
#include "model/catalogue/QZModelComponentRotationMapper.h"

#include "model/framework/QZPAttributeAnimation.h"

QZModelComponentRotationMapper::QZModelComponentRotationMapper() : QZModelComponent("QZModelComponentRotationMapper")
{
    m_animation = addAttributeOf<QZPAttributeAnimation>("Animation", kQZPAttributeAnimation);
}

QZModel* QZModelComponentRotationMapper::animation() const
{
    return m_animation->animation();
}
