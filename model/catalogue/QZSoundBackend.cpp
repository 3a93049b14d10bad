#include "model/catalogue/QZSoundBackend.h"

namespace {

// Plays nothing; every effect gets the engine's failure id.
class SilentSoundBackend final : public QZSoundBackend {
public:
    int play2d(const std::string&, bool, float) override { return -1; }
    void stop(int) override {}
    bool isLoop(int) const override { return false; }
    void setLoop(int, bool) override {}
    void setVolume(int, float) override {}
    float volume(int) const override { return 0.0f; }
    void setFinishCallback(int, FinishCallback) override {}
    void uncache(const std::string&) override {}
    void stopBackgroundMusic(bool) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
};

SilentSoundBackend gSilentBackend;
QZSoundBackend* gBackend = nullptr;

} // namespace

QZSoundBackend* QZSoundBackend::current()
{
    return gBackend ? gBackend : &gSilentBackend;
}

void QZSoundBackend::install(QZSoundBackend* backend)
{
    gBackend = backend;
}
