// The other ways a progress file that cannot be read meets a save: it turns
// unreadable or readable again between saves, the next start after it was set
// aside, the older location beside the game's own, aside names already taken,
// a folder where no name can be given, a damaged neighbour, the longest paths
// and the bound's give-way. Each such file is kept once or no save replaces it.
#include "engine/base/AtomicFile.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/UserDefaultFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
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
const char* const kAside = ".damaged-";

// What a file of the store is at the start.
enum class Form {
    None,
    Whole,      // the row's coins
    Damaged,    // the row's coins, then the file is cut
    Unreadable, // a link to a file whose read fails
    Relay,      // a link to a link ("<file>.relay") to a file whose read fails: the relay may change
    SameAsFile, // a second name of the file (laid first): a save that ended after linking its backup leaves it
};

struct Identity {
    bool there = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity& other) const
    {
        return there == other.there && device == other.device && inode == other.inode;
    }
};

Identity identityOf(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return Identity();
    return {true, info.st_dev, info.st_ino};
}

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in the folder of `file` that start with "<file's name><infix>".
std::vector<std::string> namesBeside(const std::string& file, const std::string& infix)
{
    const fs::path path(file);
    const std::string prefix = path.filename().string() + infix;
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

// How many names "<file>.damaged-*" are the file `was`.
int asideNamesOf(const std::string& file, const Identity& was)
{
    const std::vector<std::string> names = namesBeside(file, kAside);
    return static_cast<int>(
        std::count_if(names.begin(), names.end(), [&](const std::string& name) { return identityOf(name) == was; }));
}

int asideNames(const std::string& file) { return static_cast<int>(namesBeside(file, kAside).size()); }

std::string valueIn(const std::string& path, const std::string& key)
{
    const UserDefaultFile::Content content = UserDefaultFile::read(path);
    const auto found = content.values.find(key);
    return found == content.values.end() ? std::string() : found->second;
}

// A link at `path` (replacing whatever is there, as another program would)
// to `target`.
void linkInPlace(const std::string& target, const std::string& path)
{
    const std::string fresh = path + ".new-link";
    ::unlink(fresh.c_str());
    ASSERT_EQ(::symlink(target.c_str(), fresh.c_str()), 0) << fresh;
    ASSERT_EQ(::rename(fresh.c_str(), path.c_str()), 0) << path;
}

// Lays a file of the store down in its form.
void lay(const std::string& path, Form form, const std::string& coins)
{
    const std::string whole = UserDefaultFile::serialise({{"coins", coins}});
    switch (form) {
    case Form::None: return;
    case Form::Whole: ASSERT_TRUE(AtomicFile::write(path, whole)) << path; return;
    case Form::Damaged:
        ASSERT_TRUE(AtomicFile::write(path, whole.substr(0, whole.find("</userDefaultRoot>")))) << path;
        return;
    case Form::Unreadable: linkInPlace(kFailingFile, path); return;
    case Form::Relay:
        linkInPlace(kFailingFile, path + ".relay");
        linkInPlace(path + ".relay", path);
        return;
    case Form::SameAsFile: {
        // The backup's name for the file (a link itself, not what it leads to).
        const std::string file = path.substr(0, path.size() - 4);
        ASSERT_EQ(::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, path.c_str(), 0), 0) << path;
        return;
    }
    }
}

// Folders of up to 200 characters below `base` until "<folders>/<within>" is
// `length` long.
std::string paddedTo(std::string base, const std::string& within, size_t length)
{
    for (size_t padding = length - base.size() - within.size(); padding > 0;) {
        size_t step = std::min<size_t>(padding, 201);
        if (padding - step == 1) --step; // never a "/" alone at the end
        base += "/" + std::string(step - 1, 'p');
        padding -= step;
    }
    return base;
}

class UserDefaultUnreadableRoutesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CCUserDefault::purgeSharedUserDefault();
        CCUserDefault::setFilePath("");
        CCUserDefault::setGameIdentity("");
        CCFileUtils::purgeFileUtils();
        unsetenv("XDG_DATA_HOME");
    }

    // The store on a file of its own, `length` long when not 0; its path.
    std::string ownFile(size_t length = 0)
    {
        const std::string within = "/UserDefault.xml";
        const std::string store =
            length ? paddedTo(folder.file("store"), within, length) : folder.file("store");
        fs::remove_all(folder.file("store"));
        fs::create_directories(store);
        CCUserDefault::setFilePath(store + within);
        CCUserDefault::purgeSharedUserDefault();
        return store + within;
    }

    static CCUserDefault* start()
    {
        CCUserDefault::purgeSharedUserDefault();
        return CCUserDefault::sharedUserDefault();
    }

    // One save of the session's mark; its error when it did not go through.
    static std::string save(CCUserDefault* store, const std::string& session)
    {
        store->setStringForKey("session", session);
        return store->flush() ? std::string() : "refused: " + store->lastError();
    }

    testing_support::TempDir folder;
};

// A file that turns unreadable between two saves, one that is readable again
// before the first, and the starts that follow one set aside: each
// unreadable file is kept under one name, the next start reads the file the
// saves wrote, and later saves set nothing more aside.
TEST_F(UserDefaultUnreadableRoutesTest, UnreadableFilesMetBetweenSavesAndStartsAreKeptOnce)
{
    enum class Change { None, FileUnreadableAfterTheFirstSave, BackupUnreadableAfterTheFirstSave, RelayReadable };
    struct Row {
        const char* name;
        Form main;
        Form backup;
        Change change;
        const char* coins; // read at the start and saved on
        int mainAside;
        int backupAside;
    };
    const Row rows[] = {
        {"the file, set aside, then the next start", Form::Unreadable, Form::Whole, Change::None, "40", 1, 0},
        {"both, set aside, then the next start", Form::Unreadable, Form::Unreadable, Change::None, "", 1, 1},
        {"the file turns unreadable between two saves", Form::Whole, Form::None,
         Change::FileUnreadableAfterTheFirstSave, "77", 1, 0},
        {"the backup turns unreadable between two saves", Form::Whole, Form::Whole,
         Change::BackupUnreadableAfterTheFirstSave, "77", 0, 1},
        {"the file is readable again before the first save", Form::Relay, Form::Whole, Change::RelayReadable, "40",
         1, 0},
        // Both names are one file, kept under one name aside.
        {"the file and its backup one file", Form::Unreadable, Form::SameAsFile, Change::None, "", 1, 0},
    };
    for (const Row& row : rows) {
        const std::string path = ownFile();
        const std::string backup = UserDefaultFile::backupPath(path);
        lay(path, row.main, "77");
        lay(backup, row.backup, "40");
        Identity unreadableMain = row.main == Form::Whole ? Identity() : identityOf(path);
        Identity unreadableBackup = row.backup == Form::Unreadable ? identityOf(backup) : Identity();

        CCUserDefault* store = start();
        EXPECT_EQ(store->getStringForKey("coins"), row.coins) << row.name;
        if (row.change == Change::RelayReadable) {
            // What the relay leads to reads whole now; none of it is in the store.
            const std::string readable = path + ".readable";
            lay(readable, Form::Whole, "99");
            linkInPlace(readable, path + ".relay");
        }
        EXPECT_EQ(save(store, "1"), "") << row.name;
        if (row.change == Change::FileUnreadableAfterTheFirstSave) {
            lay(path, Form::Unreadable, "");
            unreadableMain = identityOf(path);
        } else if (row.change == Change::BackupUnreadableAfterTheFirstSave) {
            lay(backup, Form::Unreadable, "");
            unreadableBackup = identityOf(backup);
        }
        EXPECT_EQ(save(store, "2"), "") << row.name;

        // The next start reads what the saves wrote, and its saves keep nothing more.
        store = start();
        EXPECT_EQ(store->getStringForKey("coins"), row.coins) << row.name << ": the next start";
        EXPECT_EQ(store->getStringForKey("session"), "2") << row.name << ": the next start";
        EXPECT_EQ(save(store, "3"), "") << row.name;
        EXPECT_EQ(save(store, "4"), "") << row.name;

        EXPECT_EQ(asideNames(path), row.mainAside) << row.name << ": names aside of the file";
        if (row.mainAside) {
            EXPECT_EQ(asideNamesOf(path, unreadableMain), 1) << row.name << ": the unreadable file is not kept";
        }
        EXPECT_EQ(asideNames(backup), row.backupAside) << row.name << ": names aside of the backup";
        if (row.backupAside) {
            EXPECT_EQ(asideNamesOf(backup, unreadableBackup), 1) << row.name << ": the unreadable backup is not kept";
        }
        if (row.change == Change::RelayReadable) {
            const std::vector<std::string> aside = namesBeside(path, kAside);
            ASSERT_EQ(aside.size(), 1u) << row.name;
            EXPECT_EQ(valueIn(aside[0], "coins"), "99") << row.name << ": the file kept aside no longer leads to it";
        }
        EXPECT_EQ(valueIn(path, "session"), "4") << row.name;
        EXPECT_EQ(valueIn(path, "coins"), row.coins) << row.name;
        EXPECT_EQ(UserDefaultFile::read(backup).state, UserDefaultFile::State::Whole) << row.name;
        EXPECT_TRUE(namesBeside(path, ".tmp-").empty()) << row.name;
    }
}

