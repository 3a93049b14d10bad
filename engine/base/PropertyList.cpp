#include "engine/base/PropertyList.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/Log.h"
#include "engine/base/PropertyListReader.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RegularFile.h"
#include "engine/base/ValueCast.h"

#include <pugixml.hpp>

#include <cstring>
#include <new>
#include <sstream>
#include <vector>

namespace engine {
namespace PropertyList {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

void setError(std::string* error, const std::string& text)
{
    if (error) *error = text;
}

// What an element of a list is, told by its name: names are compared once,
// on their first letter, since a project file holds hundreds of thousands.
enum class ElementKind { Dict, Array, Text, True, False, Key, Other };

bool sameAfterFirst(const char* name, const char* expected)
{
    for (++name, ++expected; *expected; ++name, ++expected)
        if (*name != *expected) return false;
    return *name == '\0';
}

// The parse options keep elements, texts and CDATA only (no declarations,
// instructions or comments), and only elements have a name: "" is no element.
inline bool isKeyName(const char* name) { return name[0] == 'k' && name[1] == 'e' && name[2] == 'y' && !name[3]; }

ElementKind kindOf(const char* name)
{
    auto is = [name](const char* expected, ElementKind kind) {
        return sameAfterFirst(name, expected) ? kind : ElementKind::Other;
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

// Lays the values of a parsed file out flat, in reading order: each
// container's values follow it. `depth` counts the containers open around a
// value; a file nested deeper than kMaxNesting is refused whole (laying out
// recurses, so the depth bounds the stack). Unknown elements and keys
// without a value are left out.
class Flattener {
public:
    explicit Flattener(std::vector<PropertyListNode>& nodes) : m_nodes(nodes) {}

    bool tooDeep() const { return m_tooDeep; }

    // Appends the value of the element of that kind; its index, or -1 when
    // it is no value.
    int add(const pugi::xml_node& element, ElementKind kind, int depth, const char* key)
    {
        PropertyListNode node;
        switch (kind) {
        case ElementKind::Dict:
            node.kind = PropertyListNode::Kind::Dictionary;
            node.keyMask = 0;
            node.firstChild = 0;
            break;
        case ElementKind::Array:
            node.kind = PropertyListNode::Kind::Array;
            node.firstChild = 0;
            break;
        case ElementKind::Text: node.text = element.child_value(); break;
        case ElementKind::True: node.text = "1"; break;
        case ElementKind::False: node.text = "0"; break;
        default: return -1;
        }
        const bool container = kind == ElementKind::Dict || kind == ElementKind::Array;
        if (container && depth >= kMaxNesting) {
            m_tooDeep = true;
            return -1;
        }
        if (!container) node.textLength = static_cast<unsigned int>(std::strlen(node.text));
        if (key) {
            node.key = key;
            node.keyLength = static_cast<unsigned int>(std::strlen(key));
        }
        const int index = static_cast<int>(m_nodes.size());
        m_nodes.push_back(node);
        if (kind == ElementKind::Dict) addEntries(element, index, depth + 1);
        if (kind == ElementKind::Array) addElements(element, index, depth + 1);
        return index;
    }

private:
    // Links a container's new value after its last one.
    void link(int container, int& last, int child)
    {
        if (child < 0) return;
        PropertyListNode& parent = m_nodes[static_cast<size_t>(container)];
        if (last < 0) {
            parent.firstChild = child - container;
        } else {
            m_nodes[static_cast<size_t>(last)].next = child - last;
        }
        const PropertyListNode& added = m_nodes[static_cast<size_t>(child)];
        if (added.key) {
            const unsigned long long bit = PropertyListNode::keyBit(std::string_view(added.key, added.keyLength));
            if (parent.keyMask & bit) parent.keysMayRepeat = true;
            parent.keyMask |= bit;
        }
        last = child;
    }

    void addEntries(const pugi::xml_node& dict, int index, int depth)
    {
        int last = -1;
        for (pugi::xml_node child = dict.first_child(); child && !m_tooDeep; child = child.next_sibling()) {
            if (!isKeyName(child.name())) continue;
            pugi::xml_node value = child.next_sibling();
            const char* name = value ? value.name() : "";
            while (value && !name[0]) {
                value = value.next_sibling();
                name = value ? value.name() : "";
            }
            const ElementKind kind = kindOf(name);
            if (!value || kind == ElementKind::Key) continue; // a key without a value
            link(index, last, add(value, kind, depth, child.child_value()));
            child = value;
        }
    }

    void addElements(const pugi::xml_node& array, int index, int depth)
    {
        int last = -1;
        for (pugi::xml_node child = array.first_child(); child && !m_tooDeep; child = child.next_sibling()) {
            const char* name = child.name();
            if (name[0]) link(index, last, add(child, kindOf(name), depth, nullptr));
        }
    }

    std::vector<PropertyListNode>& m_nodes;
    bool m_tooDeep = false;
};

pugi::xml_node_struct* rootDict(const pugi::xml_document& document, std::string* error)
{
    pugi::xml_node root = document.child("plist");
    if (!root) root = document.root();
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "dict") != 0) break;
        return child.internal_object();
    }
    setError(error, "the root is not a dict");
    return nullptr;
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

namespace {

// The layout of the file read last, kept for the next: a project is read
// file after file, and memory just written is still in the cache (and is
// not asked of the allocator again). Larger layouts than this go.
constexpr size_t kKeptNodes = size_t{1} << 16; // 2 MB
static_assert(sizeof(PropertyListNode) <= 32, "a value takes half a cache line");
thread_local std::vector<PropertyListNode> t_spareNodes;

} // namespace

struct Document::Parsed {
    Parsed()
    {
        nodes.swap(t_spareNodes);
        nodes.clear();
    }
    ~Parsed()
    {
        if (nodes.capacity() > kKeptNodes || nodes.capacity() <= t_spareNodes.capacity()) return;
        nodes.clear();
        nodes.swap(t_spareNodes);
    }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    std::string content; // the document's texts point into it
    pugi::xml_document document;
    std::vector<PropertyListNode> nodes; // the root dict first
};

Document::Document(std::unique_ptr<Parsed> parsed) : m_parsed(std::move(parsed)) {}

Document::~Document() = default;

PropertyListView Document::root() const { return PropertyListView::ofNode(m_parsed->nodes.data()); }

const std::vector<PropertyListNode>& Document::nodes() const { return m_parsed->nodes; }

namespace {

// A value takes a few dozen bytes of text at the least: room for them all at
// once, so the layout is not copied while it grows.
void reserveNodes(Document::Parsed& parsed, size_t textSize) { parsed.nodes.reserve(textSize / 32 + 1); }

// Most files are in the common form, read straight into the layout without
// building pugixml's tree; it leaves the content as it was when it declines.
bool readDirect(Document::Parsed& parsed)
{
    reserveNodes(parsed, parsed.content.size());
    return readFlat(parsed.content.data(), parsed.content.size(), parsed.nodes);
}

// Finds the root dict of the parsed text and checks its nesting.
std::unique_ptr<Document::Parsed> checked(std::unique_ptr<Document::Parsed> parsed,
                                          const pugi::xml_parse_result& result, size_t textSize,
                                          const char* source, std::string* error)
{
    if (!result) {
        setError(error, std::string(result.description()) + " at byte " + std::to_string(result.offset));
        return nullptr;
    }
    pugi::xml_node_struct* root = rootDict(parsed->document, error);
    if (!root) return nullptr;
    reserveNodes(*parsed, textSize);
    Flattener flattener(parsed->nodes);
    flattener.add(pugi::xml_node(root), ElementKind::Dict, 0, nullptr);
    if (flattener.tooDeep()) {
        debugLog("[PropertyList] %s: nested deeper than %d levels, not read", source, kMaxNesting);
        setError(error, "nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return nullptr;
    }
    return parsed;
}

RefPtr<CCDictionary> treeOf(const std::unique_ptr<Document>& document)
{
    if (!document) return nullptr;
    const RefPtr<CCObject> tree = document->root().toObject();
    return RefPtr<CCDictionary>(static_cast<CCDictionary*>(tree.get()));
}

} // namespace

std::unique_ptr<Document> readDocument(const std::string& path, std::string* error)
{
    try {
        auto parsed = std::make_unique<Document::Parsed>();
        if (!RegularFile::read(path, parsed->content, error)) return nullptr;
        if (readDirect(*parsed)) return std::make_unique<Document>(std::move(parsed));
        const pugi::xml_parse_result result =
            parsed->document.load_buffer_inplace(parsed->content.data(), parsed->content.size(), kParseOptions);
        const size_t size = parsed->content.size();
        parsed = checked(std::move(parsed), result, size, path.c_str(), error);
        return parsed ? std::make_unique<Document>(std::move(parsed)) : nullptr;
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        return nullptr;
    }
}

namespace {

std::unique_ptr<Document> parseWith(const std::string& xml, bool direct, bool tree, std::string* error)
{
    try {
        auto parsed = std::make_unique<Document::Parsed>();
        if (direct) {
            parsed->content = xml;
            if (readDirect(*parsed)) return std::make_unique<Document>(std::move(parsed));
            parsed->content.clear();
        }
        if (!tree) {
            setError(error, "not in the common form");
            return nullptr;
        }
        const pugi::xml_parse_result result = parsed->document.load_buffer(xml.data(), xml.size(), kParseOptions);
        parsed = checked(std::move(parsed), result, xml.size(), "text", error);
        return parsed ? std::make_unique<Document>(std::move(parsed)) : nullptr;
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        return nullptr;
    }
}

} // namespace

std::unique_ptr<Document> parseDocument(const std::string& xml, std::string* error)
{
    return parseWith(xml, true, true, error);
}

std::unique_ptr<Document> parseDocument(const std::string& xml, Reader only, std::string* error)
{
    return parseWith(xml, only == Reader::Direct, only == Reader::Tree, error);
}

CCDictionary* readFile(const std::string& path, std::string* error)
{
    return autoreleased(readFileHeld(path, error));
}

RefPtr<CCDictionary> readFileHeld(const std::string& path, std::string* error)
{
    try {
        return treeOf(readDocument(path, error));
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        return nullptr;
    }
}

CCDictionary* readString(const std::string& xml, std::string* error)
{
    try {
        return autoreleased(treeOf(parseDocument(xml, error)));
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
