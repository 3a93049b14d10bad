/*
 * Tests how QZPSettingsController saves to and loads from CCUserDefault: refill timers, inventory,
 * character unlocks, the mute, fullscreen and ads flags, and the shared score, lock and checkpoint
 * tables. Each test starts from ProgressStateTest's setup with the wall clock pinned to kNow. It
 * builds or loads the shared controller, drives it, then purges and reopens the user store, so the
 * assertions read what reached the file. Corrupt and hostile entries are written into the user
 * store before load, to check that they are skipped or clamped. A controller must be loaded before
 * a save is allowed to write.
 */
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCScheduler.h"
#include "engine/base/CLocale.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/UserDefaultFile.h"
#include "services/QZPProgressTables.h"
#include "services/QZPProgressTexts.h"
#include "services/QZPSettingsController.h"
#include "services/QZPWallClock.h"
#include "tests/services/support/FakeProjectFacts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgressStateTest.h"
#include "tests/support/TempDir.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

using engine::CCUserDefault;

namespace {

// Every test reads this fixed second from the wall clock, so a saved refill start shows it as is,
// for example "5:3:120:1700000000".
constexpr int64_t kNow = 1700000000; // 2023-11-14

class SettingsControllerTest : public testing_support::ProgressStateTest {
protected:
    // The base setup runs first, then the clock is pinned, so refill starts and seconds-left
    // values are the same on every run.
    void SetUp() override
    {
        ProgressStateTest::SetUp();
        QZPWallClock::setManual(kNow);
    }
    // The system clock comes back only after the base teardown, so later suites never see the
    // manual clock.
    void TearDown() override
    {
        ProgressStateTest::TearDown();
        QZPWallClock::useSystemTime();
    }
    // Drops the user store in memory, so that the next read comes from the file.
    static CCUserDefault* reopenedStore()
    {
        // Sets no file path itself; whatever path the test set last is the one reread.
        CCUserDefault::purgeSharedUserDefault();
        return CCUserDefault::sharedUserDefault();
    }
    // Purging first makes shared() build a new controller, and load() then reads whatever the user
    // store holds now. Tests that reopen the store first therefore get the file's contents.
    static QZPSettingsController* freshLoadedStore()
    {
        QZPSettingsController::purge();
        QZPSettingsController* store = QZPSettingsController::shared();
        store->load();
        return store;
    }

