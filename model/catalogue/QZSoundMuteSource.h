#pragma once

// Where sound models read the player's mute switches. The progress store lives
// in a higher layer, so it installs itself here at start-up; until then
// nothing is muted.
class QZSoundMuteSource {
public:
    virtual ~QZSoundMuteSource() = default;
    virtual bool effectsMuted() const = 0;
    virtual bool musicMuted() const = 0;

    // The installed source, or null. Not owned: the installer keeps it alive
    // until it installs null again.
    static QZSoundMuteSource* current();
    static void install(QZSoundMuteSource* source);
};
