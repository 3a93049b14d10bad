// The bundled demo played headless while its sound effects fail to load: a
// sound that failed is tried again only when a new screen is built, so
// however often the game asks for it (a jump, a coin, a click, every frame)
// it reaches its file at most once between two screens, through sections
// streaming in, deaths and restarts, and a hundred pauses and resumes; a
// file put back is heard from the next screen on.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "model/catalogue/QZModelSound.h"
#include "objects/gameplay/QZPInputAction.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/screens/field/DemoAutopilot.h"
#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kSpace = 32;

// The fake device, counting for each sound how often the players reached
// its file and how often it played; the sounds named missing fail to load.
class CountingBackend : public audio_test::FakeBackend {
public:
    EffectStart playEffect(int id, const std::string& path, bool loop, float volume) override
    {
        ++tries[path];
        if (missing.count(path)) return EffectStart::Failed;
        const EffectStart start = FakeBackend::playEffect(id, path, loop, volume);
        if (start == EffectStart::Playing) ++heard[path];
        return start;
    }
    std::set<std::string> missing;
    std::map<std::string, int> tries;
    std::map<std::string, int> heard;
};

class DemoSoundRetry : public DemoGameTest {
protected:
    void SetUp() override
    {
        DemoGameTest::SetUp();
        auto device = std::make_unique<CountingBackend>();
        m_device = device.get();
        engine::AudioDevice::install(std::move(device));
    }
    void TearDown() override
    {
        engine::SimpleAudioEngine::end();
        DemoGameTest::TearDown();
    }

    // From the menu into the game, every sound of the demo failing to load
    // as if its file were missing; false when the menu never opened.
    bool playWithoutSounds()
    {
        if (!openMenu(-1, 42)) return false;
        for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelSound"))
            if (auto* sound = dynamic_cast<QZModelSound*>(model)) m_device->missing.insert(sound->path());
        step(30);
        tap(kSpace); // Play
        return true;
    }

    // The screens shown now: the scene and the UI layer over it.
    static std::pair<const void*, const void*> shownScreens()
    {
        QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
        return {navigator->currentScene(), navigator->currentUiLayer()};
    }

    // The jump key as the desktop sends it in the field.
    static void sendJump(int /*key*/, bool down)
    {
        const int action = kCharacterJumpButton;
        if (down) QZPInputController::shared()->actionBegin(action);
        else QZPInputController::shared()->actionEnd(action);
    }

    // Frames stepped while the autopilot plays, watching the tries: within
    // the frames that follow a new screen's first frame, until the next
    // screen, each sound may reach its file once. What broke that rule.
    std::string playWatching(int frames)
    {
        if (shownScreens() != m_screens) {
            m_screens = shownScreens();
            ++m_screensSeen;
        }
        std::map<std::string, int> atStretch = m_device->tries;
        for (int frame = 0; frame < frames; ++frame) {
            QZPScreenScene* f = field();
            m_pilot.update(f && !f->isPaused() ? character() : nullptr);
            step(1);
            if (shownScreens() != m_screens) {
                // A new screen: the frame that built it may try again.
                m_screens = shownScreens();
                atStretch = m_device->tries;
                ++m_screensSeen;
                continue;
            }
            for (const auto& [path, tries] : m_device->tries)
                if (tries - atStretch[path] > 1)
                    return path + " tried " + std::to_string(tries - atStretch[path]) +
                           " times on one screen by frame " + std::to_string(frame);
        }
        return {};
    }

    static int total(const std::map<std::string, int>& counts)
    {
        int sum = 0;
        for (const auto& entry : counts) sum += entry.second;
        return sum;
    }

    CountingBackend* m_device = nullptr;
    DemoAutopilot m_pilot{sendJump};
    std::pair<const void*, const void*> m_screens;
    int m_screensSeen = 0;
};

} // namespace

TEST_F(DemoSoundRetry, AFailingSoundReachesItsFileAtMostOnceAScreen)
{
    ASSERT_TRUE(playWithoutSounds());
    // Through the sections as they stream in, jumping on the way.
    EXPECT_EQ(playWatching(1800), "");
    EXPECT_GE(m_pilot.presses(), 3) << "the runner hardly jumped";
    const int asked = total(m_device->tries);
    const int screensBefore = m_screensSeen;
    // Up to a hundred pauses and resumes (while lives last): two screens each.
    ASSERT_NE(field(), nullptr);
    int pauses = 0;
    for (int cycle = 0; cycle < 100 && field() && !field()->isGameOver(); ++cycle) {
        tap(kEscape);
        if (uiKey() == "QZPScreenPause") ++pauses;
        EXPECT_EQ(playWatching(6), "") << cycle;
        tap(kEscape);
        EXPECT_EQ(playWatching(6), "") << cycle;
    }
    EXPECT_GE(pauses, 20) << "the game was hardly paused";
    EXPECT_EQ(total(m_device->heard), 0);
    // Each new screen gave each sound at most one more try.
    EXPECT_LE(total(m_device->tries) - asked,
              static_cast<int>(m_device->missing.size()) * (m_screensSeen - screensBefore));
}

TEST_F(DemoSoundRetry, ASoundFilePutBackIsHeardFromTheNextScreenOn)
{
    ASSERT_TRUE(playWithoutSounds());
    playWatching(240);
    ASSERT_GE(m_pilot.presses(), 1) << "the runner never jumped";
    ASSERT_EQ(total(m_device->heard), 0);
    // Put back while the game runs: silent on this screen still.
    m_device->missing.clear();
    playWatching(60);
    const int heardBefore = total(m_device->heard);
    // The pause screen, then the field's HUD again: new screens.
    tap(kEscape);
    tap(kEscape);
    playWatching(240);
    EXPECT_GT(total(m_device->heard), heardBefore) << "nothing heard after the sounds came back";
}
