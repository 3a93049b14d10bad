/*
 * Builds one particle emitter's attributes with their starting values and turns them into the
 * numbers a particle system uses. Plain floats keep one value. Varied floats also carry a
 * variance, read by the matching Variance getter. Colors come from two gradients looked up by
 * exact stop, and the position type enum is mapped to an integer.
 */
#include "model/catalogue/QZModelObjectAssetParticlesEmitter.h"

#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGradient.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeSprite.h"

#include <algorithm>

using engine::CCPoint;

QZModelObjectAssetParticlesEmitter::QZModelObjectAssetParticlesEmitter()
    : QZModelObjectAsset("QZModelObjectAssetParticlesEmitter")
{
    // Position gets option 1; positionVariance later reads the variance this attribute carries.
    positionAttribute()->setOption(1);
    addAttribute("Image", kQZPAttributeGroup);
    m_texture = addAttributeOf<QZPAttributeSprite>("Texture", kQZPAttributeSprite);
    m_texture->setUseEffects(true);
    addAttribute("Properties", kQZPAttributeGroup);
    // Adds a float whose starting value is also its default.
    auto number = [this](const char* name, float value) {
        auto* a = addAttributeOf<QZPAttributeFloat>(name, kQZPAttributeFloat);
        a->setValueAndDefault(value);
        return a;
    };
    // Adds a float with option 1, whose value is also its default, plus a variance. E.g. Speed is
    // 60 with variance 20, Life 3 with 0.25.
    auto varied = [this](const char* name, float value, float variance) {
        auto* a = addAttributeOf<QZPAttributeFloat>(name, kQZPAttributeFloat, 1);
        a->setValueAndDefault(value);
        a->setVariableValue(variance);
        return a;
    };
    // Total Particles starts at 150; totalParticles later bounds it.
    m_totalParticles = number("Total Particles", 150);
    // 150 / 3 is exactly 50, truncated through int, so Emission Rate starts at 50, one third of
    // the starting Total Particles.
    m_emissionRate = number("Emission Rate", static_cast<float>(static_cast<int>(150.0f / 3.0f)));
    m_blendAdditive = addAttributeOf<QZPAttributeBoolean>("Blend Additive", kQZPAttributeBoolean);
    m_startSize = varied("Start Size", 50, 0);
    m_endSize = varied("End Size", 50, 0);
    m_startSpin = varied("Start Spin", 0, 0);
    m_endSpin = varied("End Spin", 0, 0);
    // Gravity is left at whatever the point attribute starts with.
    m_gravity = addAttributeOf<QZPAttributePoint>("Gravity", kQZPAttributePoint);
    m_radialAcceleration = varied("Radial Acceleration", 0, 0);
    m_speed = varied("Speed", 60, 20);
    m_angle = varied("Angle", 90, 10);
    m_life = varied("Life", 3, 0.25f);
    m_color = addAttributeOf<QZPAttributeGradient>("Color", kQZPAttributeGradient);
    // The color gradient has one stop at 0 and one at 1, so colorAt finds a stop only at those two
    // positions until more are added.
    m_color->setStop(0, QZPColor{1, 1, 1, 1});
    m_color->setStop(1, QZPColor{0, 0, 0, 1});
    m_colorVariation = addAttributeOf<QZPAttributeGradient>("Color Variation", kQZPAttributeGradient);
    // Variation starts as all-zero stops at both ends.
    m_colorVariation->setStop(0, QZPColor{0, 0, 0, 0});
    m_colorVariation->setStop(1, QZPColor{0, 0, 0, 0});
    m_positionType = addAttributeOf<QZPAttributeEnum>("Position Type", kQZPAttributeEnum);
    m_positionType->addItem("Free", "kCCPositionTypeFree");
    m_positionType->addItem("Relative", "kCCPositionTypeRelative");
    m_positionType->addItem("Grouped", "kCCPositionTypeGrouped");
    // Relative is made the starting choice, so positionType returns 1 until the value changes.
    m_positionType->setValue("kCCPositionTypeRelative");
}

