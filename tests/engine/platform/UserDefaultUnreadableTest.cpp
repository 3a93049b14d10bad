// A progress file that exists but cannot be read (no permission, an I/O
// error) is never replaced before it is kept: a save sets it aside once, or,
// where it cannot be set aside, the save is refused with its reason and the
// file stays as it is. The player is a user without root's rights, or root,
// who reads any file whatever its mode but not past an I/O error.
#include "engine/base/AtomicFile.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/UserDefaultFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kUser = 65534;
// Reading it from the start fails with an I/O error, for root too.
const char* const kFailingFile = "/proc/self/mem";

const UserDefaultFile::Values kMainValues = {{"coins", "77"}};
const UserDefaultFile::Values kBackupValues = {{"coins", "40"}};

enum class Player {
    Root, // the rights the tests run with (root's in CI)
    User, // a user without root's rights
};

// Why a file cannot be read.
enum class Cause {
    NoPermission, // mode 000: only a player without root's rights is stopped
    IoError,      // a link to a file whose read fails with an I/O error
};

// What a file of the store is at the start.
enum class Form { None, Whole, Unreadable };

struct Row {
    const char* name;
    bool older;  // the files are in the older location, the game's own place empty
    Form main;
    Form backup;
    // Of the game's own progress file (0: any): the longest path the system
    // takes leaves no room for an aside name.
    size_t pathLength;
    const char* coins; // read at the start
    bool saved;        // both saves go through, else the first is refused (the player exits with 1)
    bool mainAside;    // the main file is kept under a name "<file>.damaged-<time>"
    bool backupAside;  // the backup under "<backup>.damaged-<time>"
};

// Where the store's files lie, in folders the user may write when
// `forUser`; the game's own file's path `pathLength` long when not 0.
class StoreFiles {
public:
    StoreFiles(const testing_support::TempDir& root, size_t pathLength, bool forUser)
    {
        dataHome = root.file("data");
        const std::string within = "/QZPlayer/run/Sky/UserDefault.xml";
        if (pathLength) {
            // Folders of up to 200 characters, each after a "/".
            for (size_t padding = pathLength - dataHome.size() - within.size(); padding > 0;) {
                size_t step = std::min<size_t>(padding, 201);
                if (padding - step == 1) --step; // never a "/" alone at the end
                dataHome += "/" + std::string(step - 1, 'p');
                padding -= step;
            }
        }
        const std::string folder = dataHome + "/QZPlayer/run";
        older = folder + "/UserDefault.xml";
        own = folder + "/Sky/UserDefault.xml";
        fs::create_directories(folder + "/Sky");
        if (forUser) {
            for (fs::path up = folder; up.string().size() > root.path().size(); up = up.parent_path())
                ::chmod(up.c_str(), 0755);
            ::chmod(root.path().c_str(), 0755);
            ::chown(folder.c_str(), kUser, kUser);
            ::chown((folder + "/Sky").c_str(), kUser, kUser);
        }
    }
    std::string dataHome;
    std::string older;
    std::string own;
};

// The lstat identity of what is at `path`: a file, or a link itself.
struct Identity {
    bool there = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool operator==(const Identity& other) const
    {
        return there == other.there && device == other.device && inode == other.inode && size == other.size;
    }
};

Identity identityOf(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return Identity();
    return {true, info.st_dev, info.st_ino, info.st_size};
}

// The names "<file>.damaged-*" beside `file` that are the file `was`.
int asideNamesOf(const std::string& file, const Identity& was)
{
    const fs::path path(file);
    const std::string prefix = path.filename().string() + ".damaged-";
    int found = 0;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && identityOf(entry.path().string()) == was) ++found;
    }
    return found;
}

int asideNames(const std::string& file)
{
    const fs::path path(file);
    const std::string prefix = path.filename().string() + ".damaged-";
    int found = 0;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) ++found;
    return found;
}

class UserDefaultUnreadableTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CCUserDefault::purgeSharedUserDefault();
        CCUserDefault::setFilePath("");
        CCUserDefault::setGameIdentity("");
        CCFileUtils::purgeFileUtils();
        unsetenv("XDG_DATA_HOME");
    }

    // Lays a file of the store down in its form, the player's own.
    static void lay(const std::string& path, Form form, const UserDefaultFile::Values& values, Cause cause,
                    bool forUser)
    {
        if (form == Form::None) return;
        if (form == Form::Unreadable && cause == Cause::IoError) {
            // The player's folder, but not its link: it cannot give it a second name where hard links are protected.
            ASSERT_EQ(::symlink(kFailingFile, path.c_str()), 0) << path;
            return;
        }
        ASSERT_TRUE(AtomicFile::write(path, UserDefaultFile::serialise(values))) << path;
        if (forUser) {
            ASSERT_EQ(::chown(path.c_str(), kUser, kUser), 0) << path;
        }
        if (form == Form::Unreadable) {
            ASSERT_EQ(::chmod(path.c_str(), 0), 0) << path;
        }
    }

    // One run of the player: what the store starts from, then two saves (as
    // closing the window does). 0: both went through; 1: a save was refused
    // for a file that cannot be read, the player's exit status; 2: other
    // coins read; 3: the rights could not be given up; 4: a save refused for
    // another reason.
    static testing_support::ChildEnd run(bool asUser, const std::string& coins)
    {
        CCUserDefault::purgeSharedUserDefault();
        return testing_support::runInAChild([asUser, coins] {
            if (asUser && ::getuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0))
                return 3;
            CCUserDefault* store = CCUserDefault::sharedUserDefault();
            if (store->getStringForKey("coins") != coins) return 2;
            const auto refused = [store] {
                return store->lastError().find("cannot be read") != std::string::npos ? 1 : 4;
            };
            store->setStringForKey("session", "1");
            if (!store->flush()) return refused();
            store->setStringForKey("session", "2");
            return store->flush() ? 0 : refused();
        });
    }

    testing_support::TempDir folder;
};

// Every file the store may start from, unreadable alone or with its
// neighbour, in the game's own place or the older location, with room for
// the aside names or without; each as root and as a user, for each cause
// that stops that player.
TEST_F(UserDefaultUnreadableTest, AFileThatCannotBeReadIsKeptAsideOrTheSaveIsRefused)
{
    using F = Form;
    const Row rows[] = {
        {"the file", false, F::Unreadable, F::Whole, 0, "40", true, true, false},
        {"the backup", false, F::Whole, F::Unreadable, 0, "77", true, false, true},
        {"both", false, F::Unreadable, F::Unreadable, 0, "", true, true, true},
        {"the file, no room for its aside name", false, F::Unreadable, F::Whole, 4076, "40", false, false, false},
        {"the backup, no room for its aside name", false, F::Whole, F::Unreadable, 4070, "77", false, false, false},
        {"the older location's file", true, F::Unreadable, F::Whole, 0, "40", false, false, false},
        {"the older location's file and backup", true, F::Unreadable, F::Unreadable, 0, "", false, false, false},
    };
    struct Way {
        const char* name;
        Player player;
        Cause cause;
    };
    const bool root = ::geteuid() == 0;
    const Way ways[] = {
        {"as root, an I/O error", Player::Root, Cause::IoError},
        {"as a user, no permission", Player::User, Cause::NoPermission},
        {"as a user, an I/O error", Player::User, Cause::IoError},
    };
    for (const Way& way : ways) {
        if (way.player == Player::Root && !root) continue; // the user rows stand for it
        const bool forUser = way.player == Player::User && root;
        for (const Row& row : rows) {
            const std::string label = std::string(row.name) + ", " + way.name;
            fs::remove_all(folder.file("data"));
            const StoreFiles files(folder, row.older ? 0 : row.pathLength, forUser);
            ::setenv("XDG_DATA_HOME", files.dataHome.c_str(), 1);
            CCFileUtils::sharedFileUtils()->setResourceRoot("/games/run");
            CCUserDefault::setGameIdentity("Sky");
            const std::string path = row.older ? files.older : files.own;
            if (row.pathLength) {
                ASSERT_EQ(path.size(), row.pathLength) << label;
            }
            const std::string backup = UserDefaultFile::backupPath(path);
            lay(path, row.main, kMainValues, way.cause, forUser);
            lay(backup, row.backup, kBackupValues, way.cause, forUser);
            const Identity mainBefore = identityOf(path);
            const Identity backupBefore = identityOf(backup);

            const testing_support::ChildEnd end = run(way.player == Player::User, row.coins);
            EXPECT_EQ(end.status, row.saved ? 0 : 1)
                << label
                << " (0: saved, 1: a save refused for the file, 2: other coins read, 3: not the user, 4: a save "
                   "refused for another reason); it logged:\n"
                << end.output;
            if (end.status > 1) continue;
            EXPECT_EQ(asideNamesOf(path, mainBefore), row.mainAside ? 1 : 0)
                << label << ": the unreadable file is not kept aside once";
            EXPECT_EQ(asideNamesOf(backup, backupBefore), row.backupAside ? 1 : 0)
                << label << ": the unreadable backup is not kept aside once";
            EXPECT_EQ(asideNames(path) + asideNames(backup), (row.mainAside ? 1 : 0) + (row.backupAside ? 1 : 0))
                << label;
            if (!row.saved) {
                EXPECT_TRUE(identityOf(path) == mainBefore) << label << ": the file was replaced";
                EXPECT_TRUE(identityOf(backup) == backupBefore) << label << ": the backup was replaced";
                EXPECT_FALSE(identityOf(files.own).there && row.older) << label << ": saved over the older location";
                EXPECT_NE(end.output.find("CCUserDefault: cannot write " + files.own.substr(0, 200)), std::string::npos)
                    << label << ": the refusal is not told";
                continue;
            }
            const UserDefaultFile::Content saved = UserDefaultFile::read(path);
            EXPECT_EQ(saved.state, UserDefaultFile::State::Whole) << label;
            EXPECT_EQ(saved.values.count("session") ? saved.values.at("session") : "", "2") << label;
            if (*row.coins) {
                EXPECT_EQ(saved.values.count("coins") ? saved.values.at("coins") : "", row.coins) << label;
            }
            EXPECT_EQ(UserDefaultFile::read(backup).state, UserDefaultFile::State::Whole) << label;
        }
    }
}

