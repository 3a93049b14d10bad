/*
 * Drives the game field scene through the fixture: a character dropped under gravity dies, its
 * lives decide between level restarts and game over, and the restart operations reset lives,
 * scores, checkpoint and spawn point. Each test builds its sections and character before start(),
 * steps frames with step(), and reads state off the returned QZPScreenScene, the shared navigator
 * and the score records. The table-driven tests call TearDown and SetUp by hand so every case
 * starts on a fresh fixture. Captured log lines stand in as evidence where a path leaves no other
 * state to check.
 */
#include "tests/screens/field/FieldFixture.h"

#include "model/catalogue/QZModelObjectButton.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/catalogue/QZModelScreen.h"
#include "objects/QZPGameFieldCamera.h"
#include "tests/support/LogCapture.h"

#include <functional>

using engine::CCPoint;
using testing_support::LogCapture;

namespace {

// Steps until the game is over or the frame budget runs out; counts the
// level restarts on the way (each builds the character again).
int restartsUntilGameOver(QZPScreenScene* field, LogCapture& log, int budget = 2000)
{
    // Counting from the tally already in the log means a character created before this call, such
    // as the one start() builds after the LogCapture was made, is not counted as a restart.
    const int before = log.count("character created");
    // The budget keeps the loop from hanging when the game never ends; the test then sees too few
    // restarts instead.
    for (int i = 0; i < budget && !field->isGameOver(); ++i) FieldFixture::step(1);
    return log.count("character created") - before;
}

} // namespace

// Three lives give two restarts: the first two deaths each rebuild the character, and the third
// leaves no life, so the game is over.
TEST_F(FieldFixture, FallingCharacterWithThreeLivesRestartsTwiceThenTheGameIsOver)
{
    // Negative gravity makes the placed character fall; the tests rely on that fall killing it
    // within their frame budgets.
    setGravity(-50);
    QZModelLevelSection* first = section(1000);
    placeCharacter(first, CCPoint(300, 300));
    QZModelComponentHealth* health = giveLives(3);
    health->setLivesLeft(0); // spent in an earlier game: a new scene fills them again
    LogCapture log;
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(character(field), nullptr);
    // The field's lives model is the health component given to the character, and starting the
    // scene has refilled its lives from 0 to 3.
    EXPECT_EQ(field->livesModel(), health);
    EXPECT_EQ(health->livesLeft(), 3);

    EXPECT_EQ(restartsUntilGameOver(field, log), 2);
    EXPECT_TRUE(field->isGameOver());
    EXPECT_EQ(health->livesLeft(), 0);
    // The delay ran before each decision: the game did not end at the fall.
    EXPECT_GT(field->gameOverDelay(), -0.1f);

    // A fresh game fills the lives again.
    field->restartFromStart();
    // restartFromStart clears the game-over state and refills the lives to the full 3 again.
    EXPECT_FALSE(field->isGameOver());
    EXPECT_EQ(health->livesLeft(), 3);
}

// With no health component the lives model is null, so no restart happens: 0 characters are
// rebuilt before game over.
TEST_F(FieldFixture, WithoutHealthTheFirstDeathIsGameOver)
{
    setGravity(-50);
    placeCharacter(section(1000), CCPoint(300, 300));
    LogCapture log;
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->livesModel(), nullptr);
    EXPECT_EQ(restartsUntilGameOver(field, log), 0);
    EXPECT_TRUE(field->isGameOver());
}

TEST_F(FieldFixture, TheDelayRunsBeforeTheDeathIsActedOn)
{
    setGravity(-50);
    placeCharacter(section(1000), CCPoint(300, 300));
    giveLives(3);
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    int frames = 0;
    // The 1000-frame cap bounds the wait; the assertion after the loop fails if the character
    // never died.
    while (character(field) && frames < 1000) {
        step(1);
        ++frames;
    }
    ASSERT_EQ(character(field), nullptr);
    // No live character: the speed decays and the delay counts down.
    step(1);
    // During the delay the field reports a speed decay of 0.1 and no restart request yet; after
    // the restart the decay reads 0 again.
    EXPECT_FLOAT_EQ(field->speedDecay(), 0.1f);
    EXPECT_FALSE(field->isRestartRequested());
    step(30); // 0.5 s at 60 frames a second
    step(1);
    EXPECT_NE(character(field), nullptr); // restarted
    EXPECT_FLOAT_EQ(field->speedDecay(), 0);
}

