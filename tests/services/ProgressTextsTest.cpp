/*
 * Tests the text forms that progress is stored in: score records, checkpoints and lock states held
 * in the process-wide maps gScoreRecords, gCheckpoints and gLockStates, each written as
 * "key:numbers" entries joined by ';'. The tests pin the exact output, round trips,
 * locale-independent numbers, key escaping, the legacy score form, the version check in
 * loadScores, merging on reload and the lock listeners. Because the maps, the listeners and the
 * scene-key source outlive a test, the fixture empties the maps before and after each one and
 * TearDown also drops the listeners and the source.
 */
#include "services/QZPProgressKey.h"
#include "services/QZPProgressTables.h"
#include "services/QZPProgressTexts.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <locale>
#include <cmath>
#include <limits>

namespace {

class ProgressTextsTest : public ::testing::Test {
protected:
    void SetUp() override { clearAll(); }
    // An empty scene-key source makes the current score record the global one with key "" again,
    // as CurrentRecordsFollowTheSceneKey expects at its start.
    void TearDown() override
    {
        clearAll();
        gLockListeners.clear();
        setSceneKeySource({});
    }
    static void clearAll()
    {
        gScoreRecords.clear();
        gCheckpoints.clear();
        gLockStates.clear();
    }
};

// Only points carries a snapshot, so both written forms of a counter appear in one record.
QZPScoreRecord exampleGlobalRecord()
{
    QZPScoreRecord record;
    record.distance.best = 152.25f;
    record.distance.total = 873.5f;
    record.points.best = 120;
    record.points.total = 640;
    record.points.ensureSnapshot().session = 20;
    record.coins.best = 35;
    record.coins.total = 410;
    return record;
}

// Key "" is written as "<qzp_score_global>". Each counter gives best, total and 0, or best, total,
// 1 and the snapshot's session and best: distance "152.25 873.5 0", points "120 640 1 20 0", coins
// "35 410 0". Sessions themselves are not written.
TEST_F(ProgressTextsTest, GlobalRecordIsWrittenExactly)
{
    scoreRecordFor("") = exampleGlobalRecord();
    EXPECT_EQ(scoresToString(), "<qzp_score_global>:152.25 873.5 0 120 640 1 20 0 0 35 410 0");
}

// Reading restores a snapshot only where the flag is 1, leaves coins' session at 0, and writing
// again gives the same text.
TEST_F(ProgressTextsTest, GlobalRecordReadsBack)
{
    scoresFromString("<qzp_score_global>:152.25 873.5 0 120 640 1 20 0 0 35 410 0", true);
    ASSERT_EQ(gScoreRecords.size(), 1u);
    const QZPScoreRecord& record = gScoreRecords.at("");
    EXPECT_FLOAT_EQ(record.distance.best, 152.25f);
    EXPECT_FLOAT_EQ(record.distance.total, 873.5f);
    EXPECT_EQ(record.distance.snapshot, nullptr);
    EXPECT_EQ(record.points.best, 120);
    EXPECT_EQ(record.points.total, 640);
    ASSERT_NE(record.points.snapshot, nullptr);
    EXPECT_EQ(record.points.snapshot->session, 20);
    EXPECT_EQ(record.points.snapshot->best, 0);
    EXPECT_EQ(record.coins.best, 35);
    EXPECT_EQ(record.coins.total, 410);
    EXPECT_EQ(record.coins.session, 0);
    EXPECT_EQ(scoresToString(), "<qzp_score_global>:152.25 873.5 0 120 640 1 20 0 0 35 410 0");
}

// A checkpoint is written as position x and y, camera x and y, distance and section id.
TEST_F(ProgressTextsTest, CheckpointIsWrittenExactlyAndReadsBack)
{
    QZPCheckpointRecord& record = checkpointRecordFor("World");
    record.position = {100, 250};
    record.cameraPosition = {-40, 0};
    record.distance = 820;
    record.sectionId = 7;
    const std::string text = checkpointsToString();
    EXPECT_EQ(text, "World:100 250 -40 0 820 7");
    gCheckpoints.clear();
    checkpointsFromString(text);
    const QZPCheckpointRecord& read = gCheckpoints.at("World");
    EXPECT_EQ(read.position, engine::CCPoint(100, 250));
    EXPECT_EQ(read.cameraPosition, engine::CCPoint(-40, 0));
    EXPECT_FLOAT_EQ(read.distance, 820);
    EXPECT_EQ(read.sectionId, 7);
}

// Empty maps give empty text; several entries are joined by ';' with none after the last.
TEST_F(ProgressTextsTest, EntriesAreJoinedWithoutTrailingSeparator)
{
    EXPECT_EQ(scoresToString(), "");
    EXPECT_EQ(checkpointsToString(), "");
    EXPECT_EQ(lockStatesToString(), "");
    scoreRecordFor("A").coins.best = 1;
    scoreRecordFor("B").coins.best = 2;
    EXPECT_EQ(scoresToString(), "A:0 0 0 0 0 0 1 0 0;B:0 0 0 0 0 0 2 0 0");
    gLockStates["x"] = true;
    gLockStates["y"] = false;
    EXPECT_EQ(lockStatesToString(), "x:1;y:0");
}

// 123.456789 has more than eight significant digits and is written as 123.45679, which reads back
// as the float of that literal.
TEST_F(ProgressTextsTest, FloatsAreRoundedToEightDigits)
{
    scoreRecordFor("W").distance.best = 123.456789f;
    const std::string text = scoresToString();
    EXPECT_EQ(text, "W:123.45679 0 0 0 0 0 0 0 0");
    gScoreRecords.clear();
    scoresFromString(text, true);
    EXPECT_EQ(gScoreRecords.at("W").distance.best, 123.45679f);
}

// Infinity and NaN are written as 0; the checkpoint's last field shows the default section id of
// -1.
TEST_F(ProgressTextsTest, NonFiniteNumbersAreWrittenAsZero)
{
    scoreRecordFor("W").distance.best = std::numeric_limits<float>::infinity();
    scoreRecordFor("W").distance.total = std::nanf("");
    checkpointRecordFor("W").distance = -std::numeric_limits<float>::infinity();
    EXPECT_EQ(scoresToString(), "W:0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(checkpointsToString(), "W:0 0 0 0 0 -1");
}

// A locale that writes "1,5" and groups thousands, as many user locales do.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Under this locale a locale-following writer would give "1,5" and "12.345"; the expected texts
// show neither. The previous locale is put back right after the last read, before any expectation
// is checked.
TEST_F(ProgressTextsTest, NumbersIgnoreTheProcessLocale)
{
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    scoreRecordFor("W").distance.best = 1.5f;
    scoreRecordFor("W").points.total = 12345;
    checkpointRecordFor("W").distance = 2.25f;
    const std::string scores = scoresToString();
    const std::string checkpoints = checkpointsToString();
    gScoreRecords.clear();
    gCheckpoints.clear();
    scoresFromString(scores, true);
    checkpointsFromString(checkpoints);
    std::locale::global(previous);
    EXPECT_EQ(scores, "W:1.5 0 0 0 12345 0 0 0 0");
    EXPECT_EQ(checkpoints, "W:0 0 0 0 2.25 -1");
    EXPECT_FLOAT_EQ(gScoreRecords.at("W").distance.best, 1.5f);
    EXPECT_EQ(gScoreRecords.at("W").points.total, 12345);
    EXPECT_FLOAT_EQ(gCheckpoints.at("W").distance, 2.25f);
}

struct KeyCase {
    std::string key;
    std::string written;
};

class ProgressKeyEscapeTest : public ProgressTextsTest, public ::testing::WithParamInterface<KeyCase> {};

// Checks escaping both ways, then that score, lock and checkpoint texts each bring the key back
// after the maps are cleared; the lock text must be the escaped key followed by ":1".
TEST_P(ProgressKeyEscapeTest, KeysReadBackAsWritten)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(escapeProgressKey(c.key), c.written);
    EXPECT_EQ(unescapeProgressKey(c.written), c.key);

    scoreRecordFor(c.key).coins.best = 9;
    gLockStates[c.key] = true;
    checkpointRecordFor(c.key).sectionId = 3;
    const std::string scores = scoresToString();
    const std::string locks = lockStatesToString();
    const std::string checkpoints = checkpointsToString();
    EXPECT_EQ(locks, c.written + ":1");
    clearAll();
    scoresFromString(scores, true);
    lockStatesFromString(locks);
    checkpointsFromString(checkpoints);
    ASSERT_EQ(gScoreRecords.count(c.key), 1u);
    EXPECT_EQ(gScoreRecords.at(c.key).coins.best, 9);
    ASSERT_EQ(gLockStates.count(c.key), 1u);
    EXPECT_TRUE(gLockStates.at(c.key));
    ASSERT_EQ(gCheckpoints.count(c.key), 1u);
    EXPECT_EQ(gCheckpoints.at(c.key).sectionId, 3);
}

// ':', ';' and '%' become %3A, %3B and %25. "%3A" is written "%253A" so it does not read back as
// ':', and non-ASCII bytes pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Keys, ProgressKeyEscapeTest,
                         ::testing::Values(KeyCase{"Level 1", "Level 1"}, KeyCase{"a:b", "a%3Ab"},
                                           KeyCase{"a;b", "a%3Bb"}, KeyCase{"100%", "100%25"},
                                           KeyCase{"%3A", "%253A"}, KeyCase{":;%", "%3A%3B%25"},
                                           KeyCase{"Grün", "Grün"}));

