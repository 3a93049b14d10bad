#pragma once

#include "model/framework/QZPAttribute.h"

#include <functional>

// A collision shape model that the attribute owns ("QZModelPolygon" or
// "QZModelCircle"), written into the attributes dictionary.
class QZPAttributeShape : public QZPAttribute {
public:
    // Makes a new, unregistered shape model for a type (1 polygon, 2 circle)
    // with one reference for the caller, or null.
    using ShapeFactory = std::function<QZModel*(int shapeType)>;

    QZPAttributeShape(QZModel* model, int option);
    ~QZPAttributeShape() override;

    QZModel* shape() const { return m_shape; }
    QZModel* value() const { return m_shape; }
    int shapeType() const { return m_shapeType; }
    // Takes the shape (retains it) and its type from its class name.
    void setShape(QZModel* shape);

    // A new autoreleased shape of the type, not registered; null for other types.
    static QZModel* createShape(int shapeType);
    // The catalogue installs the real polygon and circle classes here; until
    // then plain models with those class names stand in.
    static void setShapeFactory(ShapeFactory factory);
    static int shapeTypeOfClass(const std::string& className);

    void loadValues(engine::PropertyListView entry) override;
    engine::CCDictionary* valuesDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;

private:
    QZModel* m_shape = nullptr;
    int m_shapeType = 0;
};
