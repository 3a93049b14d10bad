/*
 * Tests QZSoundController's mute buttons against the shared settings store, using fakes in place
 * of the screen, buttons and playback. FakeScreen hands out buttons by action key and records
 * music start and stop. FakePlayback installs itself for its lifetime and records effect stops and
 * music fallbacks. Every fake appends to gEvents, so a test can compare the exact order of
 * selections, stops and plays. SetUp points the user store at a temp file and adds the three
 * buttons before the controller is built. bind() then drops the binding's own events.
 */
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "services/QZPSettingsController.h"
#include "services/QZSoundController.h"
#include "services/QZSoundTargets.h"
#include "tests/services/support/FakeProjectFacts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <functional>
#include <vector>

namespace {

// One ordered log shared by all fakes. It is cleared in SetUp and again by bind(), so a test sees
// only what its action caused.
std::vector<std::string> gEvents;

class FakeButton : public QZPMuteButton {
public:
    explicit FakeButton(std::string name) : m_name(std::move(name)) {}
    // The controller calls this while binding. activate() needs the stored pair, so it can be used
    // only after binding.
    void setTarget(engine::CCObject* t, QZPMenuSelector s) override
    {
        target = t;
        selector = s;
    }
    void selected() override
    {
        isSelected = true;
        gEvents.push_back(m_name + " selected");
    }
    void unselected() override
    {
        isSelected = false;
        gEvents.push_back(m_name + " unselected");
    }
    // The callback is kept and not evaluated here, so a test can ask later for the flag as it is
    // then.
    void showStoredState(std::function<bool()> muted) override { storedState = std::move(muted); }
    // Invokes the bound member function on the target with a null sender, as a tap would.
    void activate() { (target->*selector)(nullptr); }

    engine::CCObject* target = nullptr;
    std::function<bool()> storedState;
    QZPMenuSelector selector = nullptr;
    bool isSelected = false;

private:
    std::string m_name;
};

class FakeScreen : public QZPSoundScreen {
public:
    std::vector<QZPMuteButton*> buttonsForAction(const std::string& key) override
    {
        std::vector<QZPMuteButton*> result;
        for (auto& button : buttons[key]) result.push_back(button.get());
        return result;
    }
    void stopBackgroundMusic() override { gEvents.push_back("screen stops music"); }
    void playBackgroundMusic() override
    {
        gEvents.push_back("screen plays music");
        // Music counts as playing only when the screen has some. This is what makes the controller
        // fall back to later sources.
        if (hasMusic) musicPlaying = true;
    }
    FakeButton& add(const std::string& key, const std::string& name)
    {
        buttons[key].push_back(std::make_unique<FakeButton>(name));
        return *buttons[key].back();
    }

    std::map<std::string, std::vector<std::unique_ptr<FakeButton>>> buttons;
    bool hasMusic = false;
    bool musicPlaying = false;
};

class FakePlayback : public QZSoundPlayback {
public:
    // install(this) makes this the playback in use until the destructor clears it. There is one
    // fixture per test, so only one is ever installed.
    explicit FakePlayback(FakeScreen& screen) : m_screen(screen) { install(this); }
    ~FakePlayback() override { install(nullptr); }
    void stopAllEffects() override { gEvents.push_back("effects stopped"); }
    bool isMusicPlaying() const override { return m_screen.musicPlaying; }
    void replayMusicSounds() override
    {
        gEvents.push_back("last music replayed");
        // Replaying starts music only when a last track exists. Otherwise the controller moves on
        // to the screen models.
        if (lastMusicExists) m_screen.musicPlaying = true;
    }
    void playScreenModelsMusic() override { gEvents.push_back("screen models' music"); }
    bool lastMusicExists = false;

private:
    FakeScreen& m_screen;
};

class SoundControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own temp file, so no mute flags carry over between tests.
        engine::CCUserDefault::setFilePath(dir.file("UserDefault.xml"));
        engine::CCUserDefault::purgeSharedUserDefault();
        gEvents.clear();
        // The keys are the action names the controller asks the screen for, and each key holds one
        // button here.
        all = &screen.add("kMuteAllSound", "all");
        effects = &screen.add("kMuteSoundEffects", "effects");
        music = &screen.add("kMuteBackgroundMusic", "music");
        controller = new QZSoundController(&screen);
    }
    void TearDown() override
    {
        // The controller is released first, then the settings store, director, pool and user store
        // are torn down.
        controller->release();
        QZPSettingsController::purge();
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        engine::CCUserDefault::purgeSharedUserDefault();
    }
    static QZPSettingsController* store() { return QZPSettingsController::shared(); }
    void bind()
    {
        controller->bindButtons();
        gEvents.clear();
    }

    testing_support::TempDir dir;
    FakeProjectFacts facts;
    FakeScreen screen;
    // Declared after screen because it keeps a reference to it; members are built in declaration
    // order.
    FakePlayback playback{screen};
    FakeButton* all = nullptr;
    FakeButton* effects = nullptr;
    FakeButton* music = nullptr;
    QZSoundController* controller = nullptr;
};

