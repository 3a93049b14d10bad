/*
 * Tests PropertyListView, a read-only view that can sit over a parsed document (parseDocument,
 * readDocument) or over a tree of engine objects. The checks show both sources answer alike for
 * value kinds, duplicate and dangling keys, entries, arrays, the nesting limit, refusal reasons
 * and file reading. referenceValue rebuilds values as engine objects straight from pugixml nodes.
 * expectSame walks two views in step, and the last test uses both to compare every demo data file
 * against the document view and the held object tree.
 */
#include "engine/base/Base.h"
#include "engine/base/PropertyList.h"
#include "engine/base/PropertyListView.h"
#include "tests/support/TempDir.h"

#include <pugixml.hpp>

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PropertyListViewTest : public ::testing::Test {
protected:
    void TearDown() override { CCPoolManager::sharedPoolManager()->finalize(); }
};

// Wraps body in an XML header and a root plist dict.
std::string plist(const std::string& body)
{
    return R"(<?xml version="1.0"?><plist version="1.0"><dict>)" + body + "</dict></plist>";
}

// The view of a file and the view of the same values as engine objects read alike.
TEST_F(PropertyListViewTest, ValueKindsReadAlikeFromTheFileAndFromObjects)
{
    // The body holds a date, which is not a value. It also holds "dup" given twice, and
    // "dangling", a key followed directly by another key.
    const std::string xml = plist(R"(
        <key>s</key><string>text</string><key>i</key><integer>-12</integer><key>r</key><real>1.5</real>
        <key>t</key><true/><key>f</key><false/><key>empty</key><string></string>
        <key>p</key><string>{3.5,-2}</string><key>d</key><dict><key>a</key><string>1</string></dict>
        <key>arr</key><array><string>x</string><date>2020</date><dict/><integer>4</integer></array>
        <key>when</key><date>2020-01-01</date><key>dup</key><string>first</string>
        <key>dangling</key><key>dup</key><string>last</string>)");
    const auto document = PropertyList::parseDocument(xml);
    ASSERT_NE(document, nullptr);
    RefPtr<CCDictionary> tree(PropertyList::readString(xml));
    ASSERT_TRUE(tree);
    // The same checks run once on the document view and once on the object-tree view.
    for (const PropertyListView root : {document->root(), PropertyListView(tree.get())}) {
        ASSERT_TRUE(root.isDictionary());
        struct Case {
            const char* key;
            bool isText;
            const char* text;
        };
        // Containers, dates, dangling keys and missing keys are not text and give an empty string.
        for (const Case& c : {Case{"s", true, "text"}, Case{"i", true, "-12"}, Case{"r", true, "1.5"},
                              Case{"t", true, "1"}, Case{"f", true, "0"}, Case{"empty", true, ""},
                              Case{"dup", true, "last"}, Case{"d", false, ""}, Case{"arr", false, ""},
                              Case{"when", false, ""}, Case{"dangling", false, ""}, Case{"missing", false, ""}}) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(root.objectForKey(c.key).isText(), c.isText);
            EXPECT_EQ(root.valueForKey(c.key).string(), c.text);
        }
        EXPECT_EQ(root.valueForKey("i").intValue(), -12);
        // -12 read as unsigned wraps to 2^32 - 12 = 4294967284.
        EXPECT_EQ(root.valueForKey("i").uintValue(), 4294967284u);
        EXPECT_FLOAT_EQ(root.valueForKey("r").floatValue(), 1.5f);
        EXPECT_TRUE(root.valueForKey("t").boolValue());
        EXPECT_FALSE(root.valueForKey("f").boolValue());
        EXPECT_EQ(root.valueForKey("p").pointValue().x, 3.5f);
        // A date gives an empty view, which tests false.
        EXPECT_FALSE(root.objectForKey("when"));
        EXPECT_TRUE(root.dictionaryForKey("d"));
        EXPECT_FALSE(root.arrayForKey("d"));
        EXPECT_EQ(root.dictionaryForKey("d").valueForKey("a").intValue(), 1);
        // "when" and "dangling" are not keys, and "dup" stands where it first appeared.
        EXPECT_EQ(root.keys(), (std::vector<std::string>{"s", "i", "r", "t", "f", "empty", "p", "d", "arr", "dup"}));
        EXPECT_EQ(root.count(), 10u);
        // Entries: each key once, where it first stands, with the value that counts.
        const auto entries = root.entries();
        ASSERT_EQ(entries.size(), 10u);
        // The last entry is "dup" at its first place, with the later value "last".
        EXPECT_EQ(entries[9].first, "dup");
        EXPECT_EQ(entries[9].second.text().string(), "last");
        EXPECT_EQ(entries[7].first, "d");
        EXPECT_EQ(entries[7].second.valueForKey("a").intValue(), 1);
        EXPECT_TRUE(root.objectForKey("s").entries().empty());
        const PropertyListView array = root.arrayForKey("arr");
        ASSERT_EQ(array.count(), 3u); // the date is no value
        std::vector<std::string> elements;
        for (const PropertyListView element : array)
            elements.push_back(element.isDictionary() ? "dict" : element.text().string());
        EXPECT_EQ(elements, (std::vector<std::string>{"x", "dict", "4"}));
        // Asking a text or nothing for keys or elements gives nothing.
        EXPECT_FALSE(root.objectForKey("s").objectForKey("x"));
        EXPECT_EQ(root.objectForKey("s").count(), 0u);
        EXPECT_FALSE(PropertyListView().objectForKey("s"));
        EXPECT_FALSE(PropertyListView().begin() != PropertyListView().end());
    }
}

