#pragma once

#include "model/framework/QZModelCompound.h"

class QZModelPolygon;
class QZPAttributeShape;

// Base of character, obstacle and power-up assets: a collision shape and
// the behaviour component models as children.
class QZModelAsset : public QZModelCompound {
public:
    QZModelAsset(const std::string& className, const std::string& name);

    // The asset's display image (a sprite container), or null.
    virtual QZModel* image() const { return nullptr; }

    // The shape model of "Collision Shape" (a polygon or a circle), or null.
    QZModelPolygon* collisionShape() const;
    QZPAttributeShape* collisionShapeAttribute() const { return m_collisionShape; }
    // Whether a body can be made from the shape at that scale.
    bool hasValidShape(float scaleX, float scaleY) const;

private:
    QZPAttributeShape* m_collisionShape;
};
