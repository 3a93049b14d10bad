#pragma once

#include "engine/base/CCGeometry.h"
#include "model/catalogue/QZModelObjectButton.h"

// A button that gives the player a power-up from the stored inventory, with
// a count label and a timed refill. Its action key is the power-up asset's id.
class QZModelObjectButtonPowerup : public QZModelObjectButton {
public:
    QZModelObjectButtonPowerup();

    std::string powerupSelection() const { return action(); }
    bool forceActionOnPress() const;
    bool isAboveCharacter() const;
    bool unlimitedUse() const;
    engine::CCPoint labelOffset() const;
    float labelScale() const;
    int maxRefill() const;
    int refillTimeout() const;
    bool refillAtStart() const;

    // Offers the power-up assets as choices, keeping the selection.
    void refreshPowerupChoices();
    static void refreshAll();

protected:
    QZModelObjectImage* makeSameClass() const override { return new QZModelObjectButtonPowerup(); }

private:
    QZPAttributeBoolean* m_forceActionOnPress;
    QZPAttributeEnum* m_layering;
    QZPAttributeFloat* m_visibilityThreshold;
    QZPAttributePoint* m_labelOffset;
    QZPAttributeFloat* m_labelScale;
    QZPAttributeBoolean* m_unlimitedUse;
    QZPAttributeFloat* m_maxRefill;
    QZPAttributeFloat* m_refillTimeout;
    QZPAttributeBoolean* m_refillAtStart;
};
