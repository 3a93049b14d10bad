#pragma once

#include "engine/base/CCObject.h"

#include <vector>

namespace engine {

// A small retaining set of objects in insertion order; the touches handed to
// standard touch delegates travel in it.
class CCSet : public CCObject {
public:
    CCSet() = default;
    ~CCSet() override;

    static CCSet* create();
    CCSet* copy() const;

    void addObject(CCObject* object);
    void removeObject(CCObject* object);
    void removeAllObjects();
    bool containsObject(const CCObject* object) const;
    unsigned int count() const { return static_cast<unsigned int>(m_objects.size()); }
    // The first object, or null when empty.
    CCObject* anyObject() const { return m_objects.empty() ? nullptr : m_objects.front(); }

    std::vector<CCObject*>::const_iterator begin() const { return m_objects.begin(); }
    std::vector<CCObject*>::const_iterator end() const { return m_objects.end(); }

private:
    std::vector<CCObject*> m_objects;
};

} // namespace engine
