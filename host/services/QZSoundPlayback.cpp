/*
 * current() answers the installed playback, or a shared silent one that plays nothing and reports
 * no music.
 */
#include "host/services/QZSoundTargets.h"

namespace {

// Until the engine's players are installed: nothing plays.
class SilentPlayback : public QZSoundPlayback {
public:
    void stopAllEffects() override {}
    bool isMusicPlaying() const override { return false; }
    void replayMusicSounds() override {}
    void playScreenModelsMusic() override {}
};

QZSoundPlayback* gInstalled = nullptr;

} // namespace

QZSoundPlayback& QZSoundPlayback::current()
{
    if (gInstalled) return *gInstalled;
    static SilentPlayback silent;
    return silent;
}

// Installing null returns to the silent playback; the pointer is stored, not freed here.
void QZSoundPlayback::install(QZSoundPlayback* playback) { gInstalled = playback; }
