/*
 * Builds the Light effect: a polygon shape on a 10 box plus Radius, Color and Cast Shadow
 * attributes under Properties. The getters read those attributes back.
 */
#include "model/catalogue/QZModelObjectAssetLight.h"

#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeColor.h"

QZModelObjectAssetLight::QZModelObjectAssetLight()
    : QZModelObjectAssetEffect("QZModelObjectAssetLight", "Light", OwnShape::Polygon, 10)
{
    addAttribute("Properties", kQZPAttributeGroup);
    m_radius = addAttributeOf<QZPAttributeFloat>("Radius", kQZPAttributeFloat);
    // Radius starts at 25 and Cast Shadow at off, each also made the default.
    m_radius->setValueAndDefault(25);
    m_color = addAttributeOf<QZPAttributeColor>("Color", kQZPAttributeColor);
    // Unlike the other two, the color is set with setValueSilently rather than setValueAndDefault,
    // so its default is not changed here.
    m_color->setValueSilently({255, 255, 255, 255});
    m_castShadow = addAttributeOf<QZPAttributeBoolean>("Cast Shadow", kQZPAttributeBoolean);
    m_castShadow->setValueAndDefault(false);
}

float QZModelObjectAssetLight::radius() const { return m_radius->value(); }
QZPColor QZModelObjectAssetLight::color() const { return m_color->value(); }
bool QZModelObjectAssetLight::castShadow() const { return m_castShadow->value(); }