// Twenty steps at 1/60 s and twenty at 1/30 s must drop the character by the same height, so the
// world advances by one fixed physics step per frame, not by the frame time.
TEST_F(FieldFixture, OnePhysicsStepPerFrameWhateverTheFrameTime)
{
    setGravity(-50);
    placeCharacter(section(1000), CCPoint(300, 400));
    std::vector<float> heights;
    // Both runs start a new scene from the same section and character placed above.
    for (float dt : {1.0f / 60, 1.0f / 30}) {
        QZPScreenScene* field = start();
        ASSERT_NE(field, nullptr);
        StandInCharacter* c = character(field);
        ASSERT_NE(c, nullptr);
        const float top = c->getPositionY();
        step(20, dt);
        heights.push_back(top - c->getPositionY());
        // Purging the director and finalizing the autorelease pool tear the first run's scene down
        // before the second start(), so the second run shares none of its objects.
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
    ASSERT_EQ(heights.size(), 2u);
    // A positive first drop proves the character moved, so two equal heights cannot both be zero.
    EXPECT_GT(heights[0], 0);
    EXPECT_FLOAT_EQ(heights[0], heights[1]);
}

TEST_F(FieldFixture, PauseStopsTheWorldAndAHudKeyResumesIt)
{
    setGravity(-50);
    // The high start leaves room to fall over the test's steps without the character dying.
    placeCharacter(section(1000), CCPoint(300, 5000));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    // Before any pause the field's HUD keys hold only "Hud".
    EXPECT_EQ(field->hudKeys(), (std::set<std::string>{"Hud"}));
    StandInCharacter* c = character(field);
    ASSERT_NE(c, nullptr);

    // Pausing switches the navigator's current UI to "Pause" and freezes the world: ten steps
    // leave the character's height unchanged.
    field->pause(nullptr);
    EXPECT_TRUE(field->isPaused());
    EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey(), "Pause");
    const float y = c->getPositionY();
    step(10);
    EXPECT_FLOAT_EQ(c->getPositionY(), y);

    // Back on the pause screen: the HUD again, and the game goes on.
    field->backButtonAction(nullptr);
    EXPECT_FALSE(field->isPaused());
    EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey(), "Hud");
    step(10);
    // A lower position after ten more steps shows the world moves again after the back button.
    EXPECT_LT(c->getPositionY(), y);

    field->pause(nullptr);
    ASSERT_TRUE(field->isPaused());
    // popUiAndResume reports true when it leaves the pause and the field is no longer paused
    // afterwards.
    EXPECT_TRUE(field->popUiAndResume());
    EXPECT_FALSE(field->isPaused());
}

TEST_F(FieldFixture, BackKeyRouting)
{
    // Each case: what the field is doing, whether its HUD has a pause button,
    // and what the back key then does.
    enum class Then { Exit, Pause, PopToHud, Restart };
    struct Case {
        const char* what;
        bool pauseButton;
        // Runs after start() and before the back key, putting the field into the case's state.
        std::function<void(QZPScreenScene*)> prepare;
        Then then;
    };
    const Case cases[] = {
        {"playing, no pause button, nothing to pop", false, [](QZPScreenScene*) {}, Then::Exit},
        {"playing with a pause button", true, [](QZPScreenScene*) {}, Then::Pause},
        {"paused", true, [](QZPScreenScene* f) { f->pause(nullptr); }, Then::PopToHud},
        {"game over", true, [](QZPScreenScene* f) { f->setGameOver(true); }, Then::Restart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Google Test runs SetUp before the body and TearDown after it, so this pair undoes the
        // automatic SetUp for the first case and gives each later case a clean fixture.
        TearDown();
        SetUp();
        placeCharacter(section(1000), CCPoint(300, 300));
        if (c.pauseButton) {
            // A HUD button with the kPauseButton action is what turns the back key from exiting
            // the app into pausing.
            auto* button = create<QZModelObjectButton>("QZModelObjectButton");
            button->actionAttribute()->setValue("kPauseButton");
            QZModelScreen::findOrCreate("Hud")->addScreenChild(button);
        }
        QZPScreenScene* field = start();
        ASSERT_NE(field, nullptr);
        c.prepare(field);
        LogCapture log;
        field->keyBackClicked();
        // The step lets anything the back key set off run before the checks.
        step(1);
        EXPECT_TRUE(log.contains("[QZPScreenScene] - key back clicked"));
        EXPECT_EQ(log.contains("[QZPScreenScene] backButtonAction leads to App  Exit"), c.then == Then::Exit);
        EXPECT_EQ(engine::CCDirector::sharedDirector()->isEnded(), c.then == Then::Exit);
        EXPECT_EQ(field->isPaused(), c.then == Then::Pause);
        // No case ends in game over: from game over the back key restarts the level.
        EXPECT_EQ(field->isGameOver(), false);
        if (c.then != Then::Exit) {
            EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey(), c.then == Then::Pause ? "Pause" : "Hud");
        }
        if (c.then == Then::Restart) {
            // This log line marks that the level's objects were queued to be built again for the
            // restart.
            EXPECT_TRUE(log.contains("[destinetion] updaing object creation queue"));
        }
    }
}

