#pragma once

#include "engine/base/CCObject.h"
#include "engine/base/SmallBlockPool.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class CCArray;
class CCString;

// A string-keyed map that retains its values and keeps the order in which
// keys were first set (replacing a value keeps its key's place). Each key is
// stored once; a dictionary of more than a few keys adds an index by key.
class CCDictionary final : public CCObject {
public:
    QZ_SMALL_OBJECT_ALLOCATION

    CCDictionary() = default;
    ~CCDictionary() override;

    static CCDictionary* create();
    // A property-list file as nested dictionaries, arrays and strings, or null
    // when the file is missing, unreadable or its root is not a dict.
    static CCDictionary* createWithContentsOfFile(const std::string& path);
    // Writes this dictionary as a property list. False when the file could not be written.
    bool writeToFile(const std::string& path) const;

    unsigned int count() const { return static_cast<unsigned int>(m_entries.size()); }
    CCObject* objectForKey(std::string_view key) const;
    // The string under the key; the empty string when missing or not a string.
    const CCString* valueForKey(std::string_view key) const;
    // Typed look-ups: null when missing or of another type.
    CCDictionary* dictionaryForKey(std::string_view key) const;
    CCArray* arrayForKey(std::string_view key) const;
    CCString* stringForKey(std::string_view key) const;

    void setObject(CCObject* object, std::string_view key);
    // Room for this many keys without growing (a reader that knows the count).
    void reserve(unsigned int capacity) { m_entries.reserve(capacity); }
    void removeObjectForKey(std::string_view key);
    void removeAllObjects();
    // A new autoreleased array of the keys as strings, in order.
    CCArray* allKeys() const;
    std::vector<std::string> keys() const;

    using Entry = std::pair<std::string, CCObject*>;
    using Entries = std::vector<Entry, SmallObjectAllocator<Entry>>;
    Entries::const_iterator begin() const { return m_entries.begin(); }
    Entries::const_iterator end() const { return m_entries.end(); }

private:
    // Below this many keys a look-up compares keys one by one.
    static constexpr size_t kIndexFrom = 16;

    size_t find(std::string_view key) const; // m_entries.size() when missing
    void buildIndex();

    Entries m_entries;
    std::unique_ptr<std::unordered_map<std::string, size_t>> m_index; // only past kIndexFrom keys
};

} // namespace engine
