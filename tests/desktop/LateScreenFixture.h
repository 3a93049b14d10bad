#pragma once
// The bundled demo loaded by its splash frame by frame (DemoLoadingTest.h),
// with its atlas sheets made 1024 x 1024 at least, so that the screens after
// the menu are built while the sheets only they draw are still on their way
// and wait for them unseen, the menu staying on show. It is played as the
// desktop routes input: keys through the key router, the mouse as the one
// touch, a gamepad through its router, all over the desktop's input sink.
// A sound device records every piece of music and every effect started.
#include "desktop/DesktopInputSink.h"
#include "desktop/GamepadRouter.h"
#include "desktop/KeyRouter.h"
#include "engine/input/MouseTouchInput.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "screens/ScenePresenter.h"
#include "tests/desktop/DemoLoadingTest.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace late_screen {

// OIS key codes.
constexpr int kOisEscape = 0x01, kOisSpace = 0x39, kOisRight = 0xCD, kOisM = 0x32, kOisR = 0x13;
// The gamepad's right button and its stick's horizontal axis.
constexpr int kPadRight = 13, kStickX = 1;
constexpr float kNoRunner = std::numeric_limits<float>::infinity();

class SoundRecord : public audio_test::FakeBackend {
public:
    bool playMusic(const std::string& path, bool loop) override
    {
        music.push_back(path);
        musicLoops.push_back(loop);
        return FakeBackend::playMusic(path, loop);
    }
    EffectStart playEffect(int id, const std::string& path, bool loop, float volume) override
    {
        effects.push_back(path);
        return FakeBackend::playEffect(id, path, loop, volume);
    }

    std::vector<std::string> music; // every piece started, in order
    std::vector<bool> musicLoops;
    std::vector<std::string> effects;
};

class LateScreenTest : public demo_loading::DemoLoadingTest {
protected:
    void SetUp() override
    {
        DemoLoadingTest::SetUp();
        auto backend = std::make_unique<SoundRecord>();
        sound = backend.get();
        engine::AudioDevice::install(std::move(backend));
        mouse.setPressFilter([] { return !ScenePresenter::waiting(); });
    }
    void TearDown() override
    {
        keys.endHeldKeys();
        mouse.cancel();
        DemoLoadingTest::TearDown();
        engine::SimpleAudioEngine::end();
        engine::AudioDevice::close();
    }

    // The demo with its sheets made `side` x `side` at least, loaded until its menu shows.
    bool startAtMenu(int side = 1024) { return useDemoWithSheetsOf(side) && loadUntilShown(); }

    // A new screen waits for its pictures, unseen.
    static bool waiting() { return ScenePresenter::waiting(); }

    // Frames until no screen waits (at most `most`) and the one that waited
    // is the running scene (the director takes it at the next frame); how
    // many frames it waited.
    int untilShown(int most = 600)
    {
        int frames = 0;
        for (; waiting() && frames < most; ++frames) frame();
        frame();
        return frames;
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) frame();
    }

    void press(int oisKey)
    {
        keys.keyPressed(oisKey);
        frame();
    }
    void release(int oisKey)
    {
        keys.keyReleased(oisKey);
        frame();
    }

    // The screen on show's object of that name, or null.
    static engine::CCNode* objectOnShow(const std::string& name)
    {
        engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
        auto* screen = running ? dynamic_cast<QZPScreen*>(running->getChildByTag(0)) : nullptr;
        if (!screen) return nullptr;
        for (const auto& entry : screen->objects())
            if (entry.first->name() == name) return entry.second;
        return nullptr;
    }
    // The mouse's button goes down over the middle of the shown screen's object of that name.
    bool mouseDown(const std::string& name)
    {
        engine::CCNode* node = objectOnShow(name);
        if (!node || !node->getParent()) return false;
        const engine::CCRect box = node->boundingBox();
        const engine::CCPoint world =
            node->getParent()->convertToWorldSpace(engine::CCPoint(box.getMidX(), box.getMidY()));
        const engine::CCPoint ui = engine::CCDirector::sharedDirector()->convertToUI(world);
        mouseAt = ui;
        mouse.press(ui.x, ui.y);
        frame();
        return true;
    }
    void mouseUp()
    {
        mouse.release(mouseAt.x, mouseAt.y);
        frame();
    }
    bool click(const std::string& name)
    {
        if (!mouseDown(name)) return false;
        mouseUp();
        return true;
    }

    // How the live runner is pushed along x by what it is told (keys and the stick).
    static float push()
    {
        const auto* runner = dynamic_cast<const QZPObjectAssetCharacter*>(character());
        return runner ? runner->inputDirection().x : kNoRunner;
    }

    // The field is on show (the running scene's).
    static bool fieldOnShow() { return field() && field()->isRunning(); }

    DesktopInputSink sink{[]() -> const QZPScreenHandle* { return QZPScreen::topScreen(); },
                          [] { return QZPScreenNavigator::shared()->currentGameField() != nullptr; }};
    KeyRouter keys{sink};
    GamepadRouter pad{sink};
    engine::MouseTouchInput mouse{nullptr};
    engine::CCPoint mouseAt;
    SoundRecord* sound = nullptr;
};

} // namespace late_screen
