/*
 * Replaces the installed sound backend for its lifetime and puts the previous one back on
 * destruction, so nested instances unwind in reverse order. Played effects get ids 1, 2, 3 and so
 * on, with their loop flag and volume kept in maps; music, caching and finish callbacks are
 * ignored.
 */
#pragma once
// A sound backend that records effects and their volumes.

#include "model/catalogue/QZSoundBackend.h"

#include <map>
#include <vector>

class FakeSoundBackend : public QZSoundBackend {
public:
    FakeSoundBackend() : m_previous(QZSoundBackend::current()) { QZSoundBackend::install(this); }
    ~FakeSoundBackend() override { QZSoundBackend::install(m_previous); }

    int play2d(const std::string&, bool loop, float volume) override
    {
        const int id = nextId++;
        playing[id] = loop;
        volumes[id] = volume;
        return id;
    }
    void stop(int audioId) override
    {
        // Stopping forgets the loop flag but keeps the volume, and each stop is logged even for an
        // unknown id.
        playing.erase(audioId);
        stopped.push_back(audioId);
    }
    // Unknown or stopped ids report no loop; volume likewise reports 0 for ids never given one.
    bool isLoop(int audioId) const override { return playing.count(audioId) && playing.at(audioId); }
    void setLoop(int audioId, bool loop) override { playing[audioId] = loop; }
    void setVolume(int audioId, float volume) override { volumes[audioId] = volume; }
    float volume(int audioId) const override { return volumes.count(audioId) ? volumes.at(audioId) : 0.0f; }
    void setFinishCallback(int, FinishCallback) override {}
    void uncache(const std::string&) override {}
    void stopBackgroundMusic(bool) override {}
    void playBackgroundMusic(const std::string&, bool) override {}

    int nextId = 1;
    std::map<int, bool> playing;
    std::map<int, float> volumes;
    std::vector<int> stopped;

private:
    QZSoundBackend* m_previous;
};
