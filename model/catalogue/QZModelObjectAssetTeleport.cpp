/*
 * Builds the portal effect's editable attributes after a Properties group, then reads them back
 * through plain getters. The constructor registers each attribute and sets its value and default
 * together. A newly placed portal therefore starts with group 0, deletes its input object, is
 * single use, is not exit-only and searches a radius of 600. The inherited opacity attribute is
 * hidden.
 */
#include "model/catalogue/QZModelObjectAssetTeleport.h"

#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeBoolean.h"

QZModelObjectAssetTeleport::QZModelObjectAssetTeleport()
    : QZModelObjectAssetEffect("QZModelObjectAssetTeleport", "Portal", OwnShape::Polygon, 60)
{
    addAttribute("Properties", kQZPAttributeGroup);
    m_groupId = addAttributeOf<QZPAttributeFloat>("Group ID", kQZPAttributeFloat);
    m_groupId->setValueAndDefault(0);
    m_deleteInputObject = addAttributeOf<QZPAttributeBoolean>("Delete Input Object", kQZPAttributeBoolean);
    m_deleteInputObject->setValueAndDefault(true);
    m_singleUse = addAttributeOf<QZPAttributeBoolean>("Single Use", kQZPAttributeBoolean);
    m_singleUse->setValueAndDefault(true);
    m_exitOnly = addAttributeOf<QZPAttributeBoolean>("Exit Only", kQZPAttributeBoolean);
    m_exitOnly->setValueAndDefault(false);
    m_searchRadius = addAttributeOf<QZPAttributeFloat>("Search Radius", kQZPAttributeFloat);
    m_searchRadius->setValueAndDefault(600);
    opacityAttribute()->setVisible(false);
}

// Each getter dereferences a pointer the constructor always sets, so it returns the current
// attribute value.
float QZModelObjectAssetTeleport::groupId() const { return m_groupId->value(); }
bool QZModelObjectAssetTeleport::deleteInputObject() const { return m_deleteInputObject->value(); }
bool QZModelObjectAssetTeleport::singleUse() const { return m_singleUse->value(); }
bool QZModelObjectAssetTeleport::exitOnly() const { return m_exitOnly->value(); }
float QZModelObjectAssetTeleport::searchRadius() const { return m_searchRadius->value(); }
