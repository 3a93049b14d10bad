/*
 * Reference counting for engine objects: ids count up from 1, release deletes the object at zero,
 * and autorelease queues one reference on the shared pool for later release.
 */
#include "engine/base/CCObject.h"

#include "engine/base/CCPoolManager.h"

#include <cassert>

namespace engine {

namespace {
unsigned int g_nextObjectId = 0;
}

CCObject::CCObject() : m_objectId(++g_nextObjectId) {}

CCObject::~CCObject() = default;

void CCObject::retain()
{
    assert(m_referenceCount > 0);
    ++m_referenceCount;
}

void CCObject::release()
{
    assert(m_referenceCount > 0);
    if (--m_referenceCount == 0) delete this;
}

CCObject* CCObject::autorelease()
{
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

} // namespace engine
