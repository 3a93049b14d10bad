#pragma once

#include "model/framework/QZPAttribute.h"

// A reference to a sprite container model ("QZModelSpriteContainer").
class QZPAttributeSprite : public QZPAttribute {
public:
    QZPAttributeSprite(QZModel* model, int option);

    QZModel* value() const { return m_container; }
    QZModel* container() const { return m_container; }
    bool useEffects() const { return m_useEffects; }
    // The container takes this attribute's effects flag; then the owner hears of the change.
    void setContainer(QZModel* container);
    void setUseEffects(bool useEffects) { m_useEffects = useEffects; }

    void loadLinks(engine::PropertyListView entry) override;
    engine::CCDictionary* linksDictionary() const override;
    void copyFrom(const QZPAttribute* source) override;

private:
    QZModel* m_container = nullptr;
    bool m_useEffects = false;
};
