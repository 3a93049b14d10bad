/*
 * Works on sections in turn. Each step takes the head record and makes up to kBatch of its
 * children through the make callback. The record is then either finished with the nodes made for
 * it or sent to the back with its next index.
 */
#include "screens/field/CreationQueue.h"

#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObject.h"

void CreationQueue::add(QZModelLevelSection* section, const engine::CCPoint& origin)
{
    if (!section) return;
    Record record;
    record.origin = origin;
    record.section = section;
    m_records.push_back(std::move(record));
}

bool CreationQueue::step()
{
    if (m_records.empty()) return true;
    // The record leaves the queue while it is worked on: making a node may
    // add sections (and the queue's storage may move).
    Record record = std::move(m_records.front());
    m_records.pop_front();

    const std::vector<QZModelObject*> children = record.section->children();
    const int count = static_cast<int>(children.size());
    int index = record.nextIndex;
    // Null and hidden children still use up a slot: 45 children finish on the third step, when the
    // index reaches 45.
    for (int used = 0; used < kBatch; ++used, ++index) {
        if (index >= count) {
            // The record is not pushed back here, so its node references are released when this
            // call returns.
            m_finish(record.section, record.made);
            return true;
        }
        QZModelObject* child = children[static_cast<size_t>(index)];
        if (!child || child->isHidden()) continue;
        if (engine::CCNode* node = m_make(child, record.origin, record.section)) record.made.emplace_back(node);
    }
    // The index is saved so that the next turn resumes at the first child not yet visited.
    record.nextIndex = index;
    m_records.push_back(std::move(record));
    return false;
}
