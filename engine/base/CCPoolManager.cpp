/*
 * Keeps one lazily made pool of autoreleased objects. finalize releases each entry once, swapping
 * the list out first so that objects autoreleased during the drain land in the emptied list; purge
 * drains the pool and then destroys it.
 */
#include "engine/base/CCPoolManager.h"

#include "engine/base/CCObject.h"

#include <memory>

namespace engine {

namespace {
std::unique_ptr<CCPoolManager> g_poolManager;
}

CCPoolManager* CCPoolManager::sharedPoolManager()
{
    if (!g_poolManager) g_poolManager = std::make_unique<CCPoolManager>();
    return g_poolManager.get();
}

void CCPoolManager::purgePoolManager()
{
    if (!g_poolManager) return;
    g_poolManager->finalize();
    g_poolManager.reset();
}

void CCPoolManager::addObject(CCObject* object)
{
    m_objects.push_back(object);
}

void CCPoolManager::finalize()
{
    std::vector<CCObject*> draining;
    draining.swap(m_objects);
    for (CCObject* object : draining) object->release();
}

} // namespace engine
