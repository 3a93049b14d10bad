/*
 * Stores entries in a vector in first-set order and, from kIndexFrom keys on, a hash map from key
 * to position. Additions append and extend the map, removals shift later positions and so rebuild
 * it, and every stored value holds one reference, released on removal, replacement or destruction.
 */
#include "engine/base/CCDictionary.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/base/PropertyList.h"
#include "engine/base/ValueCast.h"

namespace engine {

namespace {
const CCString& emptyString()
{
    // Callers of valueForKey get this string instead of null.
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

size_t CCDictionary::find(std::string_view key) const
{
    if (m_index) {
        // The map is keyed by std::string, so the view is copied for the look-up.
        const auto it = m_index->find(std::string(key));
        return it == m_index->end() ? m_entries.size() : it->second;
    }
    // Lengths and first letters tell most keys apart without a full compare.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const std::string& candidate = m_entries[i].first;
        // An empty key matches the first empty key by size alone; otherwise the first letter is
        // checked before the full compare.
        if (candidate.size() == key.size() && (key.empty() || (candidate[0] == key[0] && candidate == key))) return i;
    }
    return m_entries.size();
}

void CCDictionary::buildIndex()
{
    // Dropping below the threshold drops the index: removing one key of 16 leaves 15 and returns
    // to the linear search.
    if (m_entries.size() < kIndexFrom) {
        m_index.reset();
        return;
    }
    if (!m_index) m_index = std::make_unique<std::unordered_map<std::string, size_t>>();
    m_index->clear();
    for (size_t i = 0; i < m_entries.size(); ++i) m_index->emplace(m_entries[i].first, i);
}

CCObject* CCDictionary::objectForKey(std::string_view key) const
{
    const size_t position = find(key);
    return position < m_entries.size() ? m_entries[position].second : nullptr;
}

const CCString* CCDictionary::valueForKey(std::string_view key) const
{
    const CCString* string = stringForKey(key);
    return string ? string : &emptyString();
}

CCDictionary* CCDictionary::dictionaryForKey(std::string_view key) const
{
    return valueCast<CCDictionary>(objectForKey(key));
}

CCArray* CCDictionary::arrayForKey(std::string_view key) const
{
    return valueCast<CCArray>(objectForKey(key));
}

CCString* CCDictionary::stringForKey(std::string_view key) const
{
    return valueCast<CCString>(objectForKey(key));
}

void CCDictionary::setObject(CCObject* object, std::string_view key)
{
    if (!object) return;
    // Retained before any release below, so setting the object already stored under the key keeps
    // it alive.
    object->retain();
    const size_t position = find(key);
    if (position == m_entries.size()) {
        m_entries.emplace_back(key, object);
        // The appended entry sits at the old size, which is what find returned.
        if (m_index) m_index->emplace(m_entries.back().first, position);
        else if (m_entries.size() >= kIndexFrom) buildIndex();
        return;
    }
    CCObject*& slot = m_entries[position].second;
    CCObject* old = slot;
    slot = object;
    old->release();
}

void CCDictionary::removeObjectForKey(std::string_view key)
{
    const size_t position = find(key);
    if (position == m_entries.size()) return;
    CCObject* object = m_entries[position].second;
    // Erasing moves every later entry down one place, so stored positions go stale; buildIndex
    // rewrites them.
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    if (m_index) buildIndex();
    object->release();
}

void CCDictionary::removeAllObjects()
{
    Entries entries;
    // Swapped out first, so the dictionary is empty before any value's destructor runs.
    entries.swap(m_entries);
    m_index.reset();
    for (Entry& entry : entries) entry.second->release();
}

CCArray* CCDictionary::allKeys() const
{
    CCArray* keys = CCArray::createWithCapacity(count());
    // Each call makes new string objects, one per key.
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
