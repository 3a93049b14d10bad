/*
 * Declares a plain RGBA value type and the colour attribute that holds one.
 */
#pragma once

#include "model/framework/QZPAttribute.h"

struct QZPColor {
    float r = 0;
    float g = 0;
    float b = 0;
    // Alpha starts at 1 with the others at 0, so a default colour is opaque black.
    float a = 1;
    // Exact float comparison, channel by channel.
    bool operator==(const QZPColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// A colour of four float channels.
class QZPAttributeColor : public QZPAttribute {
public:
    QZPAttributeColor(QZModel* model, int option);

    QZPColor value() const { return m_color; }
    void setValue(const QZPColor& color);
    // Skips valueChanged.
    void setValueSilently(const QZPColor& color) { m_color = color; }

    void loadValues(engine::PropertyListView entry) override;
    engine::CCDictionary* valuesDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;

private:
    QZPColor m_color;
};