// The older location beside the game's own place, either with files that
// cannot be read: the older location is never written or set aside, what
// the game's own place holds is kept once, and a save goes through unless the
// start came from the older location past a file there that cannot be read.
TEST_F(UserDefaultUnreadableRoutesTest, TheOlderLocationBesideTheGamesOwnPlace)
{
    struct Row {
        const char* name;
        Form ownMain;
        Form ownBackup;
        Form olderMain;
        Form olderBackup;
        const char* coins; // read at the start
        bool saved;        // both saves go through, else each is refused
        int ownMainAside;
        int ownBackupAside;
    };
    using F = Form;
    const Row rows[] = {
        {"the own backup unreadable, the older file whole", F::None, F::Unreadable, F::Whole, F::None, "55", true, 0,
         1},
        // The game saved in its own place: the older location is not read.
        {"the own file unreadable, the older file whole", F::Unreadable, F::None, F::Whole, F::None, "", true, 1, 0},
        {"the own file whole, the older files unreadable", F::Whole, F::None, F::Unreadable, F::Unreadable, "77", true,
         0, 0},
        {"the older file whole, its backup unreadable", F::None, F::None, F::Whole, F::Unreadable, "55", true, 0, 0},
        {"the older file damaged, its backup unreadable", F::None, F::None, F::Damaged, F::Unreadable, "55", false, 0,
         0},
        {"the own backup and the older file unreadable", F::None, F::Unreadable, F::Unreadable, F::None, "", false, 0,
         0},
    };
    for (const Row& row : rows) {
        fs::remove_all(folder.file("data"));
        const std::string dataHome = folder.file("data");
        const std::string older = dataHome + "/QZPlayer/run/UserDefault.xml";
        const std::string own = dataHome + "/QZPlayer/run/Sky/UserDefault.xml";
        fs::create_directories(fs::path(own).parent_path());
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        CCFileUtils::sharedFileUtils()->setResourceRoot("/games/run");
        CCUserDefault::setGameIdentity("Sky");
        const std::string ownBackup = UserDefaultFile::backupPath(own);
        const std::string olderBackup = UserDefaultFile::backupPath(older);
        lay(own, row.ownMain, "77");
        lay(ownBackup, row.ownBackup, "40");
        lay(older, row.olderMain, "55");
        lay(olderBackup, row.olderBackup, "50");
        const Identity ownBefore = identityOf(own);
        const Identity ownBackupBefore = identityOf(ownBackup);
        const Identity olderBefore = identityOf(older);
        const Identity olderBackupBefore = identityOf(olderBackup);

        CCUserDefault* store = start();
        ASSERT_EQ(CCUserDefault::getXMLFilePath(), own) << row.name;
        EXPECT_EQ(store->getStringForKey("coins"), row.coins) << row.name;
        const std::string first = save(store, "1");
        const std::string second = save(store, "2");
        if (row.saved) {
            EXPECT_EQ(first, "") << row.name;
            EXPECT_EQ(second, "") << row.name;
            EXPECT_EQ(valueIn(own, "session"), "2") << row.name;
            EXPECT_EQ(valueIn(own, "coins"), row.coins) << row.name;
        } else {
            EXPECT_NE(first.find("cannot be read"), std::string::npos) << row.name << ": " << first;
            EXPECT_NE(second.find("cannot be read"), std::string::npos) << row.name << ": " << second;
            EXPECT_TRUE(identityOf(own) == ownBefore) << row.name << ": the own file changed";
            EXPECT_TRUE(identityOf(ownBackup) == ownBackupBefore) << row.name << ": the own backup changed";
        }
        EXPECT_EQ(asideNames(own), row.ownMainAside) << row.name;
        if (row.ownMainAside) {
            EXPECT_EQ(asideNamesOf(own, ownBefore), 1) << row.name;
        }
        EXPECT_EQ(asideNames(ownBackup), row.ownBackupAside) << row.name;
        if (row.ownBackupAside) {
            EXPECT_EQ(asideNamesOf(ownBackup, ownBackupBefore), 1) << row.name;
        }
        EXPECT_TRUE(identityOf(older) == olderBefore) << row.name << ": the older file changed";
        EXPECT_TRUE(identityOf(olderBackup) == olderBackupBefore) << row.name << ": the older backup changed";
        EXPECT_EQ(asideNames(older) + asideNames(olderBackup), 0) << row.name << ": set aside in the older location";
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils::purgeFileUtils();
    }
}

