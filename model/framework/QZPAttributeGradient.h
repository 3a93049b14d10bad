#pragma once

#include "model/framework/QZPAttribute.h"
#include "model/framework/QZPAttributeColor.h"

#include <map>

// Colour stops by exact position.
class QZPAttributeGradient : public QZPAttribute {
public:
    QZPAttributeGradient(QZModel* model, int option);

    void setStop(float position, const QZPColor& color) { m_stops[position] = color; }
    // The colour of the stop at exactly that position, or null.
    const QZPColor* findStop(float position) const;
    const std::map<float, QZPColor>& stops() const { return m_stops; }

    void loadValues(engine::PropertyListView entry) override;
    engine::CCDictionary* valuesDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;

private:
    std::map<float, QZPColor> m_stops;
};
