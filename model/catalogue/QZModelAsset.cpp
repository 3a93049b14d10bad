/*
 * Gives each asset a "Collision Shape" attribute that starts with a shape from createShape, and
 * answers shape questions through that attribute.
 */
#include "model/catalogue/QZModelAsset.h"

#include "model/catalogue/QZModelPolygon.h"
#include "model/framework/QZPAttributeShape.h"

QZModelAsset::QZModelAsset(const std::string& className, const std::string& name) : QZModelCompound(className, name)
{
    m_collisionShape = addAttributeOf<QZPAttributeShape>("Collision Shape", kQZPAttributeShape);
    m_collisionShape->setShape(QZPAttributeShape::createShape(1));
}

QZModelPolygon* QZModelAsset::collisionShape() const
{
    return dynamic_cast<QZModelPolygon*>(m_collisionShape->shape());
}

bool QZModelAsset::hasValidShape(float scaleX, float scaleY) const
{
    const QZModelPolygon* shape = collisionShape();
    // A missing or empty shape is never valid, whatever the scale.
    if (!shape || shape->isEmpty()) return false;
    return shape->isValidAtScale(scaleX, scaleY);
}
