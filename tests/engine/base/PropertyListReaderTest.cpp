// The direct reader against the pugixml path: on every text it either
// declines or lays out exactly what the pugixml path lays out, and the
// readers callers use answer as the pugixml path does either way.
#include "engine/base/Base.h"
#include "engine/base/PropertyList.h"
#include "engine/base/PropertyListReader.h"
#include "tests/engine/base/PropertyListLayout.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

using namespace engine;
using testing_support::layoutDifference;

namespace {

// The usual prolog and doctype of a property list file, shared by most cases.
constexpr const char* kHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
)";

// Wraps body in the root dict and closing plist tag.
std::string plist(const std::string& body) { return std::string(kHead) + "<dict>" + body + "</dict>\n</plist>\n"; }

// levels opening arrays followed by as many closings; nested(2) is
// "<array><array></array></array>".
std::string nested(int levels)
{
    std::string xml;
    for (int i = 0; i < levels; ++i) xml += "<array>";
    for (int i = 0; i < levels; ++i) xml += "</array>";
    return xml;
}

// Reads `xml` every way; expects the direct reader to take it or not as
// `direct` says, and every answer to agree with the pugixml path.
void expectAgreement(const std::string& xml, bool direct, const std::string& name)
{
    SCOPED_TRACE(name);
    std::string treeError;
    std::string anyError = "unset";
    // Three reads of the same text: Tree forces the pugixml path, Direct forces the direct reader,
    // and the overload without a reader is the one callers use.
    const auto tree = PropertyList::parseDocument(xml, PropertyList::Reader::Tree, &treeError);
    const auto fast = PropertyList::parseDocument(xml, PropertyList::Reader::Direct);
    const auto any = PropertyList::parseDocument(xml, &anyError);
    // Whether the direct reader accepts or declines is part of what each case fixes.
    ASSERT_EQ(fast != nullptr, direct);
    // The callers' reader must succeed exactly when the pugixml path does, and on failure report
    // the same error.
    ASSERT_EQ(any != nullptr, tree != nullptr);
    if (!tree) {
        EXPECT_EQ(anyError, treeError);
        return;
    }
    // When both succeed, their flat layouts must agree field by field.
    EXPECT_EQ(layoutDifference(any->nodes(), tree->nodes()), "");
    if (fast) {
        EXPECT_EQ(layoutDifference(fast->nodes(), tree->nodes()), "");
    }
}

struct Case {
    const char* name;
    std::string xml;
    // False means the direct reader must decline, and the pugixml path decides the result alone.
    bool direct; // the direct reader takes it
};

