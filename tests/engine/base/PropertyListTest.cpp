/*
 * Tests how PropertyList and CCDictionary read and write property-list XML: which values a read
 * tree holds, which inputs give null, that a written tree reads back the same, the nesting limit,
 * the reason given for a refused file, and the reference counts of a held tree. Each fixture's
 * TearDown drains the autorelease pool, so objects made by create() or readString in one test are
 * released before the next test starts. The nested() helper builds a root dict whose single key
 * holds a chain of containers. The nesting tests use it to probe both sides of kMaxNesting.
 */
#include "engine/base/Base.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PropertyListTest : public ::testing::Test {
protected:
    // Draining the pool here releases every autoreleased tree a test built, so counts and logs
    // never carry over into the next test.
    void TearDown() override { CCPoolManager::sharedPoolManager()->finalize(); }
};

TEST_F(PropertyListTest, ReadsNestedValuesAndScalarsAsStrings)
{
    // Covers each scalar kind plus a key with no value after it. The trailing "dangling" key must
    // be left out of the result, and true and false are stored as the strings "1" and "0".
    const char* xml = R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>ROOT</key><array><dict><key>id</key><string>7</string></dict></array>
        <key>n</key><integer>12</integer><key>r</key><real>1.5</real>
        <key>t</key><true/><key>f</key><false/><key>ws</key><string> </string>
        <key>dangling</key></dict></plist>)";
    CCDictionary* dict = PropertyList::readString(xml);
    ASSERT_NE(dict, nullptr);
    // Keys come back in file order, and the dangling key is absent.
    EXPECT_EQ(dict->keys(), (std::vector<std::string>{"ROOT", "n", "r", "t", "f", "ws"}));
    CCArray* root = dict->arrayForKey("ROOT");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->count(), 1u);
    EXPECT_EQ(static_cast<CCDictionary*>(root->objectAtIndex(0))->valueForKey("id")->uintValue(), 7u);
    EXPECT_EQ(dict->valueForKey("n")->intValue(), 12);
    EXPECT_EQ(dict->valueForKey("t")->m_sString, "1");
    EXPECT_FALSE(dict->valueForKey("f")->boolValue());
    // A string of only a space keeps that space rather than reading as empty.
    EXPECT_EQ(dict->valueForKey("ws")->m_sString, " ");
}

TEST_F(PropertyListTest, BadInputGivesNull)
{
    // These are an empty text, a document cut off mid-dict, a root array, non-XML and a root
    // string. None of them may give a dictionary.
    for (const char* xml : {"", "<plist><dict><key>a</key>", "<plist><array/></plist>", "not xml at all",
                            "<plist><string>x</string></plist>"})
        EXPECT_EQ(PropertyList::readString(xml), nullptr) << xml;
    // A missing file gives null, not an empty dictionary.
    EXPECT_EQ(CCDictionary::createWithContentsOfFile("/nonexistent/file.plist"), nullptr);
}

TEST_F(PropertyListTest, WriteThenReadGivesTheSameTree)
{
    testing_support::TempDir dir;
    CCDictionary* dict = CCDictionary::create();
    // Each character here needs escaping in XML, so the round trip checks that writing escapes
    // them and reading restores them.
    dict->setObject(CCString::create("a & <b> \"c\""), "text");
    // An empty string must survive as an empty value and not vanish as a key.
    dict->setObject(CCString::create(""), "empty");
    CCArray* list = CCArray::create();
    list->addObject(CCString::create("1"));
    CCDictionary* inner = CCDictionary::create();
    // Non-ASCII bytes must come back unchanged.
    inner->setObject(CCString::create("\xD1\x81"), "unicode");
    list->addObject(inner);
    dict->setObject(list, "list");
    ASSERT_TRUE(dict->writeToFile(dir.file("out.plist")));

    CCDictionary* read = CCDictionary::createWithContentsOfFile(dir.file("out.plist"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->keys(), dict->keys());
    EXPECT_EQ(read->valueForKey("text")->m_sString, "a & <b> \"c\"");
    EXPECT_EQ(read->valueForKey("empty")->m_sString, "");
    CCArray* readList = read->arrayForKey("list");
    ASSERT_NE(readList, nullptr);
    ASSERT_EQ(readList->count(), 2u);
    EXPECT_EQ(static_cast<CCDictionary*>(readList->objectAtIndex(1))->valueForKey("unicode")->m_sString, "\xD1\x81");
}

} // namespace

