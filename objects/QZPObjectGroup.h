#pragma once
// A group of placed objects whose drawing order is sorted again every frame
// by their x or y position: depth sorting for top-down and isometric
// scenes. Characters are matched by kind, since the selected character
// replaces the placed one at run time.

#include "objects/QZPObject.h"

#include <vector>

class QZModelObjectGroup;

class QZPObjectGroup : public QZPObject {
public:
    // Sorted members never start above this z order.
    static constexpr int kHighestBaseZOrder = 10000;

    // A new autoreleased group object; null for a null model.
    static QZPObjectGroup* create(QZModelObjectGroup* model);

    // Replaces the object update: no components, no on-screen test.
    void update(float dt) override;
    QZModel* model() const override;

    // Whether a comes before b (gets the lower z order).
    bool compareObjects(const engine::CCNode* a, const engine::CCNode* b) const;
    // The layer's children that belong to the group, in the layer's order.
    std::vector<engine::CCNode*> members() const;

private:
    explicit QZPObjectGroup(QZModelObjectGroup* model);

    QZModelObjectGroup* m_model; // not retained: the section model owns it
};
