#include "model/catalogue/QZModelObjectAssetFlag.h"

#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSprite.h"

QZModelObjectAssetFlag::QZModelObjectAssetFlag()
    : QZModelObjectAssetEffect("QZModelObjectAssetFlag", "Flag", OwnShape::Polygon, 10)
{
    addAttribute("Image", kQZPAttributeGroup);
    m_texture = addAttributeOf<QZPAttributeSprite>("Texture", kQZPAttributeSprite);
    m_texture->setUseEffects(true);
    addAttribute("Properties", kQZPAttributeGroup);
    m_startWidth = addAttributeOf<QZPAttributeFloat>("Start Width", kQZPAttributeFloat);
    m_startWidth->setValueAndDefault(50);
    m_endWidth = addAttributeOf<QZPAttributeFloat>("End Width", kQZPAttributeFloat);
    m_endWidth->setValueAndDefault(50);
    m_speed = addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
    m_speed->setValueAndDefault(100);
    m_length = addAttributeOf<QZPAttributeFloat>("Length", kQZPAttributeFloat);
    m_length->setValueAndDefault(200);
    m_waveHeight = addAttributeOf<QZPAttributeFloat>("Wave Height", kQZPAttributeFloat);
    m_waveHeight->setValueAndDefault(100);
    m_waveLength = addAttributeOf<QZPAttributeFloat>("Wave Length", kQZPAttributeFloat);
    m_waveLength->setValueAndDefault(100);
}

QZModel* QZModelObjectAssetFlag::texture() const { return m_texture->container(); }
float QZModelObjectAssetFlag::startWidth() const { return m_startWidth->value(); }
float QZModelObjectAssetFlag::endWidth() const { return m_endWidth->value(); }
float QZModelObjectAssetFlag::speed() const { return m_speed->value(); }
float QZModelObjectAssetFlag::length() const { return m_length->value(); }
float QZModelObjectAssetFlag::waveHeight() const { return m_waveHeight->value(); }
float QZModelObjectAssetFlag::waveLength() const { return m_waveLength->value(); }