TEST_F(FieldFixture, RestartFromStartScores)
{
    placeCharacter(section(1000), CCPoint(300, 5000));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    // The empty key names the global record and "Level" this world's record.
    QZPScoreRecord& global = scoreRecordFor("");
    QZPScoreRecord& level = scoreRecordFor("Level");

    // Fewer than three records: both sessions start over.
    global.points.session = 50;
    level.points.session = 20;
    field->restartFromStart();
    EXPECT_EQ(global.points.session, 0);
    EXPECT_EQ(level.points.session, 0);

    // Three or more: both go back to their restart points, and this world's
    // play there is taken out of the global record.
    scoreRecordFor("Other");
    global.points.session = 130;
    global.points.ensureSnapshot().session = 100;
    level.points.session = 55;
    level.points.ensureSnapshot().session = 40;
    field->restartFromStart();
    // Traced: the global session and its snapshot take 100 − 40 = 60, its own restart point less
    // the level's, while the level's session and snapshot both end at 0.
    EXPECT_EQ(global.points.session, 60);
    EXPECT_EQ(global.points.snapshot->session, 60);
    EXPECT_EQ(level.points.session, 0);
    EXPECT_EQ(level.points.snapshot->session, 0);
    // Never below zero.
    global.points.ensureSnapshot().session = 10;
    level.points.ensureSnapshot().session = 40;
    // Here 10 − 40 would be −30; the global session is held at 0 instead.
    field->restartFromStart();
    EXPECT_EQ(global.points.session, 0);
}

// Both restart operations must leave the checkpoint record at position (0, 0), camera (0, 0) and
// section −1, and rebuild the hero at its spawn point (300, 300).
TEST_F(FieldFixture, RestartOperationsClearTheCheckpointAndPutTheHeroAtItsSpawnPoint)
{
    struct Case {
        const char* operation;
        std::function<void(QZPScreenScene*)> restart;
    };
    const Case cases[] = {
        {"restart from the start", [](QZPScreenScene* f) { f->restartFromStart(); }},
        {"the field's own Restart", [](QZPScreenScene* f) { f->restartAction(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        TearDown();
        SetUp();
        QZModelLevelSection* first = section(1000);
        placeCharacter(first, CCPoint(300, 300));
        QZPScreenScene* field = start();
        ASSERT_NE(field, nullptr);
        // setCheckpoint takes the section id as an int, hence the cast from the model's id.
        field->setCheckpoint(CCPoint(800, 400), static_cast<int>(first->id()));
        ASSERT_EQ(currentCheckpointRecord()->position, CCPoint(800, 400));

        c.restart(field);
        // The step lets the restart take effect before the record and hero are read.
        step(1);
        const QZPCheckpointRecord* record = currentCheckpointRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->position, CCPoint(0, 0));
        EXPECT_EQ(record->cameraPosition, CCPoint(0, 0));
        EXPECT_EQ(record->sectionId, -1);
        StandInCharacter* hero = character(field);
        ASSERT_NE(hero, nullptr);
        // The tolerance of 1 allows for the hero's movement during the single physics step.
        EXPECT_NEAR(hero->getPositionX(), 300, 1);
        EXPECT_NEAR(hero->getPositionY(), 300, 1);
    }
}
