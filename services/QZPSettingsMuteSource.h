#pragma once

#include "model/catalogue/QZSoundMuteSource.h"

// The sound models' view of the progress store's two mute switches.
class QZPSettingsMuteSource : public QZSoundMuteSource {
public:
    bool effectsMuted() const override;
    bool musicMuted() const override;

    // Installs the one instance as the sound models' mute source (start-up).
    static void installShared();
};
