#include "engine/base/Base.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PropertyListTest : public ::testing::Test {
protected:
    void TearDown() override { CCPoolManager::sharedPoolManager()->finalize(); }
};

TEST_F(PropertyListTest, ReadsNestedValuesAndScalarsAsStrings)
{
    const char* xml = R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>ROOT</key><array><dict><key>id</key><string>7</string></dict></array>
        <key>n</key><integer>12</integer><key>r</key><real>1.5</real>
        <key>t</key><true/><key>f</key><false/><key>ws</key><string> </string>
        <key>dangling</key></dict></plist>)";
    CCDictionary* dict = PropertyList::readString(xml);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->keys(), (std::vector<std::string>{"ROOT", "n", "r", "t", "f", "ws"}));
    CCArray* root = dict->arrayForKey("ROOT");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->count(), 1u);
    EXPECT_EQ(static_cast<CCDictionary*>(root->objectAtIndex(0))->valueForKey("id")->uintValue(), 7u);
    EXPECT_EQ(dict->valueForKey("n")->intValue(), 12);
    EXPECT_EQ(dict->valueForKey("t")->m_sString, "1");
    EXPECT_FALSE(dict->valueForKey("f")->boolValue());
    EXPECT_EQ(dict->valueForKey("ws")->m_sString, " ");
}

TEST_F(PropertyListTest, BadInputGivesNull)
{
    for (const char* xml : {"", "<plist><dict><key>a</key>", "<plist><array/></plist>", "not xml at all",
                            "<plist><string>x</string></plist>"})
        EXPECT_EQ(PropertyList::readString(xml), nullptr) << xml;
    EXPECT_EQ(CCDictionary::createWithContentsOfFile("/nonexistent/file.plist"), nullptr);
}

TEST_F(PropertyListTest, WriteThenReadGivesTheSameTree)
{
    testing_support::TempDir dir;
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("a & <b> \"c\""), "text");
    dict->setObject(CCString::create(""), "empty");
    CCArray* list = CCArray::create();
    list->addObject(CCString::create("1"));
    CCDictionary* inner = CCDictionary::create();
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