// Aside names already taken in the second a save sets a file aside (by other
// files, or by an earlier run's unreadable file): each unreadable file gets a
// name of its own and no file already there is replaced.
TEST_F(UserDefaultUnreadableRoutesTest, AsideNamesAlreadyTakenAreNeverReplaced)
{
    const std::string path = ownFile();
    const std::string backup = UserDefaultFile::backupPath(path);
    // Every second of the next minutes is taken, for the file's and the backup's names.
    std::vector<std::pair<std::string, std::string>> taken;
    const std::time_t now = std::time(nullptr);
    for (std::time_t second = now - 1; second < now + 300; ++second) {
        std::tm utc {};
        gmtime_r(&second, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
        for (const std::string& file : {path, backup}) {
            const std::string name = file + kAside + stamp;
            taken.emplace_back(name, "another file " + name);
            std::ofstream(name, std::ios::binary) << taken.back().second;
        }
    }
    std::vector<Identity> mains;
    std::vector<Identity> backups;
    for (int run = 1; run <= 2; ++run) {
        const std::string label = "run " + std::to_string(run);
        // A new unreadable file and backup each run, put in place as another program would.
        lay(path, Form::Unreadable, "");
        lay(backup, Form::Unreadable, "");
        mains.push_back(identityOf(path));
        backups.push_back(identityOf(backup));
        CCUserDefault* store = start();
        EXPECT_EQ(save(store, "1"), "") << label;
        EXPECT_EQ(save(store, "2"), "") << label;
    }
    for (const auto& [name, text] : taken) EXPECT_EQ(contentOf(name), text) << name << " was replaced";
    for (size_t run = 0; run < 2; ++run) {
        EXPECT_EQ(asideNamesOf(path, mains[run]), 1) << "the unreadable file of run " << run + 1;
        EXPECT_EQ(asideNamesOf(backup, backups[run]), 1) << "the unreadable backup of run " << run + 1;
    }
    EXPECT_EQ(namesBeside(path, kAside).size() + namesBeside(backup, kAside).size(), taken.size() + 4);
}

// A player without root's rights where no aside name can be given (a folder
// it may not write; a shared folder whose sticky bit keeps another's file
// from it), and one whose own file turns unreadable or readable again:
// nothing is replaced without being kept.
TEST_F(UserDefaultUnreadableRoutesTest, AsAUserWhereTheFolderGivesNoNameOrTheModeChanges)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to lay another user's files down";
    enum class Folder { Own, NotWritable, SharedSticky };
    enum class Owner { User, Root };
    enum class Change {
        None,
        FileUnreadableBeforeTheFirstSave,
        FileUnreadableBetweenSaves,
        FileReadableBeforeTheFirstSave,
    };
    struct Row {
        const char* name;
        Folder folder;
        Form main;
        Owner mainOwner;
        mode_t mainMode;
        Form backup;
        Owner backupOwner;
        mode_t backupMode;
        Change change;
        const char* coins;
        bool saved; // both saves go through, else the first is refused and nothing changes
        int mainAside;
    };
    using F = Form;
    const Row rows[] = {
        {"a folder it may not write, the file unreadable", Folder::NotWritable, F::Whole, Owner::User, 0, F::Whole,
         Owner::User, 0644, Change::None, "40", false, 0},
        {"a folder it may not write, the backup unreadable", Folder::NotWritable, F::Whole, Owner::User, 0644, F::Whole,
         Owner::User, 0, Change::None, "77", false, 0},
        {"a shared sticky folder, the file another's", Folder::SharedSticky, F::Whole, Owner::Root, 0600, F::Whole,
         Owner::User, 0644, Change::None, "40", false, 0},
        {"a shared sticky folder, the backup another's", Folder::SharedSticky, F::Whole, Owner::User, 0644, F::Whole,
         Owner::Root, 0600, Change::None, "77", false, 0},
        {"another's file in its own folder", Folder::Own, F::Whole, Owner::Root, 0600, F::Whole, Owner::User, 0644,
         Change::None, "40", true, 1},
        {"its file turns unreadable between two saves", Folder::Own, F::Whole, Owner::User, 0644, F::None, Owner::User,
         0644, Change::FileUnreadableBetweenSaves, "77", true, 1},
        {"its file is readable again before the first save", Folder::Own, F::Whole, Owner::User, 0, F::Whole,
         Owner::User, 0644, Change::FileReadableBeforeTheFirstSave, "40", true, 1},
        // Both names are one file: kept under one name aside.
        {"its file and backup one file, unreadable from the start", Folder::Own, F::Whole, Owner::User, 0,
         F::SameAsFile, Owner::User, 0, Change::None, "", true, 1},
        {"its file and backup one file, turning unreadable before the first save", Folder::Own, F::Whole,
         Owner::User, 0644, F::SameAsFile, Owner::User, 0644, Change::FileUnreadableBeforeTheFirstSave, "77", true, 1},
    };
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    for (const Row& row : rows) {
        const std::string path = ownFile();
        const std::string store = fs::path(path).parent_path().string();
        const std::string backup = UserDefaultFile::backupPath(path);
        lay(path, row.main, "77");
        lay(backup, row.backup, "40");
        const auto own = [](const std::string& file, Owner owner, mode_t mode) {
            if (!fs::exists(file)) return;
            const uid_t id = owner == Owner::User ? kUser : 0;
            ASSERT_EQ(::chown(file.c_str(), id, id), 0) << file;
            ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
        };
        own(path, row.mainOwner, row.mainMode);
        own(backup, row.backupOwner, row.backupMode);
        if (row.folder == Folder::SharedSticky) {
            ASSERT_EQ(::chmod(store.c_str(), 01777), 0);
        } else {
            ASSERT_EQ(::chown(store.c_str(), kUser, kUser), 0);
            ASSERT_EQ(::chmod(store.c_str(), row.folder == Folder::NotWritable ? 0555 : 0755), 0);
        }
        const Identity mainBefore = identityOf(path);
        const Identity backupBefore = identityOf(backup);
        const std::string mainText = contentOf(path);

        CCUserDefault::purgeSharedUserDefault();
        const testing_support::ChildEnd end = testing_support::runInAChild([&row, &path] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0) return 3;
            CCUserDefault* store = CCUserDefault::sharedUserDefault();
            if (store->getStringForKey("coins") != row.coins) return 4;
            if (row.change == Change::FileReadableBeforeTheFirstSave && ::chmod(path.c_str(), 0644) != 0) return 5;
            if (row.change == Change::FileUnreadableBeforeTheFirstSave && ::chmod(path.c_str(), 0) != 0) return 5;
            const std::string first = save(store, "1");
            if (!first.empty()) {
                std::fprintf(stderr, "first save %s\n", first.c_str());
                return 1;
            }
            if (row.change == Change::FileUnreadableBetweenSaves && ::chmod(path.c_str(), 0) != 0) return 5;
            const std::string second = save(store, "2");
            if (!second.empty()) std::fprintf(stderr, "second save %s\n", second.c_str());
            return second.empty() ? 0 : 2;
        });
        // The tree is removed as root's whatever its modes.
        ::chmod(store.c_str(), 0755);
        EXPECT_EQ(end.status, row.saved ? 0 : 1)
            << row.name << " (1: the first save refused, 2: the second, 3: not the user, 4: other coins read, 5: no "
                           "change of mode); it logged:\n"
            << end.output;
        if (end.status > 2) continue;
        EXPECT_TRUE(namesBeside(path, ".tmp-").empty()) << row.name;
        if (!row.saved) {
            EXPECT_TRUE(identityOf(path) == mainBefore) << row.name << ": the file was replaced";
            EXPECT_TRUE(identityOf(backup) == backupBefore) << row.name << ": the backup was replaced";
            EXPECT_EQ(contentOf(path), mainText) << row.name;
            EXPECT_EQ(asideNames(path) + asideNames(backup), 0) << row.name;
            continue;
        }
        EXPECT_EQ(valueIn(path, "session"), "2") << row.name;
        EXPECT_EQ(valueIn(path, "coins"), row.coins) << row.name;
        EXPECT_EQ(asideNames(path), row.mainAside) << row.name;
        if (row.change != Change::FileUnreadableBetweenSaves) {
            EXPECT_EQ(asideNamesOf(path, mainBefore), row.mainAside) << row.name << ": the unreadable file is not kept";
        }
        EXPECT_EQ(asideNames(backup), 0) << row.name;
    }
}

