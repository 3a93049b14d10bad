/*
 * Re-sorts the drawing order of a group's members every frame. members scans the layer's children
 * for objects the model contains, plus any character when the model says it contains one. update
 * takes the lowest z order among them (never above kHighestBaseZOrder), stable-sorts them with
 * compareObjects and assigns consecutive z orders from that base.
 */
#include "objects/QZPObjectGroup.h"

#include "model/catalogue/QZModelObjectGroup.h"

#include <algorithm>

using engine::CCNode;

QZPObjectGroup* QZPObjectGroup::create(QZModelObjectGroup* model)
{
    if (!model) return nullptr;
    auto* group = new QZPObjectGroup(model);
    // Autoreleased, unlike the background layer, so the caller must retain the group or attach it
    // to keep it.
    group->autorelease();
    return group;
}

QZPObjectGroup::QZPObjectGroup(QZModelObjectGroup* model) : m_model(model)
{
    setTypeFlags(kObjectTypeGroup);
}

QZModel* QZPObjectGroup::model() const
{
    return m_model;
}

std::vector<CCNode*> QZPObjectGroup::members() const
{
    std::vector<CCNode*> found;
    CCNode* layerNode = layer();
    if (!layerNode || !layerNode->getChildren()) return found;
    const bool characters = m_model->containsCharacter();
    for (engine::CCObject* child : *layerNode->getChildren()) {
        auto* object = dynamic_cast<QZPObject*>(child);
        // Skips the group's own node and any child that is not an object.
        if (!object || object == this) continue;
        if (m_model->containsObject(object->model()) || (characters && object->typeFlags() == kObjectTypeCharacter))
            found.push_back(object);
    }
    return found;
}

bool QZPObjectGroup::compareObjects(const CCNode* a, const CCNode* b) const
{
    const bool alongY = m_model->sortDirection() == "gAxisY";
    const float ca = alongY ? a->getPositionY() : a->getPositionX();
    const float cb = alongY ? b->getPositionY() : b->getPositionX();
    // "gSortAsc" puts the higher coordinate first; any other order puts the lower first. Ascending
    // along y with members at 10 and 50 gives 50 the base z order and 10 the next one.
    if (m_model->sortOrder() == "gSortAsc") return ca > cb;
    return ca < cb;
}

void QZPObjectGroup::update(float /*dt*/)
{
    if (!m_model || !m_model->autoDepthSorting() || m_model->objects().empty()) return;
    // Without a layer there is nothing to sort.
    CCNode* layerNode = layer();
    if (!layerNode) return;
    std::vector<CCNode*> sorted = members();
    if (sorted.empty()) return;

    int base = kHighestBaseZOrder;
    // Members at z orders 3, 7 and 12 give a base of 3 and are reordered to 3, 4 and 5.
    for (const CCNode* member : sorted) base = std::min(base, member->getZOrder());
    // The stable sort keeps the layer's order for members at equal coordinates.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](const CCNode* a, const CCNode* b) { return compareObjects(a, b); });
    for (size_t k = 0; k < sorted.size(); ++k) layerNode->reorderChild(sorted[k], base + static_cast<int>(k));
}
