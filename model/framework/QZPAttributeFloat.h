/*
 * Declares the ranged float attribute; setMin and setMax change the range without re-clamping the
 * current value, and the inline flag setters do not notify.
 */
#pragma once

#include "model/framework/QZPAttribute.h"

// A float with a range, a random variation and per-state curves.
class QZPAttributeFloat : public QZPAttribute {
public:
    QZPAttributeFloat(QZModel* model, int option);

    float value() const { return m_value; }
    // Truncated toward zero; saturates instead of overflowing.
    int intValue() const;
    float variableValue() const { return m_variableValue; }
    float defaultValue() const { return m_defaultValue; }
    float minimum() const { return m_minimum; }
    float maximum() const { return m_maximum; }
    bool isEmpty() const { return m_isEmpty; }
    bool useDefault() const { return m_useDefault; }
    bool useDefaultVariable() const { return m_useDefaultVariable; }
    // value + variation x (r / 32767 x 2 - 1), one draw of the game's generator.
    float randomValue() const;
    // The state's curve at the time; 0 when the state has none.
    float animatedValue(float time, unsigned int state) const;

    // Clamped to the range; silent skips the notification.
    void setValue(float value, bool silent = false);
    // Clamps, then makes the result the default, without notifying.
    void setValueAndDefault(float value);
    // Converted to float, clamped, then notified.
    void setIntValue(int value);
    // Sets the spread and makes it the default, notifying.
    void setVariableValue(float value);
    void setMin(float minimum) { m_minimum = minimum; }
    void setMax(float maximum) { m_maximum = maximum; }
    void setUseDefault(bool useDefault) { m_useDefault = useDefault; }
    void setEmpty(bool empty) { m_isEmpty = empty; }
    // Creates a default curve for a state without one before appending.
    void addKeyFrame(float value, float time, unsigned int state);
    const QZCurveMap& curveMap() const { return m_curves; }

    void loadValues(engine::PropertyListView entry) override;
    engine::CCDictionary* valuesDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;
    void debugPrint() const override;
    std::vector<int> curvePoints(unsigned int state) const override;
    std::vector<QZAnimationCurve*> curves(unsigned int state) const override;
    void setCurves(const std::vector<QZAnimationCurve*>& curves, unsigned int state) override;

private:
    float clamped(float value) const;

    // Start at -FLT_MAX and FLT_MAX, which leaves clamping without effect until a range is set.
    float m_minimum;
    float m_maximum;
    bool m_isEmpty = false;
    bool m_useDefault = true;
    bool m_useDefaultVariable = true;
    // Compared with m_value when saving; set only through setValueAndDefault.
    float m_defaultValue = 0;
    // Compared with m_variableValue when saving; set only through setVariableValue.
    float m_variableDefault = 0;
    float m_variableValue = 0;
    float m_value = 0;
    QZCurves m_curves;
};
