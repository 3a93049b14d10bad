#pragma once

#include "model/framework/QZModel.h"

#include <memory>

// One sound file of the project, "data/sounds/QZModelSound_ID<id>.<format>",
// played as an effect (any number at once) or as the background music (one
// piece at a time). It obeys the mute switches of the installed
// QZSoundMuteSource and drives the installed QZSoundBackend.
class QZModelSound : public QZModel {
public:
    explicit QZModelSound(const std::string& name = std::string());

    // A registered copy of this class with the attribute values copied.
    QZModel* duplicate() override;
    // Stops its music, or drops its cached effect data.
    ~QZModelSound() override;

    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;

    std::string path() const;
    // The audio id of the new effect, or -1 while effects are muted.
    int playEffect(bool loop);
    void playMusic(bool loop);
    // A negative id stops this model's own effect.
    void stop(int audioId = -1);
    // Stops every registered sound model that was last started as music.
    static void stopAllMusic();
    // Lets the looping effect end after its current pass.
    void stopLooping();
    void setVolume(int audioId, float volume);
    float volume(int audioId) const;

    bool isPlayingAsMusic() const { return m_isMusic; }
    bool isLooping() const { return m_looping; }
    bool isPlaying() const { return m_playing; }
    int audioId() const { return m_audioId; }
    const std::string& fileFormat() const { return m_fileFormat; }
    void setFileFormat(const std::string& format) { m_fileFormat = format; }

private:
    void watchFinish(int audioId);
    void stopMusicMarks();

    std::string m_fileFormat = "mp3";
    int m_audioId = -1;
    bool m_isMusic = false;
    bool m_playing = false;
    bool m_looping = false;
    // Finish callbacks hold a weak reference to this, so a callback that
    // arrives after the model was freed does nothing.
    std::shared_ptr<QZModelSound*> m_self;
};