namespace {

// The result maps "k" to levels copies of open followed by levels copies of close. For example,
// levels 2 with "<array>" gives "<array><array></array></array>" inside the root dict.
std::string nested(const char* open, const char* close, int levels)
{
    std::string xml = "<plist><dict><key>k</key>";
    for (int i = 0; i < levels; ++i) xml += open;
    for (int i = 0; i < levels; ++i) xml += close;
    return xml + "</dict></plist>";
}

// This only groups the nesting tests, and it inherits the pool-draining TearDown.
class PropertyListNestingTest : public PropertyListTest {};

TEST_F(PropertyListNestingTest, DepthUpToTheLimitIsRead)
{
    // The root dict is the first level.
    CCDictionary* dict = PropertyList::readString(nested("<array>", "</array>", PropertyList::kMaxNesting - 1));
    ASSERT_NE(dict, nullptr);
    // depth starts at 1 for the root dict and each pass counts one array. With kMaxNesting - 1
    // arrays the loop ends with depth equal to kMaxNesting.
    int depth = 1;
    for (CCObject* node = dict->objectForKey("k"); node; ++depth) {
        auto* array = dynamic_cast<CCArray*>(node);
        ASSERT_NE(array, nullptr);
        // The innermost array is empty, which ends the walk.
        node = array->count() ? array->objectAtIndex(0) : nullptr;
    }
    EXPECT_EQ(depth, PropertyList::kMaxNesting);
}

TEST_F(PropertyListNestingTest, DeeperListsAreRefusedWithALogLine)
{
    struct Case {
        const char* open;
        const char* close;
        int levels;
    };
    // Just over the limit, and the depths that overflowed the stack.
    for (const Case& c : {Case{"<array>", "</array>", PropertyList::kMaxNesting},
                          Case{"<array>", "</array>", 120000},
                          Case{"<dict><key>a</key>", "</dict>", 200000}}) {
        testing_support::LogCapture log;
        std::string error;
        // readString fills the error string as well as returning null.
        EXPECT_EQ(PropertyList::readString(nested(c.open, c.close, c.levels), &error), nullptr) << c.levels;
        // The expected text is a fixed literal, not built from kMaxNesting, so it must follow any
        // change to the limit.
        EXPECT_EQ(error, "nested deeper than 256 levels");
        EXPECT_TRUE(log.contains("nested deeper than 256 levels, not read")) << c.levels;
        CCPoolManager::sharedPoolManager()->finalize(); // releases the partial tree
    }
}

TEST_F(PropertyListNestingTest, AFileTooDeepNamesItself)
{
    testing_support::TempDir dir;
    dir.write("deep.plist", nested("<array>", "</array>", 120000));
    testing_support::LogCapture log;
    EXPECT_EQ(CCDictionary::createWithContentsOfFile(dir.file("deep.plist")), nullptr);
    // When reading a file, the log line starts with the file's path.
    EXPECT_TRUE(log.contains(dir.file("deep.plist") + ": nested deeper than 256 levels"));
}

TEST_F(PropertyListTest, ErrorSaysWhyAFileWasNotRead)
{
    testing_support::TempDir dir;
    dir.write("cut.plist", "<plist><dict><key>a</key><string>b</string>");
    dir.write("list.plist", "<plist><array/></plist>");
    struct Case {
        std::string path;
        std::string reason;
    };
    // Each reason comes from a different stage: the XML parser for the cut file, the root check
    // for the list, the system error text for the missing file, and the file-type check for the
    // directory.
    for (const Case& c : {Case{dir.file("cut.plist"), "Start-end tags mismatch at byte"},
                          Case{dir.file("list.plist"), "the root is not a dict"},
                          Case{dir.file("missing.plist"), "No such file or directory"},
                          Case{dir.path(), "not a regular file"}}) {
        std::string error;
        EXPECT_EQ(PropertyList::readFile(c.path, &error), nullptr) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
}

TEST_F(PropertyListTest, AFifoIsRefusedWithoutWaiting)
{
    testing_support::TempDir dir;
    // A FIFO opened for reading would block until a writer appears. A prompt null here shows the
    // type is checked without such a wait.
    ASSERT_EQ(::mkfifo(dir.file("atlas.plist").c_str(), 0600), 0);
    std::string error;
    EXPECT_EQ(PropertyList::readFile(dir.file("atlas.plist"), &error), nullptr);
    EXPECT_EQ(error, "not a regular file");
}

} // namespace

TEST_F(PropertyListTest, AHeldTreeGoesWithItsLastReferenceNotWithThePool)
{
    testing_support::TempDir dir;
    CCDictionary* dict = CCDictionary::create();
    CCArray* list = CCArray::create();
    list->addObject(CCString::create("x"));
    dict->setObject(list, "list");
    ASSERT_TRUE(dict->writeToFile(dir.file("held.plist")));

    RefPtr<CCDictionary> held = PropertyList::readFileHeld(dir.file("held.plist"));
    ASSERT_TRUE(held);
    // The count is one, held by the RefPtr alone.
    EXPECT_EQ(held->retainCount(), 1u);
    CCArray* readList = held->arrayForKey("list");
    ASSERT_NE(readList, nullptr);
    EXPECT_EQ(readList->retainCount(), 1u); // held by its dict alone
    const RefPtr<CCObject> element(readList->objectAtIndex(0));
    // The element is held by its array and by the local RefPtr.
    EXPECT_EQ(element->retainCount(), 2u);
    // Dropping the only reference frees the dict and its array at once, without finalize. That
    // leaves the element held only by the local.
    held.reset();
    EXPECT_EQ(element->retainCount(), 1u); // the tree went at once
}

namespace {

// Element names are told apart by their first letter and then in full: a
// name that only starts like a known one is an unknown element.
TEST_F(PropertyListTest, NamesThatOnlyStartLikeKnownOnesAreSkipped)
{
    // Only j and k survive. The key "a" is dropped because its value is an unknown element.
    // "<keys>" and "<k>" are not keys, so the strings after them belong to no key.
    const char* xml = R"(<plist><dict>
        <key>a</key><strings>1</strings><key>b</key><s>2</s><key>c</key><dictionary/>
        <key>d</key><arrays/><key>e</key><tru/><key>f</key><falsey/><key>g</key><reals>3</reals>
        <keys>h</keys><string>4</string><k>i</k><string>5</string>
        <key>j</key><real>6</real><key>k</key><integer>7</integer></dict></plist>)";
    CCDictionary* dict = PropertyList::readString(xml);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->keys(), (std::vector<std::string>{"j", "k"}));
    EXPECT_EQ(dict->valueForKey("j")->m_sString, "6");
}

} // namespace
