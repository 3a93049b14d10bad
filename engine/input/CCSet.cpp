/*
 * Holds objects in a vector in insertion order. Each object is retained once when added and
 * released when removed, and duplicates are found by a linear search.
 */
#include "engine/input/CCSet.h"

#include <algorithm>

namespace engine {

CCSet::~CCSet() { removeAllObjects(); }

CCSet* CCSet::create()
{
    auto* set = new CCSet();
    // create returns an autoreleased set, while copy returns one reference that the caller owns.
    set->autorelease();
    return set;
}

CCSet* CCSet::copy() const
{
    auto* set = new CCSet();
    for (CCObject* object : m_objects) set->addObject(object);
    return set;
}

void CCSet::addObject(CCObject* object)
{
    if (!object || containsObject(object)) return;
    object->retain();
    m_objects.push_back(object);
}

void CCSet::removeObject(CCObject* object)
{
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end()) return;
    m_objects.erase(it);
    // The object leaves the vector before its release, which may destroy it.
    object->release();
}

void CCSet::removeAllObjects()
{
    std::vector<CCObject*> objects;
    // Swapping first means a release that reaches back into this set sees it already empty.
    objects.swap(m_objects);
    for (CCObject* object : objects) object->release();
}

bool CCSet::containsObject(const CCObject* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
