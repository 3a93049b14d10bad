#include "model/catalogue/QZModelObjectAssetTrail.h"

#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSprite.h"

QZModelObjectAssetTrail::QZModelObjectAssetTrail()
    : QZModelObjectAssetEffect("QZModelObjectAssetTrail", "Trail", OwnShape::Polygon, 10)
{
    addAttribute("Image", kQZPAttributeGroup);
    m_texture = addAttributeOf<QZPAttributeSprite>("Texture", kQZPAttributeSprite);
    m_texture->setUseEffects(true);
    addAttribute("Properties", kQZPAttributeGroup);
    m_startWidth = addAttributeOf<QZPAttributeFloat>("Start Width", kQZPAttributeFloat);
    m_startWidth->setValueAndDefault(15);
    m_endWidth = addAttributeOf<QZPAttributeFloat>("End Width", kQZPAttributeFloat);
    m_endWidth->setValueAndDefault(5);
    m_speed = addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
    m_speed->setValueAndDefault(50);
    m_length = addAttributeOf<QZPAttributeFloat>("Length", kQZPAttributeFloat);
    m_length->setValueAndDefault(300);
    m_waveHeight = addAttributeOf<QZPAttributeFloat>("Wave Height", kQZPAttributeFloat);
    m_waveHeight->setValueAndDefault(0);
    m_waveLength = addAttributeOf<QZPAttributeFloat>("Wave Length", kQZPAttributeFloat);
    m_waveLength->setValueAndDefault(50);
}

QZModel* QZModelObjectAssetTrail::texture() const { return m_texture->container(); }
float QZModelObjectAssetTrail::startWidth() const { return m_startWidth->value(); }
float QZModelObjectAssetTrail::endWidth() const { return m_endWidth->value(); }
float QZModelObjectAssetTrail::speed() const { return m_speed->value(); }
float QZModelObjectAssetTrail::length() const { return m_length->value(); }
float QZModelObjectAssetTrail::waveHeight() const { return m_waveHeight->value(); }
float QZModelObjectAssetTrail::waveLength() const { return m_waveLength->value(); }
