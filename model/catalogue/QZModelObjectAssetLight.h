/*
 * Declares the Light effect; the three pointer fields are set by the constructor and read by the
 * radius, color and castShadow getters.
 */
#pragma once

#include "model/framework/QZPAttributeColor.h"
#include "model/catalogue/QZModelObjectAssetEffect.h"

class QZPAttributeBoolean;
class QZPAttributeFloat;

// The placed "Light" object model.
class QZModelObjectAssetLight : public QZModelObjectAssetEffect {
public:
    QZModelObjectAssetLight();

    float radius() const;
    QZPColor color() const;
    bool castShadow() const;

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetLight(); }

private:
    QZPAttributeFloat* m_radius;
    QZPAttributeColor* m_color;
    QZPAttributeBoolean* m_castShadow;
};
