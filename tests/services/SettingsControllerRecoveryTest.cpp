// The player's progress survives a progress file far beyond any game's: every
// session's progress reaches the next start, the damaged file is set aside
// once, and no save writes a file the next start cannot read whole.
#include "engine/base/AtomicFile.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/UserDefaultFile.h"
#include "services/QZPProgressTables.h"
#include "services/QZPProgressTexts.h"
#include "services/QZPSettingsController.h"
#include "services/QZPWallClock.h"
#include "tests/services/support/FakeProjectFacts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgressStateTest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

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

    // An empty progress folder, then a first session played and saved.
    QZPSettingsController* firstSessionSaved() const
    {
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        QZPSettingsController* store = start();
        for (int level = 0; level < kLevels; ++level) gLockStates["Level " + std::to_string(level)] = level > 0;
        play(store, 0);
        store->save();
        return store;
    }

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
        QZPSettingsController* store = firstSessionSaved();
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

// The progress file is a symbolic link (to a synced folder, say) in every
// form a player may meet: every session's progress reaches the next start
// over three starts of two saves each, the first save puts a file of its own
// in the link's place and leaves the file it led to as it was, the backup is
// a file that reads whole, and nothing is said to have changed the file.
TEST_F(SettingsControllerRecoveryTest, EverySessionsProgressOutlastsALinkedProgressFile)
{
    enum class Target { Whole, Missing, Damaged };
    struct Case {
        const char* name;
        Target target;
        bool relative;  // the link names its file from the progress folder
        bool twoLinks;  // the link leads to another link, which leads to the file
        bool backup;    // a whole backup of session 0 beside the link
        int damaged;    // files set aside by the end
    };
    const Case cases[] = {
        {"a link to a file elsewhere", Target::Whole, false, false, false, 0},
        {"a relative link", Target::Whole, true, false, false, 0},
        {"a link to a link to the file", Target::Whole, false, true, false, 0},
        {"a link to a file elsewhere, with a backup", Target::Whole, false, false, true, 0},
        {"a link leading nowhere, with a backup", Target::Missing, false, false, true, 0},
        {"a link to a damaged file, with a backup", Target::Damaged, false, false, true, 1},
    };
    for (const Case& c : cases) {
        QZPSettingsController* store = firstSessionSaved();
        std::string saved;
        ASSERT_TRUE(engine::AtomicFile::read(path(), saved)) << c.name;
        fs::remove(path());
        fs::remove(UserDefaultFile::backupPath(path()));
        const std::string elsewhere = dir.file("synced/UserDefault.xml");
        fs::create_directories(dir.file("synced"));
        std::string targetText;
        if (c.target == Target::Whole) targetText = saved;
        if (c.target == Target::Damaged) targetText = saved.substr(0, saved.size() / 2);
        if (c.target != Target::Missing) {
            ASSERT_TRUE(engine::AtomicFile::write(elsewhere, targetText)) << c.name;
        }
        std::string linkTo = c.relative ? std::string("synced/UserDefault.xml") : elsewhere;
        if (c.twoLinks) {
            ASSERT_EQ(::symlink(elsewhere.c_str(), dir.file("synced/hop").c_str()), 0) << c.name;
            linkTo = dir.file("synced/hop");
        }
        ASSERT_EQ(::symlink(linkTo.c_str(), path().c_str()), 0) << c.name;
        if (c.backup) {
            ASSERT_TRUE(engine::AtomicFile::write(UserDefaultFile::backupPath(path()), saved)) << c.name;
        }

        for (int session = 1; session <= 3; ++session) {
            const std::string label = std::string(c.name) + ", start " + std::to_string(session);
            testing_support::LogCapture log;
            store = start();
            expectPlayed(store, session - 1, label);
            play(store, session);
            store->save();
            store->save();
            EXPECT_FALSE(QZPSettingsController::lastSaveFailed()) << label;
            EXPECT_FALSE(log.contains("changed since this store read or wrote it")) << label;
            EXPECT_FALSE(fs::is_symlink(path())) << label << ": the progress file is the store's own";
            const UserDefaultFile::Content backup = UserDefaultFile::read(UserDefaultFile::backupPath(path()));
            EXPECT_EQ(backup.state, UserDefaultFile::State::Whole) << label;
            EXPECT_FALSE(fs::is_symlink(UserDefaultFile::backupPath(path()))) << label;
        }
        store = start();
        expectPlayed(store, 3, std::string(c.name) + ", the last start");
        EXPECT_EQ(damagedFiles(), c.damaged) << c.name;
        if (c.target != Target::Missing) {
            std::string now;
            ASSERT_TRUE(engine::AtomicFile::read(elsewhere, now)) << c.name;
            EXPECT_TRUE(now == targetText) << c.name << ": the file the link led to was changed";
        }
    }
}

