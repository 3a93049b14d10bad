// A sound that failed to load is tried once more on each new screen: a file
// put back plays from the next screen on, while a sound asked for every
// frame never reaches its file more than once a screen. A UI overlay pushed
// over the field is a screen built like any other, so it counts too.

#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/screens/field/FieldFixture.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"

#include <memory>

namespace {

class ScreenSoundRetry : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        m_graph->addScene("Level2");
        m_graph->link("Level", "Next", "Level2");
        QZModelScreenScene::findOrCreate("Level2");
        auto fake = std::make_unique<audio_test::FakeBackend>();
        device = fake.get();
        engine::AudioDevice::install(std::move(fake));
    }
    void TearDown() override
    {
        engine::SimpleAudioEngine::end();
        FieldFixture::TearDown();
    }

    // An idle sound asking for its effect every frame for two seconds;
    // whether it got one at last.
    bool askEveryFrame()
    {
        int id = engine::AudioEngine::INVALID_AUDIO_ID;
        for (int frame = 0; frame < 120 && id < 0; ++frame) {
            id = engine::AudioEngine::play2d("late.wav", true);
            step(1);
        }
        return id >= 0;
    }

    audio_test::FakeBackend* device = nullptr;
};

} // namespace

TEST_F(ScreenSoundRetry, EachNewScreenGivesAFailedSoundOneMoreTry)
{
    section(1000, true);
    device->failing.insert("late.wav");
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    const int built = device->plays; // whatever the field's own build asked
    EXPECT_FALSE(askEveryFrame());
    EXPECT_EQ(device->plays, built + 1) << "one try a screen, not one a frame";

    // The pause screen pushed over the field.
    ASSERT_TRUE(QZPScreenNavigator::shared()->pushUi("Pause", false));
    field->refreshOverlay();
    EXPECT_FALSE(askEveryFrame());
    EXPECT_EQ(device->plays, built + 2);

    // The file is put back: silent on this screen still, heard on the next.
    device->failing.clear();
    EXPECT_FALSE(askEveryFrame());
    EXPECT_EQ(device->plays, built + 2);
    field->showScreen("Next", false, false, true);
    step(1);
    ASSERT_EQ(QZPScreenNavigator::shared()->sceneKey(), "Level2") << "no new field was built";
    EXPECT_TRUE(askEveryFrame());
    EXPECT_EQ(device->plays, built + 3);
}
