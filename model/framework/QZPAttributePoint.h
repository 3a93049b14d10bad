#pragma once

#include "engine/base/CCGeometry.h"
#include "model/framework/QZPAttribute.h"

// A point with a random variation, per-axis "empty" flags and per-axis curves.
class QZPAttributePoint : public QZPAttribute {
public:
    QZPAttributePoint(QZModel* model, int option);

    engine::CCPoint value() const { return m_value; }
    engine::CCPoint variableValue() const { return m_variableValue; }
    engine::CCPoint defaultValue() const { return m_defaultValue; }
    bool isXEmpty() const { return m_isXEmpty; }
    bool isYEmpty() const { return m_isYEmpty; }
    bool useDefault() const { return m_useDefault; }
    // Two draws of the game's generator: the first for y, the second for x.
    engine::CCPoint randomValue() const;
    // (x curve, y curve) of the state at the time; an axis without a curve gives 0.
    engine::CCPoint animatedValue(float time, unsigned int state) const;

    void setValue(const engine::CCPoint& value, bool silent = false);
    void setValueAndDefault(const engine::CCPoint& value);
    void setVariableValue(const engine::CCPoint& value) { m_variableValue = value; }
    void setUseDefault(bool useDefault) { m_useDefault = useDefault; }
    void setXEmpty(bool empty) { m_isXEmpty = empty; }
    void setYEmpty(bool empty) { m_isYEmpty = empty; }
    void addKeyFrame(const engine::CCPoint& value, float time, unsigned int state);
    const QZCurveMap& curveMapX() const { return m_curvesX; }
    const QZCurveMap& curveMapY() const { return m_curvesY; }

    void loadValues(engine::PropertyListView entry) override;
    engine::CCDictionary* valuesDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;
    void debugPrint() const override;
    std::vector<int> curvePoints(unsigned int state) const override;
    std::vector<QZAnimationCurve*> curves(unsigned int state) const override;
    void setCurves(const std::vector<QZAnimationCurve*>& curves, unsigned int state) override;

private:
    engine::CCPoint m_variableValue;
    engine::CCPoint m_value;
    engine::CCPoint m_defaultValue;
    bool m_isXEmpty = false;
    bool m_isYEmpty = false;
    bool m_useDefault = true;
    QZCurves m_curvesX;
    QZCurves m_curvesY;
};