// Beside a damaged file, and at the longest paths, where one aside name fits
// and the other does not.
TEST_F(UserDefaultUnreadableRoutesTest, AnUnreadableFileBesideADamagedOneOrAtTheLongestPaths)
{
    struct Row {
        const char* name;
        Form main;
        Form backup;
        size_t pathLength; // 0: any
        const char* coins;
        bool firstSaved;
        bool secondSaved;
        int mainAside;
        int backupAside;
    };
    using F = Form;
    const Row rows[] = {
        {"the file unreadable, the backup damaged", F::Unreadable, F::Damaged, 0, "40", true, true, 1, 0},
        {"the file damaged, the backup unreadable", F::Damaged, F::Unreadable, 0, "77", true, true, 1, 1},
        {"both unreadable, no room for the file's aside name", F::Unreadable, F::Unreadable, 4076, "", false, false, 0,
         0},
        // The file's aside name fits, the backup's (four characters longer) does not.
        {"both unreadable, room for the file's aside name only", F::Unreadable, F::Unreadable, 4070, "", true, false, 1,
         0},
    };
    for (const Row& row : rows) {
        const std::string path = ownFile(row.pathLength);
        if (row.pathLength) {
            ASSERT_EQ(path.size(), row.pathLength) << row.name;
        }
        const std::string backup = UserDefaultFile::backupPath(path);
        lay(path, row.main, "77");
        lay(backup, row.backup, "40");
        const Identity mainBefore = identityOf(path);
        const Identity backupBefore = identityOf(backup);
        const std::string mainText = row.main == F::Damaged ? contentOf(path) : std::string();

        CCUserDefault* store = start();
        EXPECT_EQ(store->getStringForKey("coins"), row.coins) << row.name;
        const std::string first = save(store, "1");
        const std::string second = save(store, "2");
        EXPECT_EQ(first.empty(), row.firstSaved) << row.name << ": " << first;
        EXPECT_EQ(second.empty(), row.secondSaved) << row.name << ": " << second;
        if (!row.secondSaved) {
            EXPECT_NE(second.find("cannot be read"), std::string::npos) << row.name << ": " << second;
        }
        EXPECT_EQ(asideNames(path), row.mainAside) << row.name;
        EXPECT_EQ(asideNames(backup), row.backupAside) << row.name;
        if (row.mainAside) {
            EXPECT_EQ(asideNamesOf(path, mainBefore), 1) << row.name << ": the file is not kept";
            if (!mainText.empty()) {
                EXPECT_EQ(contentOf(namesBeside(path, kAside)[0]), mainText) << row.name;
            }
        } else {
            EXPECT_TRUE(identityOf(path) == mainBefore) << row.name << ": the file was replaced";
        }
        if (row.backupAside) {
            EXPECT_EQ(asideNamesOf(backup, backupBefore), 1) << row.name << ": the backup is not kept";
        } else if (!row.secondSaved || row.backup == F::Unreadable) {
            EXPECT_TRUE(identityOf(backup) == backupBefore) << row.name << ": the backup was replaced";
        }
        if (row.firstSaved) {
            EXPECT_EQ(valueIn(path, "session"), row.secondSaved ? "2" : "1") << row.name;
            EXPECT_EQ(valueIn(path, "coins"), row.coins) << row.name;
        }
        EXPECT_TRUE(namesBeside(path, ".tmp-").empty()) << row.name;
        CCUserDefault::purgeSharedUserDefault();
    }
}

