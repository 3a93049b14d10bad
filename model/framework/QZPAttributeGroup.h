#pragma once

#include "model/framework/QZPAttribute.h"

#include <vector>

// A heading that gathers attributes; it holds its children (retained).
class QZPAttributeGroup : public QZPAttribute {
public:
    QZPAttributeGroup(QZModel* model, int option);
    ~QZPAttributeGroup() override;

    void addChild(QZPAttribute* child);
    const std::vector<QZPAttribute*>& children() const { return m_children; }

    void update(float dt) override;
    // Reads nothing, not even "visible".
    void loadValues(engine::PropertyListView entry) override;
    void copyFrom(const QZPAttribute* source) override;
    void show() override;
    void hide() override;

private:
    std::vector<QZPAttribute*> m_children;
};