TEST(PropertyListReaderTest, TheCommonFormReadsAsThePugixmlPathReadsIt)
{
    // Inside the root dict, kMaxNesting - 1 arrays is the deepest the direct reader takes; the
    // "nested too deeply" case adds one level and is declined.
    const std::string deep = nested(PropertyList::kMaxNesting - 1);
    const Case cases[] = {
        {"plain values", plist("<key>s</key><string>text</string><key>i</key><integer>-1</integer>"
                               "<key>r</key><real>1.5</real><key>t</key><true/><key>f</key><false/>"),
         true},
        {"entities", plist("<key>a&amp;b</key><string>&lt;x&gt; &quot;q&apos; &amp;amp;</string>"
                           "<key>&lt;first</key><string>&amp;</string><key>k</key><string>x&gt;</string>"),
         true},
        {"whitespace-only texts", plist("<key>w</key><string> \n\t </string><key>  </key><string>v</string>"), true},
        {"texts with spaces around", plist("<key> k </key><string>\n  two words\n</string>"), true},
        {"empty texts and keys", plist("<key>e</key><string/><key>e2</key><string></string><key></key>"
                                       "<string>x</string><key/><integer>1</integer><key>n</key><real />"),
         true},
        {"keys without values", plist("<key>a</key><key>b</key><string>x</string><key>end</key>"), true},
        {"unknown elements", plist("<key>d</key><date>2020</date><key>x</key><data>AA<foo a='1'>b</foo>A</data>"
                                   "<key>after</key><string>y</string>"),
         true},
        {"values without keys", plist("<string>lost</string><dict><key>a</key><dict/></dict><key>a</key><string>b</string>"
                                      "<array><key>in</key><string>s</string><date/><key/></array>"),
         true},
        {"repeated keys", plist("<key>a</key><string>1</string><key>a</key><string>2</string>"
                                "<key>h</key><string>3</string><key>o</key><string>4</string>"),
         true},
        {"nested containers", plist("<key>n</key><array><dict><key>a</key><array><string>1</string><array/>"
                                    "</array></dict><dict/><array><true/></array></array>"),
         true},
        {"deepest nesting read", plist("<key>deep</key>" + deep), true},
        {"true and false holding things", plist("<key>t</key><true>x<a><b/></a>y</true><key>f</key><false> </false>"),
         true},
        {"text between elements", plist("junk<key>a</key>more<string>b</string> &amp; tail<key>c</key>"
                                        "<array>t<string>x</string>u&foo;</array>"),
         true},
        {"spaces inside tags", std::string(kHead) + "<dict >\n<key\t>a</key ><string >b</string\n>"
                                                    "<string/></dict >\n</plist >",
         true},
        {"attributes", "<plist version=\"1.0\" other = 'x>y' empty=\"\">\n<dict a=\"1\"><key b='2'>k</key>"
                       "<string c=\"3\">v</string></dict></plist>",
         true},
        {"no prolog", "<plist><dict><key>a</key><string>b</string></dict></plist>", true},
        {"byte-order mark", "\xEF\xBB\xBF" + plist("<key>a</key><string>b</string>"), true},
        {"declaration in lower case", "<?xml version='1.0' encoding='utf-8'?><plist><dict/></plist>", true},
        {"declaration without encoding", "<?xml version=\"1.0\" standalone=\"yes\"?>\n<plist><dict/></plist>", true},
        {"bytes beyond ASCII in texts", plist("<key>n\xC3\xA9</key><string>\xE2\x82\xAC \xFF</string>"), true},
        {"empty root, nothing after the end", std::string(kHead) + "<dict/></plist>", true},
        {"long texts and gaps", plist("<key>a long key of thirty-two bytes</key>                                "
                                      "<string>a text of more than sixteen bytes &amp; an entity past them</string>"
                                      "<key>b</key><string>&lt;sixteen bytes&gt;&lt;sixteen bytes&gt;</string>"),
         true},
        {"long element names", plist("<key>a</key><an-unknown.element_name>x</an-unknown.element_name>"
                                     "<key>b</key><string>y</string>"),
         true},
        {"line ends around elements", std::string(kHead) + "<dict>\r\n<key>a</key>\r\n<string>b</string>\r\n</dict>\r\n</plist>\r\n",
         true},
    };
    // Every case here must be taken by the direct reader and laid out exactly as pugixml lays it
    // out.
    for (const Case& c : cases) expectAgreement(c.xml, c.direct, c.name);
}

