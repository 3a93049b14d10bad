#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class CCObject;

// Keeps the references handed over by `autorelease` until `finalize` drops
// them; the director drains it once per frame.
class CCPoolManager {
public:
    static CCPoolManager* sharedPoolManager();
    static void purgePoolManager();

    void addObject(CCObject* object);
    // Releases every pooled reference now. Objects autoreleased while
    // draining land in the pool again and wait for the next drain.
    void finalize();
    size_t pendingCount() const { return m_objects.size(); }

private:
    std::vector<CCObject*> m_objects;
};

} // namespace engine
