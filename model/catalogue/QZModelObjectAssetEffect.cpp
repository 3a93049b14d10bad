/*
 * Implements the effect base. The constructor names the model and builds its own collision shape.
 * duplicate clones through the store, and shapeType reports which kind of shape was built.
 */
#include "model/catalogue/QZModelObjectAssetEffect.h"

#include "model/catalogue/QZModelCircle.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeString.h"

QZModelObjectAssetEffect::QZModelObjectAssetEffect(const std::string& className, const std::string& defaultName,
                                                   OwnShape shape, float boxSize)
    : QZModelObjectAsset(className), m_shapeKind(shape)
{
    nameAttribute()->setValue(defaultName);
    // A circle is fitted to the same square box a polygon would get.
    QZModelPolygon* own = shape == OwnShape::Circle ? static_cast<QZModelPolygon*>(new QZModelCircle())
                                                    : new QZModelPolygon();
    m_shape.reset(own);
    // The new shape is created holding one reference. After m_shape takes it, release gives that
    // creation reference back.
    own->release();
    m_shape->setBox(engine::CCSize(boxSize, boxSize), engine::CCPoint(0, 0));
}

QZModel* QZModelObjectAssetEffect::duplicate()
{
    // makeSameClass supplies a fresh object of the derived class, so this one duplicate serves
    // every subclass.
    return QZStoreAccess::registeredCopy(makeSameClass(), this);
}

int QZModelObjectAssetEffect::shapeType() const
{
    // Circle gives 2, polygon gives 1.
    return m_shapeKind == OwnShape::Circle ? 2 : 1;
}
