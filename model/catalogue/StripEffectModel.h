#pragma once

#include "model/catalogue/QZModelObjectAssetEffect.h"

class QZPAttributeFloat;
class QZPAttributeSprite;

// The placed trail and flag models: the same attributes (a texture and the
// strip's widths, speed, length and wave), differing only in their defaults.
class StripEffectModel : public QZModelObjectAssetEffect {
public:
    QZModel* texture() const;
    float startWidth() const;
    float endWidth() const;
    float speed() const;
    float length() const;
    float waveHeight() const;
    float waveLength() const;

protected:
    struct Defaults {
        float startWidth;
        float endWidth;
        float speed;
        float length;
        float waveHeight;
        float waveLength;
    };
    StripEffectModel(const std::string& className, const std::string& defaultName, const Defaults& defaults);

private:
    QZPAttributeSprite* m_texture;
    QZPAttributeFloat* m_startWidth;
    QZPAttributeFloat* m_endWidth;
    QZPAttributeFloat* m_speed;
    QZPAttributeFloat* m_length;
    QZPAttributeFloat* m_waveHeight;
    QZPAttributeFloat* m_waveLength;
};
