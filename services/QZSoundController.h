#pragma once

#include "engine/base/CCObject.h"

#include <vector>

class QZPMuteButton;
class QZPSoundScreen;

// Serves a screen's mute buttons ("kMuteAllSound", "kMuteSoundEffects",
// "kMuteBackgroundMusic"): switches the progress store's two mute flags,
// shows each flag as the buttons' selected look, stops what falls silent and
// brings music back when it is switched on again. The flags reach the user
// store with the next save of progress.
class QZSoundController : public engine::CCObject {
public:
    // The screen owns the controller (and its buttons); neither is retained.
    explicit QZSoundController(QZPSoundScreen* screen);

    void bindButtons();
    void toggleAll(engine::CCObject* sender = nullptr);
    void toggleEffects(engine::CCObject* sender = nullptr);
    void toggleMusic(engine::CCObject* sender = nullptr);
    void muteEffects();
    void unmuteEffects();
    void muteMusic();
    void unmuteMusic();
    void refreshAllButtons();

private:
    static bool effectsMuted();
    static bool musicMuted();

    QZPSoundScreen* m_screen;
    std::vector<QZPMuteButton*> m_allButtons;
    std::vector<QZPMuteButton*> m_effectsButtons;
    std::vector<QZPMuteButton*> m_musicButtons;
};
