/*
 * Owns one retained shape model, polygon or circle, plus its numeric type, and stores the shape's
 * own attributes flattened into this attribute's values dictionary. Shapes come from an
 * installable factory, or are plain models with the matching class name when none is installed.
 * The type is rederived from the shape's class name, except when loading, where the stored number
 * is used.
 */
#include "model/framework/QZPAttributeShape.h"

#include "engine/base/Base.h"
#include "model/framework/QZModel.h"

using namespace engine;

namespace {

// Built on first use and empty until setShapeFactory installs one.
QZPAttributeShape::ShapeFactory& shapeFactory()
{
    static QZPAttributeShape::ShapeFactory factory;
    return factory;
}

} // namespace

QZPAttributeShape::QZPAttributeShape(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeShape, option) {}

QZPAttributeShape::~QZPAttributeShape() { CC_SAFE_RELEASE(m_shape); }

void QZPAttributeShape::setShapeFactory(ShapeFactory factory) { shapeFactory() = std::move(factory); }

int QZPAttributeShape::shapeTypeOfClass(const std::string& className)
{
    if (className == "QZModelPolygon") return 1;
    if (className == "QZModelCircle") return 2;
    return 0;
}

QZModel* QZPAttributeShape::createShape(int shapeType)
{
    if (shapeType != 1 && shapeType != 2) return nullptr;
    QZModel* shape = nullptr;
    if (shapeFactory()) shape = shapeFactory()(shapeType);
    else shape = new QZModel(shapeType == 1 ? "QZModelPolygon" : "QZModelCircle", "");
    // The result is autoreleased, so holders keep it through assignRetained, and the destructor
    // releases it.
    if (shape) shape->autorelease();
    return shape;
}

void QZPAttributeShape::setShape(QZModel* shape)
{
    assignRetained(m_shape, shape);
    m_shapeType = shape ? shapeTypeOfClass(shape->classNameRef()) : 0;
    valueChanged();
}

void QZPAttributeShape::loadValues(engine::PropertyListView entry)
{
    QZPAttribute::loadValues(entry);
    if (!entry) return;
    const engine::PropertyListText type = entry.valueForKey("shapeType");
    // An absent or empty shapeType keeps the current shape; any number other than 1 or 2 leaves no
    // shape.
    if (!type.length()) return;
    m_shapeType = type.intValue();
    assignRetained(m_shape, createShape(m_shapeType));
    if (m_shape) m_shape->loadAttributes(entry);
}

CCDictionary* QZPAttributeShape::valuesDictionary() const
{
    CCDictionary* result = QZPAttribute::valuesDictionary();
    mergeDictionary(result, m_shape ? m_shape->attributesDictionary() : CCDictionary::create());
    result->setObject(CCString::createWithFormat("%d", m_shapeType), "shapeType");
    return result;
}

void QZPAttributeShape::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    const auto* other = dynamic_cast<const QZPAttributeShape*>(source);
    // A source without a shape leaves this attribute's shape unchanged.
    if (!other || !other->m_shape) return;
    QZModel* copy = other->m_shape->duplicate();
    assignRetained(m_shape, copy);
    m_shapeType = copy ? shapeTypeOfClass(copy->classNameRef()) : 0;
    valueChanged();
}
