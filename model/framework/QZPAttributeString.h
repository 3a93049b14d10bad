/*
 * value() returns a copy while valueRef() avoids one. The default is kept apart from the value, so
 * setValue changes the value without touching it.
 */
#pragma once

#include "model/framework/QZPAttribute.h"

// A text value, always written as "value".
class QZPAttributeString : public QZPAttribute {
public:
    QZPAttributeString(QZModel* model, int option);

    std::string value() const { return m_value; }
    const std::string& valueRef() const { return m_value; }
    std::string defaultValue() const { return m_defaultValue; }
    void setValue(const std::string& value);
    void setValueAndDefault(const std::string& value);

    void loadValues(engine::PropertyListView entry) override;
    engine::CCDictionary* valuesDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;

private:
    std::string m_value;
    std::string m_defaultValue;
};
