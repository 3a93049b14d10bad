/*
 * Builds the Gatekeeper effect with a circle fitted to a 60 box and a Passed Amount float under
 * Properties. The float starts at 1, also its default. Opacity is hidden from the shown
 * attributes.
 */
#include "model/catalogue/QZModelObjectAssetGatekeeper.h"

#include "model/framework/QZPAttributeFloat.h"


QZModelObjectAssetGatekeeper::QZModelObjectAssetGatekeeper()
    : QZModelObjectAssetEffect("QZModelObjectAssetGatekeeper", "Gatekeeper", OwnShape::Circle, 60)
{
    addAttribute("Properties", kQZPAttributeGroup);
    m_passedAmount = addAttributeOf<QZPAttributeFloat>("Passed Amount", kQZPAttributeFloat);
    m_passedAmount->setValueAndDefault(1);
    opacityAttribute()->setVisible(false);
}

float QZModelObjectAssetGatekeeper::passedAmount() const { return m_passedAmount->value(); }
