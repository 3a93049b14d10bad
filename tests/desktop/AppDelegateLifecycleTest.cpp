// Going to the background sends a current game field to the background
// (the field skips its next interstitial and pauses), saves progress, stops
// the frames and pauses all sound; coming back loads progress, starts the
// frames again, tells the field and resumes the music and the effects that
// are not muted.
#include "desktop/QZPAppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/scene/CCScene.h"
#include "services/QZPSettingsController.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/screens/FakeScreenGraph.h"
#include "tests/support/FakeGameField.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenStateTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using engine::CCDirector;

namespace {

// The graph leads the start node's "Load" to the scene "Game", which the hook builds as a
// FakeGameField that records itself in field.
class AppDelegateLifecycleTest : public testing_support::ScreenStateTest {
protected:
    void SetUp() override
    {
        ScreenStateTest::SetUp();

        auto graph = std::make_unique<FakeScreenGraph>();
        graph->addStart();
        graph->addScene("Game");
        graph->link("QZPScreenStart", "Load", "Game");
        QZPScreenNavigator::installShared(
            std::make_unique<QZPScreenNavigator>(std::move(graph), std::make_unique<FakeScores>()));

        QZPScreenNavigator::SceneHooks hooks;
        hooks.gameFieldScene = [this] {
            using testing_support::FakeGameField;
            // The callback stores the built field so the tests can read the calls it received.
            return FakeGameField::scene([this](FakeGameField* built) { field = built; });
        };
        QZPScreenNavigator::setSceneHooks(hooks);
    }

    void TearDown() override
    {
        QZPScreenNavigator::setSceneHooks({});
        ScreenStateTest::TearDown();
    }

    void startField()
    {
        // The field exists only after this change of scene; the checks make sure the navigator
        // reports it as the current game field.
        ASSERT_TRUE(QZPScreenNavigator::shared()->changeScene("Load", true, false));
        ASSERT_NE(QZPScreenNavigator::shared()->currentScene(), nullptr);
        ASSERT_EQ(QZPScreenNavigator::shared()->currentGameField(), field);
    }

    QZPAppDelegate application;
    testing_support::FakeGameField* field = nullptr;
};

} // namespace

TEST_F(AppDelegateLifecycleTest, TheFieldGoesToTheBackgroundAndComesBackWithTheProgram)
{
    startField();
    // Progress is loaded so that entering the background has a store to save, which writes
    // UserDefault.xml in the temporary folder.
    QZPSettingsController::shared()->load();
    testing_support::LogCapture log;
    application.applicationDidEnterBackground();
    // The field is told once, and the log shows the pause message.
    EXPECT_EQ(field->names(), (std::vector<std::string>{"enterBackground"}));
    EXPECT_TRUE(log.contains("[QZPAppDelegate] send game to pause"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("UserDefault.xml")));
    EXPECT_FALSE(CCDirector::sharedDirector()->isAnimating());

    application.applicationWillEnterForeground();
    EXPECT_TRUE(CCDirector::sharedDirector()->isAnimating());
    EXPECT_EQ(field->names(), (std::vector<std::string>{"enterBackground", "enterForeground"}));
}

TEST_F(AppDelegateLifecycleTest, WithoutAGameFieldNothingIsPaused)
{
    testing_support::LogCapture log;
    application.applicationDidEnterBackground();
    application.applicationWillEnterForeground();
    // No field was built since startField was not called, so no pause message appears while the
    // frames still stop and start again.
    EXPECT_EQ(field, nullptr);
    EXPECT_FALSE(log.contains("send game to pause"));
    EXPECT_TRUE(CCDirector::sharedDirector()->isAnimating());
}

namespace {

struct MuteCase {
    bool effectsMuted;
    bool musicMuted;
};

class AppDelegateSound : public AppDelegateLifecycleTest, public ::testing::WithParamInterface<MuteCase> {
protected:
    void SetUp() override
    {
        AppDelegateLifecycleTest::SetUp();
        // The fake backend is installed before any play call so music and voice state can be read
        // from it.
        auto backend = std::make_unique<audio_test::FakeBackend>();
        audio = backend.get();
        engine::AudioDevice::install(std::move(backend));
    }

    void TearDown() override
    {
        // Ending the engine and then closing the device leaves no player state behind for the next
        // case.
        engine::SimpleAudioEngine::end();
        engine::AudioDevice::close();
        AppDelegateLifecycleTest::TearDown();
    }

    audio_test::FakeBackend* audio = nullptr;
};

} // namespace

TEST_P(AppDelegateSound, BackgroundPausesAllSoundAndForegroundResumesWhatIsNotMuted)
{
    QZPSettingsController* progress = QZPSettingsController::shared();
    progress->load();
    progress->setEffectsMuted(GetParam().effectsMuted);
    progress->setMusicMuted(GetParam().musicMuted);
    // A looping music track and a looping effect are started so that going to the background has
    // both to pause.
    engine::SimpleAudioEngine::sharedEngine()->playBackgroundMusic("data/sounds/theme.mp3", true);
    const int effect = engine::AudioEngine::play2d("data/sounds/step.mp3", true);
    ASSERT_NE(effect, engine::AudioEngine::INVALID_AUDIO_ID);

    application.applicationDidEnterBackground();
    EXPECT_FALSE(audio->musicPlaying);
    EXPECT_TRUE(audio->voices[effect].paused);

    // The mutes come back from the progress saved on the way out.
    progress->setEffectsMuted(!GetParam().effectsMuted);
    progress->setMusicMuted(!GetParam().musicMuted);
    application.applicationWillEnterForeground();
    // With the flags flipped after the save, these checks pass only if the foreground reads the
    // saved flags: e.g. the case of effects muted and music on resumes the music and leaves the
    // effect paused.
    EXPECT_EQ(audio->musicPlaying, !GetParam().musicMuted);
    EXPECT_EQ(audio->voices[effect].paused, GetParam().effectsMuted);
}

// The four cases cover every pair of effects and music mutes.
INSTANTIATE_TEST_SUITE_P(Mutes, AppDelegateSound,
    ::testing::Values(MuteCase{false, false}, MuteCase{true, false}, MuteCase{false, true}, MuteCase{true, true}));
