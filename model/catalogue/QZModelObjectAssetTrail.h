#pragma once

#include "model/catalogue/QZModelObjectAssetEffect.h"

class QZPAttributeFloat;
class QZPAttributeSprite;

// The placed "Trail" object model.
class QZModelObjectAssetTrail : public QZModelObjectAssetEffect {
public:
    QZModelObjectAssetTrail();

    QZModel* texture() const;
    float startWidth() const;
    float endWidth() const;
    float speed() const;
    float length() const;
    float waveHeight() const;
    float waveLength() const;

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetTrail(); }

private:
    QZPAttributeSprite* m_texture;
    QZPAttributeFloat* m_startWidth;
    QZPAttributeFloat* m_endWidth;
    QZPAttributeFloat* m_speed;
    QZPAttributeFloat* m_length;
    QZPAttributeFloat* m_waveHeight;
    QZPAttributeFloat* m_waveLength;
};
