/*
 * Keeps a vector of retained pointers: each insert retains, each removal releases after the slot
 * is gone, and the destructor releases all that remain. Null is refused on insert but may appear
 * through clearObjectAtIndex, so the release paths check for it.
 */
#include "engine/base/CCArray.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace engine {

CCArray::~CCArray() { removeAllObjects(); }

CCArray* CCArray::create()
{
    auto* array = new CCArray();
    // The array comes owned by the autorelease pool; the caller must retain it to keep it past the
    // frame.
    array->autorelease();
    return array;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity)
{
    CCArray* array = create();
    array->m_objects.reserve(capacity);
    return array;
}

CCArray* CCArray::copy() const
{
    CCArray* array = createWithCapacity(count());
    array->addObjectsFromArray(this);
    return array;
}

CCObject* CCArray::lastObject() const { return m_objects.empty() ? nullptr : m_objects.back(); }

unsigned int CCArray::indexOfObject(const CCObject* object) const
{
    const auto it = std::find(m_objects.begin(), m_objects.end(), object);
    return it == m_objects.end() ? UINT_MAX : static_cast<unsigned int>(it - m_objects.begin());
}

bool CCArray::containsObject(const CCObject* object) const { return indexOfObject(object) != UINT_MAX; }

void CCArray::addObject(CCObject* object)
{
    if (!object) return;
    object->retain();
    m_objects.push_back(object);
}

void CCArray::addObjectsFromArray(const CCArray* other)
{
    if (!other) return;
    // Copied first so that adding the array to itself ends: [a, b] becomes [a, b, a, b], with each
    // object retained again.
    const std::vector<CCObject*> objects = other->m_objects; // other may be this
    for (CCObject* object : objects) addObject(object);
}

void CCArray::insertObject(CCObject* object, unsigned int index)
{
    if (!object) return;
    object->retain();
    // An index past the end clamps to appending: index 10 on three objects inserts at 3.
    index = std::min<unsigned int>(index, count());
    m_objects.insert(m_objects.begin() + index, object);
}

void CCArray::removeObject(CCObject* object)
{
    const unsigned int index = indexOfObject(object);
    if (index != UINT_MAX) removeObjectAtIndex(index);
}

void CCArray::removeObjectAtIndex(unsigned int index)
{
    if (index >= m_objects.size()) return;
    CCObject* object = m_objects[index];
    // Erased before release, so if release destroys the object the array no longer holds its
    // pointer.
    m_objects.erase(m_objects.begin() + index);
    if (object) object->release();
}

void CCArray::removeLastObject()
{
    if (!m_objects.empty()) removeObjectAtIndex(count() - 1);
}

void CCArray::removeAllObjects()
{
    std::vector<CCObject*> objects;
    // Swapped out first, so the array is already empty if a release leads back into it.
    objects.swap(m_objects);
    for (CCObject* object : objects)
        if (object) object->release();
}

void CCArray::clearObjectAtIndex(unsigned int index)
{
    if (index >= m_objects.size() || !m_objects[index]) return;
    CCObject* object = std::exchange(m_objects[index], nullptr);
    object->release();
}

void CCArray::removeEmptySlots()
{
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), nullptr), m_objects.end());
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object)
{
    if (index >= m_objects.size() || !object) return;
    // Retaining before releasing keeps the object alive when it replaces itself; after the swap,
    // `object` holds the old pointer.
    object->retain();
    std::swap(m_objects[index], object);
    object->release();
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2)
{
    if (index1 >= m_objects.size() || index2 >= m_objects.size()) return;
    std::swap(m_objects[index1], m_objects[index2]);
}

} // namespace engine
