#pragma once

#include "engine/base/RefPtr.h"
#include "model/catalogue/QZModelObjectAsset.h"
#include "model/catalogue/QZModelPolygon.h"


// Base of the placed effect and trigger objects (lights, logic, trails,
// flags, particles, teleports, gatekeepers, mirrors, screen jumps): each has
// its own collision shape and a fixed content size of 60 x 60.
class QZModelObjectAssetEffect : public QZModelObjectAsset {
public:
    enum class OwnShape { Polygon, Circle };

    QZModel* duplicate() override;
    engine::CCSize contentSize() const override { return engine::CCSize(60, 60); }
    QZModelPolygon* collisionShape() const override { return m_shape.get(); }
    int shapeType() const override;

protected:
    // The shape is a box of `boxSize` (a circle fitted to it) around the anchor.
    QZModelObjectAssetEffect(const std::string& className, const std::string& defaultName, OwnShape shape,
                             float boxSize);
    // A new unregistered model of this class with one reference.
    virtual QZModelObjectAssetEffect* makeSameClass() const = 0;

private:
    engine::RefPtr<QZModelPolygon> m_shape;
    OwnShape m_shapeKind;
};