TEST(PropertyListReaderTest, EverythingElseIsLeftToThePugixmlPath)
{
    // Comments, CDATA, other entities, carriage returns, other encodings, NUL bytes, broken or
    // misplaced markup and too much depth each make the direct reader decline. expectAgreement
    // still checks that the callers' reader agrees with pugixml, whether pugixml reads the text or
    // rejects it.
    const Case cases[] = {
        {"comment", plist("<!-- note --><key>a</key><string>b</string>"), false},
        {"comment before the list", "<!-- note --><plist><dict/></plist>", false},
        {"CDATA", plist("<key>a</key><string><![CDATA[<b>]]></string>"), false},
        {"instruction inside", plist("<?target data?><key>a</key><string>b</string>"), false},
        {"numeric entity", plist("<key>a</key><string>&#65;&#x42;</string>"), false},
        {"unknown entity", plist("<key>a</key><string>&nbsp;</string>"), false},
        {"entity without semicolon", plist("<key>a</key><string>&amp</string>"), false},
        {"carriage return in a text", plist("<key>a</key><string>x\r\ny\rz</string>"), false},
        {"latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><dict><key>a</key>"
                             "<string>\xE9</string></dict></plist>",
         false},
        {"latin1 declared", "<?xml version=\"1.0\" encoding=\"latin1\"?><plist><dict/></plist>", false},
        {"other encoding declared", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><dict/></plist>", false},
        {"declaration in capitals", "<?XML version=\"1.0\"?><plist><dict/></plist>", false},
        {"declaration after spaces", " <?xml version=\"1.0\"?><plist><dict/></plist>", false},
        {"NUL byte", plist(std::string("<key>a</key><string>x\0y</string>", 32)), false},
        {"NUL byte after the end", std::string("<plist><dict/></plist>\0junk", 27), false},
        {"mismatched tags", plist("<key>a</key><string>b</integer>"), false},
        {"closing name longer", plist("<key>a</key><string>b</stringy>"), false},
        {"closing name shorter", plist("<key>a</key><string>b</strin>"), false},
        {"long names mismatched late", plist("<key>a</key><an-unknown-element>x</an-unknown-elemenT>"), false},
        {"carriage return in a long text", plist("<key>a</key><string>more than sixteen bytes\r\nand then</string>"),
         false},
        {"NUL byte in a long gap", plist(std::string("<key>a</key>                    ") + '\0' + "    <string>b</string>"),
         false},
        {"unknown entity in a long text", plist("<key>a</key><string>more than sixteen bytes &copy;</string>"), false},
        {"mismatched containers", std::string(kHead) + "<dict><array></dict></array></plist>", false},
        {"unclosed", std::string(kHead) + "<dict><key>a</key><string>b</string>", false},
        {"unclosed text", std::string(kHead) + "<dict><key>a</key><string>b", false},
        {"empty text", "", false},
        {"only spaces", " \n", false},
        {"root array", "<plist><array/></plist>", false},
        {"root text", "<plist><string>x</string><dict/></plist>", false},
        {"no plist around the dict", "<dict><key>a</key><string>b</string></dict>", false},
        {"two dicts", "<plist><dict/><dict><key>a</key><string>b</string></dict></plist>", false},
        {"something after the list", "<plist><dict/></plist><plist/>", false},
        {"text after the list", "<plist><dict/></plist>junk", false},
        {"text before the root", "<plist>x<dict/></plist>", false},
        {"element inside a text", plist("<key>a</key><string>x<b/>y</string>"), false},
        {"element inside a key", plist("<key>a<b/></key><string>y</string>"), false},
        {"nested too deeply", plist("<key>deep</key>" + nested(PropertyList::kMaxNesting)), false},
        {"doctype with a subset", "<!DOCTYPE plist [<!ELEMENT plist ANY>]><plist><dict/></plist>", false},
        {"attribute without quotes", "<plist version=1><dict/></plist>", false},
        {"attribute holding an entity", "<plist version=\"&amp;\"><dict/></plist>", false},
        {"attributes without space", "<plist a=\"1\"b=\"2\"><dict/></plist>", false},
        {"name beyond ASCII", plist("<key>a</key><stri\xC3\xA9ng>x</stri\xC3\xA9ng>"), false},
        {"space after the opening bracket", plist("<key>a</key>< string>b</string>"), false},
        {"stray bracket at the end", "<plist><dict/></plist><", false},
        {"closing tag with attributes", plist("<key>a</key><string>b</string a=\"1\">"), false},
    };
    for (const Case& c : cases) expectAgreement(c.xml, c.direct, c.name);
}

// A few values read the direct way, so agreeing with pugixml is not all
// that is checked.
TEST(PropertyListReaderTest, DecodesEntitiesAndKeepsTextsAsWritten)
{
    // The direct reader is forced, so the values below are its own output and not pugixml's.
    const auto document = PropertyList::parseDocument(
        plist("<key>&lt;k&gt;</key><string>a &amp; &quot;b&apos;</string><key>w</key><string>  </string>"
              "<key>list</key><array><string/><false/><date/><integer>7</integer></array>"),
        PropertyList::Reader::Direct);
    ASSERT_NE(document, nullptr);
    const PropertyListView root = document->root();
    // Keys come back decoded and in document order.
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"<k>", "w", "list"}));
    EXPECT_EQ(root.valueForKey("<k>").view(), "a & \"b'");
    EXPECT_EQ(root.valueForKey("w").view(), "  ");
    std::vector<std::string> list;
    // The array holds an empty string, a false, a date and an integer. The date yields no entry
    // and false reads as "0", giving "", "0", "7".
    for (const PropertyListView value : root.arrayForKey("list")) list.emplace_back(value.text().view());
    EXPECT_EQ(list, (std::vector<std::string>{"", "0", "7"}));
}