    // Tests set its fields before the controller is first built. From the cases below, each
    // methods entry belongs to one character index and "kFree" ones start unlocked, while refills
    // gives a powerup id its starting inventory.
    FakeProjectFacts facts;
};

// startRefill takes id, minutes and target. Entries are written as id:target:seconds:start and
// ordered by id, so id 5 lands at index 0 even though it started second: 2 minutes gives
// "5:3:120:...".
TEST_F(SettingsControllerTest, RefillsAreNumberedByPowerupId)
{
    QZPSettingsController* store = freshLoadedStore();
    store->startRefill(12, 1, 3);
    store->startRefill(5, 2, 3);
    store->save();
    CCUserDefault* user = reopenedStore();
    EXPECT_EQ(user->getIntegerForKey("QZP_RefillPowerup_count"), 2);
    EXPECT_EQ(user->getStringForKey("QZP_RefillPowerup_0"), "5:3:120:1700000000");
    EXPECT_EQ(user->getStringForKey("QZP_RefillPowerup_1"), "12:3:60:1700000000");
}

// Trace: inventory 1, target 3, 2 minutes per unit, so 120 seconds. After 119 seconds one is left
// and nothing is added. After one more, the amount is 2 and the timer restarts at 120. After 120
// more, the amount is 3, the target is reached and the refill is removed.
TEST_F(SettingsControllerTest, RefillAddsUnitsUntilItsTarget)
{
    QZPSettingsController* store = freshLoadedStore();
    store->setInventoryAmountOfId(7, 1);
    store->startRefill(7, 2, 3);
    EXPECT_EQ(store->refillSecondsLeft(7), 120);
    QZPWallClock::advance(119);
    // Progress comes from the wall clock moved by advance(), so 119 of 120 seconds have passed
    // here.
    store->update(1);
    EXPECT_EQ(store->inventoryAmountOfId(7), 1);
    EXPECT_EQ(store->refillSecondsLeft(7), 1);
    QZPWallClock::advance(1);
    store->update(1);
    EXPECT_EQ(store->inventoryAmountOfId(7), 2);
    EXPECT_EQ(store->refillSecondsLeft(7), 120); // the next unit counts from now
    QZPWallClock::advance(120);
    store->update(1);
    EXPECT_EQ(store->inventoryAmountOfId(7), 3);
    EXPECT_TRUE(store->refills().empty());
    // With no refill running for an id, seconds-left reads 0.
    EXPECT_EQ(store->refillSecondsLeft(7), 0);
}

// The clock is already 60 seconds on, yet the first half-second scheduler tick adds nothing and
// the second one does. The controller's scheduled update fires only once a full second of
// scheduler time has passed.
TEST_F(SettingsControllerTest, RefillTimerRunsOnTheScheduler)
{
    QZPSettingsController* store = freshLoadedStore();
    store->startRefill(7, 1, 1);
    QZPWallClock::advance(60);
    engine::CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();
    scheduler->update(0.5f);
    EXPECT_EQ(store->inventoryAmountOfId(7), 0);
    scheduler->update(0.5f);
    EXPECT_EQ(store->inventoryAmountOfId(7), 1);
    // After the purge, the last tick must not reach the destroyed controller. It only has to run
    // without calling into it.
    QZPSettingsController::purge(); // leaves the scheduler
    scheduler->update(1.0f);
}

// The amount already equals the target, so no refill entry is ever created.
TEST_F(SettingsControllerTest, RefillAtTargetDoesNothing)
{
    QZPSettingsController* store = freshLoadedStore();
    store->setInventoryAmountOfId(7, 3);
    store->startRefill(7, 1, 3);
    EXPECT_TRUE(store->refills().empty());
}

// 2,000,000,000 minutes times 60 is larger than an int can hold, so the duration is clamped to
// INT_MAX. One second later INT_MAX minus 1 seconds are left.
TEST_F(SettingsControllerTest, HugeRefillMinutesDoNotOverflow)
{
    QZPSettingsController* store = freshLoadedStore();
    store->startRefill(7, 2000000000, 1);
    EXPECT_EQ(store->refills().at(7).durationSeconds, INT_MAX);
    QZPWallClock::advance(1);
    EXPECT_EQ(store->refillSecondsLeft(7), INT_MAX - 1);
}

// A start past 32 bits (2^32 + 100 = 4294967396) has to be written in full and read back as the
// same int64, with the full 60 seconds still left.
TEST_F(SettingsControllerTest, RefillStartSurvives2038)
{
    const int64_t later = (int64_t(1) << 32) + 100; // in 2106
    QZPWallClock::setManual(later);
    QZPSettingsController* store = freshLoadedStore();
    store->startRefill(9, 1, 1);
    store->save();
    EXPECT_EQ(reopenedStore()->getStringForKey("QZP_RefillPowerup_0"), "9:1:60:4294967396");
    store = freshLoadedStore();
    EXPECT_EQ(store->refills().at(9).start, later);
    EXPECT_EQ(store->refillSecondsLeft(9), 60);
}

// Without load(), shared() alone sets up the defaults from facts. Indexes 1 and 2 are "kFree" and
// unlocked, index 0 costs currency, and index 3 is outside the three entries, so it reads false.
TEST_F(SettingsControllerTest, ResetUnlocksFreeCharacters)
{
    facts.methods = {"kInGameCurrency", "kFree", "kFree"};
    QZPSettingsController* store = QZPSettingsController::shared();
    EXPECT_FALSE(store->isCharacterUnlocked(0));
    EXPECT_TRUE(store->isCharacterUnlocked(1));
    EXPECT_TRUE(store->isCharacterUnlocked(2));
    EXPECT_FALSE(store->isCharacterUnlocked(3)); // no such character
}

// With no character facts at all, index 0 still counts as unlocked.
TEST_F(SettingsControllerTest, WithoutCharactersIndexZeroIsUnlocked)
{
    EXPECT_TRUE(QZPSettingsController::shared()->isCharacterUnlocked(0));
}

// The stored string is "index:flag". Only flag 1 unlocks, so "0:2" and "0:0" both read as locked.
struct CharacterEntryCase {
    const char* stored;
    bool unlocked;
};

class StoredCharacterTest : public SettingsControllerTest, public ::testing::WithParamInterface<CharacterEntryCase> {};

TEST_P(StoredCharacterTest, StoredFlagDecides)
{
    // Character 0 is not free, so only the stored entry can unlock it.
    facts.methods = {"kInGameCurrency"};
    CCUserDefault* user = CCUserDefault::sharedUserDefault();
    user->setIntegerForKey("QZP_Characters_count", 1);
    user->setStringForKey("QZP_Character_0", GetParam().stored);
    EXPECT_EQ(freshLoadedStore()->isCharacterUnlocked(0), GetParam().unlocked);
}

INSTANTIATE_TEST_SUITE_P(Flags, StoredCharacterTest,
                         ::testing::Values(CharacterEntryCase{"0:1", true}, CharacterEntryCase{"0:2", false},
                                           CharacterEntryCase{"0:0", false}));

// The file holds earlier values, and the controller is never loaded. saveBeforeExit refuses, logs
// why, and leaves the scores, the effects mute and the absent fullscreen key as they were, even
// after the effects flag was changed in memory.
TEST_F(SettingsControllerTest, SaveBeforeLoadWritesNothing)
{
    CCUserDefault* user = CCUserDefault::sharedUserDefault();
    user->setStringForKey("QZP_Scores", "W:1 2 0 3 4 0 5 6 0");
    user->setBoolForKey("QZP_muteEffectsSound", true);
    user->flush();
    testing_support::LogCapture log;
    QZPSettingsController* store = QZPSettingsController::shared();
    store->setEffectsMuted(false);
    QZPSettingsController::saveBeforeExit();
    EXPECT_TRUE(log.contains("[QZPSettingsController] - save while not loaded  = reset - issue prevented"));
    user = reopenedStore();
    EXPECT_EQ(user->getStringForKey("QZP_Scores"), "W:1 2 0 3 4 0 5 6 0");
    EXPECT_TRUE(user->getBoolForKey("QZP_muteEffectsSound"));
    EXPECT_FALSE(user->getBoolForKey("QZP_fullscreen"));
}

// The effects mute set before the exit save survives purging both the controller and the user
// store. Music stays at its default.
TEST_F(SettingsControllerTest, ExitSavesMutesForTheNextRun)
{
    QZPSettingsController* store = freshLoadedStore();
    store->setEffectsMuted(true);
    QZPSettingsController::saveBeforeExit();
    QZPSettingsController::purge();
    reopenedStore();
    store = freshLoadedStore();
    EXPECT_TRUE(store->isEffectsMuted());
    EXPECT_FALSE(store->isMusicMuted());
}

// The store's path lies below a regular file, so the write fails with the system's "Not a
// directory" message. lastSaveFailed is static, and a later save that succeeds sets it back to
// false.
TEST_F(SettingsControllerTest, AFailedSaveSaysWhyAndIsNotReportedComplete)
{
    QZPSettingsController* store = freshLoadedStore();
    store->setEffectsMuted(true);
    // The store's folder is a file: nothing can be written below it.
    std::ofstream(dir.file("blocked")) << "a file";
    CCUserDefault::setFilePath(dir.file("blocked/UserDefault.xml"));
    // Purging makes the next access use the new path.
    CCUserDefault::purgeSharedUserDefault();
    testing_support::LogCapture log;
    store->save();
    EXPECT_TRUE(log.contains("[QZPSettingsController] - save failed: Not a directory"));
    EXPECT_FALSE(log.contains("[QZPSettingsController] - save complete"));
    EXPECT_TRUE(QZPSettingsController::lastSaveFailed());

    // A later save that reaches the disk clears the failure.
    CCUserDefault::setFilePath(dir.file("UserDefault.xml"));
    CCUserDefault::purgeSharedUserDefault();
    log.clear();
    store->save();
    EXPECT_TRUE(log.contains("[QZPSettingsController] - save complete"));
    EXPECT_FALSE(QZPSettingsController::lastSaveFailed());
}

// With no controller, saveBeforeExit does not create one, so sharedIfExists stays null.
TEST_F(SettingsControllerTest, SaveAfterNoStoreIsHarmless)
{
    QZPSettingsController::saveBeforeExit(); // no store: nothing made, nothing written
    EXPECT_EQ(QZPSettingsController::sharedIfExists(), nullptr);
}

// Every kind of progress is saved, the tables are cleared, and all of it is loaded back. Lock
// names escape ':', ';' and '%' as %3A, %3B and %25, so "lock:a;b%" is written as
// "lock%3Aa%3Bb%25". Entries are name:value joined by ';'.
TEST_F(SettingsControllerTest, EverythingRoundTripsThroughTheUserStore)
{
    facts.methods = {"kFree", "kInGameCurrency"};
    QZPSettingsController* store = freshLoadedStore();
    scoreRecordFor("World: 1; 100%").coins.best = 12;
    scoreRecordFor("").points.total = 99;
    gLockStates["lock:a;b%"] = false;
    gLockStates["plain"] = true;
    checkpointRecordFor("W;2").sectionId = 4;
    store->unlockCharacter(1);
    store->setSelectedCharacter(1);
    store->setInventoryAmountOfId(31, 4);
    store->setAdsRemoved(true);
    store->setFullscreen(true);
    store->setMusicMuted(true);
    store->startRefill(31, 3, 9);
    store->save();
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("QZP_LockStates"), "lock%3Aa%3Bb%25:0;plain:1");

