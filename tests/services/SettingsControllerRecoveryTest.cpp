// The player's progress survives a progress file far beyond any game's: every
// session's progress reaches the next start, the damaged file is set aside
// once, and no save writes a file the next start cannot read whole.
#include "engine/base/AtomicFile.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/UserDefaultFile.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "services/QZPWallClock.h"
#include "tests/services/support/FakeProjectFacts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgressStateTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using engine::CCUserDefault;
namespace fs = std::filesystem;
namespace UserDefaultFile = engine::UserDefaultFile;

namespace {

constexpr size_t kMiB = size_t(1) << 20;
// The most a progress file may hold, as the player promises it.
constexpr size_t kBoundBytes = 16 * kMiB;
// The game's levels, each with a lock state: a few kilobytes of progress,
// more than the part of an entry the cut of an oversized file leaves.
constexpr int kLevels = 300;

class SettingsControllerRecoveryTest : public testing_support::ProgressStateTest {
protected:
    void SetUp() override
    {
        ProgressStateTest::SetUp();
        QZPWallClock::setManual(1700000000);
    }
    void TearDown() override
    {
        ProgressStateTest::TearDown();
        QZPWallClock::useSystemTime();
    }

    // One run of the player: a fresh store loads what the last run left.
    static QZPSettingsController* start()
    {
        QZPSettingsController::purge();
        CCUserDefault::purgeSharedUserDefault();
        clearProgressTables();
        QZPSettingsController* store = QZPSettingsController::shared();
        store->load();
        return store;
    }

    // A session's play: its best distance, coins, an item and a screen shown.
    static void play(QZPSettingsController* store, int session)
    {
        QZPScoreRecord& record = scoreRecordFor("");
        record.distance.best = static_cast<float>(1264 + 1000 * session);
        record.coins.total = 6 + session;
        store->setInventoryAmountOfId(31, session);
        store->incrementScreenPlayed("Menu");
    }

    static void expectPlayed(QZPSettingsController* store, int session, const std::string& label)
    {
        ASSERT_TRUE(gScoreRecords.count("")) << label;
        EXPECT_EQ(gScoreRecords.at("").distance.best, static_cast<float>(1264 + 1000 * session)) << label;
        EXPECT_EQ(gScoreRecords.at("").coins.total, 6 + session) << label;
        EXPECT_EQ(store->inventoryAmountOfId(31), session) << label;
        EXPECT_EQ(store->screenPlayedCount("Menu"), session + 1) << label;
        EXPECT_EQ(gLockStates.size(), size_t(kLevels)) << label;
    }

    // Entries keyed "AAAA…" (before every key of the game) until `bytes`,
    // then the given entries: a well-formed store whose game entries lie
    // beyond its first `bytes`.
    static std::string junkThen(const std::string& tag, size_t bytes, UserDefaultFile::Values values)
    {
        const std::string filler(1000, 'j');
        size_t junk = 0;
        for (int i = 0; junk < bytes; ++i) {
            const std::string key = "AAAA" + tag + std::to_string(100000 + i);
            values[key] = filler;
            junk += key.size() + filler.size() + 30;
        }
        return UserDefaultFile::serialise(values);
    }

    std::string path() const { return dir.file("UserDefault.xml"); }

    int damagedFiles() const
    {
        int found = 0;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("UserDefault.xml.damaged-", 0) == 0) ++found;
        return found;
    }

    // Every file but the damaged one set aside.
    void expectNoFileOverTheBound(const std::string& label) const
    {
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("UserDefault.xml.damaged-", 0) == 0) continue;
            EXPECT_LE(fs::file_size(entry.path()), kBoundBytes) << label << ": " << name;
        }
    }

    FakeProjectFacts facts;
};

// An oversized progress file over a backup: the game's entries in the backup
// and those it writes outlast the salvaged head of the oversized file, over
// three starts of two saves each (closing the window saves twice).
TEST_F(SettingsControllerRecoveryTest, EverySessionsProgressOutlastsAnOversizedFile)
{
    struct Case {
        const char* name;
        size_t backupJunk; // bytes of junk before the backup's own entries
        size_t mainJunk;   // the same for the oversized progress file
    };
    const Case cases[] = {
        {"a 17 MB file over a good backup", 0, 17 * kMiB},
        {"a 20 MB file over a 12 MB backup", 12 * kMiB, 20 * kMiB},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        QZPSettingsController* store = start();
        for (int level = 0; level < kLevels; ++level) gLockStates["Level " + std::to_string(level)] = level > 0;
        play(store, 0);
        store->save();
        const UserDefaultFile::Values saved = UserDefaultFile::read(path()).values;
        ASSERT_TRUE(engine::AtomicFile::write(UserDefaultFile::backupPath(path()), junkThen("b", c.backupJunk, saved)));
        ASSERT_TRUE(engine::AtomicFile::write(path(), junkThen("m", c.mainJunk, saved)));
        ASSERT_GT(fs::file_size(path()), kBoundBytes) << c.name;

        for (int session = 1; session <= 3; ++session) {
            const std::string label = std::string(c.name) + ", start " + std::to_string(session);
            testing_support::LogCapture log;
            store = start();
            expectPlayed(store, session - 1, label);
            EXPECT_FALSE(log.contains("cannot read the backup")) << label;
            play(store, session);
            store->save();
            store->save();
            EXPECT_FALSE(QZPSettingsController::lastSaveFailed()) << label;
            EXPECT_LE(damagedFiles(), 1) << label;
            expectNoFileOverTheBound(label);
        }
        store = start();
        expectPlayed(store, 3, std::string(c.name) + ", the last start");
        EXPECT_EQ(damagedFiles(), 1) << c.name;
        EXPECT_EQ(UserDefaultFile::read(UserDefaultFile::backupPath(path())).state, UserDefaultFile::State::Whole)
            << c.name;
    }
}

} // namespace