// A '%' not followed by two hex digits is kept as it stands; lowercase hex digits are decoded.
TEST(ProgressKeyTest, UnknownPercentSequencesStayAsStored)
{
    EXPECT_EQ(unescapeProgressKey("50% off"), "50% off");
    EXPECT_EQ(unescapeProgressKey("%"), "%");
    EXPECT_EQ(unescapeProgressKey("%3"), "%3");
    EXPECT_EQ(unescapeProgressKey("%3a%3b"), ":;");
}

// The legacy form has six numbers, best and total for distance, points and coins, and gives no
// snapshots.
TEST_F(ProgressTextsTest, LegacyFormatIsRead)
{
    scoresFromLegacyString("Level 1:10 20 1 2 3 4", true);
    const QZPScoreRecord& record = gScoreRecords.at("Level 1");
    EXPECT_FLOAT_EQ(record.distance.best, 10);
    EXPECT_FLOAT_EQ(record.distance.total, 20);
    EXPECT_EQ(record.points.best, 1);
    EXPECT_EQ(record.points.total, 2);
    EXPECT_EQ(record.coins.best, 3);
    EXPECT_EQ(record.coins.total, 4);
    EXPECT_EQ(record.distance.snapshot, nullptr);
    EXPECT_EQ(record.points.snapshot, nullptr);
}

