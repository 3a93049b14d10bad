/*
 * Binds a screen's mute buttons to the progress store's effects and music flags. bindButtons
 * collects the buttons for the three action keys, points each at a toggle and shows the current
 * flags. Each toggle picks mute or unmute from the stored flag, and those four steps store the
 * flag, update their own buttons, recompute the mute-all buttons and then stop or restart sound.
 * The mute-all buttons look muted only when both flags are set.
 */
#include "services/QZSoundController.h"

#include "services/QZPSettingsController.h"
#include "services/QZSoundTargets.h"

namespace {

void showMuted(const std::vector<QZPMuteButton*>& buttons, bool muted)
{
    for (QZPMuteButton* button : buttons) {
        if (muted)
            button->selected();
        else
            button->unselected();
    }
}

} // namespace

QZSoundController::QZSoundController(QZPSoundScreen* screen) : m_screen(screen) {}

bool QZSoundController::effectsMuted() { return QZPSettingsController::shared()->isEffectsMuted(); }

bool QZSoundController::musicMuted() { return QZPSettingsController::shared()->isMusicMuted(); }

void QZSoundController::bindButtons()
{
    // Without a screen the vectors stay empty, so every later showMuted has nothing to update.
    if (!m_screen) return;
    m_allButtons = m_screen->buttonsForAction("kMuteAllSound");
    m_effectsButtons = m_screen->buttonsForAction("kMuteSoundEffects");
    m_musicButtons = m_screen->buttonsForAction("kMuteBackgroundMusic");
    for (QZPMuteButton* button : m_allButtons) {
        button->setTarget(this, static_cast<QZPMenuSelector>(&QZSoundController::toggleAll));
        // The lambda reads both flags at each call, so the mute-all look follows changes made
        // through the other buttons.
        button->showStoredState([] { return effectsMuted() && musicMuted(); });
    }
    for (QZPMuteButton* button : m_effectsButtons) {
        button->setTarget(this, static_cast<QZPMenuSelector>(&QZSoundController::toggleEffects));
        button->showStoredState(&QZSoundController::effectsMuted);
    }
    for (QZPMuteButton* button : m_musicButtons) {
        button->setTarget(this, static_cast<QZPMenuSelector>(&QZSoundController::toggleMusic));
        button->showStoredState(&QZSoundController::musicMuted);
    }
    showMuted(m_allButtons, effectsMuted() && musicMuted());
    showMuted(m_effectsButtons, effectsMuted());
    showMuted(m_musicButtons, musicMuted());
}

void QZSoundController::toggleAll(engine::CCObject*)
{
    // Mute-all unmutes only when both flags are set; with one set, e.g. effects muted and music
    // on, it mutes both.
    if (effectsMuted() && musicMuted()) {
        unmuteEffects();
        unmuteMusic();
    } else {
        muteEffects();
        muteMusic();
    }
}

void QZSoundController::toggleEffects(engine::CCObject*)
{
    if (effectsMuted())
        unmuteEffects();
    else
        muteEffects();
}

void QZSoundController::toggleMusic(engine::CCObject*)
{
    if (musicMuted())
        unmuteMusic();
    else
        muteMusic();
}

void QZSoundController::muteEffects()
{
    // Each mute step returns early when its flag already has the value, so toggleAll on a
    // half-muted state changes only the flag that differs.
    if (effectsMuted()) return;
    QZPSettingsController::shared()->setEffectsMuted(true);
    showMuted(m_effectsButtons, true);
    refreshAllButtons();
    // Effects are stopped after the flag and looks change; unmuting effects does not restart them.
    QZSoundPlayback::current().stopAllEffects();
}

void QZSoundController::unmuteEffects()
{
    if (!effectsMuted()) return;
    QZPSettingsController::shared()->setEffectsMuted(false);
    showMuted(m_effectsButtons, false);
    refreshAllButtons();
}

void QZSoundController::muteMusic()
{
    if (musicMuted()) return;
    QZPSettingsController::shared()->setMusicMuted(true);
    showMuted(m_musicButtons, true);
    refreshAllButtons();
    if (m_screen) m_screen->stopBackgroundMusic();
}

void QZSoundController::unmuteMusic()
{
    if (!musicMuted()) return;
    QZPSettingsController::shared()->setMusicMuted(false);
    showMuted(m_musicButtons, false);
    refreshAllButtons();
    if (m_screen) m_screen->playBackgroundMusic();
    QZSoundPlayback& playback = QZSoundPlayback::current();
    // Music comes back in up to three tries, each only if nothing plays yet: the screen's own
    // music, then sound models last played as music, then every screen model's "Music".
    if (!playback.isMusicPlaying()) playback.replayMusicSounds();
    if (!playback.isMusicPlaying()) playback.playScreenModelsMusic();
}

void QZSoundController::refreshAllButtons() { showMuted(m_allButtons, effectsMuted() && musicMuted()); }