    // The global tables are emptied, so only the reload can bring their values back.
    clearProgressTables();
    reopenedStore();
    store = freshLoadedStore();
    EXPECT_EQ(gScoreRecords.at("World: 1; 100%").coins.best, 12);
    EXPECT_EQ(gScoreRecords.at("").points.total, 99);
    EXPECT_FALSE(gLockStates.at("lock:a;b%"));
    EXPECT_TRUE(gLockStates.at("plain"));
    EXPECT_EQ(gCheckpoints.at("W;2").sectionId, 4);
    EXPECT_TRUE(store->isCharacterUnlocked(1));
    EXPECT_EQ(store->selectedCharacter(), 1);
    EXPECT_EQ(store->inventoryAmountOfId(31), 4);
    EXPECT_TRUE(store->isAdsRemoved());
    EXPECT_TRUE(store->isFullscreen());
    EXPECT_TRUE(store->isMusicMuted());
    EXPECT_FALSE(store->isEffectsMuted());
    // The clock has not moved, so a 3-minute refill still has 3 * 60 = 180 seconds left.
    EXPECT_EQ(store->refillSecondsLeft(31), 180);
    // The save also writes this version key, and it reads back as "1.0.0".
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("JW_Version"), "1.0.0");
}

// The most progress a game can keep: each numbered kind at the store's own
// limit, 10,000 worlds and lock keys named with 100 characters, every number
// at its longest. It saves well within the bound on what a progress file may
// hold, so it reads back whole: the bound loses nothing a game saved.
TEST_F(SettingsControllerTest, AGameAtTheStoresLimitsSavesWellWithinTheFileBound)
{
    QZPSettingsController* store = freshLoadedStore();
    CCUserDefault* user = CCUserDefault::sharedUserDefault();
    const int most = QZPSettingsController::kMaxStoredEntries;
    constexpr float kLongest = -1.17549435e-38f; // "-1.17549e-38"
    for (int i = 0; i < most; ++i) {
        // Counting ids down from 4294967295 gives each one ten digits. Stored in id order, the
        // largest id ends at the last index.
        const unsigned int id = 4294967295u - static_cast<unsigned int>(i);
        store->setInventoryAmountOfId(id, INT_MIN);
        store->startRefill(id, INT_MAX, INT_MAX);
        if (i > 0) store->unlockCharacter(id); // index 0 is there already
        // A ten-digit counter makes each name unique, and resize pads it to exactly 100 characters
        // with 'w'.
        std::string name = "World " + std::to_string(1000000000 + i);
        name.resize(100, 'w');
        QZPScoreRecord& score = scoreRecordFor(name);
        for (QZPScoreValue<int>* value : {&score.points, &score.coins})
            value->session = value->best = value->total = INT_MIN;
        score.distance.session = score.distance.best = score.distance.total = kLongest;
        // The snapshot is taken after setting the values, so the saved form holds these longest
        // values.
        score.saveSnapshot();
        QZPCheckpointRecord& checkpoint = checkpointRecordFor(name);
        checkpoint.position = checkpoint.cameraPosition = engine::CCPoint(kLongest, kLongest);
        checkpoint.distance = kLongest;
        checkpoint.sectionId = INT_MIN;
        gLockStates[name] = true;
        // Screen-played counters go to the user store directly, so they are written here rather
        // than through the controller.
        user->setIntegerForKey("ScreenPlayed-" + name, INT_MIN);
    }
    store->save();

    const std::string path = CCUserDefault::getXMLFilePath();
    const auto bytes = std::filesystem::file_size(path);
    // The file must stay under two-thirds of the file bound. The byte count is printed when it
    // does not.
    EXPECT_LT(bytes, engine::UserDefaultFile::kMaxFileBytes * 2 / 3) << bytes << " bytes";
    const engine::UserDefaultFile::Content read = engine::UserDefaultFile::read(path);
    // Anything other than Whole prints the reader's reason. The keys are checked only once the
    // file reads back complete.
    ASSERT_EQ(read.state, engine::UserDefaultFile::State::Whole) << read.reason;
    user = reopenedStore();
    for (const char* count : {"QZP_RefillPowerup_count", "QZP_Inventory_count", "QZP_Characters_count"})
        EXPECT_EQ(user->getIntegerForKey(count), most) << count;
    // Index most - 1 holds id 4294967295 with amount INT_MIN, because entries are ordered by id.
    EXPECT_EQ(user->getStringForKey(engine::formatC("QZP_Inventory_%d", most - 1)), "4294967295:-2147483648");
    EXPECT_EQ(user->getStringForKey("QZP_Scores"), scoresToString());
    EXPECT_EQ(user->getStringForKey("PQZ_Checkpoints"), checkpointsToString());
    EXPECT_EQ(user->getStringForKey("QZP_LockStates"), lockStatesToString());
}

