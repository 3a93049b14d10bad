/*
 * Declares the Transform trigger model. Each of the five modifiers has a value getter and an
 * attribute getter. The attribute getter returns the attribute itself, which carries the empty
 * flags the value getters do not report.
 */
#pragma once

#include "engine/base/CCGeometry.h"
#include "model/catalogue/QZModelObjectAssetEffect.h"

class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributePoint;

// A trigger that changes the transform and velocities of the objects that
// touch it; modifiers marked empty are not applied.
class QZModelObjectAssetLogic : public QZModelObjectAssetEffect {
public:
    QZModelObjectAssetLogic();

    engine::CCPoint positionModifier() const;
    float rotationModifier() const;
    engine::CCPoint scaleModifier() const;
    engine::CCPoint linearVelocityModifier() const;
    float angularVelocityModifier() const;
    // The stored key of the chosen affected asset; the constructor offers only None.
    std::string affectedAsset() const;
    // The stored key of the chosen operation, such as kAdd, kMultiply or kReplace.
    std::string affectOperation() const;
    // The point attribute itself, whose per-axis empty flags tell whether x or y was set.
    QZPAttributePoint* positionModifierAttribute() const { return m_position; }
    // The float attribute itself, whose empty flag tells whether a rotation was set.
    QZPAttributeFloat* rotationModifierAttribute() const { return m_rotation; }
    QZPAttributePoint* scaleModifierAttribute() const { return m_scale; }
    QZPAttributePoint* linearVelocityModifierAttribute() const { return m_linearVelocity; }
    QZPAttributeFloat* angularVelocityModifierAttribute() const { return m_angularVelocity; }

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetLogic(); }

private:
    QZPAttributePoint* m_position;
    QZPAttributeFloat* m_rotation;
    QZPAttributePoint* m_scale;
    QZPAttributePoint* m_linearVelocity;
    QZPAttributeFloat* m_angularVelocity;
    QZPAttributeEnum* m_affectedAsset;
    QZPAttributeEnum* m_affectOperation;
};