// A save where entries give way to the bound still keeps the unreadable file.
TEST_F(UserDefaultUnreadableRoutesTest, ASaveWhoseEntriesGiveWayStillKeepsTheUnreadableFile)
{
    const std::string path = ownFile();
    const std::string backup = UserDefaultFile::backupPath(path);
    lay(path, Form::Unreadable, "");
    // A backup near the bound with entries no run writes.
    UserDefaultFile::Values values {{"coins", "40"}};
    const std::string filler(100 * 1024, 'j');
    for (size_t bytes = 0, i = 1000; bytes < UserDefaultFile::kMaxFileBytes - 300 * 1024; ++i) {
        const std::string key = "junk" + std::to_string(i);
        bytes += UserDefaultFile::entryBytes(key, filler);
        values[key] = filler;
    }
    ASSERT_TRUE(AtomicFile::write(backup, UserDefaultFile::serialise(values)));
    const Identity unreadable = identityOf(path);

    CCUserDefault* store = start();
    ASSERT_EQ(store->getStringForKey("coins"), "40");
    store->setStringForKey("written", std::string(1024 * 1024, 'w'));
    EXPECT_EQ(save(store, "1"), "");
    EXPECT_EQ(save(store, "2"), "");
    EXPECT_EQ(asideNamesOf(path, unreadable), 1) << "the unreadable file is not kept";
    EXPECT_EQ(asideNames(path), 1);
    EXPECT_LE(fs::file_size(path), UserDefaultFile::kMaxFileBytes);
    EXPECT_EQ(valueIn(path, "coins"), "40");
    EXPECT_EQ(valueIn(path, "session"), "2");
    EXPECT_EQ(valueIn(path, "written").size(), 1024u * 1024u);
}

} // namespace

