#include "engine/base/CCDictionary.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/base/PropertyList.h"

namespace engine {

namespace {
const CCString& emptyString()
{
    static CCString* const empty = new CCString(); // never released: shared by every missing key
    return *empty;
}
} // namespace

CCDictionary::~CCDictionary() { removeAllObjects(); }

CCDictionary* CCDictionary::create()
{
    auto* dictionary = new CCDictionary();
    dictionary->autorelease();
    return dictionary;
}

CCDictionary* CCDictionary::createWithContentsOfFile(const std::string& path)
{
    return PropertyList::readFile(path);
}

bool CCDictionary::writeToFile(const std::string& path) const
{
    return PropertyList::writeFile(this, path);
}

CCObject* CCDictionary::objectForKey(const std::string& key) const
{
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : m_entries[it->second].second;
}

const CCString* CCDictionary::valueForKey(const std::string& key) const
{
    const CCString* string = stringForKey(key);
    return string ? string : &emptyString();
}

CCDictionary* CCDictionary::dictionaryForKey(const std::string& key) const
{
    return dynamic_cast<CCDictionary*>(objectForKey(key));
}

CCArray* CCDictionary::arrayForKey(const std::string& key) const
{
    return dynamic_cast<CCArray*>(objectForKey(key));
}

CCString* CCDictionary::stringForKey(const std::string& key) const
{
    return dynamic_cast<CCString*>(objectForKey(key));
}

void CCDictionary::setObject(CCObject* object, const std::string& key)
{
    if (!object) return;
    object->retain();
    const auto it = m_index.find(key);
    if (it == m_index.end()) {
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, object);
        return;
    }
    CCObject*& slot = m_entries[it->second].second;
    CCObject* old = slot;
    slot = object;
    old->release();
}

void CCDictionary::removeObjectForKey(const std::string& key)
{
    const auto it = m_index.find(key);
    if (it == m_index.end()) return;
    const size_t position = it->second;
    CCObject* object = m_entries[position].second;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    m_index.erase(it);
    for (size_t i = position; i < m_entries.size(); ++i) m_index[m_entries[i].first] = i;
    object->release();
}

void CCDictionary::removeAllObjects()
{
    std::vector<Entry> entries;
    entries.swap(m_entries);
    m_index.clear();
    for (Entry& entry : entries) entry.second->release();
}

CCArray* CCDictionary::allKeys() const
{
    CCArray* keys = CCArray::createWithCapacity(count());
    for (const Entry& entry : m_entries) keys->addObject(CCString::create(entry.first));
    return keys;
}

std::vector<std::string> CCDictionary::keys() const
{
    std::vector<std::string> result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries) result.push_back(entry.first);
    return result;
}

} // namespace engine