// A file's dict with many keys, some given twice, is read in one pass:
// each key once, in first-seen order, with its last value.
TEST_F(PropertyListViewTest, ALargeDictsEntriesAreEachKeyOnceWithItsLastValue)
{
    // Key i % 100000 makes every key appear twice. Key k5 gets "5", then "100005", so each entry's
    // value is i + kKeys / 2.
    constexpr int kKeys = 200000;
    std::string body;
    for (int i = 0; i < kKeys; ++i)
        body += "<key>k" + std::to_string(i % (kKeys / 2)) + "</key><string>" + std::to_string(i) + "</string>";
    const auto document = PropertyList::parseDocument(plist(body));
    ASSERT_NE(document, nullptr);
    const auto entries = document->root().entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(kKeys / 2));
    for (const int i : {0, 1, kKeys / 4, kKeys / 2 - 1}) {
        EXPECT_EQ(entries[static_cast<size_t>(i)].first, "k" + std::to_string(i));
        EXPECT_EQ(entries[static_cast<size_t>(i)].second.text().intValue(), i + kKeys / 2);
    }
    EXPECT_EQ(document->root().keys().size(), static_cast<size_t>(kKeys / 2));
}

TEST_F(PropertyListViewTest, OtherObjectsAndNullAreNothing)
{
    // A null pointer gives an empty view.
    EXPECT_FALSE(PropertyListView(nullptr));
    RefPtr<CCArray> array = RefPtr<CCArray>::adopt(new CCArray());
    EXPECT_TRUE(PropertyListView(array.get()).isArray());
    RefPtr<CCObject> node = RefPtr<CCObject>::adopt(new CCObject());
    // A plain CCObject is neither a dict, an array nor text, so its view is empty.
    EXPECT_FALSE(PropertyListView(node.get()));
}

