#include "engine/base/PropertyList.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"

#include <pugixml.hpp>

#include <cstring>
#include <sstream>

namespace engine {
namespace PropertyList {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

CCObject* readValue(const pugi::xml_node& node);

CCDictionary* readDict(const pugi::xml_node& node)
{
    CCDictionary* dict = CCDictionary::create();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || std::strcmp(child.name(), "key") != 0) continue;
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
        if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) continue; // a key without a value
        if (CCObject* value = readValue(valueNode)) dict->setObject(value, child.child_value());
        child = valueNode;
    }
    return dict;
}

CCArray* readArray(const pugi::xml_node& node)
{
    CCArray* array = CCArray::create();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (CCObject* value = readValue(child)) array->addObject(value);
    }
    return array;
}

CCObject* readValue(const pugi::xml_node& node)
{
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return readDict(node);
    if (std::strcmp(name, "array") == 0) return readArray(node);
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0)
        return CCString::create(node.child_value());
    if (std::strcmp(name, "true") == 0) return CCString::create("1");
    if (std::strcmp(name, "false") == 0) return CCString::create("0");
    return nullptr; // date, data and anything unknown
}

CCDictionary* readDocument(const pugi::xml_document& document)
{
    pugi::xml_node root = document.child("plist");
    if (!root) root = document.root();
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "dict") != 0) return nullptr;
        return readDict(child);
    }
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
    if (const auto* string = dynamic_cast<const CCString*>(value)) {
        parent.append_child("string").text().set(string->getCString());
    } else if (const auto* dict = dynamic_cast<const CCDictionary*>(value)) {
        writeDict(parent.append_child("dict"), dict);
    } else if (const auto* array = dynamic_cast<const CCArray*>(value)) {
        pugi::xml_node node = parent.append_child("array");
        for (const CCObject* element : *array) writeValue(node, element);
    }
}

} // namespace

CCDictionary* readFile(const std::string& path)
{
    pugi::xml_document document;
    if (!document.load_file(path.c_str(), kParseOptions)) return nullptr;
    return readDocument(document);
}

CCDictionary* readString(const std::string& xml)
{
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size(), kParseOptions)) return nullptr;
    return readDocument(document);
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
