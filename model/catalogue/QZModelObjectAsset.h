#pragma once

#include "model/catalogue/QZModelObject.h"

#include <vector>

class QZModelPolygon;
class QZPAttributeAsset;

// A placed object that shows one of the project's assets (character,
// obstacle or power-up).
class QZModelObjectAsset : public QZModelObject {
public:
    explicit QZModelObjectAsset(std::string_view className);

    // The asset's display image.
    QZModel* image() const override;

    // The asset's collision shape model (effect objects have their own).
    virtual QZModelPolygon* collisionShape() const;
    // 0 none, 1 polygon, 2 circle.
    virtual int shapeType() const;
    virtual QZModel* idleSound() const { return nullptr; }

    QZModel* asset() const;
    void setAsset(QZModel* asset);
    QZPAttributeAsset* assetAttribute() const { return m_asset; }
    // The asset's component models; empty without an asset.
    std::vector<QZModel*> assetComponents() const;
    // The asset's shape test at the object's scale of state 0 at time 0.
    bool hasValidShape() const;

private:
    QZPAttributeAsset* m_asset;
};
