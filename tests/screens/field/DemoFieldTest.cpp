// The bundled demo's game field, headless and scripted: the real project
// loaded, its scene shown as the navigator builds it, the director stepped
// frame by frame with a fixed list of (frame, action) inputs. The demo's
// character is played by the forced-running stand-in (the real character
// and the obstacles, coins and checkpoints are other kinds, not built yet).

#include "tests/screens/field/FieldFixture.h"

#include "engine/base/CCPoolManager.h"
#include "engine/base/Random.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPGameFieldCamera.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "screens/NodeChildren.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenModelAccess.h"
#include "screens/field/QZPScreenScene.h"
#include "screens/ui/QZPScreenUi.h"
#include "services/QZPProgressTables.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::LogCapture;

namespace {

const std::string kDemo = std::string(QZ_SOURCE_DIR) + "/demo";

// What a player would see of the field after a run.
struct Outcome {
    int sectionsAdded = 0;
    int charactersMade = 0;
    int livesLeft = -1;
    float distance = 0;
    float travelled = 0;
    std::vector<float> positions; // the world node, then its children
    bool gameOver = false;
};

class DemoField : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(kDemo);
        QZCatalogue::install();
        QZPObjectAsset::registerKind("QZModelObjectAssetCharacter", [](QZModelObjectAsset* model, bool owns) {
            return static_cast<QZPObjectAsset*>(StandInCharacter::create(model, owns));
        });
        StandInCharacter::flying = true;
        StandInCharacter::forced = true;
    }
    void TearDown() override
    {
        clear();
        QZPObjectAsset::unregisterKind("QZModelObjectAssetCharacter");
        StandInCharacter::flying = false;
        StandInCharacter::forced = false;
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(oldRoot);
    }

    static void clear()
    {
        engine::CCDirector::purgeDirector();
        QZPScreenNavigator::setSceneHooks({});
        QZPScreenNavigator::purgeShared();
        setSceneKeySource(nullptr);
        QZPInputController::purgeAll();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        QZPGameplaySettings::purge();
        QZModelController::sharedInstance()->clean();
        gScoreRecords.clear();
        gCheckpoints.clear();
    }

    static bool load()
    {
        QZModelController* store = QZModelController::sharedInstance();
        store->clean();
        for (int step = 0; step < 100000; ++step) {
            store->setAutoRefresh(false, true);
            if (store->loadStep(kDemo + "/data")) {
                store->setAutoRefresh(true, true);
                return true;
            }
        }
        return false;
    }

    // Loads the demo, shows its game field and plays `frames` frames; at
    // each frame of `deaths` every character is killed (a fall, a spike).
    static Outcome play(int frames, const std::vector<int>& deaths = {})
    {
        Outcome outcome;
        engine::Random::seed(1234);
        if (!load()) return outcome;
        QZPScreenNavigator::SceneHooks hooks;
        hooks.gameFieldScene = [] { return QZPScreenScene::scene(); };
        hooks.uiScene = [](bool splash) { return QZPScreenUi::scene(splash); };
        QZPScreenNavigator::setSceneHooks(hooks);
        setSceneKeySource([] { return QZPScreenNavigator::shared()->sceneKey(); });
        const std::vector<QZModel*> scenes = QZModelController::sharedInstance()->modelsOfClass("QZModelScreenScene");
        if (scenes.empty()) return outcome;
        QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
        navigator->setScene(ScreenModelAccess::keyOf(scenes.front()));
        engine::CCScene* scene = navigator->currentScene();
        if (!scene) return outcome;
        LogCapture log;
        engine::CCDirector::sharedDirector()->runWithScene(scene);
        auto* field = dynamic_cast<QZPScreenScene*>(scene->getChildByTag(0));
        if (!field) return outcome;
        size_t nextDeath = 0;
        for (int i = 0; i < frames; ++i) {
            if (nextDeath < deaths.size() && deaths[nextDeath] == i) {
                field->inputController()->killCharacters();
                ++nextDeath;
            }
            engine::CCDirector::sharedDirector()->stepFrame(1.0f / 60);
        }
        outcome.charactersMade = log.count("character created");
        if (field->livesModel()) outcome.livesLeft = field->livesModel()->livesLeft();
        outcome.sectionsAdded = log.count("add level section:");
        outcome.distance = scoreRecordFor("").distance.session;
        outcome.travelled = field->travelledDistance();
        outcome.gameOver = field->isGameOver();
        outcome.positions.push_back(field->worldNode()->getPositionX());
        outcome.positions.push_back(field->worldNode()->getPositionY());
        for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
            outcome.positions.push_back(node->getPositionX());
            outcome.positions.push_back(node->getPositionY());
        }
        return outcome;
    }

    std::string oldRoot;
};

} // namespace

TEST_F(DemoField, TheFieldScrollsStreamsSectionsAndScoresDistance)
{
    const Outcome outcome = play(900);
    ASSERT_FALSE(outcome.positions.empty()) << "the demo's field was not shown";
    EXPECT_EQ(outcome.charactersMade, 1);
    // The start section, then more as the camera travels.
    EXPECT_GE(outcome.sectionsAdded, 2);
    EXPECT_GT(outcome.distance, 0);
    EXPECT_GT(outcome.travelled, 1400);
    EXPECT_FALSE(outcome.gameOver);
}

TEST_F(DemoField, ThreeDeathsEndTheGame)
{
    // "Lives" 3 and a game-over delay of 1.5 s: two restarts, then game over.
    const Outcome outcome = play(1200, {200, 500, 800});
    ASSERT_FALSE(outcome.positions.empty());
    EXPECT_EQ(outcome.charactersMade, 3);
    EXPECT_EQ(outcome.livesLeft, 0);
    EXPECT_TRUE(outcome.gameOver);
}

TEST_F(DemoField, TwoRunsEndTheSame)
{
    const Outcome first = play(700, {400});
    clear();
    const Outcome second = play(700, {400});
    ASSERT_FALSE(first.positions.empty());
    EXPECT_EQ(first.charactersMade, 2);
    EXPECT_EQ(first.sectionsAdded, second.sectionsAdded);
    EXPECT_EQ(first.distance, second.distance);
    EXPECT_EQ(first.positions, second.positions);
}