// Current-form text given to the legacy reader is read in full, snapshot included.
TEST_F(ProgressTextsTest, LegacyReaderHandsCurrentFormatOn)
{
    scoresFromLegacyString("<qzp_score_global>:152.25 873.5 0 120 640 1 20 0 0 35 410 0", true);
    ASSERT_NE(gScoreRecords.at("").points.snapshot, nullptr);
    EXPECT_EQ(gScoreRecords.at("").coins.total, 410);
}

// stored is the project version saved with the scores, and text is the saved score text.
struct VersionCase {
    const char* stored;
    const char* text;
    int expectedCoinsBest; // -1: the records in memory stay
};

class LoadScoresVersionTest : public ProgressTextsTest, public ::testing::WithParamInterface<VersionCase> {};

// "Old" is in memory before the load; when the text is used it replaces all records, when
// discarded "Old" stays.
TEST_P(LoadScoresVersionTest, VersionGate)
{
    const VersionCase& c = GetParam();
    scoreRecordFor("Old").coins.best = 77;
    loadScores(c.stored, c.text, true, "1.2.0");
    if (c.expectedCoinsBest < 0) {
        EXPECT_EQ(gScoreRecords.at("Old").coins.best, 77);
        EXPECT_EQ(gScoreRecords.count("W"), 0u);
    } else {
        EXPECT_EQ(gScoreRecords.at("W").coins.best, c.expectedCoinsBest);
        EXPECT_EQ(gScoreRecords.count("Old"), 0u);
    }
}

// Same version: read. An empty stored version reads the six-number legacy form, where coins best
// is the fifth number, 5. Another version: discarded.
INSTANTIATE_TEST_SUITE_P(Versions, LoadScoresVersionTest,
                         ::testing::Values(VersionCase{"1.2.0", "W:0 0 0 0 0 0 5 0 0", 5},
                                           VersionCase{"", "W:0 0 0 0 5 0", 5},
                                           VersionCase{"1.1.0", "W:0 0 0 0 0 0 5 0 0", -1}));

