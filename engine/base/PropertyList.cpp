#include "engine/base/PropertyList.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RegularFile.h"
#include "engine/base/ValueCast.h"

#include <pugixml.hpp>

#include <cstring>
#include <new>
#include <sstream>

namespace engine {
namespace PropertyList {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// What an element of a list is, told by its name: names are compared once,
// on their first letter, since a project file holds hundreds of thousands.
enum class ElementKind { Dict, Array, Text, True, False, Key, Other };

ElementKind kindOf(const char* name)
{
    auto is = [name](const char* expected, ElementKind kind) {
        return std::strcmp(name + 1, expected + 1) == 0 ? kind : ElementKind::Other;
    };
    switch (name[0]) {
    case 'd': return is("dict", ElementKind::Dict);
    case 'a': return is("array", ElementKind::Array);
    case 's': return is("string", ElementKind::Text);
    case 'i': return is("integer", ElementKind::Text);
    case 'r': return is("real", ElementKind::Text);
    case 't': return is("true", ElementKind::True);
    case 'f': return is("false", ElementKind::False);
    case 'k': return is("key", ElementKind::Key);
    default: return ElementKind::Other; // date, data and anything unknown
    }
}

bool isKey(const pugi::xml_node& node) { return kindOf(node.name()) == ElementKind::Key; }

// Builds the tree; `depth` counts the containers open around a value. Each
// value is held by its container alone (nothing goes through the autorelease
// pool), so a tree goes as a whole the moment its root does.
class Reader {
public:
    // Child elements of the node: the room a container needs (a dict holds
    // half as many values), so it is allocated once.
    static unsigned int countElements(const pugi::xml_node& node)
    {
        unsigned int count = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) ++count;
        return count;
    }

    bool tooDeep() const { return m_tooDeep; }

    // A new value with one reference, or null.
    CCObject* readValue(const pugi::xml_node& node, int depth)
    {
        const ElementKind kind = kindOf(node.name());
        const bool container = kind == ElementKind::Dict || kind == ElementKind::Array;
        if (container && depth >= kMaxNesting) {
            m_tooDeep = true;
            return nullptr;
        }
        switch (kind) {
        case ElementKind::Dict: return readDict(node, depth + 1);
        case ElementKind::Array: return readArray(node, depth + 1);
        case ElementKind::Text: return new CCString(node.child_value());
        case ElementKind::True: return new CCString("1");
        case ElementKind::False: return new CCString("0");
        default: return nullptr;
        }
    }

    CCDictionary* readDict(const pugi::xml_node& node, int depth)
    {
        auto* dict = new CCDictionary();
        dict->reserve(countElements(node) / 2);
        for (pugi::xml_node child = node.first_child(); child && !m_tooDeep; child = child.next_sibling()) {
            if (child.type() != pugi::node_element || !isKey(child)) continue;
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            if (!valueNode || isKey(valueNode)) continue; // a key without a value
            if (CCObject* value = readValue(valueNode, depth)) {
                dict->setObject(value, child.child_value());
                value->release();
            }
            child = valueNode;
        }
        return dict;
    }

    CCArray* readArray(const pugi::xml_node& node, int depth)
    {
        auto* array = new CCArray();
        array->reserve(countElements(node));
        for (pugi::xml_node child = node.first_child(); child && !m_tooDeep; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (CCObject* value = readValue(child, depth)) {
                array->addObject(value);
                value->release();
            }
        }
        return array;
    }

private:
    bool m_tooDeep = false;
};

void setError(std::string* error, const std::string& text)
{
    if (error) *error = text;
}

RefPtr<CCDictionary> readDocument(const pugi::xml_document& document, const char* source, std::string* error)
{
    pugi::xml_node root = document.child("plist");
    if (!root) root = document.root();
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "dict") != 0) break;
        Reader reader;
        RefPtr<CCDictionary> dict = RefPtr<CCDictionary>::adopt(reader.readDict(child, 1));
        if (!reader.tooDeep()) return dict;
        debugLog("[PropertyList] %s: nested deeper than %d levels, not read", source, kMaxNesting);
        setError(error, "nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return nullptr;
    }
    setError(error, "the root is not a dict");
    return nullptr;
}

RefPtr<CCDictionary> fromParse(const pugi::xml_parse_result& result, const pugi::xml_document& document,
                               const char* source, std::string* error)
{
    if (!result) {
        setError(error, std::string(result.description()) + " at byte " + std::to_string(result.offset));
        return nullptr;
    }
    return readDocument(document, source, error);
}

void writeValue(pugi::xml_node parent, const CCObject* value);

void writeDict(pugi::xml_node node, const CCDictionary* dict)
{
    for (const auto& [key, value] : *dict) {
        node.append_child("key").text().set(key.c_str());
        writeValue(node, value);
    }
}

void writeValue(pugi::xml_node parent, const CCObject* value)
{
    if (const auto* string = valueCast<CCString>(value)) {
        parent.append_child("string").text().set(string->getCString());
    } else if (const auto* dict = valueCast<CCDictionary>(value)) {
        writeDict(parent.append_child("dict"), dict);
    } else if (const auto* array = valueCast<CCArray>(value)) {
        pugi::xml_node node = parent.append_child("array");
        for (const CCObject* element : *array) writeValue(node, element);
    }
}

// The pool takes the reader's reference, as the callers of these expect.
CCDictionary* autoreleased(RefPtr<CCDictionary> dict)
{
    if (!dict) return nullptr;
    dict->retain();
    dict->autorelease();
    return dict.get();
}

} // namespace

CCDictionary* readFile(const std::string& path, std::string* error)
{
    return autoreleased(readFileHeld(path, error));
}

RefPtr<CCDictionary> readFileHeld(const std::string& path, std::string* error)
{
    try {
        std::string content;
        if (!RegularFile::read(path, content, error)) return nullptr;
        pugi::xml_document document;
        const pugi::xml_parse_result result =
            document.load_buffer_inplace(content.data(), content.size(), kParseOptions);
        return fromParse(result, document, path.c_str(), error);
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        return nullptr;
    }
}

CCDictionary* readString(const std::string& xml, std::string* error)
{
    try {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), kParseOptions);
        return autoreleased(fromParse(result, document, "text", error));
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        return nullptr;
    }
}

std::string writeString(const CCDictionary* root)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    document.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    pugi::xml_node dict = plist.append_child("dict");
    if (root) writeDict(dict, root);
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool writeFile(const CCDictionary* root, const std::string& path)
{
    return AtomicFile::write(path, writeString(root));
}

} // namespace PropertyList
} // namespace engine