// Declining late (after texts with entities were read) leaves the text as it was.
TEST(PropertyListReaderTest, ADeclinedTextIsLeftUntouched)
{
    for (const std::string& xml : {plist("<key>a&amp;</key><string>b&lt;</string><!-- late -->"),
                                   plist("<key>a</key><string>b</string>") + "junk"}) {
        // readFlat gets writable bytes, so a copy is passed in and compared with the original
        // after the decline.
        std::string text = xml;
        // The vector starts non-empty so the test also shows that a decline clears it.
        std::vector<PropertyListNode> nodes(3);
        EXPECT_FALSE(PropertyList::readFlat(text.data(), text.size(), nodes));
        EXPECT_EQ(text, xml);
        EXPECT_TRUE(nodes.empty());
    }
}

// Every bundled file is in the common form and reads the same both ways,
// from its file too.
TEST(PropertyListReaderTest, TheDemoFilesReadDirectlyAsThePugixmlPathReadsThem)
{
    int files = 0;
    // Scans every .xml file in the demo data folder under the source tree.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QZ_SOURCE_DIR) + "/demo/data")) {
        if (entry.path().extension() != ".xml") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        const auto tree = PropertyList::parseDocument(content.str(), PropertyList::Reader::Tree);
        const auto fast = PropertyList::parseDocument(content.str(), PropertyList::Reader::Direct);
        // The document is also read from its file, the way callers read one, and must match the
        // pugixml layout.
        const auto file = PropertyList::readDocument(entry.path().string());
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(fast, nullptr);
        ASSERT_NE(file, nullptr);
        // More than one node, so an empty result cannot pass as agreement.
        EXPECT_GT(tree->nodes().size(), 1u);
        EXPECT_EQ(layoutDifference(fast->nodes(), tree->nodes()), "");
        EXPECT_EQ(layoutDifference(file->nodes(), tree->nodes()), "");
        ++files;
    }
    // Guards against a moved or emptied folder, which would leave the loop with nothing to check.
    EXPECT_GT(files, 50);
}

// A file the direct reader declines is still read, by the pugixml path.
TEST(PropertyListReaderTest, FilesInOtherFormsAreReadByThePugixmlPath)
{
    testing_support::TempDir dir;
    // The comment and the numeric entity make the direct reader decline; reading the file must
    // still succeed, with the entity decoded to give "b!".
    const std::string xml = plist("<!-- note --><key>a</key><string>b&#33;</string>");
    dir.write("a.plist", xml);
    ASSERT_EQ(PropertyList::parseDocument(xml, PropertyList::Reader::Direct), nullptr);
    const auto document = PropertyList::readDocument(dir.file("a.plist"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->root().valueForKey("a").view(), "b!");
}

} // namespace
