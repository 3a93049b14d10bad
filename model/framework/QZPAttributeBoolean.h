/*
 * Declares the flag attribute; setValueAndDefault sets both without notifying, and setValue
 * notifies unless silent.
 */
#pragma once

#include "model/framework/QZPAttribute.h"

// A flag with per-state curves.
class QZPAttributeBoolean : public QZPAttribute {
public:
    QZPAttributeBoolean(QZModel* model, int option);

    bool value() const { return m_value; }
    bool defaultValue() const { return m_defaultValue; }
    void setValue(bool value, bool silent = false);
    void setValueAndDefault(bool value);
    const QZCurveMap& curveMap() const { return m_curves; }

    void loadValues(engine::PropertyListView entry) override;
    engine::CCDictionary* valuesDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;
    std::vector<int> curvePoints(unsigned int state) const override;
    std::vector<QZAnimationCurve*> curves(unsigned int state) const override;

private:
    bool m_value = false;
    // Compared against m_value when saving, so a value equal to it is left out of the saved entry.
    bool m_defaultValue = false;
    // Keyed by state; an entry may hold a null curve, which lookups treat as absent.
    QZCurves m_curves;
};
