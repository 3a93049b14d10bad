// Every way the progress store writes the user store (a save after a
// purchase, an unlock, a selection, a window-mode change, the background or a
// game's end; the save before the exit; a screen shown; the reset button)
// keeps a progress file that cannot be read once, or is refused and says so
// at exit, and the progress the run started from reaches the next start.
#include "engine/base/AtomicFile.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/UserDefaultFile.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "tests/support/ProgressStateTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using engine::CCUserDefault;
namespace fs = std::filesystem;
namespace UserDefaultFile = engine::UserDefaultFile;

namespace {

// Reading it from the start fails with an I/O error, for root too.
const char* const kFailingFile = "/proc/self/mem";

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity& other) const { return device == other.device && inode == other.inode; }
};

Identity identityOf(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return Identity();
    return {info.st_dev, info.st_ino};
}

// The names "<file>.damaged-*" beside `file` that are `was`, and all of them.
std::pair<int, int> asideNames(const std::string& file, const Identity& was)
{
    const fs::path path(file);
    const std::string prefix = path.filename().string() + ".damaged-";
    std::pair<int, int> found {0, 0};
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
        ++found.second;
        if (identityOf(entry.path().string()) == was) ++found.first;
    }
    return found;
}

class SettingsControllerUnreadableTest : public testing_support::ProgressStateTest {
protected:
    static QZPSettingsController* start()
    {
        QZPSettingsController::purge();
        CCUserDefault::purgeSharedUserDefault();
        clearProgressTables();
        QZPSettingsController* store = QZPSettingsController::shared();
        store->load();
        return store;
    }

    // The progress file's path, `length` long when not 0, in a fresh folder.
    std::string progressFile(size_t length) const
    {
        const std::string within = "/UserDefault.xml";
        std::string folder = dir.file("store");
        fs::remove_all(folder);
        if (length) {
            for (size_t padding = length - folder.size() - within.size(); padding > 0;) {
                size_t step = std::min<size_t>(padding, 201);
                if (padding - step == 1) --step; // never a "/" alone at the end
                folder += "/" + std::string(step - 1, 'p');
                padding -= step;
            }
        }
        fs::create_directories(folder);
        return folder + within;
    }
};

TEST_F(SettingsControllerUnreadableTest, EveryWayOfWritingKeepsTheUnreadableFileOrIsRefused)
{
    struct Trigger {
        const char* name;
        std::function<void(QZPSettingsController*)> write;
        bool toldAtExit; // a refusal is told at exit
    };
    const Trigger triggers[] = {
        {"a save", [](QZPSettingsController* store) { store->save(); }, true},
        {"the save before the exit", [](QZPSettingsController*) { QZPSettingsController::saveBeforeExit(); }, true},
        {"a screen shown", [](QZPSettingsController* store) { store->incrementScreenPlayed("Shop"); }, false},
        {"the reset button",
         [](QZPSettingsController* store) {
             gScoreRecords.clear();
             gLockStates.clear();
             store->reset();
             store->save();
         },
         true},
    };
    struct Room {
        const char* name;
        size_t pathLength; // 0: any
        bool saved;
    };
    // A path so long that the aside name ("<file>.damaged-<time>") does not fit, the temporary file's does.
    const Room rooms[] = {{"room for its aside name", 0, true}, {"no room for its aside name", 4076, false}};
    for (const Room& room : rooms) {
        for (const Trigger& trigger : triggers) {
            const std::string label = std::string(trigger.name) + ", " + room.name;
            const std::string path = progressFile(room.pathLength);
            const std::string backup = UserDefaultFile::backupPath(path);
            CCUserDefault::setFilePath(path);
            // A session's progress in the backup, a file that cannot be read in the file's place.
            QZPSettingsController* store = start();
            scoreRecordFor("").coins.total = 40;
            gLockStates["Level 2"] = false;
            store->setInventoryAmountOfId(31, 5);
            store->save();
            ASSERT_FALSE(QZPSettingsController::lastSaveFailed()) << label;
            fs::rename(path, backup);
            ASSERT_EQ(::symlink(kFailingFile, path.c_str()), 0) << label;
            const Identity unreadable = identityOf(path);

            store = start();
            ASSERT_EQ(gScoreRecords.count(""), 1u) << label;
            EXPECT_EQ(gScoreRecords.at("").coins.total, 40) << label << ": not started from the backup";
            trigger.write(store);
            trigger.write(store);
            if (!room.saved) {
                if (trigger.toldAtExit) {
                    EXPECT_TRUE(QZPSettingsController::lastSaveFailed()) << label << ": the refusal is not told";
                }
                EXPECT_TRUE(identityOf(path) == unreadable) << label << ": the file was replaced";
                EXPECT_EQ(asideNames(path, unreadable), std::make_pair(0, 0)) << label;
                continue;
            }
            EXPECT_FALSE(QZPSettingsController::lastSaveFailed()) << label;
            EXPECT_EQ(asideNames(path, unreadable), std::make_pair(1, 1)) << label << ": not kept once";
            EXPECT_EQ(UserDefaultFile::read(path).state, UserDefaultFile::State::Whole) << label;
            store = start();
            if (std::string(trigger.name) != "the reset button") {
                ASSERT_EQ(gScoreRecords.count(""), 1u) << label;
                EXPECT_EQ(gScoreRecords.at("").coins.total, 40) << label << ": the progress was lost";
                EXPECT_EQ(store->inventoryAmountOfId(31), 5) << label << ": the progress was lost";
            }
            store->save();
            EXPECT_EQ(asideNames(path, unreadable), std::make_pair(1, 1)) << label << ": set aside again";
        }
    }
}

} // namespace
