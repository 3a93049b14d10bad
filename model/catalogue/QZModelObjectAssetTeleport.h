/*
 * Declares the portal effect model. Its getters read the five attributes the constructor creates,
 * and makeSameClass gives the effect base an empty instance of this class to copy into.
 */
#pragma once

#include "model/catalogue/QZModelObjectAssetEffect.h"

class QZPAttributeBoolean;
class QZPAttributeFloat;

// The placed "Portal" object model.
class QZModelObjectAssetTeleport : public QZModelObjectAssetEffect {
public:
    QZModelObjectAssetTeleport();

    float groupId() const;
    bool deleteInputObject() const;
    bool singleUse() const;
    bool exitOnly() const;
    float searchRadius() const;

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetTeleport(); }

private:
    QZPAttributeFloat* m_groupId;
    QZPAttributeBoolean* m_deleteInputObject;
    QZPAttributeBoolean* m_singleUse;
    QZPAttributeBoolean* m_exitOnly;
    QZPAttributeFloat* m_searchRadius;
};