// 3 is saved, then 8 is gained in memory. load() on the loaded controller keeps the 8 and does not
// reread the older 3.
TEST_F(SettingsControllerTest, LoadWithoutSaveKeepsScoresOfThePlay)
{
    QZPSettingsController* store = freshLoadedStore();
    scoreRecordFor("W").coins.best = 3;
    store->save();
    scoreRecordFor("W").coins.best = 8; // gained, not yet saved
    store->load();                      // back from the background
    EXPECT_EQ(gScoreRecords.at("W").coins.best, 8);
}

TEST_F(SettingsControllerTest, InventoryMapFillsFromPowerupButtons)
{
    // Powerup 31 starts with 3 and 32 with 0. Building the controller fills its inventory from
    // these and logs the 3.
    facts.refills = {{31, 3}, {32, 0}};
    testing_support::LogCapture log;
    QZPSettingsController* store = QZPSettingsController::shared();
    EXPECT_EQ(store->inventoryAmountOfId(31), 3);
    EXPECT_EQ(store->inventoryAmountOfId(32), 0);
    EXPECT_TRUE(log.contains("[QZPSettingsController] - refill - 3"));
}

TEST_F(SettingsControllerTest, ScreenPlayedIsWrittenAtOnce)
{
    // The counter is written to the user store on each increment, even though the controller is
    // not loaded, so a reopened store reads 2.
    QZPSettingsController* store = QZPSettingsController::shared(); // not loaded: still counts
    EXPECT_EQ(store->screenPlayedCount("Menu"), 0);
    store->incrementScreenPlayed("Menu");
    store->incrementScreenPlayed("Menu");
    EXPECT_EQ(reopenedStore()->getIntegerForKey("ScreenPlayed-Menu"), 2);
    EXPECT_EQ(store->screenPlayedCount("Menu"), 2);
}

