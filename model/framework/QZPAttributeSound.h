/*
 * value() and sound() return the same pointer. setValue and copyFrom call valueChanged, while
 * loadLinks sets the pointer without calling it.
 */
#pragma once

#include "model/framework/QZPAttribute.h"

// A reference to a sound model ("QZModelSound").
class QZPAttributeSound : public QZPAttribute {
public:
    QZPAttributeSound(QZModel* model, int option);

    QZModel* value() const { return m_sound; }
    QZModel* sound() const { return m_sound; }
    void setValue(QZModel* sound);

    void loadLinks(engine::PropertyListView entry) override;
    engine::CCDictionary* linksDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;

private:
    QZModel* m_sound = nullptr;
};
