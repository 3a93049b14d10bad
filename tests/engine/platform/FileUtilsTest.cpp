#include "engine/platform/CCFileUtils.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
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
    const char* relative; // the name normalised; null when refused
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
        std::string normalised;
        EXPECT_EQ(CCFileUtils::normaliseRelativePath(c.name, normalised), c.relative != nullptr) << c.name;
        EXPECT_EQ(normalised, c.relative ? c.relative : "") << c.name;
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

namespace {

// A game folder whose data/ holds links and a FIFO named like resources.
class HostileFolderTest : public FileUtilsTest {
protected:
    void SetUp() override
    {
        FileUtilsTest::SetUp();
        folder.write("outside/deep.png", "outside");
        // A sibling whose name begins with the game folder's.
        folder.write("game2/data/images/b.png", "outside");
        link("../../secret.txt", "game/data/atlas.plist");
        link("/etc/passwd", "game/data/passwd.plist");
        link("/dev/zero", "game/data/sounds.wav");
        link("../../outside", "game/data/linked");
        link("../../game/data/a.xml", "game/data/around.xml"); // out of the folder and back in
        link("images/../../../secret.txt", "game/data/climbing.png");
        link("images/b.png", "game/data/inner.png"); // stays inside: allowed
        link("images", "game/data/pictures");        // a folder inside: allowed
        link(real("game") + "/data/images/b.png", "game/data/absolute.png"); // absolute, inside: allowed
        link(real("game") + "2/data/images/b.png", "game/data/sibling.png");  // absolute, in game2: outside
        // Absolute, inside, written through another way to the folder: a link
        // to its parent, a link to the folder itself.
        link(folder.path(), "parent");
        link(real("game"), "alias");
        link(folder.file("parent/game/data/images/b.png"), "game/data/viaparent.png");
        link(folder.file("alias/data/images/b.png"), "game/data/viaalias.png");
        ASSERT_EQ(::mkfifo(folder.file("game/data/pipe.png").c_str(), 0600), 0);
    }
    std::string real(const std::string& name) const
    {
        char* resolved = ::realpath(folder.file(name).c_str(), nullptr);
        const std::string path = resolved ? resolved : "";
        std::free(resolved);
        return path;
    }
    void link(const std::string& target, const std::string& name)
    {
        ASSERT_EQ(::symlink(target.c_str(), folder.file(name).c_str()), 0) << name;
    }
};

} // namespace

TEST_F(HostileFolderTest, LinksLeadingOutOfTheGameFolderAreRefused)
{
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    for (const char* name : {"data/atlas.plist", "data/passwd.plist", "data/sounds.wav", "data/linked/deep.png",
                             "data/around.xml", "data/climbing.png", "data/sibling.png"}) {
        testing_support::LogCapture log;
        EXPECT_FALSE(files->isFileExist(name)) << name;
        EXPECT_EQ(files->getStringFromFile(name), "") << name;
        EXPECT_TRUE(log.contains(std::string("[CCFileUtils] \"") + name + "\" leads outside the game folder"))
            << name;
    }
    for (const char* name :
         {"data/inner.png", "data/pictures/b.png", "data/absolute.png", "data/viaparent.png", "data/viaalias.png"}) {
        EXPECT_TRUE(files->isFileExist(name)) << name;
        EXPECT_EQ(files->getStringFromFile(name), "png") << name;
    }
}