// Corrupt or hostile stored progress.
struct CorruptCase {
    // The name shows in failure output and, once sanitised, in the test name. countKey is set to
    // count, and the entries are written raw before load.
    const char* name;
    const char* countKey;
    int count;
    std::vector<std::pair<std::string, std::string>> entries;
};

class CorruptProgressTest : public SettingsControllerTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptProgressTest, BadEntriesAreSkipped)
{
    // The defaults are two free characters and powerup 20 starting at 2. Good or bad stored
    // entries must leave these in place.
    facts.methods = {"kFree", "kFree"};
    facts.refills = {{20, 2}};
    const CorruptCase& c = GetParam();
    CCUserDefault* user = CCUserDefault::sharedUserDefault();
    user->setIntegerForKey(c.countKey, c.count);
    for (const auto& entry : c.entries) user->setStringForKey(entry.first, entry.second);
    QZPSettingsController* store = freshLoadedStore();
    // The good entries were read; nothing else changed.
    EXPECT_TRUE(store->isCharacterUnlocked(0)) << c.name;
    EXPECT_TRUE(store->isCharacterUnlocked(1)) << c.name;
    EXPECT_EQ(store->inventoryAmountOfId(20), 2) << c.name;
    EXPECT_EQ(store->inventoryAmountOfId(0), 0) << c.name;
    // Any refill that survives the load must start no later than kNow and last zero or more
    // seconds.
    for (const auto& item : store->refills()) {
        EXPECT_LE(item.second.start, kNow) << c.name;
        EXPECT_GE(item.second.durationSeconds, 0) << c.name;
    }
}

