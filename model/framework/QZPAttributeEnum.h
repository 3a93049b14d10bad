#pragma once

#include "model/framework/QZPAttribute.h"

// The item key of a selected choice ("kNoAds"); the item list itself is not kept.
class QZPAttributeEnum : public QZPAttribute {
public:
    QZPAttributeEnum(QZModel* model, int option);

    std::string value() const { return m_value; }
    const std::string& valueRef() const { return m_value; }
    void setValue(std::string_view key);
    // Selects the key only while nothing is selected; the label is not kept.
    void addItem(std::string_view label, std::string_view key);

    void loadValues(engine::PropertyListView entry) override;
    engine::CCDictionary* valuesDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;

private:
    std::string m_value;
};