// Another program changes only what the system keeps about the progress file
// between a session's two saves (its mode, a second name for it, its times
// set back as a copy that keeps times does): every session's progress reaches
// the next start, and the backup reads whole.
TEST_F(SettingsControllerRecoveryTest, EverySessionsProgressOutlastsChangesToTheFilesAttributes)
{
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
    };
    const std::vector<Case> cases = {
        {"its mode changed", [](const std::string& file) { ASSERT_EQ(::chmod(file.c_str(), 0600), 0); }},
        {"a second name made for it",
         [this](const std::string& file) {
             fs::remove(dir.file("snapshot.xml"));
             ASSERT_EQ(::link(file.c_str(), dir.file("snapshot.xml").c_str()), 0);
         }},
        {"its times set again", [](const std::string& file) { ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), nullptr, 0), 0); }},
    };
    for (const Case& c : cases) {
        QZPSettingsController* store = firstSessionSaved();
        for (int session = 1; session <= 3; ++session) {
            const std::string label = std::string(c.name) + ", start " + std::to_string(session);
            store = start();
            expectPlayed(store, session - 1, label);
            play(store, session);
            store->save();
            c.change(path());
            store->save();
            EXPECT_FALSE(QZPSettingsController::lastSaveFailed()) << label;
            EXPECT_EQ(UserDefaultFile::read(UserDefaultFile::backupPath(path())).state, UserDefaultFile::State::Whole)
                << label;
        }
        store = start();
        expectPlayed(store, 3, std::string(c.name) + ", the last start");
        EXPECT_EQ(damagedFiles(), 0) << c.name;
    }
}

// A progress file just below the bound, read whole: entries of 64 KiB that
// no game writes, and the game's progress of an earlier session. Whatever way
// the next session saves, every save stays within the bound, and the game's
// entries reach the next start, also those this session did not write.
TEST_F(SettingsControllerRecoveryTest, AStoreNearTheBoundKeepsTheGamesProgressThroughEveryWayASessionSaves)
{
    // A session's play, with a world of its own: its saves take more than the last.
    const auto playWorld = [](QZPSettingsController* store, int session) {
        play(store, session);
        scoreRecordFor("World " + std::to_string(session)).points.best = 10 * session;
    };
    struct Case {
        const char* name;
        std::function<void(QZPSettingsController*)> session;
        int played;    // the session whose best distance and coins the next start has
        bool outgrows; // the session's saves take more than the file may hold
    };
    const std::vector<Case> cases = {
        {"the window closed (two saves)",
         [&](QZPSettingsController* store) {
             playWorld(store, 1);
             store->save();
             store->save();
         },
         1, true},
        {"to the background and back, then closed",
         [&](QZPSettingsController* store) {
             playWorld(store, 1);
             store->save(); // to the background
             store->load(); // back in the foreground
             playWorld(store, 2);
             store->save();
         },
         2, true},
        {"screens shown, each written at once",
         [&](QZPSettingsController* store) {
             playWorld(store, 1);
             for (int shown = 0; shown < 3; ++shown) store->incrementScreenPlayed("Shop " + std::to_string(shown));
             store->save();
         },
         1, true},
        {"the progress reset",
         [&](QZPSettingsController* store) {
             playWorld(store, 1);
             gScoreRecords.clear();
             gCheckpoints.clear();
             resetLockStates();
             store->reset();
             store->save();
         },
         -1, false},
    };
    QZPSettingsController* store = start();
    for (int level = 0; level < kLevels; ++level) gLockStates["Level " + std::to_string(level)] = level > 0;
    play(store, 0);
    store->incrementScreenPlayed("Old");
    store->save();
    UserDefaultFile::Values values = UserDefaultFile::read(path()).values;
    // Each entry takes its key, its value and 28 bytes more.
    size_t bytes = UserDefaultFile::serialise(values).size();
    const std::string junk(64 << 10, 'j');
    for (int i = 100; bytes + 2 * (junk.size() + 40) < kBoundBytes; ++i) {
        const std::string key = "AAAA" + std::to_string(i);
        bytes += key.size() + junk.size() + 28;
        values[key] = junk;
    }
    values["AAAB"] = std::string(kBoundBytes - 20 - bytes - 4 - 28, 'j');
    const std::string nearlyFull = UserDefaultFile::serialise(values);
    ASSERT_EQ(nearlyFull.size(), kBoundBytes - 20);

    for (const Case& c : cases) {
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        ASSERT_TRUE(engine::AtomicFile::write(path(), nearlyFull));

        store = start();
        testing_support::LogCapture log;
        c.session(store);
        EXPECT_EQ(log.contains("entries read whole and not written in this run"), c.outgrows) << c.name;
        EXPECT_FALSE(QZPSettingsController::lastSaveFailed()) << c.name;
        expectNoFileOverTheBound(c.name);

        store = start();
        EXPECT_EQ(damagedFiles(), 0) << c.name;
        EXPECT_EQ(UserDefaultFile::read(path()).state, UserDefaultFile::State::Whole) << c.name;
        if (c.played >= 0) {
            expectPlayed(store, c.played, c.name);
        } else {
            EXPECT_EQ(scoreRecordFor("").distance.best, 0.0f) << c.name;
            EXPECT_TRUE(gLockStates.empty()) << c.name;
        }
        EXPECT_EQ(store->screenPlayedCount("Old"), 1) << c.name;
    }
}

