#include "engine/base/AtomicFile.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace engine;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCUserDefault::purgeSharedUserDefault();
        CCUserDefault::setFilePath(path);
    }
    void TearDown() override
    {
        CCUserDefault::purgeSharedUserDefault();
        CCUserDefault::setFilePath("");
        CCFileUtils::purgeFileUtils();
    }
    // A fresh store read back from the file.
    CCUserDefault* reopen()
    {
        CCUserDefault::purgeSharedUserDefault();
        return CCUserDefault::sharedUserDefault();
    }

    testing_support::TempDir folder;
    std::string path = folder.file("store/UserDefault.xml");
};

// Restores an environment variable when it goes.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = std::make_pair(true, std::string(old));
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride()
    {
        if (m_old.first)
            setenv(m_name, m_old.second.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::pair<bool, std::string> m_old{false, ""};
};

} // namespace

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(store->getStringForKey("nothing"), "");
    EXPECT_EQ(store->getIntegerForKey("nothing"), 0);
    EXPECT_FALSE(store->getBoolForKey("nothing"));
    EXPECT_EQ(store->getStringForKey("nothing", "x"), "x");
    EXPECT_EQ(store->getIntegerForKey("nothing", 7), 7);
    EXPECT_TRUE(store->getBoolForKey("nothing", true));
}

TEST_F(UserDefaultTest, ValuesReachTheFileOnlyOnFlush)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setIntegerForKey("coins", -42);
    store->setBoolForKey("muted", true);
    store->setBoolForKey("fullscreen", false);
    store->setStringForKey("name", "Player");
    EXPECT_EQ(store->getIntegerForKey("coins"), -42);
    EXPECT_EQ(reopen()->getIntegerForKey("coins"), 0);

    store = CCUserDefault::sharedUserDefault();
    store->setIntegerForKey("coins", 2147483647);
    store->setBoolForKey("muted", true);
    store->setBoolForKey("fullscreen", false);
    store->setStringForKey("name", "Player");
    ASSERT_TRUE(store->flush());
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("coins"), 2147483647);
    EXPECT_TRUE(store->getBoolForKey("muted"));
    EXPECT_FALSE(store->getBoolForKey("fullscreen", true));
    EXPECT_EQ(store->getStringForKey("name"), "Player");
}

// Every byte but NUL, one after another.
std::string everyByteButNul()
{
    std::string bytes;
    for (int byte = 1; byte < 256; ++byte) bytes += static_cast<char>(byte);
    return bytes;
}

TEST_F(UserDefaultTest, OddKeysAndValuesRoundTrip)
{
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"every byte " + everyByteButNul(), everyByteButNul()},
        {"two words", "  leading and trailing  "},
        {"a:b%d<c>&d\"e'f", "<xml attr=\"1\"/> & more"},
        {"ScreenPlayed-Ménu Ünïcode 日本", "√ 値"},
        {"tab\tnew\nline\rreturn", "\t\n\r"},
        {"control\x01\x1f", "bell\x07"},
        {"high bytes \xff\xfe", "\xc3\x28 broken utf-8"},
        {"", "the empty key"},
        {"QZP_LockStates", ""},
        {"]]>", "<!-- not a comment -->"},
    };
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    for (const auto& entry : entries) store->setStringForKey(entry.first, entry.second);
    ASSERT_TRUE(store->flush());
    store = reopen();
    for (const auto& entry : entries)
        EXPECT_EQ(store->getStringForKey(entry.first, "missing"), entry.second) << entry.first;
}

// The file holds a key or value up to its first NUL byte.
TEST_F(UserDefaultTest, AKeyOrValueEndsAtItsFirstNulByte)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey(std::string("cut\0key", 7), "whole");
    store->setStringForKey("level", std::string("first\0second", 12));
    ASSERT_TRUE(store->flush()) << store->lastError();
    store = reopen();
    EXPECT_EQ(store->getStringForKey("cut", "missing"), "whole");
    EXPECT_EQ(store->getStringForKey("level"), "first");
}

TEST_F(UserDefaultTest, IntegersReadSaturatingAndNonNumbersAsZero)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("big", "99999999999");
    store->setStringForKey("word", "many");
    store->setStringForKey("bool", "1");
    EXPECT_EQ(store->getIntegerForKey("big"), 2147483647);
    EXPECT_EQ(store->getIntegerForKey("word", 5), 0);
    EXPECT_FALSE(store->getBoolForKey("bool", true)); // only "true" is true
}

TEST_F(UserDefaultTest, AnUnreadableFileStartsEmptyAndIsLogged)
{
    ASSERT_TRUE(AtomicFile::write(path, "<userDefaultRoot><entry key=\"a\" value=\"1\""));
    testing_support::LogCapture log;
    EXPECT_EQ(reopen()->getStringForKey("a"), "");
    EXPECT_TRUE(log.contains("CCUserDefault: cannot read"));
}

TEST_F(UserDefaultTest, TheDefaultFileLivesInTheDataHomeUnderTheGameFolder)
{
    CCUserDefault::setFilePath("");
    CCFileUtils::sharedFileUtils()->setResourceRoot("/games/Space Run/");
    {
        EnvOverride dataHome("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(CCUserDefault::getXMLFilePath(), "/xdg/data/QZPlayer/Space Run/UserDefault.xml");
    }
    {
        EnvOverride dataHome("XDG_DATA_HOME", nullptr);
        EnvOverride home("HOME", "/home/player");
        EXPECT_EQ(CCUserDefault::getXMLFilePath(), "/home/player/.local/share/QZPlayer/Space Run/UserDefault.xml");
    }
    {
        // A relative data home is not valid and is ignored.
        EnvOverride dataHome("XDG_DATA_HOME", "relative");
        EnvOverride home("HOME", "/home/player");
        EXPECT_EQ(CCUserDefault::getXMLFilePath(), "/home/player/.local/share/QZPlayer/Space Run/UserDefault.xml");
    }
}

namespace {

bool hasLeftoverTemporary(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir))
        if (std::string(entry->d_name).find(".tmp-") != std::string::npos) found = true;
    closedir(dir);
    return found;
}

} // namespace

TEST_F(UserDefaultTest, AWriterKilledMidWriteLeavesTheOldFileWhole)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("progress", "old");
    ASSERT_TRUE(store->flush());

    // Files may not grow past 64 KiB: the kernel stops the big write part-way
    // and the child is killed right there.
    const testing_support::ChildEnd end = testing_support::runInAChild(
        [store] {
            store->setStringForKey("progress", std::string(4 * 1024 * 1024, 'n'));
            store->flush();
            return 0; // not reached when the write was cut
        },
        64 * 1024, true);
    EXPECT_EQ(end.status, 128 + SIGKILL) << "the child was not killed in its write; it logged:\n" << end.output;
    // The child died inside the write: its partial temporary file is still there.
    EXPECT_TRUE(hasLeftoverTemporary(folder.file("store")));
    EXPECT_EQ(reopen()->getStringForKey("progress"), "old");
}
