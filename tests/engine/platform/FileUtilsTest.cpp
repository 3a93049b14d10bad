#include "engine/platform/CCFileUtils.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write("game/data/a.xml", "<a/>");
        folder.write("game/data/images/b.png", "png");
        folder.write("secret.txt", "outside");
        CCFileUtils::sharedFileUtils()->setResourceRoot(folder.file("game"));
    }
    void TearDown() override { CCFileUtils::purgeFileUtils(); }

    testing_support::TempDir folder;
};

struct PathCase {
    const char* name;
    bool exists;
    const char* relative; // expected path below the root; null when refused
};

} // namespace

TEST_F(FileUtilsTest, PathsMustStayInsideTheResourceFolder)
{
    const std::string absoluteInside = folder.file("game/data/a.xml");
    const PathCase cases[] = {
        {"data/a.xml", true, "data/a.xml"},
        {"./data//a.xml", true, "data/a.xml"},
        {"data/images/../a.xml", true, "data/a.xml"},
        {"data/images/b.png", true, "data/images/b.png"},
        {"data/missing.xml", false, "data/missing.xml"},
        {"data", false, "data"},                      // a folder is not a file
        {"../secret.txt", false, nullptr},            // climbs out
        {"data/../../secret.txt", false, nullptr},    // climbs out after going in
        {"data/../../game/data/a.xml", false, nullptr}, // out and back in is still refused
        {"/etc/passwd", false, nullptr},              // absolute
        {absoluteInside.c_str(), false, nullptr},     // absolute, even inside
        {"", false, nullptr},
        {".", false, nullptr},
        {"data/..", false, nullptr},
    };
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    for (const PathCase& c : cases) {
        EXPECT_EQ(files->isFileExist(c.name), c.exists) << c.name;
        const std::string expected = c.relative ? folder.file("game") + "/" + c.relative : std::string();
        EXPECT_EQ(files->fullPathForFilename(c.name), expected) << c.name;
    }
}

TEST_F(FileUtilsTest, ANulByteIsRefused)
{
    EXPECT_FALSE(CCFileUtils::sharedFileUtils()->isFileExist(std::string("data/a.xml\0../../secret.txt", 27)));
}

TEST_F(FileUtilsTest, ReadsFilesBelowTheRootOnly)
{
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    EXPECT_EQ(files->getStringFromFile("data/a.xml"), "<a/>");
    std::vector<unsigned char> data;
    EXPECT_TRUE(files->getFileData("data/images/b.png", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "png");
    EXPECT_FALSE(files->getFileData("../secret.txt", data));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(files->getStringFromFile("../secret.txt"), "");
}

TEST_F(FileUtilsTest, RootDefaultsToTheWorkingDirectory)
{
    CCFileUtils::purgeFileUtils();
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getResourceRoot(), std::string(buffer));
}
