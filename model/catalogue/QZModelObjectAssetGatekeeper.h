/*
 * Declares the Gatekeeper effect; passedAmount returns the current value of the float attribute
 * the constructor adds and m_passedAmount keeps.
 */
#pragma once

#include "model/catalogue/QZModelObjectAssetEffect.h"

class QZPAttributeFloat;

// The placed "Gatekeeper" object model.
class QZModelObjectAssetGatekeeper : public QZModelObjectAssetEffect {
public:
    QZModelObjectAssetGatekeeper();

    float passedAmount() const;

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetGatekeeper(); }

private:
    QZPAttributeFloat* m_passedAmount;
};
