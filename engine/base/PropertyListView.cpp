/*
 * Reads property-list values from one of two sources: engine objects held in m_object, or the flat
 * nodes of a parsed file held in m_node, and most methods test m_object first to pick the source.
 * In the flat form a container's values follow it, and each node reaches its first value and its
 * next sibling through offsets relative to itself. Look-ups, key listings, counts and iteration
 * walk that sibling chain. toObject rebuilds either form as new engine objects, recursing through
 * the views it makes.
 */
#include "engine/base/PropertyListView.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/ValueCast.h"

#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

// An offset of 0 means no value; otherwise it counts nodes from this one, so a dict at index 3
// with firstChild 1 has its first value at index 4.
const PropertyListNode* firstChildOf(const PropertyListNode* node)
{
    return node->firstChild ? node + node->firstChild : nullptr;
}

const PropertyListNode* nextOf(const PropertyListNode* node) { return node->next ? node + node->next : nullptr; }

// Lengths are compared first, so the loop never reads past either key.
bool keyEquals(const PropertyListNode& node, std::string_view key)
{
    // Lengths and first letters tell most keys apart; the rest of a key
    // (a few letters) is compared here, without a call.
    if (node.keyLength != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (node.key[i] != key[i]) return false;
    return true;
}

} // namespace

// The casts are tried in order; an object matching none leaves m_kind None and m_object null, so
// the view is nothing.
PropertyListView::PropertyListView(const CCObject* object)
{
    if (valueCast<CCDictionary>(object)) {
        m_kind = Kind::Dictionary;
    } else if (valueCast<CCArray>(object)) {
        m_kind = Kind::Array;
    } else if (valueCast<CCString>(object)) {
        m_kind = Kind::Text;
    } else {
        return;
    }
    m_object = object;
}

// Every node maps to a kind, so a non-null node never gives the empty view.
PropertyListView PropertyListView::ofNode(const PropertyListNode* node)
{
    PropertyListView view;
    if (!node) return view;
    view.m_node = node;
    switch (node->kind) {
    case PropertyListNode::Kind::Dictionary: view.m_kind = Kind::Dictionary; break;
    case PropertyListNode::Kind::Array: view.m_kind = Kind::Array; break;
    case PropertyListNode::Kind::Text: view.m_kind = Kind::Text; break;
    }
    return view;
}

PropertyListText PropertyListView::text() const
{
    if (m_kind != Kind::Text) return {};
    // m_object is set only alongside a kind found by cast, so a text view's object is a CCString.
    if (m_object) return static_cast<const CCString*>(m_object)->text();
    return PropertyListText(m_node->text, m_node->textLength);
}

PropertyListView PropertyListView::lookUp(std::string_view key) const
{
    if (m_kind != Kind::Dictionary) return {};
    if (m_object) return PropertyListView(static_cast<const CCDictionary*>(m_object)->objectForKey(key));
    // The last value of a key counts, as a dictionary read from the file keeps it.
    const PropertyListNode* found = nullptr;
    for (const PropertyListNode* child = firstChildOf(m_node); child; child = nextOf(child)) {
        if (!keyEquals(*child, key)) continue;
        // A dict whose keys share no mask bit cannot repeat a key, so the first match is the only
        // one; otherwise the walk runs to the end and keeps the last match.
        if (!m_node->keysMayRepeat) return ofNode(child);
        found = child;
    }
    return ofNode(found);
}

PropertyListView PropertyListView::dictionaryForKey(std::string_view key) const
{
    // Going through objectForKey lets the key mask reject a missing key before any walk.
    const PropertyListView value = objectForKey(key);
    return value.isDictionary() ? value : PropertyListView();
}

PropertyListView PropertyListView::arrayForKey(std::string_view key) const
{
    const PropertyListView value = objectForKey(key);
    return value.isArray() ? value : PropertyListView();
}

std::vector<std::string> PropertyListView::keys() const
{
    if (m_kind != Kind::Dictionary) return {};
    if (m_object) return static_cast<const CCDictionary*>(m_object)->keys();
    std::vector<std::string> result;
    for (const auto& entry : entries()) result.emplace_back(entry.first);
    return result;
}

