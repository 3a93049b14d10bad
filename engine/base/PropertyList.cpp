#include "engine/base/PropertyList.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/Log.h"
#include "engine/base/PropertyListElements.h"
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

// Element names of a parsed tree are NUL-terminated; "" is no element.
Element elementNamed(const char* name) { return elementOf(name, std::strlen(name)); }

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
    int add(const pugi::xml_node& element, Element kind, int depth, const char* key)
    {
        PropertyListNode node;
        if (!startValue(kind, node)) return -1;
        const bool container = isContainer(kind);
        if (container && depth >= kMaxNesting) {
            m_tooDeep = true;
            return -1;
        }
        if (kind == Element::Text) {
            node.text = element.child_value();
            node.textLength = static_cast<unsigned int>(std::strlen(node.text));
        }
        if (key) {
            node.key = key;
            node.keyLength = static_cast<unsigned int>(std::strlen(key));
        }
        const int index = static_cast<int>(m_nodes.size());
        m_nodes.push_back(node);
        if (kind == Element::Dict) addEntries(element, index, depth + 1);
        if (kind == Element::Array) addElements(element, index, depth + 1);
        return index;
    }

private:
    void link(int container, int& last, int child)
    {
        if (child < 0) return;
        const PropertyListNode& added = m_nodes[static_cast<size_t>(child)];
        const unsigned long long bit =
            added.key ? PropertyListNode::keyBit(std::string_view(added.key, added.keyLength)) : 0;
        linkValue(m_nodes, container, last, child, bit);
    }

    void addEntries(const pugi::xml_node& dict, int index, int depth)
    {
        int last = -1;
        for (pugi::xml_node child = dict.first_child(); child && !m_tooDeep; child = child.next_sibling()) {
            if (elementNamed(child.name()) != Element::Key) continue;
            pugi::xml_node value = child.next_sibling();
            const char* name = value ? value.name() : "";
            while (value && !name[0]) {
                value = value.next_sibling();
                name = value ? value.name() : "";
            }
            const Element kind = elementNamed(name);
            if (!value || kind == Element::Key) continue; // a key without a value
            link(index, last, add(value, kind, depth, child.child_value()));
            child = value;
        }
    }

    void addElements(const pugi::xml_node& array, int index, int depth)
    {
        int last = -1;
        for (pugi::xml_node child = array.first_child(); child && !m_tooDeep; child = child.next_sibling()) {
            const char* name = child.name();
            if (name[0]) link(index, last, add(child, elementNamed(name), depth, nullptr));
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
    flattener.add(pugi::xml_node(root), Element::Dict, 0, nullptr);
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

// Reads the text `parsed` holds: straight into the layout when `direct` and
// the text is in its common form, else (when `tree`) through pugixml, in
// place, which also words any error.
std::unique_ptr<Document> documentOf(std::unique_ptr<Document::Parsed> parsed, bool direct, bool tree,
                                     const char* source, std::string* error)
{
    if (direct && readDirect(*parsed)) return std::make_unique<Document>(std::move(parsed));
    if (!tree) {
        setError(error, "not in the common form");
        return nullptr;
    }
    const size_t size = parsed->content.size();
    const pugi::xml_parse_result result =
        parsed->document.load_buffer_inplace(parsed->content.data(), size, kParseOptions);
    parsed = checked(std::move(parsed), result, size, source, error);
    return parsed ? std::make_unique<Document>(std::move(parsed)) : nullptr;
}

std::unique_ptr<Document> parseWith(const std::string& xml, bool direct, bool tree, std::string* error)
{
    try {
        auto parsed = std::make_unique<Document::Parsed>();
        parsed->content = xml;
        return documentOf(std::move(parsed), direct, tree, "text", error);
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        return nullptr;
    }
}

} // namespace

std::unique_ptr<Document> readDocument(const std::string& path, std::string* error)
{
    const RegularFile::Descriptor file(RegularFile::open(path, error));
    if (file.get() < 0) return nullptr;
    return readDocument(file.get(), path, error);
}

std::unique_ptr<Document> readDocument(int fd, const std::string& name, std::string* error)
{
    try {
        auto parsed = std::make_unique<Document::Parsed>();
        if (!RegularFile::read(fd, parsed->content, error)) return nullptr;
        return documentOf(std::move(parsed), true, true, name.c_str(), error);
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        return nullptr;
    }
}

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

RefPtr<CCDictionary> readFileHeld(int fd, const std::string& name, std::string* error)
{
    try {
        return treeOf(readDocument(fd, name, error));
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