// Runs killed in the middle of their first save, each after giving the
// unreadable file its name aside, then a run whose saves go through: the
// file is kept under that one name.
TEST_F(UserDefaultUnreadableTest, AnUnreadableFileOverSavesKilledMidWriteIsKeptUnderOneName)
{
    const StoreFiles files(folder, 0, false);
    ::setenv("XDG_DATA_HOME", files.dataHome.c_str(), 1);
    CCFileUtils::sharedFileUtils()->setResourceRoot("/games/run");
    CCUserDefault::setGameIdentity("Sky");
    const std::string backup = UserDefaultFile::backupPath(files.own);
    lay(files.own, Form::Unreadable, kMainValues, Cause::IoError, false);
    lay(backup, Form::Whole, kBackupValues, Cause::IoError, false);
    const Identity unreadable = identityOf(files.own);
    constexpr size_t kLimit = 4096;
    for (int start = 1; start <= 3; ++start) {
        const std::string label = "start " + std::to_string(start);
        CCUserDefault::purgeSharedUserDefault();
        const testing_support::ChildEnd end = testing_support::runInAChild(
            [] {
                CCUserDefault* store = CCUserDefault::sharedUserDefault();
                store->setStringForKey("huge", std::string(64 * 1024, 'h'));
                store->flush();
                return 0;
            },
            kLimit, true);
        int atTheLimit = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(files.own).parent_path()))
            if (entry.path().filename().string().rfind("UserDefault.xml.tmp-", 0) == 0 &&
                fs::file_size(entry.path()) == kLimit)
                ++atTheLimit;
        ASSERT_EQ(atTheLimit, 1) << label << ": the child was not killed writing the progress file; it logged:\n"
                                 << end.output;
        EXPECT_TRUE(identityOf(files.own) == unreadable) << label << ": the unreadable file left its place";
        EXPECT_LE(asideNames(files.own), 1) << label << ": the file was set aside under a second name";
    }
    CCUserDefault::purgeSharedUserDefault();
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(store->getStringForKey("coins"), "40");
    store->setStringForKey("session", "1");
    ASSERT_TRUE(store->flush()) << store->lastError();
    store->setStringForKey("session", "2");
    ASSERT_TRUE(store->flush()) << store->lastError();
    EXPECT_EQ(asideNamesOf(files.own, unreadable), 1) << "the unreadable file is not kept aside once";
    EXPECT_EQ(asideNames(files.own), 1) << "the unreadable file is kept under more than one name";
}

} // namespace