TEST_F(PropertyListViewTest, DamagedDocumentsAreRefusedWithTheReason)
{
    struct Case {
        std::string xml;
        const char* reason;
    };
    // The root dict is the first level: it holds up to kMaxNesting - 1 arrays.
    auto nested = [](int levels) {
        std::string xml;
        for (int i = 0; i < levels; ++i) xml += "<array>";
        for (int i = 0; i < levels; ++i) xml += "</array>";
        return xml;
    };
    // deep fits exactly under the root dict, and deepest goes one level over.
    const std::string deep = nested(PropertyList::kMaxNesting - 1);
    const std::string deepest = nested(PropertyList::kMaxNesting);
    // The reasons come from the XML parser for the first two cases, then the root check and the
    // depth limit.
    for (const Case& c : {Case{"", "No document element found"}, Case{"<plist><dict><key>a</key>", "Start-end tags"},
                          Case{"<plist><array/></plist>", "the root is not a dict"},
                          Case{plist("<key>deep</key>" + deepest), "nested deeper than 256 levels"}}) {
        std::string error;
        EXPECT_EQ(PropertyList::parseDocument(c.xml, &error), nullptr) << c.xml.substr(0, 40);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // At the limit the file is read whole.
    const auto document = PropertyList::parseDocument(plist("<key>deep</key>" + deep));
    ASSERT_NE(document, nullptr);
    PropertyListView value = document->root().objectForKey("deep");
    int levels = 1; // the root dict
    for (; value.isArray(); value = *value.begin()) ++levels;
    // Counting the root dict plus each array, the limit itself is reached and accepted.
    EXPECT_EQ(levels, PropertyList::kMaxNesting);
}

TEST_F(PropertyListViewTest, ReadsFilesAndRefusesMissingOnes)
{
    testing_support::TempDir dir;
    dir.write("a.plist", plist("<key>k</key><string>v &amp; w</string>"));
    std::string error;
    const auto document = PropertyList::readDocument(dir.file("a.plist"), &error);
    ASSERT_NE(document, nullptr) << error;
    // The escaped &amp; is read back as a plain &.
    EXPECT_EQ(document->root().valueForKey("k").string(), "v & w");
    EXPECT_EQ(PropertyList::readDocument(dir.file("none.plist"), &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(PropertyList::readDocument(dir.path(), &error), nullptr); // a folder
}

// The reading the loader did before: every value built as an engine object
// straight from the XML elements, used here as the reference.
RefPtr<CCObject> referenceValue(const pugi::xml_node& node)
{
    const std::string name = node.name();
    // Scalars keep their element text as strings. Any other unknown name gives null, which both
    // array and dict readers skip.
    if (name == "string" || name == "integer" || name == "real")
        return RefPtr<CCObject>::adopt(new CCString(node.child_value()));
    if (name == "true") return RefPtr<CCObject>::adopt(new CCString("1"));
    if (name == "false") return RefPtr<CCObject>::adopt(new CCString("0"));
    if (name == "array") {
        auto array = RefPtr<CCArray>::adopt(new CCArray());
        for (pugi::xml_node child : node.children())
            if (RefPtr<CCObject> value = referenceValue(child)) array->addObject(value.get());
        return RefPtr<CCObject>(array.get());
    }
    if (name != "dict") return nullptr;
    auto dict = RefPtr<CCDictionary>::adopt(new CCDictionary());
    // Each key pairs with its next sibling. When that is missing or another key, the key is
    // dropped and the loop goes on from there. Otherwise the loop jumps past the value, and a
    // repeated key is set again.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (std::strcmp(child.name(), "key") != 0) continue;
        const pugi::xml_node value = child.next_sibling();
        if (!value || std::strcmp(value.name(), "key") == 0) continue;
        if (RefPtr<CCObject> read = referenceValue(value)) dict->setObject(read.get(), child.child_value());
        child = value;
    }
    return RefPtr<CCObject>(dict.get());
}

void expectSame(const PropertyListView& a, const PropertyListView& b, const std::string& where)
{
    // Kinds are asserted before contents, so the recursion never compares a dict with an array.
    ASSERT_EQ(a.isDictionary(), b.isDictionary()) << where;
    ASSERT_EQ(a.isArray(), b.isArray()) << where;
    ASSERT_EQ(a.isText(), b.isText()) << where;
    EXPECT_EQ(a.text().view(), b.text().view()) << where;
    ASSERT_EQ(a.count(), b.count()) << where;
    if (a.isDictionary()) {
        ASSERT_EQ(a.keys(), b.keys()) << where;
        for (const std::string& key : a.keys()) expectSame(a.objectForKey(key), b.objectForKey(key), where + "/" + key);
    }
    // b's iterator is stepped alongside a's range-for. Counts were already asserted equal, so it
    // stays within b.
    auto other = b.begin();
    int index = 0;
    for (const PropertyListView element : a) {
        expectSame(element, *other, where + "/" + std::to_string(index++));
        ++other;
    }
}

TEST_F(PropertyListViewTest, TheDemoFilesReadAsTheObjectReaderReadsThem)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QZ_SOURCE_DIR) + "/demo/data")) {
        if (entry.path().extension() != ".xml") continue;
        const auto document = PropertyList::readDocument(entry.path().string());
        ASSERT_NE(document, nullptr) << entry.path();
        pugi::xml_document xml;
        // parse_ws_pcdata_single keeps whitespace-only element text, matching how the readers keep
        // a lone space.
        ASSERT_TRUE(xml.load_file(entry.path().c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
        const RefPtr<CCObject> reference = referenceValue(xml.child("plist").child("dict"));
        expectSame(document->root(), PropertyListView(reference.get()), entry.path().filename().string());
        const RefPtr<CCDictionary> tree = PropertyList::readFileHeld(entry.path().string());
        expectSame(PropertyListView(tree.get()), PropertyListView(reference.get()), entry.path().filename().string());
        ++files;
    }
    // This guards against a wrong or empty folder, where the loop would pass without checking
    // anything.
    EXPECT_GT(files, 50);
}

} // namespace
