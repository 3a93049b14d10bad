/*
 * Checks the general settings model: the default of each getter, how the orientation text decides
 * the design width, how flat legacy keys override attribute dictionaries, which keys the writer
 * emits and whether a write-read cycle is stable, the static instance pointer, the settings-loaded
 * hook, and the selected character's game-over delay. Settings come from the shared store, so the
 * fixture's reset removes them and clears the instance between tests.
 */
#include "FrameworkTestSupport.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"
#include "tests/support/TempDir.h"

using namespace framework_test;
using engine::CCDictionary;

namespace {

class GeneralSettingsTest : public FrameworkTest {
protected:
    QZModelGeneralSettings* settings()
    {
        // dynamic_cast gives null if the registered creator builds another type.
        return dynamic_cast<QZModelGeneralSettings*>(store()->createModel("QZModelGeneralSettings"));
    }
    static CCDictionary* file(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        CCDictionary* d = dict(entries);
        // Id "1" matches the id the first model created after the fixture's clean receives, so
        // loading keeps the model's own id.
        d->setObject(engine::CCString::create("1"), "id");
        return d;
    }
};

TEST_F(GeneralSettingsTest, DefaultsOfEveryGetter)
{
    QZModelGeneralSettings* s = settings();
    // Creating a settings model makes it the static instance.
    EXPECT_EQ(QZModelGeneralSettings::instance(), s);
    EXPECT_FLOAT_EQ(s->gameSpeedMin(), 3);
    EXPECT_FLOAT_EQ(s->gameSpeedMax(), 10);
    EXPECT_FLOAT_EQ(s->gameSpeedIncrease(), 0.1f);
    EXPECT_FLOAT_EQ(s->gameSpeedCurrent(), 3);
    EXPECT_TRUE(s->forcedMovement());
    EXPECT_EQ(s->jump(), engine::CCPoint(0, 5));
    EXPECT_EQ(s->gravity(), engine::CCPoint(0, -50));
    EXPECT_EQ(s->characterFriction(), engine::CCPoint(0.8f, 1));
    EXPECT_FLOAT_EQ(s->backDeletionThreshold(), 300);
    EXPECT_FLOAT_EQ(s->sidesDeletionThreshold(), 550);
    EXPECT_EQ(s->moveUpKey(), 0x01000013);
    EXPECT_EQ(s->moveDownKey(), 0x01000015);
    EXPECT_EQ(s->moveLeftKey(), 0x01000012);
    EXPECT_EQ(s->moveRightKey(), 0x01000014);
    EXPECT_EQ(s->motorCWKey(), 88);
    EXPECT_EQ(s->motorCCWKey(), 90);
    EXPECT_EQ(s->rotateLeftKey(), 44);
    EXPECT_EQ(s->rotateRightKey(), 46);
    EXPECT_EQ(s->shootKey(), 32);
    EXPECT_EQ(s->jumpKey(), 74);
    EXPECT_EQ(s->resetText(), "PLEASE NOTE:  You are about to reset all your game progress and start completely "
                              "over.  Are you sure you want to do that?");
    // Orientation 1 is portrait, the default when nothing is loaded.
    EXPECT_EQ(s->orientation(), 1);
    EXPECT_EQ(s->designSize(), engine::CCSize(640, 1136));
    EXPECT_EQ(s->scoreType(), "Distance");
    EXPECT_FLOAT_EQ(QZModelGeneralSettings::soundFadeMargin(), 300);
    // Forty-seven attributes exist before anything is loaded.
    EXPECT_EQ(s->attributeCount(), 47);
}

struct OrientationCase {
    const char* text; // null: key absent
    int orientation;
    float width;
};

class Orientation : public GeneralSettingsTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientation, OnlyTheExactLandscapeTextIsLandscape)
{
    QZModelGeneralSettings* s = settings();
    CCDictionary* d = file({});
    // A null case text leaves the key out entirely.
    if (GetParam().text) d->setObject(engine::CCString::create(GetParam().text), "orientation");
    s->loadAttributes(d);
    EXPECT_EQ(s->orientation(), GetParam().orientation);
    EXPECT_FLOAT_EQ(s->designSize().width, GetParam().width);
}

