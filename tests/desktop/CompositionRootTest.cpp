// The program's wiring: after it every seam is present, and the seams that
// once were wired only by tests reach the running player's objects.
#include "desktop/CompositionRoot.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCUserDefault.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZPlayerServices.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "screens/QZPScreenNavigator.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "tests/screens/FakeScreenGraph.h"
#include "tests/support/FakeGameField.h"
#include "tests/support/ScreenStateTest.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with the program's wiring done on top of the base fixture's state, and ends
// unwired with the gameplay settings purged before the base fixture tears down, so seams never
// outlive the test body.
class CompositionRootTest : public testing_support::ScreenStateTest {
protected:
    void SetUp() override
    {
        ScreenStateTest::SetUp();
        CompositionRoot::wire({[] {}});
    }

    void TearDown() override
    {
        CompositionRoot::unwire();
        // Purging drops the live gameplay settings, so a gravity or a saved snapshot one test
        // leaves behind is not seen by the next.
        QZPGameplaySettings::purge();
        ScreenStateTest::TearDown();
    }

    static QZModelController* store() { return QZModelController::sharedInstance(); }
};

} // namespace

TEST_F(CompositionRootTest, AfterTheProgramsWiringEverySeamIsPresent)
{
    // The seam's name is streamed so a failure says which seam was not installed.
    for (const CompositionRoot::Seam& seam : CompositionRoot::seams()) EXPECT_TRUE(seam.installed) << seam.name;
    // The lower bound keeps the loop above from passing on a list that has lost seams or is empty.
    EXPECT_GE(CompositionRoot::seams().size(), 13u);
}

TEST_F(CompositionRootTest, UnwiringTakesEverySeamOutButTheCatalogue)
{
    // TearDown calls unwire again after this one, so the test also runs a second unwire on already
    // unwired seams.
    CompositionRoot::unwire();
    // Only the seam named "catalogue classes" may stay installed; every other seam must report
    // false.
    for (const CompositionRoot::Seam& seam : CompositionRoot::seams())
        EXPECT_EQ(seam.installed, seam.name == "catalogue classes") << seam.name;
}

TEST_F(CompositionRootTest, TheGameOverDelayIsTheSelectedCharactersFromTheProgressStore)
{
    // Two characters are made in order with delays 2 and 4; selecting character 1 picks the second
    // of them, so the expected delay is 4, not 2.
    for (const float delay : {2.0f, 4.0f}) {
        QZModel* character = store()->createModel("QZModelAssetCharacter");
        ASSERT_NE(character, nullptr);
        character->attributeNamed<QZPAttributeFloat>("Game Over Delay")->setValue(delay);
    }
    QZPSettingsController::shared()->setSelectedCharacter(1);
    EXPECT_FLOAT_EQ(selectedCharacterGameOverDelay(), 4.0f);
}

TEST_F(CompositionRootTest, PlayerServicesAnswerFromTheNavigator)
{
    ASSERT_NE(QZPlayerServices::current(), nullptr);
    // The destination is set on the shared navigator and read back through the player services, so
    // both must reach the same navigator object.
    QZPScreenNavigator::shared()->setDestinationSectionId(7);
    EXPECT_EQ(QZPlayerServices::current()->destinationSectionId(), 7);
}

TEST_F(CompositionRootTest, GameplayPowerupsWriteTheLiveSettingsAndPutThemBack)
{
    auto* powerup = dynamic_cast<QZModelAssetPowerup*>(store()->createModel("QZModelAssetPowerup"));
    ASSERT_NE(powerup, nullptr);
    powerup->attributeNamed<QZPAttributePoint>("Gravity")->setValue(engine::CCPoint(0, -7));
    const engine::CCPoint before = QZPGameplaySettings::instance()->gravity();
    // Saving comes before applying, so restore has the earlier gravity to put back; after apply
    // the live gravity is the powerup's (0, -7).
    powerup->saveGameplaySettings();
    powerup->applyGameplayProperties();
    EXPECT_EQ(QZPGameplaySettings::instance()->gravity(), engine::CCPoint(0, -7));
    powerup->restoreGameplaySettings();
    EXPECT_EQ(QZPGameplaySettings::instance()->gravity(), before);
}

TEST_F(CompositionRootTest, TheScoreRecordsFollowTheNavigatorsWorld)
{
    // Before any navigator is installed here, the scene key is the empty string.
    EXPECT_EQ(currentSceneKey(), "") << "no navigator: no world";
    auto graph = std::make_unique<FakeScreenGraph>();
    graph->addScene("World");
    QZPScreenNavigator::installShared(
        std::make_unique<QZPScreenNavigator>(std::move(graph), std::make_unique<FakeScores>()));
    // The program's own hooks are kept and only gameFieldScene is replaced with the fake field, so
    // the rest of scene building runs as wired.
    QZPScreenNavigator::SceneHooks hooks = QZPScreenNavigator::sceneHooks();
    hooks.gameFieldScene = [] { return testing_support::FakeGameField::scene(); };
    QZPScreenNavigator::setSceneHooks(hooks);
    ASSERT_TRUE(QZPScreenNavigator::shared()->setScene("World"));
    EXPECT_EQ(currentSceneKey(), "World");
    // Writing through the current record and reading through the "World" record shows they are one
    // record: 3 written, 3 read.
    currentScoreRecord().points.session = 3;
    EXPECT_EQ(scoreRecordFor("World").points.session, 3);
}

TEST_F(CompositionRootTest, EverySceneTheNavigatorBuildsStartsWithoutAGameplaySnapshotOrSwitches)
{
    auto graph = std::make_unique<FakeScreenGraph>();
    graph->addScene("World");
    QZPScreenNavigator::installShared(
        std::make_unique<QZPScreenNavigator>(std::move(graph), std::make_unique<FakeScores>()));
    QZPScreenNavigator::SceneHooks hooks = QZPScreenNavigator::sceneHooks(); // the program's own
    hooks.gameFieldScene = [] { return testing_support::FakeGameField::scene(); };
    QZPScreenNavigator::setSceneHooks(hooks);

    // A gameplay power-up still running when its field is left, and a switch pressed there.
    QZPGameplaySettings* live = QZPGameplaySettings::instance();
    live->save();
    ASSERT_EQ(live->snapshotDepth(), 1);
    // A pressed switch is recorded under a newly created button model, so the map is not empty
    // before the scene change.
    gSwitchStates[store()->createModel("QZModelObjectButton")] = true;

    ASSERT_TRUE(QZPScreenNavigator::shared()->setScene("World"));
    ASSERT_NE(QZPScreenNavigator::shared()->currentScene(), nullptr);
    // Building the scene must drop the pending snapshot (depth 1 to 0) and clear every switch
    // state.
    EXPECT_EQ(live->snapshotDepth(), 0);
    EXPECT_TRUE(gSwitchStates.empty());

    // So the next field's first power-up saves its own values and puts them back.
    live->setGravity(engine::CCPoint(0, -12));
    live->save();
    live->setGravity(engine::CCPoint(0, -3));
    live->restore();
    EXPECT_EQ(live->gravity(), engine::CCPoint(0, -12));
}
