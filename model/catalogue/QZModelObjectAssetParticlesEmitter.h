/*
 * Declares one emitter of a particle effect, a QZModelObjectAsset with a 30 by 30 content size
 * whose getters expose each particle setting. Most settings come in value and variance pairs read
 * from one float attribute. Color and color variation come from gradient stops, and the position
 * type is returned as an int. Each pointer field holds an attribute the constructor adds.
 */
#pragma once

#include "engine/base/CCGeometry.h"
#include "model/catalogue/QZModelObjectAsset.h"
#include "model/framework/QZPAttributeColor.h"

class QZPAttributeBoolean;
class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributeGradient;
class QZPAttributePoint;
class QZPAttributeSprite;

// One emitter of a particle effect.
class QZModelObjectAssetParticlesEmitter : public QZModelObjectAsset {
public:
    // The most particles one emitter may hold, whatever the file says.
    static constexpr int kMaxTotalParticles = 10000;

    QZModelObjectAssetParticlesEmitter();

    // Returns a registered copy built on a fresh emitter.
    QZModel* duplicate() override;
    engine::CCSize contentSize() const override { return engine::CCSize(30, 30); }

    // The sprite attribute's container model.
    QZModel* texture() const;
    // "Total Particles" as a count, bounded to 0 .. kMaxTotalParticles.
    int totalParticles() const;
    float emissionRate() const;
    bool blendAdditive() const;
    float startSize() const;
    float startSizeVariance() const;
    float endSize() const;
    float endSizeVariance() const;
    float startSpin() const;
    float startSpinVariance() const;
    float endSpin() const;
    float endSpinVariance() const;
    engine::CCPoint gravity() const;
    float radialAcceleration() const;
    float radialAccelerationVariance() const;
    float speed() const;
    float speedVariance() const;
    float angle() const;
    float angleVariance() const;
    float life() const;
    float lifeVariance() const;
    // The stop at exactly that position, else (0, 0, 0, 1).
    QZPColor colorAt(float position) const;
    // Same exact-stop lookup and opaque black fallback as colorAt, on the variation gradient.
    QZPColor colorVariationAt(float position) const;
    // 1 relative, 2 grouped, 0 free (and anything else).
    int positionType() const;
    // The variance carried by the position attribute.
    engine::CCPoint positionVariance() const;

private:
    QZPAttributeSprite* m_texture;
    QZPAttributeFloat* m_totalParticles;
    QZPAttributeFloat* m_emissionRate;
    QZPAttributeBoolean* m_blendAdditive;
    QZPAttributeFloat* m_startSize;
    QZPAttributeFloat* m_endSize;
    QZPAttributeFloat* m_startSpin;
    QZPAttributeFloat* m_endSpin;
    QZPAttributePoint* m_gravity;
    QZPAttributeFloat* m_radialAcceleration;
    QZPAttributeFloat* m_speed;
    QZPAttributeFloat* m_angle;
    QZPAttributeFloat* m_life;
    // Gradient whose stops colorAt reads; starts with stops at 0 and 1.
    QZPAttributeGradient* m_color;
    QZPAttributeGradient* m_colorVariation;
    QZPAttributeEnum* m_positionType;
};
