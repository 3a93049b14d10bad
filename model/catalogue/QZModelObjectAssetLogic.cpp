/*
 * Builds the Transform trigger's attributes and reads them back. The five modifiers start empty
 * with use-default off, so none holds a value until one is given. Two enums pick the affected
 * asset and whether a modifier adds, multiplies or replaces.
 */
#include "model/catalogue/QZModelObjectAssetLogic.h"

#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributePoint.h"

using engine::CCPoint;

QZModelObjectAssetLogic::QZModelObjectAssetLogic()
    : QZModelObjectAssetEffect("QZModelObjectAssetLogic", "Transform", OwnShape::Polygon, 60)
{
    // Opacity is hidden from the shown attributes.
    opacityAttribute()->setVisible(false);
    auto* properties = addAttributeOf<QZPAttributeGroup>("Properties", kQZPAttributeGroup);
    // Each point modifier is added into the Properties group with both x and y marked empty, so
    // neither axis has a value until set.
    auto point = [this, properties](const char* name) {
        auto* a = addAttributeOf<QZPAttributePoint>(name, kQZPAttributePoint, 0, properties);
        a->setXEmpty(true);
        a->setYEmpty(true);
        a->setUseDefault(false);
        return a;
    };
    // Float modifiers are added the same way into Properties and start empty.
    auto number = [this, properties](const char* name) {
        auto* a = addAttributeOf<QZPAttributeFloat>(name, kQZPAttributeFloat, 0, properties);
        a->setEmpty(true);
        a->setUseDefault(false);
        return a;
    };
    m_position = point("Position Modifier");
    m_rotation = number("Rotation Modifier");
    m_scale = point("Scale Modifier");
    m_linearVelocity = point("Linear Velocity Modifier");
    m_angularVelocity = number("Angular Velocity Modifier");
    m_affectedAsset = addAttributeOf<QZPAttributeEnum>("Affected asset", kQZPAttributeEnum, 0, properties);
    // Only the None choice is offered.
    m_affectedAsset->addItem("None", "None");
    m_affectOperation = addAttributeOf<QZPAttributeEnum>("Affect operation", kQZPAttributeEnum, 0, properties);
    // The second string is the stored key that affectOperation returns, e.g. choosing Multiply
    // gives kMultiply.
    m_affectOperation->addItem("Add", "kAdd");
    m_affectOperation->addItem("Multiply", "kMultiply");
    m_affectOperation->addItem("Replace", "kReplace");
}

CCPoint QZModelObjectAssetLogic::positionModifier() const { return m_position->value(); }
float QZModelObjectAssetLogic::rotationModifier() const { return m_rotation->value(); }
CCPoint QZModelObjectAssetLogic::scaleModifier() const { return m_scale->value(); }
CCPoint QZModelObjectAssetLogic::linearVelocityModifier() const { return m_linearVelocity->value(); }
float QZModelObjectAssetLogic::angularVelocityModifier() const { return m_angularVelocity->value(); }
// Returns the stored key of the chosen item, not its label.
std::string QZModelObjectAssetLogic::affectedAsset() const { return m_affectedAsset->value(); }
std::string QZModelObjectAssetLogic::affectOperation() const { return m_affectOperation->value(); }