// Only the exact landscape text gives 0 and a design width of 1136; lower case, empty or missing
// text all stay portrait with width 640.
INSTANTIATE_TEST_SUITE_P(Texts, Orientation,
                         ::testing::Values(OrientationCase{"QZPScreenOrientationLandscape", 0, 1136},
                                           OrientationCase{"QZPScreenOrientationPortrait", 1, 640},
                                           OrientationCase{nullptr, 1, 640}, OrientationCase{"landscape", 1, 640},
                                           OrientationCase{"", 1, 640}));

TEST_F(GeneralSettingsTest, OldFormatKeysWinOverAttributesAndEmptyOnesChangeNothing)
{
    QZModelGeneralSettings* s = settings();
    // Flat legacy keys beat the attribute dictionaries: gameSpeedMin 7.5 wins over the attribute's
    // 4, while the empty gameSpeedMax lets the attribute's 12 stand and the empty shootKey keeps
    // the default 32.
    CCDictionary* d = file({{"gameSpeedMin", "7.5"},
                            {"gameSpeedMax", ""},
                            {"applicationName", "Old Name"},
                            {"resetText", "Sure?"},
                            {"gameplayAngleDirection", "45"},
                            {"jumpKey", "75"},
                            {"shootKey", ""}});
    d->setObject(dict({{"value", "4"}}), "Game Speed Min");
    d->setObject(dict({{"value", "12"}}), "Game Speed Max");
    s->loadAttributes(d);
    EXPECT_FLOAT_EQ(s->gameSpeedMin(), 7.5f);
    EXPECT_FLOAT_EQ(s->gameSpeedMax(), 12);
    EXPECT_EQ(s->attributeNamed<QZPAttributeString>("Application Name")->value(), "Old Name");
    EXPECT_EQ(s->resetText(), "Sure?");
    // The legacy key gameplayAngleDirection feeds gameAngleDirection.
    EXPECT_FLOAT_EQ(s->gameAngleDirection(), 45);
    EXPECT_EQ(s->jumpKey(), 75);
    EXPECT_EQ(s->shootKey(), 32);
    EXPECT_EQ(s->scoreType(), ""); // absent: empty, not "Distance"
    // A missing _jwVersion reads as an empty string.
    EXPECT_EQ(s->jwVersion()->string(), "");
}

TEST_F(GeneralSettingsTest, WriterKeysAndRoundTrip)
{
    QZModelGeneralSettings* s = settings();
    CCDictionary* d = file({{"lastIdNumber", "77"},
                            {"_jwVersion", "1.4.2"},
                            {"scoreType", "Points"},
                            {"shareScreen", "Menu"},
                            {"objectFrameEdgeState_2", "3"},
                            {"objectFrameRect", "{{0.1,0.2},{0.5,0.6}}"},
                            {"screenAdjustment", "2"},
                            {"gameSpeedMin", "5"}});
    d->setObject(dict({{"store", "steam"}}), "platformSpecificValues");
    s->loadAttributes(d);
    CCDictionary* written = s->attributesDictionary();
    EXPECT_EQ(written->valueForKey("lastIdNumber")->string(), "77");
    EXPECT_EQ(written->valueForKey("_jwVersion")->string(), "1.4.2");
    EXPECT_EQ(written->valueForKey("scoreType")->string(), "Points");
    EXPECT_EQ(written->valueForKey("shareScreen")->string(), "Menu");
    EXPECT_EQ(written->valueForKey("objectFrameEdgeState_2")->string(), "3");
    // Edge states that were never given are written as "0".
    EXPECT_EQ(written->valueForKey("objectFrameEdgeState_0")->string(), "0");
    // Rect components are written with four decimals.
    EXPECT_EQ(written->valueForKey("objectFrameRect")->string(), "{{0.1000,0.2000},{0.5000,0.6000}}");
    // With no orientation loaded, the portrait text is written.
    EXPECT_EQ(written->valueForKey("orientation")->string(), "QZPScreenOrientationPortrait");
    EXPECT_EQ(written->valueForKey("screenAdjustment")->string(), "2");
    EXPECT_EQ(written->dictionaryForKey("platformSpecificValues")->valueForKey("store")->string(), "steam");
    EXPECT_EQ(written->objectForKey("gameSpeedMin"), nullptr); // legacy keys are never written
    // The attribute entry for the game speed minimum is written instead.
    ASSERT_NE(written->dictionaryForKey("Game Speed Min"), nullptr);

    // Written and read again, the settings write the same dictionary.
    QZModelGeneralSettings* again = settings();
    again->loadAttributes(written);
    // Serialised text is compared, so the whole dictionaries must match entry by entry.
    EXPECT_EQ(plistText(again->attributesDictionary()), plistText(written));
}

