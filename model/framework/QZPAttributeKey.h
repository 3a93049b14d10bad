#pragma once

#include "model/framework/QZPAttribute.h"

// A key code in the editor's key numbering (Qt::Key codes); -1 is no key.
class QZPAttributeKey : public QZPAttribute {
public:
    QZPAttributeKey(QZModel* model, int option);

    int value() const { return m_value; }
    int defaultValue() const { return m_defaultValue; }
    void setValue(int key);
    void setValueAndDefault(int key);

    void loadValues(engine::PropertyListView entry) override;
    engine::CCDictionary* valuesDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;

private:
    int m_value = -1;
    int m_defaultValue = -1;
};
