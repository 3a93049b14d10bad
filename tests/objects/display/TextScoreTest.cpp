/*
 * Checks the score text helpers. text picks one of a record's nine numbers by score type and
 * amount and writes it as a whole number. recordForWorld maps a world key to a record in
 * gScoreRecords and creates the record when it is absent. The fixture clears the records around
 * each test. It routes the current scene key through setSceneKeySource to its sceneKey member, so
 * tests can change or clear the current world.
 */
#include "objects/QZPObjectTextScore.h"

#include "services/QZPProgressTables.h"
#include "services/QZPProgressTexts.h"

#include <gtest/gtest.h>

namespace {

class TextScoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gScoreRecords.clear();
        // The lambda reads sceneKey on every call, so later changes to the member take effect
        // immediately.
        setSceneKeySource([this] { return sceneKey; });
    }
    void TearDown() override
    {
        // Removes the source before the fixture, and the this it captures, are destroyed.
        setSceneKeySource(nullptr);
        gScoreRecords.clear();
    }

    std::string sceneKey = "Field";
};

} // namespace

TEST_F(TextScoreTest, TypeAndAmountPickTheNumberAndItsFormat)
{
    QZPScoreRecord record;
    record.distance.session = 12.5f;
    record.distance.best = 152.75f;
    record.distance.total = 873.49f;
    record.points.session = 7;
    record.points.best = 120;
    record.points.total = 640;
    record.coins.session = 3;
    record.coins.best = 35;
    record.coins.total = 410;
    struct Case {
        const char* type;
        const char* amount;
        const char* expected;
    };
    const Case cases[] = {
        {"kScoreDistance", "kScoreCurrent", "12"}, // fixed, no decimals: 12.5 rounds to even
        {"kScoreDistance", "kScoreBest", "153"},
        {"kScoreDistance", "kScoreTotal", "873"},
        {"kScorePoints", "kScoreCurrent", "7"},
        {"kScorePoints", "kScoreBest", "120"},
        {"kScorePoints", "kScoreTotal", "640"},
        {"kScoreCoins", "kScoreCurrent", "3"},
        {"kScoreCoins", "kScoreBest", "35"},
        {"kScoreCoins", "kScoreTotal", "410"},
        // Unknown keys: the coins, and the session amount.
        {"", "kScoreBest", "35"},
        {"kScorePoints", "", "7"},
        {"kScoreDistance", "whatever", "12"},
    };
    // Unknown types fall back to coins and unknown amounts to the session value, as the last three
    // cases show.
    for (const Case& c : cases) EXPECT_EQ(text_score::text(record, c.type, c.amount), c.expected) << c.type << " " << c.amount;
}

TEST_F(TextScoreTest, LargeAndNegativeNumbersAreWrittenWhole)
{
    QZPScoreRecord record;
    record.distance.session = 1234567.0f;
    record.points.session = -42;
    record.coins.total = 2147483647;
    EXPECT_EQ(text_score::text(record, "kScoreDistance", "kScoreCurrent"), "1234567");
    EXPECT_EQ(text_score::text(record, "kScorePoints", "kScoreCurrent"), "-42");
    // The largest int is written in full.
    EXPECT_EQ(text_score::text(record, "kScoreCoins", "kScoreTotal"), "2147483647");
}

TEST_F(TextScoreTest, WorldNamesTheRecord)
{
    scoreRecordFor("").coins.total = 1;
    scoreRecordFor("Field").coins.total = 2;
    scoreRecordFor("Desert").coins.total = 3;
    EXPECT_EQ(text_score::recordForWorld("kGlobal").coins.total, 1);
    EXPECT_EQ(text_score::recordForWorld("kCurrentWorld").coins.total, 2);
    EXPECT_EQ(text_score::recordForWorld("Desert").coins.total, 3);
    // A world nobody played yet gets an empty record.
    EXPECT_EQ(text_score::recordForWorld("Moon").coins.total, 0);
    // Asking for an unknown world leaves an empty entry behind in gScoreRecords.
    EXPECT_EQ(gScoreRecords.count("Moon"), 1u);
    // Without a current world the current record is the global one.
    sceneKey.clear();
    // With an empty scene key, kCurrentWorld falls back to the global record, whose coin total is
    // 1.
    EXPECT_EQ(text_score::recordForWorld("kCurrentWorld").coins.total, 1);
}

TEST_F(TextScoreTest, ScoresReadFromTheOlderStoredTextShowAsStored)
{
    // Entries are separated by semicolons, each a name, a colon and six numbers. The global entry
    // fills the record under the empty key and Field its own.
    scoresFromLegacyString("<qzp_score_global>:152.6 873.5 120 640 35 410;Field:10.4 20 1 2 3 4", true);
    EXPECT_EQ(text_score::text(text_score::recordForWorld("kGlobal"), "kScoreDistance", "kScoreBest"), "153");
    EXPECT_EQ(text_score::text(text_score::recordForWorld("kGlobal"), "kScoreCoins", "kScoreTotal"), "410");
    // Field's fourth number, 2, is its points total.
    EXPECT_EQ(text_score::text(text_score::recordForWorld("kCurrentWorld"), "kScorePoints", "kScoreTotal"), "2");
    // The stored text has no session value, so the current distance stays 0.
    EXPECT_EQ(text_score::text(text_score::recordForWorld("kCurrentWorld"), "kScoreDistance", "kScoreCurrent"), "0");
}
