/*
 * A placed object that takes its image, collision shape, shape type and components from the
 * QZModelAsset held in its Asset attribute. Each query casts the attribute's model and falls back
 * to null, 0, empty or false when it holds no model of that class.
 */
#include "model/catalogue/QZModelObjectAsset.h"

#include "model/catalogue/QZModelAsset.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/framework/QZPAttributeAsset.h"
#include "model/framework/QZPAttributeShape.h"

QZModelObjectAsset::QZModelObjectAsset(std::string_view className) : QZModelObject(className, "Untitled")
{
    m_asset = addAttributeOf<QZPAttributeAsset>("Asset", kQZPAttributeAsset);
}

QZModel* QZModelObjectAsset::image() const
{
    // A model in the attribute that is not a QZModelAsset counts as no asset.
    auto* asset = dynamic_cast<QZModelAsset*>(m_asset->asset());
    return asset ? asset->image() : nullptr;
}

QZModelPolygon* QZModelObjectAsset::collisionShape() const
{
    auto* asset = dynamic_cast<QZModelAsset*>(m_asset->asset());
    return asset ? asset->collisionShape() : nullptr;
}

int QZModelObjectAsset::shapeType() const
{
    auto* asset = dynamic_cast<QZModelAsset*>(m_asset->asset());
    // Without an asset the type is 0, the same as an asset with no shape.
    return asset ? asset->collisionShapeAttribute()->shapeType() : 0;
}

QZModel* QZModelObjectAsset::asset() const
{
    return m_asset->asset();
}

void QZModelObjectAsset::setAsset(QZModel* asset)
{
    m_asset->setValue(asset);
}

std::vector<QZModel*> QZModelObjectAsset::assetComponents() const
{
    auto* asset = dynamic_cast<QZModelAsset*>(m_asset->asset());
    return asset ? asset->children() : std::vector<QZModel*>();
}

bool QZModelObjectAsset::hasValidShape() const
{
    auto* asset = dynamic_cast<QZModelAsset*>(m_asset->asset());
    // With no asset the shape is never valid, whatever the scale.
    if (!asset) return false;
    const engine::CCPoint scale = scaleAt(0, 0);
    return asset->hasValidShape(scale.x, scale.y);
}
