/*
 * Builds the attributes that every strip effect shares: a sprite texture with effects turned on,
 * then six float properties whose value and default both come from the subclass's Defaults. The
 * getters read the live attribute values.
 */
#include "model/catalogue/StripEffectModel.h"

#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeSprite.h"

StripEffectModel::StripEffectModel(const std::string& className, const std::string& defaultName,
                                   const Defaults& defaults)
    : QZModelObjectAssetEffect(className, defaultName, OwnShape::Polygon, 10)
{
    // The value starts at the default until a file or the user changes it.
    const auto floatWithDefault = [this](const char* name, float value) {
        auto* attribute = addAttributeOf<QZPAttributeFloat>(name, kQZPAttributeFloat);
        attribute->setValueAndDefault(value);
        return attribute;
    };
    // Attributes land in the order they are added here, and copyAttributes pairs slots by index,
    // so reordering these calls changes which values copy between models.
    addAttribute("Image", kQZPAttributeGroup);
    m_texture = addAttributeOf<QZPAttributeSprite>("Texture", kQZPAttributeSprite);
    m_texture->setUseEffects(true);
    addAttribute("Properties", kQZPAttributeGroup);
    m_startWidth = floatWithDefault("Start Width", defaults.startWidth);
    m_endWidth = floatWithDefault("End Width", defaults.endWidth);
    m_speed = floatWithDefault("Speed", defaults.speed);
    m_length = floatWithDefault("Length", defaults.length);
    m_waveHeight = floatWithDefault("Wave Height", defaults.waveHeight);
    m_waveLength = floatWithDefault("Wave Length", defaults.waveLength);
}

QZModel* StripEffectModel::texture() const { return m_texture->container(); }
float StripEffectModel::startWidth() const { return m_startWidth->value(); }
float StripEffectModel::endWidth() const { return m_endWidth->value(); }
float StripEffectModel::speed() const { return m_speed->value(); }
float StripEffectModel::length() const { return m_length->value(); }
float StripEffectModel::waveHeight() const { return m_waveHeight->value(); }
float StripEffectModel::waveLength() const { return m_waveLength->value(); }
