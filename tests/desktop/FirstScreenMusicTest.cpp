// The bundled demo loaded by its splash, frame by frame (see
// DemoLoadingTest.h), with a sound device that records every piece of music
// asked for: the first screen is built unseen while its pictures go up, and
// its music begins only when it shows.
#include "tests/desktop/DemoLoadingTest.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MusicRecord : public audio_test::FakeBackend {
public:
    bool playMusic(const std::string& path, bool loop) override
    {
        started.push_back(path);
        return FakeBackend::playMusic(path, loop);
    }

    std::vector<std::string> started;
};

// Copies that take time: the first screen waits several frames for its pictures.
class FirstScreenMusic : public demo_loading::DemoLoadingTest {
protected:
    void SetUp() override
    {
        DemoLoadingTest::SetUp();
        auto backend = std::make_unique<MusicRecord>();
        audio = backend.get();
        engine::AudioDevice::install(std::move(backend));
    }
    void TearDown() override
    {
        DemoLoadingTest::TearDown();
        engine::SimpleAudioEngine::end();
        engine::AudioDevice::close();
    }

    MusicRecord* audio = nullptr;
};

} // namespace

TEST_F(FirstScreenMusic, TheFirstScreenBuiltUnseenPlaysNoMusicUntilItShows)
{
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    engine::CCScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);

    int unseenFrames = 0;
    for (int f = 0; f < 5000 && director->getRunningScene() == splash; ++f) {
        frame();
        if (director->getRunningScene() != splash) break;
        if (navigator->heldScene() != splash) ++unseenFrames; // the first screen is built, not shown
        ASSERT_EQ(audio->started, std::vector<std::string>{}) << "music began over the splash, frame " << f;
    }
    ASSERT_NE(director->getRunningScene(), splash) << "the first screen never showed";
    EXPECT_GE(unseenFrames, 2) << "the first screen did not wait unseen for its pictures";
    EXPECT_EQ(navigator->currentUiKey(), "QZPScreenMainMenu");
    ASSERT_EQ(audio->started.size(), 1u) << "the menu's music, once, as it shows";
    EXPECT_NE(audio->started[0].find("data/sounds/"), std::string::npos) << audio->started[0];
    EXPECT_TRUE(audio->musicPlaying);
    for (int f = 0; f < 30; ++f) frame();
    EXPECT_EQ(audio->started.size(), 1u) << "the menu's music started again";
}

// The same for a game field asked for as the menu shows, while the sheets
// only it draws are on their way (the demo's sheets made 1024 x 1024): it is
// built unseen while the menu stays on show, and its overlay's music, its
// banners, its flash and its runner begin only when it shows, once.
TEST_F(FirstScreenMusic, AFieldBuiltUnseenStartsNothingUntilItShows)
{
    ASSERT_TRUE(useDemoWithSheetsOf(1024));
    ASSERT_TRUE(loadUntilShown());
    ASSERT_EQ(audio->started.size(), 1u) << "the menu's music";
    testing_support::LogCapture log;
    const std::vector<std::string> onShow{"[QZPScreenHud] banner:", "[QZPScreenField] banner:",
                                          "[QZPScreenScene] - flash:", "character created"};
    ASSERT_TRUE(pressMenuButton("Play"));
    ASSERT_TRUE(ScenePresenter::waiting()) << "the field's pictures were up at once: nothing to wait for";
    int unseenFrames = 0;
    for (int f = 0; f < 600 && field() && !field()->isRunning(); ++f) {
        ASSERT_EQ(audio->started.size(), 1u) << "music began while the field was unseen, frame " << f;
        for (const std::string& line : onShow) ASSERT_EQ(log.count(line), 0) << line << ", frame " << f;
        frame();
        ++unseenFrames;
    }
    ASSERT_TRUE(field() && field()->isRunning()) << "the field never showed";
    EXPECT_GE(unseenFrames, 2);
    ASSERT_EQ(audio->started.size(), 2u) << "the field's overlay's music, once, as it shows";
    for (int f = 0; f < 30; ++f) frame();
    EXPECT_EQ(audio->started.size(), 2u) << "the field's music started again";
    for (const std::string& line : onShow) EXPECT_EQ(log.count(line), 1) << line;
}
