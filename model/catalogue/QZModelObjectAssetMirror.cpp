/*
 * Builds the Mirror effect with a polygon shape on a 10 box and a Color attribute set to opaque
 * white without changing its default. color() reads it back.
 */
#include "model/catalogue/QZModelObjectAssetMirror.h"

#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeColor.h"

QZModelObjectAssetMirror::QZModelObjectAssetMirror()
    : QZModelObjectAssetEffect("QZModelObjectAssetMirror", "Mirror", OwnShape::Polygon, 10)
{
    addAttribute("Properties", kQZPAttributeGroup);
    m_color = addAttributeOf<QZPAttributeColor>("Color", kQZPAttributeColor);
    m_color->setValueSilently({255, 255, 255, 255});
}

QZPColor QZModelObjectAssetMirror::color() const { return m_color->value(); }