TEST_F(FileUtilsTest, AMovedGameFolderIsReadWhereItWentNotThroughWhatTookItsName)
{
    folder.write("elsewhere/data/a.xml", "outside");
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    EXPECT_EQ(files->getStringFromFile("data/a.xml"), "<a/>");
    // While the game runs, its folder moves and a link to another folder takes its name.
    ASSERT_EQ(::rename(folder.file("game").c_str(), folder.file("moved").c_str()), 0);
    ASSERT_EQ(::symlink(folder.file("elsewhere").c_str(), folder.file("game").c_str()), 0);
    EXPECT_EQ(files->getStringFromFile("data/a.xml"), "<a/>");
    std::vector<unsigned char> data;
    EXPECT_TRUE(files->getFileData("data/a.xml", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "<a/>");
    EXPECT_TRUE(files->isFileExist("data/a.xml"));
}

TEST_F(FileUtilsTest, ALinkSwappedInAfterAReadIsRefusedAtTheNextRead)
{
    folder.write("outside/data/a.xml", "outside");
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    ASSERT_EQ(files->getStringFromFile("data/a.xml"), "<a/>");
    ASSERT_EQ(::unlink(folder.file("game/data/a.xml").c_str()), 0);
    ASSERT_EQ(::symlink("../../secret.txt", folder.file("game/data/a.xml").c_str()), 0);
    EXPECT_EQ(files->getStringFromFile("data/a.xml"), "");
    EXPECT_FALSE(files->isFileExist("data/a.xml"));
    // The same for a folder on the way.
    ASSERT_EQ(::rename(folder.file("game/data").c_str(), folder.file("game/old").c_str()), 0);
    ASSERT_EQ(::symlink("../outside/data", folder.file("game/data").c_str()), 0);
    EXPECT_EQ(files->getStringFromFile("data/a.xml"), "");
    EXPECT_FALSE(files->isFileExist("data/a.xml"));
}

TEST_F(HostileFolderTest, AFifoIsNoFileAndIsNotOpened)
{
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // A FIFO, folders (also through a link), a file taken for a folder.
    for (const char* name : {"data/pipe.png", "data/images", "data/pictures", "data/a.xml/b"}) {
        EXPECT_FALSE(files->isFileExist(name)) << name;
        std::vector<unsigned char> data;
        EXPECT_FALSE(files->getFileData(name, data)) << name; // returns at once: nobody writes to the FIFO
        EXPECT_EQ(files->getStringFromFile(name), "") << name;
        bool exists = true;
        EXPECT_LT(files->openFile(name, &exists).get(), 0) << name;
        EXPECT_FALSE(exists) << name;
    }
    bool exists = false;
    const RegularFile::Descriptor file = files->openFile("data/a.xml", &exists);
    EXPECT_TRUE(exists);
    std::string content;
    ASSERT_GE(file.get(), 0);
    EXPECT_TRUE(RegularFile::read(file.get(), content));
    EXPECT_EQ(content, "<a/>");
}

namespace {

// Runs `check` in a child as an ordinary user (root may search and read any
// folder); whether it held.
bool holdsForAnOrdinaryUser(const std::function<bool()>& check)
{
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (getuid() == 0 && setuid(65534) != 0) _exit(2);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST_F(FileUtilsTest, AFolderOthersMaySearchButNotListIsReadThrough)
{
    folder.write("game/data/locked/c.png", "locked");
    ASSERT_EQ(::chmod(folder.file("game/data/locked/c.png").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.file("game/data/locked").c_str(), 0711), 0);
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // The game folder is opened while the temporary folder above it can be searched.
    ASSERT_TRUE(files->isFileExist("data/a.xml"));
    EXPECT_TRUE(holdsForAnOrdinaryUser(
        [files] { return files->isFileExist("data/locked/c.png") && files->getStringFromFile("data/locked/c.png") == "locked"; }));
    EXPECT_TRUE(holdsForAnOrdinaryUser([files] {
        const ResourceFolder::Found found = files->examine("data/locked");
        return found.kind == ResourceFolder::Kind::Folder && found.error.empty();
    }));
    // Without search permission the file is out of reach, as for any other
    // program, and the reason is the system's, also for the folder itself.
    for (const mode_t mode : {0700, 0744}) { // others: nothing; list but not search
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(folder.file("game/data/locked").c_str(), mode), 0);
        EXPECT_TRUE(holdsForAnOrdinaryUser([files] {
            bool exists = false;
            std::string error;
            const bool opened = files->openFile("data/locked/c.png", &exists, &error).get() >= 0;
            const ResourceFolder::Found found = files->examine("data/locked");
            return !files->isFileExist("data/locked/c.png") && !opened && exists && error == std::strerror(EACCES) &&
                   found.kind == ResourceFolder::Kind::Folder && found.error == std::strerror(EACCES);
        }));
    }
}

namespace {

// A chain of `links` links in game/data/ named `name`, name.1, ... whose last
// one leads to `target` (below data/).
void linkChain(const testing_support::TempDir& folder, const std::string& name, int links, const std::string& target)
{
    for (int i = 0; i < links; ++i) {
        const std::string link = i == 0 ? name : name + "." + std::to_string(i);
        const std::string next = i + 1 == links ? target : name + "." + std::to_string(i + 1);
        ASSERT_EQ(::symlink(next.c_str(), folder.file("game/data/" + link).c_str()), 0) << link;
    }
}

} // namespace

TEST_F(FileUtilsTest, ANameThatCannotBeReadKeepsTheSystemsReason)
{
    ASSERT_EQ(::symlink("loop.png", folder.file("game/data/loop.png").c_str()), 0);
    ASSERT_EQ(::symlink("ping.png", folder.file("game/data/pong.png").c_str()), 0);
    ASSERT_EQ(::symlink("pong.png", folder.file("game/data/ping.png").c_str()), 0);
    // As many links as the system follows in one name, and one more.
    linkChain(folder, "forty.png", 40, "images/b.png");
    linkChain(folder, "fortyone.png", 41, "images/b.png");
    ASSERT_EQ(::symlink("loop", folder.file("game/data/loop").c_str()), 0);
    ASSERT_EQ(::mkfifo(folder.file("game/data/pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("nowhere.png", folder.file("game/data/dangling.png").c_str()), 0);
    const std::string loop = std::strerror(ELOOP);
    struct Case {
        const char* name;
        ResourceFolder::Kind kind;
        bool exists;      // as openFile tells it
        std::string error; // openFile's reason
    };
    const Case cases[] = {
        {"data/loop.png", ResourceFolder::Kind::Unreadable, true, loop},
        {"data/ping.png", ResourceFolder::Kind::Unreadable, true, loop},
        {"data/fortyone.png", ResourceFolder::Kind::Unreadable, true, loop},
        {"data/loop/b.png", ResourceFolder::Kind::Unreadable, true, loop}, // a folder on the way
        {"data/forty.png", ResourceFolder::Kind::Regular, true, ""},
        {"data/missing.png", ResourceFolder::Kind::Missing, false, std::strerror(ENOENT)},
        {"data/dangling.png", ResourceFolder::Kind::Missing, false, std::strerror(ENOENT)},
        {"data/a.xml/b.png", ResourceFolder::Kind::Missing, false, std::strerror(ENOTDIR)},
        {"data/pipe.png", ResourceFolder::Kind::NotRegular, false, "not a regular file"},
        {"data/images", ResourceFolder::Kind::Folder, false, "not a regular file"},
    };
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->examine(c.name).kind, c.kind);
        bool exists = !c.exists;
        std::string error;
        const RegularFile::Descriptor file = files->openFile(c.name, &exists, &error);
        EXPECT_EQ(exists, c.exists);
        EXPECT_EQ(file.get() >= 0, c.kind == ResourceFolder::Kind::Regular);
        EXPECT_EQ(error, c.error);
    }
    // A folder names can be looked up in is one without a reason.
    EXPECT_EQ(files->examine("data").error, "");
}
