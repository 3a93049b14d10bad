/*
 * Gives the sound controller the engine's players and the project's music through QZSoundPlayback.
 * current returns an installed implementation when one is set, else a lazily built ProjectPlayback
 * that stops effects through AudioEngine, asks SimpleAudioEngine whether music plays and replays
 * music from the model store.
 */
#include "services/QZSoundTargets.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeSound.h"

namespace {

// The engine's players and the project's sound and screen models.
class ProjectPlayback : public QZSoundPlayback {
public:
    void stopAllEffects() override { engine::AudioEngine::stopAll(); }

    bool isMusicPlaying() const override
    {
        return engine::SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying();
    }

    void replayMusicSounds() override
    {
        for (QZModelSound* sound : QZModelController::sharedInstance()->modelsOfClassAs<QZModelSound>("QZModelSound"))
            if (sound->isPlayingAsMusic()) sound->playMusic(sound->isLooping());
    }

    void playScreenModelsMusic() override
    {
        for (QZModel* screen : QZModelController::sharedInstance()->modelsOfClass("QZModelScreen")) {
            const auto* music = screen->attributeNamed<QZPAttributeSound>("Music");
            // A screen whose "Music" attribute is missing or does not hold a QZModelSound is
            // skipped.
            auto* sound = music ? dynamic_cast<QZModelSound*>(music->sound()) : nullptr;
            if (!sound) continue;
            const auto* loop = screen->attributeNamed<QZPAttributeBoolean>("Loop Music");
            sound->stop();
            // A missing "Loop Music" attribute plays the music without looping.
            sound->playMusic(loop && loop->value());
        }
    }
};

QZSoundPlayback* gInstalled = nullptr;

} // namespace

QZSoundPlayback& QZSoundPlayback::current()
{
    // install(nullptr) returns to the project playback.
    if (gInstalled) return *gInstalled;
    static ProjectPlayback projectPlayback;
    return projectPlayback;
}

void QZSoundPlayback::install(QZSoundPlayback* playback) { gInstalled = playback; }