QZModel* QZModelObjectAssetParticlesEmitter::duplicate()
{
    // Copies this emitter's attributes into a fresh emitter and registers it through the store.
    return QZStoreAccess::registeredCopy(new QZModelObjectAssetParticlesEmitter(), this);
}

// The texture model is the sprite attribute's container.
QZModel* QZModelObjectAssetParticlesEmitter::texture() const { return m_texture->container(); }

int QZModelObjectAssetParticlesEmitter::totalParticles() const
{
    // The count is clamped after conversion, so -5 gives 0 and 25000 gives 10000.
    return std::clamp(m_totalParticles->intValue(), 0, kMaxTotalParticles);
}

float QZModelObjectAssetParticlesEmitter::emissionRate() const { return m_emissionRate->value(); }
bool QZModelObjectAssetParticlesEmitter::blendAdditive() const { return m_blendAdditive->value(); }
float QZModelObjectAssetParticlesEmitter::startSize() const { return m_startSize->value(); }
float QZModelObjectAssetParticlesEmitter::startSizeVariance() const { return m_startSize->variableValue(); }
float QZModelObjectAssetParticlesEmitter::endSize() const { return m_endSize->value(); }
float QZModelObjectAssetParticlesEmitter::endSizeVariance() const { return m_endSize->variableValue(); }
float QZModelObjectAssetParticlesEmitter::startSpin() const { return m_startSpin->value(); }
float QZModelObjectAssetParticlesEmitter::startSpinVariance() const { return m_startSpin->variableValue(); }
float QZModelObjectAssetParticlesEmitter::endSpin() const { return m_endSpin->value(); }
float QZModelObjectAssetParticlesEmitter::endSpinVariance() const { return m_endSpin->variableValue(); }
CCPoint QZModelObjectAssetParticlesEmitter::gravity() const { return m_gravity->value(); }
float QZModelObjectAssetParticlesEmitter::radialAcceleration() const { return m_radialAcceleration->value(); }
float QZModelObjectAssetParticlesEmitter::radialAccelerationVariance() const
{
    return m_radialAcceleration->variableValue();
}
float QZModelObjectAssetParticlesEmitter::speed() const { return m_speed->value(); }
float QZModelObjectAssetParticlesEmitter::speedVariance() const { return m_speed->variableValue(); }
float QZModelObjectAssetParticlesEmitter::angle() const { return m_angle->value(); }
float QZModelObjectAssetParticlesEmitter::angleVariance() const { return m_angle->variableValue(); }
float QZModelObjectAssetParticlesEmitter::life() const { return m_life->value(); }
float QZModelObjectAssetParticlesEmitter::lifeVariance() const { return m_life->variableValue(); }

QZPColor QZModelObjectAssetParticlesEmitter::colorAt(float position) const
{
    // findStop gives null when no stop sits at the position; e.g. 0.5 with stops only at 0 and 1
    // yields opaque black.
    const QZPColor* stop = m_color->findStop(position);
    return stop ? *stop : QZPColor{0, 0, 0, 1};
}

QZPColor QZModelObjectAssetParticlesEmitter::colorVariationAt(float position) const
{
    // Same lookup and fallback as colorAt, on the variation gradient.
    const QZPColor* stop = m_colorVariation->findStop(position);
    return stop ? *stop : QZPColor{0, 0, 0, 1};
}

int QZModelObjectAssetParticlesEmitter::positionType() const
{
    // Keys are compared, not labels; an unknown key falls through to 0.
    const std::string& key = m_positionType->valueRef();
    if (key == "kCCPositionTypeRelative") return 1;
    if (key == "kCCPositionTypeGrouped") return 2;
    return 0;
}

CCPoint QZModelObjectAssetParticlesEmitter::positionVariance() const
{
    // The position's variance comes from the position attribute, not from a separate field.
    return positionAttribute()->variableValue();
}
