#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class CCObject;
}

// A menu handler: called on the target with the pressed button.
using QZPMenuSelector = void (engine::CCObject::*)(engine::CCObject* sender);

// A screen button as the sound controller sees it.
class QZPMuteButton {
public:
    virtual ~QZPMuteButton() = default;
    // The handler that the button's activation calls.
    virtual void setTarget(engine::CCObject* target, QZPMenuSelector selector) = 0;
    // Muted look (with the press sound) and sounding look (with the release sound).
    virtual void selected() = 0;
    virtual void unselected() = 0;
    // The stored flag that the button's look shows whatever the finger does
    // (pressing, dragging off and back, letting go outside): true is the
    // muted look.
    virtual void showStoredState(std::function<bool()> muted) = 0;
};

// The screen that owns a sound controller.
class QZPSoundScreen {
public:
    virtual ~QZPSoundScreen() = default;
    // The screen's buttons whose action key is `actionKey`, in screen order.
    virtual std::vector<QZPMuteButton*> buttonsForAction(const std::string& actionKey) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void playBackgroundMusic() = 0;
};

// The players and the project's music as the sound controller reaches them.
class QZSoundPlayback {
public:
    virtual ~QZSoundPlayback() = default;
    virtual void stopAllEffects() = 0;
    virtual bool isMusicPlaying() const = 0;
    // Every sound model last started as music plays as music again, with its
    // loop flag, in store order.
    virtual void replayMusicSounds() = 0;
    // Every screen model with a "Music" sound stops it and plays it as music
    // with its "Loop Music" flag, in store order.
    virtual void playScreenModelsMusic() = 0;

    // The installed playback (tests), else the engine's players with the
    // project's sound and screen models. Not owned.
    static QZSoundPlayback& current();
    static void install(QZSoundPlayback* playback);
};