TEST_F(GeneralSettingsTest, InstanceNeverDangles)
{
    EXPECT_EQ(QZModelGeneralSettings::instance(), nullptr);
    QZModelGeneralSettings* kept = settings();
    {
        // A second settings model that goes away again hands the instance back.
        engine::RefPtr<QZModelGeneralSettings> temporary(new QZModelGeneralSettings());
        // Only the RefPtr holds the temporary model, so leaving the block destroys it.
        temporary->release();
        // A newly constructed settings model takes the instance even outside the store.
        EXPECT_EQ(QZModelGeneralSettings::instance(), temporary.get());
    }
    // Destroying the temporary hands the instance back to the earlier model.
    EXPECT_EQ(QZModelGeneralSettings::instance(), kept);
    store()->clean();
    // clean() releases the store's settings, and the instance is cleared with it.
    EXPECT_EQ(QZModelGeneralSettings::instance(), nullptr);
}

TEST_F(GeneralSettingsTest, LoadRunsTheSettingsLoadedHook)
{
    int runs = 0;
    // The hook is static and the fixture reset does not clear it, so the test sets it back to null
    // at the end.
    QZModelGeneralSettings::setSettingsLoadedHook([&runs] { ++runs; });
    settings()->loadAttributes(file({}));
    EXPECT_EQ(runs, 1);
    QZModelGeneralSettings::setSettingsLoadedHook(nullptr);
}

TEST_F(GeneralSettingsTest, SelectedCharacterGameOverDelay)
{
    // With no characters, index 0 falls back to 1.0.
    EXPECT_FLOAT_EQ(selectedCharacterGameOverDelay(0), 1.0f);
    QZModel* character = store()->createModel("QZModelAssetCharacter");
    auto* delay = character->attributeNamed<QZPAttributeFloat>("Game Over Delay");
    // The attributes may not exist on a new character, so they are added when missing.
    if (!delay) delay = character->addAttributeOf<QZPAttributeFloat>("Game Over Delay", kQZPAttributeFloat);
    auto* flash = character->attributeNamed<QZPAttributeFloat>("Camera Flash");
    if (!flash) flash = character->addAttributeOf<QZPAttributeFloat>("Camera Flash", kQZPAttributeFloat);
    delay->setValue(2);
    flash->setValue(0.5f);
    // The first character's delay of 2 is returned, and the Camera Flash value of 0.5 leaves it
    // unchanged.
    EXPECT_FLOAT_EQ(selectedCharacterGameOverDelay(0), 2.0f);
    EXPECT_FLOAT_EQ(selectedCharacterGameOverDelay(1), 1.0f);
    // Indexes past the end or below zero fall back to 1.0.
    EXPECT_FLOAT_EQ(selectedCharacterGameOverDelay(-1), 1.0f);
    setSelectedCharacterProvider([] { return 0; });
    // Without an argument, the index comes from the provider, here 0.
    EXPECT_FLOAT_EQ(selectedCharacterGameOverDelay(), 2.0f);
    setSelectedCharacterProvider(nullptr);
    // The provider is global, so it is reset; with no provider the result falls back to 1.0.
    EXPECT_FLOAT_EQ(selectedCharacterGameOverDelay(), 1.0f);
}

} // namespace