// The log line names both versions, the number of records given up and their keys; empty text
// gives up nothing and logs nothing.
TEST_F(ProgressTextsTest, ScoresOfAnotherVersionAreDiscardedWithALogLine)
{
    testing_support::LogCapture log;
    loadScores("1.1.0", "W1:0 0 0 0 0 0 5 0 0;W2:1 0 0 0 0 0 0 0 0", true, "1.2.0");
    EXPECT_TRUE(log.contains("[QZPSettingsController] - scores of project version \"1.1.0\" discarded "
                             "(this is version \"1.2.0\"): 2 record(s): W1, W2"));
    log.clear();
    loadScores("1.1.0", "", true, "1.2.0"); // nothing stored: nothing given up
    EXPECT_TRUE(log.lines().empty());
}

// A non-fresh load keeps the scene record's session of 50 and raises the stored best 30 and total
// 40 both to 50.
TEST_F(ProgressTextsTest, LoadKeepsTheSessionAndRaisesBest)
{
    currentScoreRecord(); // global record exists
    setSceneKeySource([] { return std::string("W"); });
    currentScoreRecord().coins.session = 50;
    scoresFromString("W:0 0 0 0 0 0 30 40 0", false);
    const QZPScoreRecord& record = gScoreRecords.at("W");
    EXPECT_EQ(record.coins.session, 50);
    EXPECT_EQ(record.coins.best, 50);
    EXPECT_EQ(record.coins.total, 50);
}

// Reading stored text again does not lower values gained since, drop records missing from the
// text, or remove a snapshot.
TEST_F(ProgressTextsTest, ReloadWithoutSaveKeepsUnsavedScores)
{
    scoresFromString("W:10 100 0 0 0 0 3 30 0", false);
    // A play gains more than what is stored, then ends (the session is reset).
    QZPScoreRecord& w = scoreRecordFor("W");
    w.coins.best = 12;
    w.coins.total = 42;
    w.coins.session = 0;
    w.points.ensureSnapshot().session = 6;
    scoreRecordFor("New World").points.total = 8;
    // The application comes back to the foreground: progress is read again
    // from the store, which still holds the old text.
    scoresFromString("W:10 100 0 0 0 0 3 30 0", false);
    EXPECT_EQ(gScoreRecords.at("W").coins.best, 12);
    EXPECT_EQ(gScoreRecords.at("W").coins.total, 42);
    ASSERT_NE(gScoreRecords.at("W").points.snapshot, nullptr);
    EXPECT_EQ(gScoreRecords.at("W").points.snapshot->session, 6);
    ASSERT_EQ(gScoreRecords.count("New World"), 1u);
    EXPECT_EQ(gScoreRecords.at("New World").points.total, 8);
}

// A fresh load drops records missing from the text and leaves sessions at 0.
TEST_F(ProgressTextsTest, FreshLoadReplacesEverything)
{
    scoreRecordFor("Gone").coins.best = 5;
    scoreRecordFor("W").coins.session = 9;
    scoresFromString("W:0 0 0 0 0 0 3 30 0", true);
    EXPECT_EQ(gScoreRecords.count("Gone"), 0u);
    EXPECT_EQ(gScoreRecords.at("W").coins.session, 0);
    EXPECT_EQ(gScoreRecords.at("W").coins.best, 3);
}

// Empty entries and an entry with an empty key are skipped. "W:7 x 9" stops at "x", so 9 is never
// read and the rest stay 0. "Empty" has no ':' and still gives a record of zeros, and 1e999 does
// not leave a non-finite value.
TEST_F(ProgressTextsTest, MalformedScoreEntriesReadAsFarAsTheyGo)
{
    scoresFromString(";;:1 2 3;W:7 x 9;Empty;T:1e999 5 1", true);
    EXPECT_EQ(gScoreRecords.count(""), 0u); // an empty key is skipped
    EXPECT_FLOAT_EQ(gScoreRecords.at("W").distance.best, 7);
    EXPECT_FLOAT_EQ(gScoreRecords.at("W").distance.total, 0);
    EXPECT_EQ(gScoreRecords.at("W").coins.best, 0);
    EXPECT_EQ(gScoreRecords.at("Empty").points.best, 0);
    EXPECT_TRUE(std::isfinite(gScoreRecords.at("T").distance.best));
}

