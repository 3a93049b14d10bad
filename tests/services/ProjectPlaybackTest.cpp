/*
 * Tests how sound models, the settings store's mute flags and the shared sound playback work
 * together. A fake backend records each background-music request as the path followed by "looping"
 * or "once". The fixture points the user-default store at a file in a temporary folder and
 * installs the settings-backed mute source. Tests create sound and screen models through the
 * shared model controller and then drive playback through QZSoundPlayback::current(). TearDown
 * dismantles the shared singletons one by one.
 */
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "services/QZPSettingsController.h"
#include "services/QZPSettingsMuteSource.h"
#include "services/QZSoundTargets.h"
#include "model/catalogue/QZModelSound.h"
#include "model/catalogue/QZSoundBackend.h"
#include "model/catalogue/QZSoundMuteSource.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeSound.h"
#include "tests/services/support/FakeProjectFacts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class RecordingBackend : public QZSoundBackend {
public:
    // The backend is passed to install on construction and install(nullptr) is called on
    // destruction, so playback in each test reaches this recorder while the fixture lives.
    RecordingBackend() { install(this); }
    ~RecordingBackend() override { install(nullptr); }
    // play2d hands back a fixed id of 1 and the other overrides do nothing; only
    // playBackgroundMusic leaves a trace the tests can check.
    int play2d(const std::string&, bool, float) override { return 1; }
    void stop(int) override {}
    bool isLoop(int) const override { return false; }
    void setLoop(int, bool) override {}
    void setVolume(int, float) override {}
    float volume(int) const override { return 1; }
    void setFinishCallback(int, FinishCallback) override {}
    void uncache(const std::string&) override {}
    void stopBackgroundMusic(bool) override {}
    void playBackgroundMusic(const std::string& path, bool loop) override
    {
        played.push_back(path + (loop ? " looping" : " once"));
    }
    std::vector<std::string> played;
};

class ProjectPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is set before the purge, so the next shared store is built fresh on this test's
        // empty folder instead of keeping an earlier test's values.
        engine::CCUserDefault::setFilePath(dir.file("UserDefault.xml"));
        engine::CCUserDefault::purgeSharedUserDefault();
        QZPSettingsMuteSource::installShared();
    }
    void TearDown() override
    {
        QZModelController::destroySharedInstance();
        QZSoundMuteSource::install(nullptr);
        QZPSettingsController::purge();
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        engine::CCUserDefault::purgeSharedUserDefault();
    }
    // The model is added to the shared controller so playback can find it, and the pointer is
    // returned so the test can play it or hand it to a screen.
    static QZModelSound* sound()
    {
        auto* model = new QZModelSound();
        QZModelController::sharedInstance()->addModel(model);
        return model;
    }

    // Members are destroyed in reverse order after TearDown, so the backend uninstalls itself
    // before the facts and the temporary folder go away.
    testing_support::TempDir dir;
    FakeProjectFacts facts;
    RecordingBackend backend;
};

TEST_F(ProjectPlaybackTest, SoundModelsReadTheStoreMutes)
{
    QZPSettingsController::shared()->setMusicMuted(true);
    EXPECT_TRUE(QZSoundMuteSource::current()->musicMuted());
    EXPECT_FALSE(QZSoundMuteSource::current()->effectsMuted());
}

TEST_F(ProjectPlaybackTest, LastMusicIsPlayedAgain)
{
    QZModelSound* music = sound();
    // This second sound is never played; the single recorded entry shows replay restarts only
    // sounds that were marked as music.
    sound();
    QZPSettingsController::shared()->setMusicMuted(true);
    music->playMusic(true); // muted: marked as music, not started
    EXPECT_TRUE(backend.played.empty());
    QZPSettingsController::shared()->setMusicMuted(false);
    QZSoundPlayback::current().replayMusicSounds();
    EXPECT_EQ(backend.played, std::vector<std::string>{music->path() + " looping"});
}

TEST_F(ProjectPlaybackTest, ScreenModelsMusicWithTheirLoopFlag)
{
    QZModelSound* first = sound();
    QZModelSound* second = sound();
    QZModelController* store = QZModelController::sharedInstance();
    QZModel* withMusic = store->createModel("QZModelScreen");
    QZModel* silent = store->createModel("QZModelScreen");
    QZModel* looping = store->createModel("QZModelScreen");
    // Each lambda reuses the attribute if the screen already has it, or adds it otherwise.
    auto musicOf = [](QZModel* screen) {
        auto* music = screen->attributeNamed<QZPAttributeSound>("Music");
        return music ? music : screen->addAttributeOf<QZPAttributeSound>("Music", kQZPAttributeSound);
    };
    auto loopOf = [](QZModel* screen) {
        auto* loop = screen->attributeNamed<QZPAttributeBoolean>("Loop Music");
        return loop ? loop : screen->addAttributeOf<QZPAttributeBoolean>("Loop Music", kQZPAttributeBoolean);
    };
    musicOf(withMusic)->setValue(first);
    loopOf(withMusic)->setValue(false);
    // The silent screen's null music adds no entry; the other two screens appear in creation
    // order, each with its own loop flag.
    musicOf(silent)->setValue(nullptr);
    musicOf(looping)->setValue(second);
    loopOf(looping)->setValue(true);
    QZSoundPlayback::current().playScreenModelsMusic();
    EXPECT_EQ(backend.played, (std::vector<std::string>{first->path() + " once", second->path() + " looping"}));
    EXPECT_FALSE(QZSoundPlayback::current().isMusicPlaying()); // the engine's player was not used
}

} // namespace
