#pragma once

#include "engine/base/CCObject.h"

#include <vector>

namespace engine {

// An ordered list that retains what it holds.
class CCArray final : public CCObject {
public:
    CCArray() = default;
    ~CCArray() override;

    static CCArray* create();
    static CCArray* createWithCapacity(unsigned int capacity);
    // A new array holding the same objects (shallow, retained again).
    CCArray* copy() const;

    unsigned int count() const { return static_cast<unsigned int>(m_objects.size()); }
    bool empty() const { return m_objects.empty(); }
    // Room for this many objects without growing.
    void reserve(unsigned int capacity) { m_objects.reserve(capacity); }
    // Null past the end.
    CCObject* objectAtIndex(unsigned int index) const { return index < m_objects.size() ? m_objects[index] : nullptr; }
    CCObject* lastObject() const;
    // Index of the first occurrence, or UINT_MAX.
    unsigned int indexOfObject(const CCObject* object) const;
    bool containsObject(const CCObject* object) const;

    void addObject(CCObject* object);
    void addObjectsFromArray(const CCArray* other);
    void insertObject(CCObject* object, unsigned int index);
    // Removes the first occurrence.
    void removeObject(CCObject* object);
    void removeObjectAtIndex(unsigned int index);
    void removeLastObject();
    void removeAllObjects();
    void replaceObjectAtIndex(unsigned int index, CCObject* object);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);

    // Releases the object at the index and leaves its slot empty (null), so
    // the indices of the others stay put. For an owner that removes many
    // objects in a row and closes the gaps once with removeEmptySlots();
    // it must not hand the array out while slots are empty.
    void clearObjectAtIndex(unsigned int index);
    void removeEmptySlots();

    std::vector<CCObject*>::const_iterator begin() const { return m_objects.begin(); }
    std::vector<CCObject*>::const_iterator end() const { return m_objects.end(); }
    const std::vector<CCObject*>& data() const { return m_objects; }

private:
    std::vector<CCObject*> m_objects;
};

} // namespace engine