// A short or broken entry keeps defaults for fields not read, such as section id -1; the empty-key
// entry is skipped, leaving two.
TEST_F(ProgressTextsTest, MalformedCheckpointKeepsDefaults)
{
    checkpointsFromString("A:1 2;B:1 2 3 4 5 x;:9 9 9 9 9 9");
    EXPECT_EQ(gCheckpoints.size(), 2u);
    EXPECT_EQ(gCheckpoints.at("A").position, engine::CCPoint(1, 2));
    EXPECT_EQ(gCheckpoints.at("A").sectionId, -1);
    EXPECT_EQ(gCheckpoints.at("B").sectionId, -1);
    EXPECT_FLOAT_EQ(gCheckpoints.at("B").distance, 5);
}

// Lock text replaces the whole map, so "stale" goes. Unlike scores, an empty key is kept, and "c"
// with no value reads false. Listeners run once per load, also when the text is empty.
TEST_F(ProgressTextsTest, LockStatesReplaceAndNotify)
{
    gLockStates["stale"] = true;
    int calls = 0;
    addLockListener(this, [&calls] { ++calls; });
    lockStatesFromString("a:1;b:0;:1;c");
    EXPECT_EQ(gLockStates.size(), 4u);
    EXPECT_TRUE(gLockStates.at("a"));
    EXPECT_FALSE(gLockStates.at("b"));
    EXPECT_TRUE(gLockStates.at(""));
    EXPECT_FALSE(gLockStates.at("c"));
    EXPECT_EQ(calls, 1);
    lockStatesFromString("");
    EXPECT_TRUE(gLockStates.empty());
    EXPECT_EQ(calls, 2);
}

// Listener 0 removes itself and listener 1 while being called; 1 is then skipped, 2 still runs,
// and only 2 remains registered.
TEST_F(ProgressTextsTest, LockListenerMayRemoveListenersWhileCalled)
{
    std::vector<int> order;
    int owners[3];
    addLockListener(&owners[0], [&] {
        order.push_back(0);
        removeLockListeners(&owners[0]);
        removeLockListeners(&owners[1]);
    });
    addLockListener(&owners[1], [&] { order.push_back(1); });
    addLockListener(&owners[2], [&] { order.push_back(2); });
    resetLockStates();
    EXPECT_EQ(order, (std::vector<int>{0, 2}));
    EXPECT_EQ(gLockListeners.size(), 1u);
}

// Restoring without a snapshot sets the session to 0. Saving copies only the session, so the
// snapshot's best stays 0 while coins best is 10. A copied record gets its own snapshot, and
// assigning a record without one leaves none.
TEST_F(ProgressTextsTest, SnapshotsSaveAndRestoreSessions)
{
    QZPScoreRecord record;
    record.coins.session = 4;
    record.coins.best = 10;
    record.restoreSnapshot();
    EXPECT_EQ(record.coins.session, 0);
    record.coins.session = 4;
    record.saveSnapshot();
    record.coins.session = 9;
    record.restoreSnapshot();
    EXPECT_EQ(record.coins.session, 4);
    EXPECT_EQ(record.coins.snapshot->best, 0);

    QZPScoreRecord copy = record;
    copy.coins.snapshot->session = 1;
    EXPECT_EQ(record.coins.snapshot->session, 4);
    QZPScoreRecord plain;
    copy = plain;
    EXPECT_EQ(copy.coins.snapshot, nullptr);
}

// With no scene-key source the current score record is the global one and there is no current
// checkpoint; once a source gives "Level", both follow that key, the checkpoint starting with
// section id -1.
TEST_F(ProgressTextsTest, CurrentRecordsFollowTheSceneKey)
{
    EXPECT_EQ(&currentScoreRecord(), &scoreRecordFor(""));
    EXPECT_EQ(currentCheckpointRecord(), nullptr);
    setSceneKeySource([] { return std::string("Level"); });
    EXPECT_EQ(&currentScoreRecord(), &scoreRecordFor("Level"));
    ASSERT_NE(currentCheckpointRecord(), nullptr);
    EXPECT_EQ(currentCheckpointRecord()->sectionId, -1);
}

} // namespace
