/*
 * Answers the sound models' mute questions from the shared progress store, which is made on first
 * use if none exists yet.
 */
#include "services/QZPSettingsMuteSource.h"

#include "services/QZPSettingsController.h"

bool QZPSettingsMuteSource::effectsMuted() const { return QZPSettingsController::shared()->isEffectsMuted(); }

bool QZPSettingsMuteSource::musicMuted() const { return QZPSettingsController::shared()->isMusicMuted(); }

void QZPSettingsMuteSource::installShared()
{
    static QZPSettingsMuteSource source;
    QZSoundMuteSource::install(&source);
}