// The biggest game: 10,000 entries of every kind the progress store keeps,
// with names of XML specials and UTF-8. A start reads it all back, and a save
// of what was read writes the same file again.
TEST_F(SettingsControllerRecoveryTest, TenThousandEntriesOfEveryKindAreReadBackAndSavedAgainUnchanged)
{
    const auto world = [](int i) { return "Wörld <" + std::to_string(i) + "> & \"日本\" " + std::string(60, 'w'); };
    QZPSettingsController* store = start();
    const int most = QZPSettingsController::kMaxStoredEntries;
    for (int i = 0; i < most; ++i) {
        const unsigned int id = 1000000u + static_cast<unsigned int>(i);
        store->setInventoryAmountOfId(id, i - 5000);
        store->startRefill(id, 1 + i % 90, i + 1);
        if (i > 0) store->unlockCharacter(static_cast<unsigned int>(i));
        QZPScoreRecord& score = scoreRecordFor(world(i));
        score.points.best = i;
        score.coins.total = 2 * i;
        score.distance.best = static_cast<float>(i) + 0.5f;
        score.saveSnapshot();
        QZPCheckpointRecord& checkpoint = checkpointRecordFor(world(i));
        checkpoint.position = engine::CCPoint(static_cast<float>(i), -0.25f);
        checkpoint.sectionId = i;
        gLockStates[world(i)] = i % 2 == 0;
        CCUserDefault::sharedUserDefault()->setIntegerForKey("ScreenPlayed-" + world(i), i);
    }
    store->save();
    ASSERT_FALSE(QZPSettingsController::lastSaveFailed());
    std::string first;
    ASSERT_TRUE(engine::AtomicFile::read(path(), first));
    const std::string scores = scoresToString();
    const std::string checkpoints = checkpointsToString();
    const std::string locks = lockStatesToString();

    store = start();
    EXPECT_EQ(UserDefaultFile::read(path()).state, UserDefaultFile::State::Whole);
    EXPECT_TRUE(scoresToString() == scores);
    EXPECT_TRUE(checkpointsToString() == checkpoints);
    EXPECT_TRUE(lockStatesToString() == locks);
    for (const int i : {0, 4999, most - 1}) {
        const unsigned int id = 1000000u + static_cast<unsigned int>(i);
        EXPECT_EQ(store->inventoryAmountOfId(id), i - 5000) << i;
        EXPECT_EQ(store->refillSecondsLeft(id), (1 + i % 90) * 60) << i;
        EXPECT_TRUE(store->isCharacterUnlocked(static_cast<unsigned int>(i))) << i;
        EXPECT_EQ(store->screenPlayedCount(world(i)), i) << i;
    }
    store->save();
    EXPECT_FALSE(QZPSettingsController::lastSaveFailed());
    std::string again;
    ASSERT_TRUE(engine::AtomicFile::read(path(), again));
    EXPECT_TRUE(again == first) << "the file changed on a save of what was read";
    EXPECT_LE(again.size(), kBoundBytes);
}

// A game whose own progress outgrows the file cannot save it: the player is
// told at exit, the last good file stays, and nothing of the run is lost for
// a later save once the progress fits again (a screen shown meanwhile too).
TEST_F(SettingsControllerRecoveryTest, ProgressOutgrowingTheFileIsRefusedAndKeptForALaterSave)
{
    QZPSettingsController* store = start();
    for (int level = 0; level < kLevels; ++level) gLockStates["Level " + std::to_string(level)] = level > 0;
    play(store, 0);
    store->save();

    store = start();
    play(store, 1); // a screen shown: written at once
    std::string before;
    ASSERT_TRUE(engine::AtomicFile::read(path(), before));
    const std::string huge(kBoundBytes, 'L');
    gLockStates[huge] = true;
    store->save();
    EXPECT_TRUE(QZPSettingsController::lastSaveFailed());
    store->incrementScreenPlayed("Shop"); // written at once: refused as well
    std::string after;
    ASSERT_TRUE(engine::AtomicFile::read(path(), after));
    EXPECT_TRUE(after == before);

    gLockStates.erase(huge);
    store->save();
    EXPECT_FALSE(QZPSettingsController::lastSaveFailed());
    store = start();
    EXPECT_EQ(store->screenPlayedCount("Shop"), 1);
    expectPlayed(store, 1, "after the refused save");
}

} // namespace