// Each case breaks one numbered kind: a count with missing entries, wrong field counts ("1:0:7"),
// non-numeric or overflowing numbers ("20:1e3", "20:99999999999"), a count of two billion, a
// negative count, and out-of-range refill times.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CorruptProgressTest,
    ::testing::Values(
        CorruptCase{"missing character entry", "QZP_Characters_count", 3, {{"QZP_Character_1", "1:1"}}},
        CorruptCase{"malformed character entries",
                    "QZP_Characters_count",
                    5,
                    {{"QZP_Character_0", "0"}, {"QZP_Character_1", "x:0"}, {"QZP_Character_2", "1:"},
                     {"QZP_Character_3", "-1:0"}, {"QZP_Character_4", "1:0:7"}}},
        CorruptCase{"two billion characters", "QZP_Characters_count", 2000000000, {{"QZP_Character_0", "0:1"}}},
        CorruptCase{"negative count", "QZP_Inventory_count", -5, {}},
        CorruptCase{"malformed inventory",
                    "QZP_Inventory_count",
                    4,
                    {{"QZP_Inventory_0", ""}, {"QZP_Inventory_1", "20"}, {"QZP_Inventory_2", "20:1e3"},
                     {"QZP_Inventory_3", "20:99999999999"}}},
        CorruptCase{"malformed refills",
                    "QZP_RefillPowerup_count",
                    4,
                    {{"QZP_RefillPowerup_0", "20:3:60"}, {"QZP_RefillPowerup_1", "::::"},
                     {"QZP_RefillPowerup_2", "20:3:60:abc"}, {"QZP_RefillPowerup_3", ""}}},
        CorruptCase{"hostile refill times",
                    "QZP_RefillPowerup_count",
                    2,
                    {{"QZP_RefillPowerup_0", "20:3:99999999999:9223372036854775807"},
                     {"QZP_RefillPowerup_1", "21:3:-60:-9223372036854775807"}}}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) {
        // gtest test names may hold only letters, digits and '_', so each other character becomes
        // '_'. For example "negative count" becomes "negative_count".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Trace: a start at INT64_MAX is clamped to kNow and 99999999999 seconds to INT_MAX. Refill 21's
// -60 seconds becomes 0, so with target 1 the first update adds one unit, reaches the target and
// removes the entry.
TEST_F(SettingsControllerTest, HostileRefillIsBoundedAndCompletes)
{
    CCUserDefault* user = CCUserDefault::sharedUserDefault();
    user->setIntegerForKey("QZP_RefillPowerup_count", 2);
    user->setStringForKey("QZP_RefillPowerup_0", "20:3:99999999999:9223372036854775807");
    user->setStringForKey("QZP_RefillPowerup_1", "21:1:-60:-9223372036854775807");
    QZPSettingsController* store = freshLoadedStore();
    EXPECT_EQ(store->refills().at(20).start, kNow);
    EXPECT_EQ(store->refills().at(20).durationSeconds, INT_MAX);
    EXPECT_EQ(store->refillSecondsLeft(20), INT_MAX);
    EXPECT_EQ(store->refills().at(21).durationSeconds, 0);
    store->update(1);
    EXPECT_EQ(store->inventoryAmountOfId(21), 1);
    EXPECT_EQ(store->refills().count(21), 0u);
}

} // namespace

namespace {

TEST_F(SettingsControllerTest, InventoryOfAModel)
{
    QZPSettingsController* store = QZPSettingsController::shared();
    QZModel* powerup = QZModelController::sharedInstance()->createModel("QZModelAssetPowerup");
    // A null model reads 0, and setting it changes nothing, as the unchanged id 0 shows.
    EXPECT_EQ(store->inventoryAmount(nullptr), 0);
    store->setInventoryAmount(nullptr, 5);
    EXPECT_EQ(store->inventoryAmountOfId(0), 0);
    store->setInventoryAmount(powerup, 2);
    EXPECT_EQ(store->inventoryAmount(powerup), 2);
    // Setting the amount through a model stores it under that model's id.
    EXPECT_EQ(store->inventoryAmountOfId(powerup->id()), 2);
    // The shared model controller is created by this test and is not part of the fixture, so it is
    // destroyed here.
    QZModelController::destroySharedInstance();
}

} // namespace
