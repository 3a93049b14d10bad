#pragma once

#include "engine/base/PropertyListText.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class CCArray;
class CCObject;

// One value of a parsed file, laid out flat by PropertyList::Document: a
// container's values follow it, linked by offsets, so reading a file's
// values builds no object and touches little memory. Half a cache line: a
// text and a container never need the same fields, so they share them
// (read only what the kind has).
struct PropertyListNode {
    enum class Kind : unsigned char { Dictionary, Array, Text };

    const char* key = nullptr; // the key in a dict (NUL-terminated), else null
    unsigned int keyLength = 0;
    int next = 0; // offset to the next value in the same container, 0 for none
    union {
        const char* text = ""; // a text: its characters (NUL-terminated)
        // A dict: its keys, one bit each by length and first letter, so a
        // key whose bit is clear is not there, found without walking it.
        unsigned long long keyMask;
    };
    union {
        unsigned int textLength = 0; // a text
        int firstChild;              // a container: offset to its first value, 0 for none
    };
    Kind kind = Kind::Text;
    // A dict where two keys share a key-mask bit, so a key may appear twice
    // (the last value counts): only then must a look-up read every entry.
    bool keysMayRepeat = false;

    // Which bit of a key mask stands for the key (0 to 63).
    static unsigned keyBitIndex(std::string_view key)
    {
        return keyBitIndex(key.size(), static_cast<unsigned char>(key.empty() ? '\0' : key[0]));
    }
    // The same from the key's length and first byte (0 for the empty key).
    static unsigned keyBitIndex(size_t length, unsigned char first)
    {
        return static_cast<unsigned>((length * 7u + first) & 63u);
    }
    static unsigned long long keyBit(std::string_view key) { return 1ull << keyBitIndex(key); }
};

// A read-only look at one property-list value: a dict, an array or a text.
// It reads either straight from a parsed file (PropertyList::Document: no
// object is built per value, which is what makes loading large projects
// cheap) or from engine objects (CCDictionary, CCArray, CCString), and both
// read alike: a dict's key that appears twice gives its last value, values
// of unknown kinds are not there, true and false read as "1" and "0".
// A view is a few words, passed by value, and valid while its source lives.
class PropertyListView {
public:
    PropertyListView() = default; // nothing
    // Engine objects; null or an object of another class is nothing.
    PropertyListView(const CCObject* object); // NOLINT(google-explicit-constructor): readers take both
    // A value of a parsed file; null is nothing.
    static PropertyListView ofNode(const PropertyListNode* node);

    explicit operator bool() const { return m_kind != Kind::None; }
    bool isDictionary() const { return m_kind == Kind::Dictionary; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isText() const { return m_kind == Kind::Text; }

    // The text of a text value; the empty text for anything else.
    PropertyListText text() const;

    // Dict look-ups; nothing (or the empty text) when this is not a dict,
    // the key is missing or its value is of another kind. Most keys a reader
    // asks for are missing: the key mask answers those here, without a call.
    PropertyListView objectForKey(std::string_view key) const
    {
        return mayHold(key) ? lookUp(key) : PropertyListView();
    }
    PropertyListText valueForKey(std::string_view key) const { return objectForKey(key).text(); }
    // The bits (PropertyListNode::keyBitIndex) of the keys this dict may
    // hold: a key whose bit is clear is surely missing. Every bit is set for
    // a dict of engine objects; none for anything else.
    unsigned long long keyMask() const
    {
        if (m_kind != Kind::Dictionary) return 0;
        return m_node ? m_node->keyMask : ~0ull;
    }
    PropertyListView dictionaryForKey(std::string_view key) const;
    PropertyListView arrayForKey(std::string_view key) const;
    // A dict's keys in order, each once.
    std::vector<std::string> keys() const;
    // A dict's keys in order, each once, beside the value that counts (the
    // last one of a key given twice); valid while the source lives.
    std::vector<std::pair<std::string_view, PropertyListView>> entries() const;

    // Entries of a dict or elements of an array; 0 for a text.
    unsigned int count() const;

    // An array's elements in order (nothing for other values).
    class Iterator {
    public:
        PropertyListView operator*() const;
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return m_node != other.m_node || m_index != other.m_index; }

    private:
        friend class PropertyListView;
        const CCArray* m_array = nullptr;
        unsigned int m_index = 0;
        const PropertyListNode* m_node = nullptr;
    };
    Iterator begin() const;
    Iterator end() const;

    // The value as new engine objects (dictionaries, arrays and strings),
    // held by the result alone; null for nothing.
    RefPtr<CCObject> toObject() const;

private:
    enum class Kind : unsigned char { None, Dictionary, Array, Text };

    // False when this surely holds no such key (a text, or a dict of a file
    // whose key mask lacks the key's bit).
    bool mayHold(std::string_view key) const
    {
        if (m_object) return true;
        return m_kind == Kind::Dictionary && (m_node->keyMask & PropertyListNode::keyBit(key));
    }
    PropertyListView lookUp(std::string_view key) const;

    const CCObject* m_object = nullptr;
    const PropertyListNode* m_node = nullptr;
    Kind m_kind = Kind::None;
};

} // namespace engine
