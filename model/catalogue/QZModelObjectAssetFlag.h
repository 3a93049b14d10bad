#pragma once

#include "model/catalogue/QZModelObjectAssetEffect.h"

class QZPAttributeFloat;
class QZPAttributeSprite;

// The placed "Flag" object model.
class QZModelObjectAssetFlag : public QZModelObjectAssetEffect {
public:
    QZModelObjectAssetFlag();

    QZModel* texture() const;
    float startWidth() const;
    float endWidth() const;
    float speed() const;
    float length() const;
    float waveHeight() const;
    float waveLength() const;

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetFlag(); }

private:
    QZPAttributeSprite* m_texture;
    QZPAttributeFloat* m_startWidth;
    QZPAttributeFloat* m_endWidth;
    QZPAttributeFloat* m_speed;
    QZPAttributeFloat* m_length;
    QZPAttributeFloat* m_waveHeight;
    QZPAttributeFloat* m_waveLength;
};