TEST_F(SoundControllerTest, BindingShowsTheFlags)
{
    // Binding copies the stored flags onto the buttons: only music is selected, and all stays
    // unselected because effects are still on.
    store()->setMusicMuted(true);
    controller->bindButtons();
    EXPECT_EQ(all->target, controller);
    EXPECT_FALSE(all->isSelected);
    EXPECT_FALSE(effects->isSelected);
    EXPECT_TRUE(music->isSelected);
}

TEST_F(SoundControllerTest, EachButtonShowsItsOwnStoredFlag)
{
    controller->bindButtons();
    ASSERT_TRUE(all->storedState && effects->storedState && music->storedState);
    struct Flags {
        bool effects, music, all;
    };
    // For each mix of flags, all reads muted only when both effects and music are muted.
    for (const Flags f : {Flags{false, false, false}, Flags{true, false, false}, Flags{false, true, false},
                          Flags{true, true, true}}) {
        store()->setEffectsMuted(f.effects);
        store()->setMusicMuted(f.music);
        EXPECT_EQ(effects->storedState(), f.effects);
        EXPECT_EQ(music->storedState(), f.music);
        EXPECT_EQ(all->storedState(), f.all);
    }
}

// Music alone is muted, so tapping all mutes effects. Effects is selected, then all, since both
// are now muted, and playing effects stop.
TEST_F(SoundControllerTest, AllWithOnlyMusicMutedMutesEffects)
{
    store()->setMusicMuted(true);
    bind();
    all->activate();
    EXPECT_TRUE(store()->isEffectsMuted());
    EXPECT_TRUE(store()->isMusicMuted());
    EXPECT_TRUE(all->isSelected);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"effects selected", "all selected", "effects stopped"}));
}

// Both are muted, so all unmutes effects and then music. all is unselected after each change, and
// the screen then starts its music.
TEST_F(SoundControllerTest, AllWithBothMutedUnmutesEffectsFirst)
{
    store()->setMusicMuted(true);
    store()->setEffectsMuted(true);
    screen.hasMusic = true;
    bind();
    all->activate();
    EXPECT_FALSE(store()->isEffectsMuted());
    EXPECT_FALSE(store()->isMusicMuted());
    EXPECT_EQ(gEvents, (std::vector<std::string>{"effects unselected", "all unselected", "music unselected",
                                                 "all unselected", "screen plays music"}));
}

// The second tap unmutes effects again. That only updates the buttons: no event restarts the
// effects.
TEST_F(SoundControllerTest, EffectsTwiceRestoresTheFlagWithoutRestartingEffects)
{
    bind();
    effects->activate();
    effects->activate();
    EXPECT_FALSE(store()->isEffectsMuted());
    EXPECT_EQ(gEvents, (std::vector<std::string>{"effects selected", "all unselected", "effects stopped",
                                                 "effects unselected", "all unselected"}));
}

// Unmuting what is already unmuted logs nothing, and a second muteMusic adds nothing after the
// first one.
TEST_F(SoundControllerTest, MuteOnlyActsOnAChange)
{
    bind();
    controller->unmuteEffects();
    controller->unmuteMusic();
    EXPECT_TRUE(gEvents.empty());
    controller->muteMusic();
    controller->muteMusic();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"music selected", "all unselected", "screen stops music"}));
}

// afterScreen lists the events expected after the screen's own attempt to play music.
struct MusicCase {
    const char* name;
    bool screenHasMusic;
    bool lastMusicExists;
    std::vector<std::string> afterScreen;
};

class UnmuteMusicTest : public SoundControllerTest, public ::testing::WithParamInterface<MusicCase> {};

// Unmuting music tries the screen's music, then a replay of the last music, then the screen
// models' music, and stops at the first one that makes music play.
TEST_P(UnmuteMusicTest, FallsBackUntilSomethingPlays)
{
    const MusicCase& c = GetParam();
    screen.hasMusic = c.screenHasMusic;
    playback.lastMusicExists = c.lastMusicExists;
    store()->setMusicMuted(true);
    bind();
    music->activate();
    std::vector<std::string> expected{"music unselected", "all unselected", "screen plays music"};
    expected.insert(expected.end(), c.afterScreen.begin(), c.afterScreen.end());
    EXPECT_EQ(gEvents, expected) << c.name;
}

// Music on the screen stops the chain at once. A last track stops it at the replay, and with
// neither the chain reaches the screen models.
INSTANTIATE_TEST_SUITE_P(
    Chains, UnmuteMusicTest,
    ::testing::Values(MusicCase{"screen music", true, false, {}},
                      MusicCase{"last music", false, true, {"last music replayed"}},
                      MusicCase{"screen models", false, false, {"last music replayed", "screen models' music"}}));

} // namespace