// Runs killed in the middle of their first save, each after the unreadable
// backup was renamed aside, then a run whose saves go through: the backup is
// kept under that one name.
TEST_F(UserDefaultUnreadableRoutesTest, AnUnreadableBackupOverSavesKilledMidWriteIsKeptUnderOneName)
{
    const std::string path = ownFile();
    const std::string backup = UserDefaultFile::backupPath(path);
    lay(path, Form::Whole, "77");
    lay(backup, Form::Unreadable, "");
    const Identity unreadable = identityOf(backup);
    constexpr size_t kLimit = 4096;
    for (int run = 1; run <= 3; ++run) {
        const std::string label = "run " + std::to_string(run);
        CCUserDefault::purgeSharedUserDefault();
        const testing_support::ChildEnd end = testing_support::runInAChild(
            [] {
                CCUserDefault* store = CCUserDefault::sharedUserDefault();
                store->setStringForKey("huge", std::string(64 * 1024, 'h'));
                store->flush();
                return 0;
            },
            kLimit, true);
        const std::vector<std::string> temporaries = namesBeside(path, ".tmp-");
        ASSERT_TRUE(end.status == 128 + SIGKILL && temporaries.size() == 1 && fs::file_size(temporaries[0]) == kLimit)
            << label << ": the child was not killed writing the progress file; it logged:\n"
            << end.output;
        EXPECT_EQ(valueIn(path, "coins"), "77") << label;
        EXPECT_EQ(asideNames(backup), 1) << label << ": the backup is not kept under one name";
    }
    CCUserDefault* store = start();
    EXPECT_EQ(store->getStringForKey("coins"), "77");
    EXPECT_EQ(save(store, "1"), "");
    EXPECT_EQ(save(store, "2"), "");
    EXPECT_EQ(asideNamesOf(backup, unreadable), 1) << "the unreadable backup is not kept";
    EXPECT_EQ(asideNames(backup), 1) << "the unreadable backup is kept under more than one name";
    EXPECT_EQ(valueIn(path, "session"), "2");
}