std::vector<std::pair<std::string_view, PropertyListView>> PropertyListView::entries() const
{
    std::vector<std::pair<std::string_view, PropertyListView>> result;
    if (m_kind != Kind::Dictionary) return result;
    if (m_object) {
        for (const auto& [key, value] : *static_cast<const CCDictionary*>(m_object))
            result.emplace_back(key, PropertyListView(value));
        return result;
    }
    // Indexed by key, so a file's dict of any size is read in one pass.
    std::unordered_map<std::string_view, size_t> position;
    for (const PropertyListNode* child = firstChildOf(m_node); child; child = nextOf(child)) {
        const std::string_view key(child->key, child->keyLength);
        // emplace keeps a key's first position, and a repeat only replaces the value: keys a, b, a
        // give [(a, third value), (b, second value)].
        const auto added = position.emplace(key, result.size());
        if (added.second)
            result.emplace_back(key, ofNode(child));
        else
            result[added.first->second].second = ofNode(child);
    }
    return result;
}

unsigned int PropertyListView::count() const
{
    if (m_kind == Kind::Dictionary) {
        if (m_object) return static_cast<const CCDictionary*>(m_object)->count();
        // Counted through keys(), so a key written twice counts once, at the cost of building
        // every key string.
        return static_cast<unsigned int>(keys().size());
    }
    if (m_kind != Kind::Array) return 0;
    if (m_object) return static_cast<const CCArray*>(m_object)->count();
    unsigned int count = 0;
    // An array's length is not stored, so it is counted by walking the sibling chain.
    for (const PropertyListNode* child = firstChildOf(m_node); child; child = nextOf(child)) ++count;
    return count;
}

PropertyListView PropertyListView::Iterator::operator*() const
{
    if (m_array) return PropertyListView(m_array->objectAtIndex(m_index));
    return ofNode(m_node);
}

PropertyListView::Iterator& PropertyListView::Iterator::operator++()
{
    if (m_array) {
        ++m_index;
    } else if (m_node) {
        m_node = nextOf(m_node);
    }
    return *this;
}

PropertyListView::Iterator PropertyListView::begin() const
{
    Iterator it;
    if (m_kind != Kind::Array) return it;
    if (m_object) {
        it.m_array = static_cast<const CCArray*>(m_object);
    } else {
        it.m_node = firstChildOf(m_node);
    }
    return it;
}

// For file arrays end is the default iterator; begin reaches it when nextOf returns null. For
// engine arrays both iterators keep m_node null, so operator!= compares only the index against
// count.
PropertyListView::Iterator PropertyListView::end() const
{
    Iterator it;
    if (m_kind == Kind::Array && m_object) {
        it.m_array = static_cast<const CCArray*>(m_object);
        it.m_index = it.m_array->count();
    }
    return it;
}

RefPtr<CCObject> PropertyListView::toObject() const
{
    switch (m_kind) {
    case Kind::Text: return RefPtr<CCObject>::adopt(new CCString(text().string()));
    case Kind::Array: {
        auto array = RefPtr<CCArray>::adopt(new CCArray());
        array->reserve(count());
        // Elements of an engine array that are of unknown classes read as nothing, give null here,
        // and are left out.
        for (PropertyListView element : *this)
            if (RefPtr<CCObject> value = element.toObject()) array->addObject(value.get());
        return RefPtr<CCObject>(array.get());
    }
    case Kind::Dictionary: {
        auto dict = RefPtr<CCDictionary>::adopt(new CCDictionary());
        if (m_object) {
            for (const auto& [key, value] : *static_cast<const CCDictionary*>(m_object))
                if (RefPtr<CCObject> copy = PropertyListView(value).toObject()) dict->setObject(copy.get(), key);
        } else {
            // Each child is a valid node, so its toObject is never null; children are set in file
            // order.
            for (const PropertyListNode* child = firstChildOf(m_node); child; child = nextOf(child))
                dict->setObject(ofNode(child).toObject().get(), std::string_view(child->key, child->keyLength));
        }
        return RefPtr<CCObject>(dict.get());
    }
    default: return nullptr;
    }
}

} // namespace engine
